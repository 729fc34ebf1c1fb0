#!/usr/bin/env bash
# The CMake package with Clang, whose C++ is C++14 unless a target asks for
# more (Clang 14): each target of the package asks for C++17, so that the
# consumer projects build and run with CC=clang CXX=clang++ and a target that
# links one of the package's targets alone is compiled as C++17, its C
# sources as C. GCC 12, whose own default is C++17, hides a target that does
# not ask. Skipped (77) where clang is not installed.
source "$(dirname "$0")/common.sh"
{ command -v clang && command -v clang++; } >/dev/null ||
  { echo "clang is not installed: the package is not tried with Clang"; exit 77; }
# A Clang whose own default is C++17 or later would hide it too: the projects
# are then configured as C++14 by default.
older=()
default=$(clang++ -x c++ -E -dM /dev/null | sed -n 's/^#define __cplusplus \([0-9]*\)L$/\1/p')
((default < 201703)) || older=(-DCMAKE_CXX_FLAGS=-std=c++14)

build() {  # SOURCE NAME WHAT ARGS...
  local source=$1 name=$2 what=$3
  shift 3
  { CC=clang CXX=clang++ cmake -S "$source" -B "$work/$name" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${older[@]}" "$@" &&
    cmake --build "$work/$name" -- -k 0; } >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$what"; }
  cat "$work/$name"/CMakeFiles/*/CMakeCXXCompiler.cmake | grep -qx 'set(CMAKE_CXX_COMPILER_ID "Clang")' ||
    fail "$name is not built with Clang"
}

# The consumer projects as users build them.
build "$here/consumer" consumer "the consumer does not build with Clang"
check_wenzel_client "$work/consumer/wenzel_client"
check_elem_demo "$work/consumer/elem_demo_relinked"
LISTS_TRACE=$work/record.jsonl "$work/consumer/record_client" || fail "record_client built with Clang fails"
grep -q '"program":"record_client"' "$work/record.jsonl" || fail "record_client built with Clang writes no trace"
build "$here/record_consumer" record_consumer "the examples do not build with Clang" -DEXAMPLES="$LISTS_SOURCE/examples"
[[ $("$work/record_consumer/insert_after") == $'10\n20\n25\n30' ]] || fail "insert_after built with Clang prints otherwise"
[[ $("$work/record_consumer/reverse") == $'3\n2\n1' ]] || fail "reverse built with Clang prints otherwise"

# Each target alone: a C++ source that links it, and a C source beside it.
targets=(record "${objects[@]}")
mkdir "$work/standard"
cat >"$work/standard/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(lists_standard LANGUAGES C CXX)
find_package(lists 1.0 CONFIG REQUIRED)
foreach(target IN LISTS TARGETS)
  add_library(standard_${target} OBJECT standard.cpp plain.c)
  target_link_libraries(standard_${target} PRIVATE lists::${target})
endforeach()
EOF
printf '%s\n' 'static_assert(__cplusplus >= 201703L, "compiled as C++ before C++17");' >"$work/standard/standard.cpp"
printf '%s\n' '#ifdef __cplusplus' '#error "a C source compiled as C++"' '#endif' 'int plain(void);' \
  'int plain(void) { return 0; }' >"$work/standard/plain.c"
list=$(IFS=';' && echo "${targets[*]}")
if ! (build "$work/standard" standard "" -DTARGETS="$list") >/dev/null 2>&1; then
  cat "$work/standard.log"
  failed=$(sed -n 's|^FAILED: CMakeFiles/standard_\([a-z_]*\)\.dir/.*|lists::\1|p' "$work/standard.log" | sort -u | paste -sd ' ')
  fail "compiled with Clang as they ask, not as C++17 or C: ${failed:-the targets of the package}"
fi
echo "clang consumer: the projects build with Clang; each of the ${#targets[@]} targets asks for C++17, C stays C"
