# Run by cpack on the staged install tree, before it is packed. For the
# Debian package: manual pages and the changelog compressed, as Debian
# requires, and the copyright file, which holds the licence.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
list(GET CPACK_LISTS_DEBIAN_FILES 0 copyright)
list(GET CPACK_LISTS_DEBIAN_FILES 1 changelog)
file(COPY_FILE "${copyright}" "${doc}/copyright")
file(COPY_FILE "${changelog}" "${doc}/changelog")
file(REMOVE "${doc}/LICENSE")
file(GLOB pages "${root}/share/man/man1/*.1")
foreach(file IN LISTS pages ITEMS "${doc}/changelog")
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
