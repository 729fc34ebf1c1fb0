# Run by cpack on the staged install trees, one folder a component, before
# they are packed. For the Debian packages: each package gets its copyright
# file, which holds the licence, and its changelog in /usr/share/doc (in
# place of the installed LICENSE and CHANGELOG.md, so that each is there
# once), but
# for lists-dbgsym, which holds debug symbols alone and whose folder there
# is a link to that of lists, as Debian's tools make it; the
# manual pages, the changelog and every document over 4 KB are compressed,
# as Debian policy asks; the programs lose the sections .comment and .note,
# which say only what built them, as dh_strip removes them, and the static
# library its debug sections besides; and every folder
# and program is 0755, every other file 0644, whatever the umask and the
# modes of the source files.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
list(GET CPACK_LISTS_DEBIAN_FILES 0 copyright)
list(GET CPACK_LISTS_DEBIAN_FILES 1 changelog)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(doc "${root}/share/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  if(component STREQUAL "debug")
    file(MAKE_DIRECTORY "${root}/share/doc")
    file(CREATE_LINK "${CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME}" "${doc}" SYMBOLIC)
  else()
    file(MAKE_DIRECTORY "${doc}")
    file(COPY_FILE "${copyright}" "${doc}/copyright")
    file(COPY_FILE "${changelog}" "${doc}/changelog")
    file(REMOVE "${doc}/LICENSE" "${doc}/CHANGELOG.md")
  endif()
  file(GLOB pages "${root}/share/man/man*/*.[1-9]")
  file(GLOB documents LIST_DIRECTORIES false "${doc}/*")
  set(compressed "")
  foreach(document IN LISTS documents)
    file(SIZE "${document}" size)
    if(size GREATER 4096 OR document STREQUAL "${doc}/changelog")
      list(APPEND compressed "${document}")
    endif()
  endforeach()
  foreach(file IN LISTS pages compressed)
    execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  file(GLOB programs "${root}/bin/*")
  foreach(program IN LISTS programs)
    execute_process(COMMAND "${CPACK_LISTS_OBJCOPY}" --remove-section=.comment --remove-section=.note "${program}"
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  # The static library loses its debug sections, .comment and .note, as
  # dh_strip strips a static library (lintian: unstripped-static-library).
  file(GLOB_RECURSE archives "${root}/lib/*.a")
  foreach(archive IN LISTS archives)
    execute_process(COMMAND "${CPACK_LISTS_OBJCOPY}" --strip-debug --remove-section=.comment --remove-section=.note
      --enable-deterministic-archives "${archive}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  execute_process(COMMAND chmod -R u=rwX,go=rX "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
