file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${TENARAI} --headless --screen fhd-phone --data ${OUT}/data --script ${SCRIPT} --out ${OUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tenarai exited with ${status}")
endif()
if(NOT EXISTS ${OUT}/session.png)
  message(FATAL_ERROR "no screenshot written")
endif()
