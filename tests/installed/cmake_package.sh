#!/usr/bin/env bash
# The CMake package as CMake users use it: the consumer project builds
# against the tree and against a moved copy of it; versions of the same
# major number are accepted, alone or as ranges, others refused; every
# component (each object, and record) is found, and an unknown required one
# is refused by name, with the list of them all.
source "$(dirname "$0")/common.sh"

# Configures the consumer project against the tree at $1 with the further
# cmake arguments, into a folder named $2; the log is $work/$2.log.
configure() {
  local tree=$1 name=$2
  shift 2
  cmake -S "$here/consumer" -B "$work/$name" -G Ninja -DCMAKE_PREFIX_PATH="$tree" -DCMAKE_CXX_COMPILER="$LISTS_CXX" \
    "$@" >"$work/$name.log" 2>&1
}

consume() {
  local tree=$1 out=$work/$2
  { configure "$tree" "$2" && cmake --build "$out" >>"$out.log" 2>&1; } ||
    { cat "$out.log"; fail "the consumer does not build against $tree"; }
  for client in wenzel_client wenzel_shared_client before/wenzel_client_before after/wenzel_client_after; do
    check_wenzel_client "$out/$client"
  done
  # The shared client takes the node class from the library, not from a copy of its own.
  readelf -dW "$out/wenzel_shared_client" | grep -q 'NEEDED.*libwenzel_shared\.so' ||
    fail "wenzel_shared_client does not use libwenzel_shared.so"
  [[ -z $(exported "$out/wenzel_shared_client" | grep wenzel) ]] || fail "wenzel_shared_client has wenzel linked in"
  check_elem_demo "$out/elem_demo_relinked"
  check_elem_demo "$out/elem_demo_other_elem"
  LISTS_TRACE=$work/record.jsonl "$out/record_client" || fail "record_client fails"
  grep -q '"version":2,"program":"record_client"' "$work/record.jsonl" || fail "record_client writes no trace"
}
consume "$prefix" installed

accepted() {  # NAME ARGS...
  local name=$1
  shift
  configure "$prefix" "$name" "$@" || { cat "$work/$name.log"; fail "$* is refused"; }
}
refused() {  # NAME EXPECTED_TEXT ARGS...
  local name=$1 text=$2
  shift 2
  if configure "$prefix" "$name" "$@"; then
    fail "$* is accepted"
  fi
  # CMake wraps the message: its words are compared, whatever the spaces.
  tr -s '[:space:]' ' ' <"$work/$name.log" | grep -qF "$text" ||
    { cat "$work/$name.log"; fail "$* is refused for another reason"; }
}
accepted range-within -DLISTS_VERSION='1.0...<2'
accepted range-within-closed -DLISTS_VERSION=1...1.5
accepted exact -DLISTS_VERSION=1.0.0
# Every component that the package names: each object, and record.
components="${objects[*]} record"
accepted components "-DLISTS_COMPONENTS=${components// /;}"
accepted optional-unknown -DLISTS_OPTIONAL_COMPONENTS=nope
refused newer-major 'version: 1.0.0' -DLISTS_VERSION=2
refused older-major 'version: 1.0.0' -DLISTS_VERSION=0.9
refused range-across 'version: 1.0.0' -DLISTS_VERSION=0.9...2
refused range-above 'version: 1.0.0' -DLISTS_VERSION=1.0...3
refused newer-minor 'version: 1.0.0' -DLISTS_VERSION=1.1
refused unknown-component "lists 1.0.0 has no component nope; its components are ${components// /, }" \
  "-DLISTS_COMPONENTS=wenzel;nope"

# The tree moved elsewhere: nothing in it may point back to where it was.
# LISTS_NOT_MOVED=1 leaves this out, for a tree as large as /usr.
if [[ ${LISTS_NOT_MOVED:-} == 1 ]]; then
  echo "cmake package: builds against the tree; versions and components as expected"
  exit 0
fi
cp -a "$prefix" "$work/copy"
mv "$work/copy" "$work/moved"
consume "$work/moved" moved
echo "cmake package: builds against the tree and a moved copy; versions and components as expected"
