# The Debian package and the tarball, made in the build tree by
# `cpack -G DEB` and `cpack -G TGZ`.
set(LISTS_MAINTAINER "The lists authors <lists@example.org>"
  CACHE STRING "Maintainer of the Debian package, as: Name <address>")

set(CPACK_PACKAGE_NAME lists)
set(CPACK_PACKAGE_VENDOR "The lists authors")
set(CPACK_PACKAGE_CONTACT "${LISTS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console programs that narrate singly linked lists")
set(CPACK_PACKAGE_DESCRIPTION "\
Three small programs for learning and teaching how singly linked lists work.
They narrate what they do with their lists, in Polish: list_demo builds a list
from five integers read from standard input, searches and shortens it;
chain_demo grows a chain of nodes that pass values down and tears it down;
elem_demo numbers a list of elements of a derived class.
.
The package also holds the compiled node and element modules with their
headers and a CMake package, for linking into programs of one's own.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LISTS_MAINTAINER}")

# Debian's own files, and what the packaging script does per generator.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_LISTS_DEBIAN_FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/per_generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_tree.cmake)

include(CPack)
