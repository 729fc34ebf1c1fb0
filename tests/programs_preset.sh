#!/usr/bin/env bash
# The build preset programs, of the README's first command, builds the
# programs of the build, each of them (lists-compare among them), and no
# test: its targets, followed through ninja's aliases in the build tree,
# are the programs' files.
# Usage: programs_preset.sh SOURCE_DIR BUILD_DIR PROGRAM...   (exits 77 where the build is not Ninja's)
set -euo pipefail
source_dir=$1 build=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -f $build/build.ninja ]] || { echo "not a Ninja build: the targets of the preset are not followed"; exit 77; }
mapfile -t targets < <(python3 -c '
import json, sys
presets = json.load(open(sys.argv[1]))["buildPresets"]
for preset in presets:
    if preset["name"] == "programs":
        print("\n".join(preset.get("targets", [])))' "$source_dir/CMakePresets.json")
((${#targets[@]})) || fail "the build preset programs names no target"

# The files that TARGET stands for: itself, or what its aliases (phony
# edges) stand for.
built=()
follow() {  # TARGET
  local query inputs input
  query=$(ninja -C "$build" -t query "$1") || fail "ninja knows no target $1"
  if grep -q '^  input: phony$' <<<"$query"; then
    mapfile -t inputs < <(sed -n '/^  input: phony$/,/^  outputs:$/{/^    /s/^ *//p}' <<<"$query")
    for input in "${inputs[@]}"; do follow "$input"; done
  else
    built+=("$1")
  fi
}
for target in "${targets[@]}"; do follow "$target"; done
got=$(printf '%s\n' "${built[@]}" | sort -u)
want=$(for program in "$@"; do echo "$program/$program"; done | sort -u)
[[ $got == "$want" ]] || fail "the build preset programs builds $(echo $got), not the programs $(echo $want)"
echo "programs preset: builds $(echo $got)"
