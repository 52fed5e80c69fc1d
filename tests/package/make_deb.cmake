# The deb test: the package made afresh from this build (cmake -P, with CPACK, CONFIG and
# FOLDER), so that the package tests never read one left from an earlier run.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${CPACK} --config ${CONFIG} -B ${FOLDER} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${status}")
endif()
