# Run after each program of a LISTS_DEBIAN build is linked, as
#   cmake -DPROGRAM=FILE -DFOLDER=DIR -DOBJCOPY=objcopy -DREADELF=readelf -P debug_symbols.cmake
# Puts the program's debug symbols in DIR/.build-id/xx/yyyy.debug, named by
# its build ID as gdb looks them up below /usr/lib/debug, and nothing else in
# DIR, for the package lists-dbgsym.
foreach(variable IN ITEMS PROGRAM FOLDER OBJCOPY READELF)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "debug_symbols.cmake: ${variable} is not set")
  endif()
endforeach()
execute_process(COMMAND "${READELF}" -n "${PROGRAM}" OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
  message(FATAL_ERROR "${PROGRAM} has no build ID, by which its debug symbols would be found")
endif()
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/.build-id/${CMAKE_MATCH_1}")
execute_process(COMMAND "${OBJCOPY}" --only-keep-debug --compress-debug-sections "${PROGRAM}"
  "${FOLDER}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug" COMMAND_ERROR_IS_FATAL ANY)
