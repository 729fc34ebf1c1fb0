# Run by ctest: a source that includes HEADER twice, as its users include it,
# must compile warning-free in LANGUAGE (c++ or c), so that the header's
# guard holds.
# Usage: cmake -DCOMPILER=... -DLANGUAGE=c++|c -DHEADER=<lists/record.h> -DINCLUDES=a;b -DSOURCE=FILE
#              -P expect_included_twice.cmake
if(LANGUAGE STREQUAL "c")
  set(standard -std=c11)
else()
  set(standard -std=c++17)
endif()
set(command ${COMPILER} -x ${LANGUAGE} ${standard} -fsyntax-only -Wall -Wextra -pedantic -Werror)
foreach(folder IN LISTS INCLUDES)
  list(APPEND command -I${folder})
endforeach()
file(WRITE ${SOURCE} "#include ${HEADER}\n#include ${HEADER}\nint included_twice(void);\n")
execute_process(COMMAND ${command} ${SOURCE} RESULT_VARIABLE status ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${HEADER} included twice in ${LANGUAGE} does not compile:\n${log}")
endif()
