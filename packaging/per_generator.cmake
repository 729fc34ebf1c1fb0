# Read by cpack for each generator. The Debian package has its programs
# stripped; install(TARGETS) strips only the programs, so the delivered
# objects keep their symbols. The tarball is the install tree as it is.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_STRIP_FILES ON)
endif()
