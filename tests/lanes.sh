#!/usr/bin/env bash
# Checks how the build links and compiles what it delivers: the shared
# libraries each program loads, all of them: the programs take the C++
# runtime and libgcc statically, except in a sanitizer build, whose runtime
# needs the shared ones; the delivered objects are position
# independent, with no absolute 32-bit relocation.
# Usage: lanes.sh sanitized|static|shared -- PROGRAM... -- OBJECT...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
runtime=$1
shift 2
programs=()
while [[ $1 != -- ]]; do programs+=("$1"); shift; done
shift
objects=("$@")

# The shared libraries that a program of each build may load: the C library
# alone when the C++ runtime and libgcc are linked in; the shared C++
# runtime, libgcc_s and libm besides; a sanitizer build, the system libraries
# that the sanitizers' runtime needs too.
allowed=(libc.so.6 ld-linux-x86-64.so.2)
case $runtime in
  static) ;;
  shared) allowed+=(libstdc++.so.6 libgcc_s.so.1 libm.so.6) ;;
  sanitized) allowed+=(libstdc++.so.6 libgcc_s.so.1 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libresolv.so.2) ;;
  *) fail "unknown runtime $runtime" ;;
esac
for program in "${programs[@]}"; do
  mapfile -t needed < <(readelf -dW "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  ((${#needed[@]})) || fail "$program names no shared library: not a dynamic program of this build"
  for library in "${needed[@]}"; do
    [[ " ${allowed[*]} " == *" $library "* ]] || fail "$program of a $runtime build loads $library"
  done
  if [[ " ${needed[*]} " == *" libstdc++.so.6 "* ]]; then
    [[ $runtime != static ]] || fail "$program loads the shared C++ runtime"
  elif [[ $runtime == sanitized && $(basename "$program") != list_demo ]]; then
    fail "$program of a sanitizer build does not load the shared C++ runtime"
  fi
done

# The relocations of what is loaded: code and data, not debug info.
loaded_relocations() {
  readelf -rW "$1" | awk '/^Relocation section/ { loaded = $3 !~ /debug/ } loaded && /R_X86_64_/ { print $3 }'
}
for object in "${objects[@]}"; do
  relocations=$(loaded_relocations "$object")
  [[ -n $relocations ]] || fail "$object has no relocations to check"
  if grep -qxE 'R_X86_64_(32|32S)' <<<"$relocations"; then
    fail "$object is not position independent: $(sort <<<"$relocations" | uniq -c | tr '\n' ' ')"
  fi
done
echo "lanes: ${#programs[@]} programs load only the shared libraries of a $runtime build; ${#objects[@]} objects are position independent"
