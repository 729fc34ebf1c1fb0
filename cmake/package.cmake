# The packages, made in the build tree by cpack (or the package preset):
# the Debian packages lists (the programs, their pages and the documents),
# lists-dev (the objects, their headers, the CMake package and the
# pkg-config files) and lists-dbgsym (the programs' debug symbols), and a
# tarball of the whole install tree as it is.
set(LISTS_MAINTAINER "The lists authors <lists@example.org>"
  CACHE STRING "Maintainer of the Debian packages, as: Name <address>")

set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME lists)
set(CPACK_PACKAGE_VENDOR "The lists authors")
set(CPACK_PACKAGE_CONTACT "${LISTS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

set(CPACK_COMPONENTS_ALL programs development)
if(LISTS_DEBIAN)
  list(APPEND CPACK_COMPONENTS_ALL debug)
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LISTS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(lists_debian_description "\
Three small programs for learning and teaching how singly linked lists work.
They narrate what they do with their lists, in Polish, and can draw them:
list_demo builds a list from five integers read from standard input,
searches and shortens it; chain_demo grows a chain of nodes that pass values
down and tears it down; elem_demo numbers a list of elements of a derived
class.")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME lists)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION education)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "${PROJECT_DESCRIPTION}\n${lists_debian_description}")

# What users link the objects with: the C++ runtime's development package of
# the compiler that built them.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so OUTPUT_VARIABLE lists_runtime
  OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND dpkg-query -S ${lists_runtime} OUTPUT_VARIABLE lists_runtime_package
  RESULT_VARIABLE lists_no_runtime_package ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(lists_no_runtime_package EQUAL 0 AND lists_runtime_package MATCHES "^([^:]+):")
  set(lists_runtime_package "${CMAKE_MATCH_1} | libstdc++-dev")
else()
  set(lists_runtime_package libstdc++-dev)
endif()
# The programs' debug symbols, as Debian's tools make them.
set(CPACK_DEBIAN_DEBUG_PACKAGE_NAME lists-dbgsym)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DEBUG_PACKAGE_DEPENDS "lists (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEBUG_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DEBUG_PACKAGE_SOURCE "lists\nAuto-Built-Package: debug-symbols")
set(CPACK_COMPONENT_DEBUG_DESCRIPTION "debug symbols for lists")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME lists-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${lists_runtime_package}")
# Fields that cpack does not write: each package's Multi-Arch, and for the
# programs Built-Using, which names the exact source of the C++ runtime that
# they link statically (Debian Policy 7.8). cpack writes its Source field as
# it is given, so they follow it there, one to a line.
set(lists_built_using "")
if(LISTS_DEBIAN AND LISTS_STATIC_RUNTIME AND NOT LISTS_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.a OUTPUT_VARIABLE lists_static_runtime
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE lists_static_libgcc
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(lists_built_from "")
  foreach(archive IN ITEMS "${lists_static_runtime}" "${lists_static_libgcc}")
    file(REAL_PATH "${archive}" archive)
    execute_process(COMMAND dpkg-query -S "${archive}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed
      ERROR_VARIABLE why OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT failed EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)")
      message(FATAL_ERROR "The programs link ${archive} statically, which no Debian package holds (${why}): the "
        "package lists needs its source in Built-Using; build with the compiler of a Debian package, or with "
        "-DLISTS_STATIC_RUNTIME=OFF")
    endif()
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} (= \${source:Version})" ${CMAKE_MATCH_1}
      OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND lists_built_from "${source}")
  endforeach()
  list(REMOVE_DUPLICATES lists_built_from)
  list(JOIN lists_built_from ", " lists_built_from)
  set(lists_built_using "\nBuilt-Using: ${lists_built_from}")
  message(STATUS "The programs are built using ${lists_built_from}")
endif()
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SOURCE "lists${lists_built_using}\nMulti-Arch: foreign")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SOURCE "lists\nMulti-Arch: same")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "${PROJECT_DESCRIPTION} (development files)
${lists_debian_description}
.
This package holds the compiled node and element modules with their
headers, a CMake package and pkg-config files, for linking them into
programs of one's own.")

# Debian's own files, and what the packaging scripts do per generator.
# The date of the release, in the Debian changelog.
set(CPACK_LISTS_RELEASE_DATE "Tue, 22 Dec 2026 00:00:00 +0000")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(CPACK_LISTS_DEBIAN_FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog)
set(CPACK_LISTS_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_LISTS_DEBIAN ${LISTS_DEBIAN})
set(CPACK_LISTS_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/per_generator.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_tree.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.cmake)

include(CPack)
