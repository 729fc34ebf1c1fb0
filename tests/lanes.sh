#!/usr/bin/env bash
# Checks how the build links and compiles what it delivers: the programs
# take the C++ runtime statically, except in a sanitizer build, whose
# runtime needs the shared one; the delivered objects are position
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

for program in "${programs[@]}"; do
  if readelf -dW "$program" | grep -q 'NEEDED.*\[libstdc++\.so'; then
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
echo "lanes: ${#programs[@]} programs link the C++ runtime as a $runtime build should; ${#objects[@]} objects are position independent"
