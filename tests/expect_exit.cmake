# Runs velora-sim on FILE and checks that it exits with EXPECT.
execute_process(COMMAND ${SIM} ${FILE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL EXPECT)
  message(FATAL_ERROR "exit ${rc}, expected ${EXPECT}\n${out}\n${err}")
endif()
string(FIND "${err}" "${FILE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the message does not name the file:\n${err}")
endif()
