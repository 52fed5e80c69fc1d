# Every C++ file of the tree as .clang-format lays it out: run as a test (cmake -P) so a
# change that drifts from the house layout fails with the files named.
cmake_minimum_required(VERSION 3.20)
file(GLOB_RECURSE sources RELATIVE ${TAVU_SOURCE_DIR}
     ${TAVU_SOURCE_DIR}/*.h ${TAVU_SOURCE_DIR}/*.cpp)
list(FILTER sources EXCLUDE REGEX "^(build|\\.git)/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
                WORKING_DIRECTORY ${TAVU_SOURCE_DIR}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n:]+:[0-9]+:[0-9]+: error" places "${report}")
  list(TRANSFORM places REPLACE ":[0-9]+:[0-9]+: error$" "")
  list(REMOVE_DUPLICATES places)
  list(JOIN places "\n  " drifted)
  message(FATAL_ERROR "Not laid out as .clang-format says (clang-format -i them):\n  ${drifted}")
endif()
