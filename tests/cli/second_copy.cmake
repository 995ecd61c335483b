# Holds the data directory's lock with flock(1) while a game starts on it.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
execute_process(COMMAND flock ${OUT}/data/.instance.lock ${TENARAI} --headless --data ${OUT}/data
                        --script ${SCRIPT} --out ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 2 OR NOT errors MATCHES "another copy of the game is running on data directory")
  message(FATAL_ERROR "second copy not refused: status ${status}, ${errors}")
endif()
if(EXISTS ${OUT}/session.png)
  message(FATAL_ERROR "the second copy ran its script")
endif()
