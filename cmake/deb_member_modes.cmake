# Run by cpack after it has made the packages: the three members of each
# Debian package's ar archive get the mode 0644, as dpkg-deb gives them,
# instead of whatever the umask gave the files that cpack packed, so that
# the packages' bytes do not depend on the umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(at 8)  # after the archive's magic line
  while(at LESS size)
    file(READ "${package}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 40 3 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(SUBSTRING "${header}" 58 1 magic)
    string(STRIP "${member_size}" member_size)
    if(NOT mode STREQUAL "100" OR NOT member_size MATCHES "^[0-9]+$" OR NOT magic STREQUAL "`")
      message(FATAL_ERROR "${package}: no ar member header at byte ${at}: ${header}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc status=none" sh
      "${package}" ${mode_at} COMMAND_ERROR_IS_FATAL ANY)
    math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
