# Runs every scenario file (those that pass, fail and are invalid, and the
# determinism run) through velora-sim at once, one file at a time and on
# JOBS threads, and checks that both give the same standard output, the
# same standard error and the same exit status, byte for byte.
file(GLOB files ${DIR}/scenarios/*.json ${DIR}/scenarios/failing/*.json ${DIR}/scenarios/invalid/*.json ${DIR}/cases/*.json
  ${DIR}/determinism/*.json)
list(SORT files)
execute_process(COMMAND ${SIM} --jobs 1 ${files} RESULT_VARIABLE rc1 OUTPUT_VARIABLE out1 ERROR_VARIABLE err1)
execute_process(COMMAND ${SIM} --jobs ${JOBS} ${files} RESULT_VARIABLE rc2 OUTPUT_VARIABLE out2 ERROR_VARIABLE err2)
if(NOT rc1 STREQUAL rc2)
  message(FATAL_ERROR "exit status ${rc1} with --jobs 1, ${rc2} with --jobs ${JOBS}")
endif()
if(NOT rc1 EQUAL 2)
  message(FATAL_ERROR "the invalid files should make the status 2, not ${rc1}")
endif()
foreach(stream out err)
  if(NOT "${${stream}1}" STREQUAL "${${stream}2}")
    file(WRITE ${OUT}.jobs1.${stream} "${${stream}1}")
    file(WRITE ${OUT}.jobs${JOBS}.${stream} "${${stream}2}")
    message(FATAL_ERROR "std${stream} differs: compare ${OUT}.jobs1.${stream} with ${OUT}.jobs${JOBS}.${stream}")
  endif()
endforeach()
string(LENGTH "${out1}" n)
string(LENGTH "${err1}" m)
if(n LESS 500 OR m LESS 1000)
  message(FATAL_ERROR "too little output to compare: ${n} bytes out, ${m} bytes err")
endif()
