# Included before GNUInstallDirs when LISTS_DEBIAN is on: the library folder
# of a Debian package (lib/<multiarch triplet>, which holds the objects'
# folder and the CMake and pkg-config files), the tools that making the
# packages needs, and Debian's build flags.
find_program(LISTS_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(LISTS_FILE file)
if(NOT EXISTS "${LISTS_DPKG_SHLIBDEPS}")
  message(FATAL_ERROR "dpkg-shlibdeps is not installed: install the package dpkg-dev, which the Debian packages need "
    "to declare what their programs depend on")
endif()
if(NOT EXISTS "${LISTS_FILE}")
  message(FATAL_ERROR "file is not installed: install the package file, which cpack needs to make Debian packages")
endif()

find_program(LISTS_DPKG_ARCHITECTURE dpkg-architecture)
if(LISTS_DPKG_ARCHITECTURE)
  execute_process(COMMAND ${LISTS_DPKG_ARCHITECTURE} -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE lists_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-multiarch OUTPUT_VARIABLE lists_multiarch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
set(CMAKE_INSTALL_LIBDIR lib/${lists_multiarch} CACHE PATH "Object code libraries (lib/<multiarch triplet>)")

# Debian's flags, hardening included, for every target of the project.
find_program(LISTS_DPKG_BUILDFLAGS dpkg-buildflags)
function(lists_debian_build_flags target)
  if(NOT LISTS_DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags is not installed: building without Debian's flags")
    return()
  endif()
  foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${LISTS_DPKG_BUILDFLAGS} --get ${kind} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    if(kind STREQUAL "LDFLAGS")
      target_link_options(${target} INTERFACE ${flags})
    else()
      target_compile_options(${target} INTERFACE ${flags})
    endif()
    message(STATUS "Debian's ${kind}: ${flags}")
  endforeach()
endfunction()
