# Run by ctest: compiles rejected.cpp (or rejected.c, with a C compiler and
# -DSTANDARD=c11) for the case CASE, which must fail, and with ACCEPTED as
# well, which must not.
# Usage: cmake -DCXX=... [-DSTANDARD=c11] -DSOURCE=... -DINCLUDES=a;b -DCASE=... -P expect_rejected.cmake
if(NOT STANDARD)
  set(STANDARD c++17)
endif()
set(command ${CXX} -std=${STANDARD} -fsyntax-only -Werror)
foreach(folder IN LISTS INCLUDES)
  list(APPEND command -I${folder})
endforeach()
list(APPEND command -DREJECTED_${CASE} ${SOURCE})
execute_process(COMMAND ${command} -DACCEPTED RESULT_VARIABLE accepted ERROR_VARIABLE accepted_log)
if(NOT accepted EQUAL 0)
  message(FATAL_ERROR "the accepted form of ${CASE} does not compile:\n${accepted_log}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE rejected ERROR_QUIET)
if(rejected EQUAL 0)
  message(FATAL_ERROR "${CASE} compiles, and must not")
endif()
