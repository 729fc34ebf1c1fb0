# Read by cpack for each generator.
#
# The packages are made from the package preset's build alone, which has
# Debian's folders and flags: in any other build cpack stops here, before it
# installs anything, rather than make packages of another layout.
if(NOT CPACK_LISTS_DEBIAN)
  message(FATAL_ERROR "This build is not configured for the packages (LISTS_DEBIAN is OFF): make them with "
    "cmake --workflow --preset package, which builds them in build-package/ with Debian's folders and flags")
endif()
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
# time of the commit, so that every clone of a commit makes the same
# packages. The commit is read from a clone owned by another user too, which
# git otherwise refuses ("dubious ownership"); without either, or with a value
# that is not a whole number of seconds, the packages are not made.
set(lists_how_to_set "set SOURCE_DATE_EPOCH to the time the packaged files should bear, in whole seconds since \
1970-01-01 00:00 UTC, as in: SOURCE_DATE_EPOCH=$(date -d '2026-12-22 UTC' +%s) cmake --workflow --preset package")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a whole number of seconds: "
      "${lists_how_to_set}")
  endif()
  set(lists_epoch_from "SOURCE_DATE_EPOCH")
else()
  file(REAL_PATH "${CPACK_LISTS_SOURCE_DIR}" lists_source)
  execute_process(COMMAND git -c "safe.directory=${lists_source}" -C "${lists_source}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch ERROR_VARIABLE git_error RESULT_VARIABLE git_failed OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_STRIP_TRAILING_WHITESPACE)
  if(NOT git_failed EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set, and the time of the commit cannot be read from "
      "${lists_source} (git: ${git_failed} ${git_error}): ${lists_how_to_set}")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  set(lists_epoch_from "the commit")
endif()
message(STATUS "The packaged files bear the time $ENV{SOURCE_DATE_EPOCH}, from ${lists_epoch_from}")
