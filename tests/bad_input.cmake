# Inputs that once crashed or hung velora-sim, each with the place its message
# must name. The deeply nested ones are generated here rather than kept as
# large files. Every case must exit 2 with "FILE: PLACE" on standard error.
file(MAKE_DIRECTORY ${OUT})
set(failed 0)

function(expect_invalid name text place)
  set(file ${OUT}/${name}.json)
  file(WRITE ${file} "${text}")
  execute_process(COMMAND ${SIM} ${file} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(FIND "${err}" "${file}: ${place}" at)
  if(NOT rc EQUAL 2 OR at EQUAL -1)
    string(SUBSTRING "${err}" 0 400 err)
    message("${name}: exit ${rc}, expected 2 and \"${place}\"\n${err}")
    set(failed 1 PARENT_SCOPE)
  endif()
endfunction()

set(head "{\"start\": \"S\", \"scenes\": {\"S\": {\"objects\": [")

# A scene object 10,000 children deep, and one just past the object limit.
string(REPEAT "{\"name\": \"a\", \"children\": [" 10000 open)
string(REPEAT "]}" 10000 close)
expect_invalid(object_10000_deep "${head}${open}{\"name\": \"a\"}${close}]}}, \"steps\": []}" "line 1, column ")
string(REPEAT "{\"name\": \"a\", \"children\": [" 64 open)
string(REPEAT "]}" 64 close)
string(REPEAT ".children[0]" 64 place)
expect_invalid(object_65_deep "${head}${open}{\"name\": \"a\"}${close}]}}, \"steps\": []}"
  "scenes.S.objects[0]${place}: objects nest deeper than 64 levels")

# A step value and an expected value 50,000 arrays deep.
string(REPEAT "[" 50000 open)
string(REPEAT "]" 50000 close)
expect_invalid(step_value_50000_deep "${head}]}}, \"steps\": [{\"pointer\": ${open}${close}}]}" "line 1, column ")
expect_invalid(expect_value_50000_deep "${head}]}}, \"steps\": [{\"expect\": {\"scene\": ${open}${close}}}]}"
  "line 1, column ")

# Times checked as the 32-bit floats they are kept in: a step length that is 0
# as a float once spun the step loop forever.
expect_invalid(physics_step_zero_as_float
  "{\"start\": \"Game\", \"physics_step\": 1e-300, \"steps\": [{\"frames\": 1, \"dt\": 0}]}" "physics_step: ")
expect_invalid(frame_time_zero_as_float "{\"start\": \"Game\", \"frame_time\": 1e-300, \"steps\": []}" "frame_time: ")
expect_invalid(dt_past_float "{\"start\": \"Game\", \"steps\": [{\"frames\": 1, \"dt\": 1e39}]}"
  "steps[0] (step 1).dt: ")
expect_invalid(position_past_float "${head}{\"name\": \"a\", \"position\": [0, 1e39, 0]}]}}, \"steps\": []}"
  "scenes.S.objects[0].position[1]: ")

# The work of a whole run is bounded too: its frames when it is read, its
# physics steps (across restarts) as it runs.
expect_invalid(frames_past_run_limit "{\"start\": \"Game\", \"steps\": [{\"frames\": 6000000}, {\"frames\": 6000000}]}"
  "steps[1] (step 2): the steps run more than 10000000 frames in all (the limit of a run)")
expect_invalid(physics_steps_past_run_limit
  "{\"start\": \"S\", \"scenes\": {\"S\": {}}, \"steps\": [{\"frames\": 1, \"dt\": 100001}, {\"restart\": \"crash\"}, {\"frames\": 1, \"dt\": 100001}]}"
  "step 3: a frame of 100001 s needs more physics steps than are left: a run takes at most 10000000 physics steps in all")

if(failed)
  message(FATAL_ERROR "some bad inputs were not refused as they should be")
endif()
