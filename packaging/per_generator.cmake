# Read by cpack for each generator.
#
# The Debian packages have their programs stripped; install(TARGETS) strips
# only the programs, so the delivered objects keep their symbols. The
# tarball is the install tree as it is.
#
# Each Debian package's description starts with its own summary line, which
# cpack would otherwise put behind the project's summary.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_STRIP_FILES ON)
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()

# The file times in the packages: SOURCE_DATE_EPOCH when it is set, else the
# time of the commit, else the date of the release, so that every clone of a
# commit makes the same packages.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_LISTS_SOURCE_DIR}" log -1 --format=%ct OUTPUT_VARIABLE epoch
    RESULT_VARIABLE not_a_clone OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT not_a_clone EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND date -d "${CPACK_LISTS_RELEASE_DATE}" +%s OUTPUT_VARIABLE epoch
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
