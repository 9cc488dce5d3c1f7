# `velora --replay` of scenario files prints what velora-sim prints and exits as
# velora-sim does: the window shows velora-sim's own run of each file.
cmake_minimum_required(VERSION 3.25)
set(env ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0)
file(MAKE_DIRECTORY ${OUT})
string(REPLACE "|" ";" FILES "${FILES}")
foreach(file ${FILES})
  execute_process(COMMAND ${SIM} ${file} RESULT_VARIABLE sim_rc OUTPUT_VARIABLE sim_out ERROR_QUIET)
  execute_process(COMMAND ${env} ${VELORA} --mute --size 160x90 --replay ${file} --screenshot ${OUT}/last.png
    RESULT_VARIABLE replay_rc OUTPUT_VARIABLE replay_out ERROR_QUIET)
  if(NOT sim_rc STREQUAL replay_rc OR NOT sim_out STREQUAL replay_out)
    message(FATAL_ERROR "${file}: velora-sim exits ${sim_rc} printing\n${sim_out}\n"
                        "velora --replay exits ${replay_rc} printing\n${replay_out}")
  endif()
endforeach()
