#!/usr/bin/env bash
# The warnings that every target gets (lists_options), each failing a build
# where warnings are errors: the probe of each, with one instance of it
# planted, fails on that warning, named as the compiler names it (GCC or
# Clang), and the probe with none builds, as C++17 without extensions.
# Usage: warnings.sh BUILD_DIR PROBE...   (the probes that the build defines)
set -euo pipefail
build=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../support/scratch.sh"

# The flag that each probe's diagnostic names, as a pattern of both
# compilers' spellings: [-Werror=NAME] (GCC), [-Werror,-WNAME] (Clang).
declare -A named=(
  [all]='unused-variable'
  [extra]='unused-parameter'
  [pedantic]='(pedantic|zero-length-array)'
  [shadow]='shadow'
  [conversion]='(conversion|implicit-int-conversion)'
  [sign_conversion]='sign-conversion'
  [old_style_cast]='old-style-cast'
  [format]='format-nonliteral'
  [cast_qual]='cast-qual'
  [null_dereference]='null-dereference'
  [useless_cast]='useless-cast'
)
cmake --build "$build" --target warning_probe_none >"$work/none.log" 2>&1 ||
  { cat "$work/none.log"; fail "the probe with no warning planted does not build"; }
for probe in "$@"; do
  [[ -n ${named[$probe]-} ]] || fail "no flag is known for the probe $probe"
  if cmake --build "$build" --target "warning_probe_$probe" >"$work/$probe.log" 2>&1; then
    fail "the warning $probe is not in the project's set: its probe builds with warnings as errors"
  fi
  # Each error is of its warning, in the probe.
  # A log without an error is no failure of grep's: it fails below.
  grep ': error: ' "$work/$probe.log" >"$work/errors" || true
  if [[ ! -s $work/errors ]] ||
    grep -Ev "/probe\.cp?p?:[0-9]+:[0-9]+: error: .*\[-Werror(=|,-W)${named[$probe]}\]$" "$work/errors" >&2; then
    cat "$work/$probe.log"
    fail "the probe $probe fails otherwise than on its warning alone"
  fi
done
echo "warnings: each of $* fails its probe, and the probe without one builds"
