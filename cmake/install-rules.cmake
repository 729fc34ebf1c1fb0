# Every install rule of the project, included by the top CMakeLists.txt once
# the targets, the CMake package, the pkg-config files and the gdb script are
# made. Two components: programs (the programs, their pages and the
# documents; the Debian package lists) and development (the objects, their
# headers and what links them; lists-dev); the Debian build adds debug (the
# programs' debug symbols; lists-dbgsym).
#
# Each rule also names what it installs, relative to the install prefix, in
# the manifest lists-manifest.sh in the build tree: the CI scripts and the
# tests of the installed tree read what is delivered from there, and
# installed.files checks that the manifest names exactly what the install
# makes.

# Installs FILE... into DESTINATION as part of COMPONENT, for the manifest too.
function(lists_install_files component destination)
  install(FILES ${ARGN} DESTINATION ${destination} COMPONENT ${component})
  foreach(file IN LISTS ARGN)
    cmake_path(GET file FILENAME name)
    lists_installed(${component} ${destination}/${name})
  endforeach()
endfunction()
# Names PATH... as installed in COMPONENT, in the manifest.
function(lists_installed component)
  set_property(GLOBAL APPEND PROPERTY LISTS_INSTALLED_${component} ${ARGN})
endfunction()

# The programs, their pages, and the page and the schema of the trace.
install(TARGETS ${lists_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
list(TRANSFORM lists_programs PREPEND ${CMAKE_INSTALL_BINDIR}/ OUTPUT_VARIABLE lists_program_paths)
lists_installed(programs ${lists_program_paths})
lists_install_files(programs ${CMAKE_INSTALL_MANDIR}/man1 ${lists_pages})
lists_install_files(programs ${CMAKE_INSTALL_MANDIR}/man5 man/lists-trace.5)
lists_install_files(programs ${CMAKE_INSTALL_DATADIR}/lists schema/lists-trace.schema.json)

# The programs' debug symbols, by build ID (their names are known only once
# the programs are linked, so the manifest leaves them out).
if(LISTS_DEBIAN)
  foreach(program IN LISTS lists_programs)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/debug-symbols/${program}/ DESTINATION lib/debug COMPONENT debug)
  endforeach()
endif()

# The delivered objects, each as NAME.o, their headers, their reference
# pages, the CMake package, the pkg-config files and the gdb pretty-printers.
foreach(object IN LISTS lists_objects)
  install(FILES $<TARGET_OBJECTS:${object}> DESTINATION ${LISTS_INSTALL_OBJECTDIR} RENAME ${object}.o
    COMPONENT development)
  lists_installed(development ${LISTS_INSTALL_OBJECTDIR}/${object}.o)
endforeach()
get_property(lists_headers GLOBAL PROPERTY LISTS_HEADERS)
set(lists_header_names "")
foreach(header IN LISTS lists_headers)
  cmake_path(GET header FILENAME name)
  list(APPEND lists_header_names ${name})
endforeach()
lists_install_files(development ${LISTS_INSTALL_HEADERDIR} ${lists_headers})
# The recording library and its header, <lists/record.h>.
install(FILES $<TARGET_FILE:lists_record> DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
lists_installed(development ${CMAKE_INSTALL_LIBDIR}/${CMAKE_STATIC_LIBRARY_PREFIX}lists-record${CMAKE_STATIC_LIBRARY_SUFFIX})
lists_install_files(development ${LISTS_INSTALL_HEADERDIR} record/lists/record.h)
lists_install_files(development ${CMAKE_INSTALL_MANDIR}/man3 ${lists_reference_pages})
lists_install_files(development ${lists_package_dir} ${lists_package_files})
lists_install_files(development ${lists_pkgconfig_dir} ${lists_pc_files})
lists_install_files(development ${lists_gdb_dir} ${lists_gdb_script})
# Where the gdb script is installed, relative to the tree, for the tests.
cmake_path(GET lists_gdb_script FILENAME lists_gdb_installed)
set(lists_gdb_installed ${lists_gdb_dir}/${lists_gdb_installed})

# The documents: a README of the installed tree's own, which says what is
# installed where and how to use it, the changelog and the licence.
foreach(list IN ITEMS programs objects header_names)
  set(items ${lists_${list}})
  if(list STREQUAL "objects")
    list(TRANSFORM items APPEND .o)
  endif()
  list(TRANSFORM items PREPEND "`")
  list(TRANSFORM items APPEND "`")
  list(JOIN items ", " lists_${list}_text)
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.installed.md.in ${PROJECT_BINARY_DIR}/doc/README.md @ONLY)
lists_install_files(programs ${CMAKE_INSTALL_DOCDIR} ${PROJECT_BINARY_DIR}/doc/README.md CHANGELOG.md LICENSE)

# The last install rule: the folders that hold what was installed are made
# readable by all, whatever the umask (install() gives the files 0644 and the
# programs 0755 by itself).
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/folder_modes.cmake ALL_COMPONENTS)

# The manifest: bash arrays of the programs, the objects, the headers' file
# names and the files that each component installs.
function(lists_manifest_array name)
  list(TRANSFORM ARGN REPLACE "'" "'\\\\''")
  list(TRANSFORM ARGN PREPEND "'")
  list(TRANSFORM ARGN APPEND "'")
  list(JOIN ARGN " " items)
  set_property(GLOBAL APPEND_STRING PROPERTY LISTS_MANIFEST "${name}=(${items})\n")
endfunction()
set_property(GLOBAL PROPERTY LISTS_MANIFEST "")
lists_manifest_array(lists_programs ${lists_programs})
lists_manifest_array(lists_objects ${lists_objects})
lists_manifest_array(lists_headers ${lists_header_names})
foreach(component IN ITEMS programs development)
  get_property(installed GLOBAL PROPERTY LISTS_INSTALLED_${component})
  lists_manifest_array(lists_installed_${component} ${installed})
endforeach()
get_property(lists_manifest GLOBAL PROPERTY LISTS_MANIFEST)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/lists-manifest.sh CONTENT "\
# What this build delivers, written by cmake/install-rules.cmake; sourced by
# bash. Installed paths are relative to the install prefix.
${lists_manifest}" @ONLY)
