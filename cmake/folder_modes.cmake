# Run by the install as its last rule: every folder that holds an installed
# file, up to the prefix (or, with DESTDIR, up to DESTDIR), gets u+rwx,go+rx,
# so that a folder the install made is 0755 whatever the umask, and one that
# was there keeps its other bits.
if(DEFINED ENV{DESTDIR} AND NOT "$ENV{DESTDIR}" STREQUAL "")
  set(lists_top "$ENV{DESTDIR}")
else()
  set(lists_top "${CMAKE_INSTALL_PREFIX}")
endif()
set(lists_folders "")
foreach(lists_file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  cmake_path(GET lists_file PARENT_PATH lists_folder)
  set(lists_folder "$ENV{DESTDIR}${lists_folder}")
  cmake_path(IS_PREFIX lists_top "${lists_folder}" NORMALIZE lists_below)
  while(lists_below AND NOT lists_folder STREQUAL lists_top)
    list(APPEND lists_folders "${lists_folder}")
    cmake_path(GET lists_folder PARENT_PATH lists_folder)
    cmake_path(IS_PREFIX lists_top "${lists_folder}" NORMALIZE lists_below)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES lists_folders)
if(lists_folders)
  execute_process(COMMAND chmod u+rwx,go+rx -- ${lists_folders} COMMAND_ERROR_IS_FATAL ANY)
endif()
