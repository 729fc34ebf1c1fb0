#!/usr/bin/env bash
# The presets do what the README says of them, shown by running them on a
# small project of their own in a scratch folder: each configures the folder
# that the README and .ci/run name; the warnings-as-errors presets make a
# warning fail the build, with the compiler the README names; the package
# preset installs to /usr for Debian; the memcheck test preset runs the
# end-to-end tests alone, under LISTS_TEST_MEMCHECK; the default preset links
# the C++ runtime statically, and the asan preset builds the fuzz target that
# the README names; every preset that a command of the README, HACKING.md or
# bench/README.md names is one that cmake or ctest lists, of the command's
# kind. The project's options are those of its top CMakeLists.txt.
# Usage: presets.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/support/scratch.sh"
cp "$source_dir/CMakePresets.json" "$work/"
cp "$source_dir/CMakeLists.txt" "$work/lists.cmake"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(presets NONE)
file(READ ${CMAKE_SOURCE_DIR}/lists.cmake lists)
string(REGEX MATCHALL "option\\(LISTS_[A-Z_]+ \"[^\"]*\"[ \n]+(ON|OFF)\\)" options "${lists}")
foreach(option IN LISTS options)
  cmake_language(EVAL CODE "${option}")
endforeach()
# A program with a warning, where warnings are to be errors.
if(CMAKE_COMPILE_WARNING_AS_ERROR)
  enable_language(CXX)
  file(WRITE ${CMAKE_BINARY_DIR}/warned.cpp "int main()\n{\n    int unused = 0;\n    return 0;\n}\n")
  add_executable(warned ${CMAKE_BINARY_DIR}/warned.cpp)
  target_compile_options(warned PRIVATE -Wunused-variable)
endif()
enable_testing()
add_test(NAME e2e_test COMMAND sh -c "test \"$LISTS_TEST_MEMCHECK\" = 1")
set_tests_properties(e2e_test PROPERTIES LABELS e2e)
add_test(NAME unit_test COMMAND false)
set_tests_properties(unit_test PROPERTIES LABELS unit)
CMAKE
cd "$work"

cached() {  # FOLDER VARIABLE
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
configure() {  # PRESET FOLDER
  cmake --preset "$1" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; fail "the preset $1 does not configure"; }
  [[ -f $2/CMakeCache.txt ]] || fail "the preset $1 does not configure $2/, the folder the README names"
}

# The folders that the README names (build/, build-asan/, build-package/) and
# that .ci/run clears.
configure default build
[[ $(cached build LISTS_STATIC_RUNTIME) == ON ]] || fail "the default preset does not link the C++ runtime statically"
configure package build-package
[[ $(cached build-package CMAKE_INSTALL_PREFIX) == /usr ]] || fail "the package preset does not install to /usr"
[[ $(cached build-package LISTS_DEBIAN) == ON ]] || fail "the package preset does not take Debian's folders and flags"
grep -q 'rm -rf build build-gcc-werror build-asan build-bench build-package$' "$source_dir/.ci/run" ||
  fail ".ci/run no longer clears the presets' folders"

# The warnings-as-errors presets, with the compiler the README names for each.
for lane in gcc-werror:g++ asan:clang++; do
  preset=${lane%%:*}
  compiler=${lane#*:}
  if ! command -v "$compiler" >/dev/null; then
    echo "$compiler is not installed: the $preset preset is not built here"
    continue
  fi
  configure "$preset" "build-$preset"
  [[ $(basename "$(cached "build-$preset" CMAKE_CXX_COMPILER)") == "$compiler" ]] || fail "the $preset preset does not build with $compiler"
  if cmake --build --preset "$preset" >"$work/build.log" 2>&1; then
    fail "the $preset preset builds a program with a warning"
  fi
  grep -q 'unused' "$work/build.log" || { cat "$work/build.log"; fail "the $preset preset fails for another reason"; }
done
[[ $(cached build-asan LISTS_SANITIZE 2>/dev/null) == ON ]] || [[ ! -d build-asan ]] ||
  fail "the asan preset does not build with the sanitizers"
[[ $(cached build-asan LISTS_FUZZ 2>/dev/null) == ON ]] || [[ ! -d build-asan ]] ||
  fail "the asan preset does not build the fuzz targets"
fuzz_target=$(sed -n 's|.*build-asan/tests/fuzz/\([a-z_]*\) .*|\1|p' "$source_dir/HACKING.md")
[[ -n $fuzz_target ]] && grep -q "^add_executable($fuzz_target " "$source_dir/tests/fuzz/CMakeLists.txt" ||
  fail "HACKING.md names a fuzz target, '$fuzz_target', that tests/fuzz/ does not build"

# The memcheck test preset: the end-to-end tests alone, under memcheck.
ctest --preset memcheck >"$work/memcheck.log" 2>&1 || { cat "$work/memcheck.log"; fail "the memcheck preset fails"; }
grep -q 'e2e_test .*Passed' "$work/memcheck.log" || fail "the memcheck preset does not run the end-to-end tests"
! grep -q unit_test "$work/memcheck.log" || fail "the memcheck preset runs tests that are not end-to-end"
# Every preset that the README, HACKING.md and bench/README.md name in a
# command is one of the presets of the kind that the command takes, as cmake
# and ctest list them.
listed() {  # KIND: the presets of that kind
  case $1 in
    workflow) cmake --workflow --list-presets ;;
    build) cmake --build --list-presets ;;
    ctest) ctest --list-presets ;;
    *) cmake --list-presets ;;
  esac | sed -n 's/^  "\([^"]*\)".*/\1/p'
}
named=0
while read -r command; do
  kind=$(sed -E 's/^ctest .*/ctest/; s/^cmake --(workflow|build) .*/\1/; s/^cmake --preset.*/configure/' <<<"$command")
  listed "$kind" | grep -qxF "${command##*[ =]}" ||
    fail "the documents run '$command', with a $kind preset that CMakePresets.json does not have"
  named=$((named + 1))
done < <(grep -ohE '(cmake|ctest)( --(workflow|build))? --preset[ =][A-Za-z0-9_-]+' \
  "$source_dir/README.md" "$source_dir/HACKING.md" "$source_dir/bench/README.md" | sort -u)
((named >= 6)) || fail "the documents name $named presets in their commands, not those of each kind"
echo "presets: each builds where the README says, with what it says"
