#!/usr/bin/env bash
# .ci/run, run as it is in a tree of its own whose lanes are planted: the
# scripts of .ci/ beside it, bench/run, and cmake, ctest and npm first on
# PATH, each writing what it is called with. With every lane passing, it
# runs each in its order and says that all passed; with any one failing, it
# fails and runs none after it; with a browser test skipped by the README's
# test command, it fails and names the test; with the fuzzer failing, it
# fails and shows the fuzzer's log.
# Usage: lane_run.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/support/scratch.sh"
tree=$work/tree planted=$work/planted
mkdir -p "$tree/.ci" "$tree/bench" "$tree/tests/fuzz/corpus" "$tree/tests/browser" "$planted"
cp "$source_dir/.ci/run" "$source_dir/.ci/machines-checks.sh" "$tree/.ci/"

# A planted command NAME at PATH: writes its name and arguments to the calls,
# prints a line, and fails when the call matches the pattern PLANT_FAIL.
plant() {  # NAME PATH [MORE SHELL]
  printf '#!/bin/bash\ncall="%s${*:+ $*}"\necho "$call" >>"%s/calls"\necho "planted $call"\ncase "$call" in $PLANT_FAIL) exit 1 ;; esac\n%s\n' \
    "$1" "$work" "${3-}" >"$2"
  chmod +x "$2"
}
for lane in install-packages lint machines reproducible packages; do plant "$lane" "$tree/.ci/$lane"; done
plant bench/run "$tree/bench/run"
plant npm "$planted/npm"
plant ctest "$planted/ctest"
# cmake --preset asan makes the fuzzer; the README's test command writes
# ctest's log, with a browser test that skipped itself when PLANT_SKIPPED says.
fuzzer=$(printf '#!/bin/bash\\necho "czytaj_fuzz $*" >>"%s/calls"\\necho "planted fuzzer log"\\n[[ $PLANT_FAIL != czytaj_fuzz ]]\\n' "$work")
plant cmake "$planted/cmake" "$(
  cat <<SHELL
if [[ \$* == '--preset asan' ]]; then
  mkdir -p build-asan/tests/fuzz
  printf '$fuzzer' >build-asan/tests/fuzz/czytaj_fuzz
  chmod +x build-asan/tests/fuzz/czytaj_fuzz
elif [[ \$* == '--workflow --preset default' ]]; then
  mkdir -p build/Testing/Temporary
  printf '1/2 Test: docs.readme\nOutput:\nSKIPPED: not a browser test\n2/2 Test: browser.page.list_demo\nOutput:\n%s\n' \
    "\${PLANT_SKIPPED:-ok}" >build/Testing/Temporary/LastTest.log
fi
SHELL
)"

# The lanes in the order of .ci/run, as patterns of their calls.
lanes=('install-packages' 'npm ci --prefix tests/browser --no-audit --no-fund' 'cmake --preset asan' 'lint build-asan'
  'cmake --workflow --preset default' 'machines' 'cmake --workflow --preset gcc-werror' 'cmake --workflow --preset asan'
  "ctest --preset memcheck -j $(nproc)" 'reproducible' 'packages' 'czytaj_fuzz *' 'bench/run')
run() {  # -> status; the calls in $work/calls, the output in $work/out
  rm -f "$work/calls"
  : >"$work/calls"
  status=0
  PATH=$planted:$PATH "$tree/.ci/run" </dev/null >"$work/out" 2>&1 || status=$?
}
# The calls are the first COUNT lanes, in order.
called() {  # COUNT
  local i=0 call
  while IFS= read -r call; do
    ((i < $1)) || fail "after lane $i, .ci/run goes on with: $call"
    # shellcheck disable=SC2254  # the lanes are patterns
    case "$call" in ${lanes[i]}) ;; *) fail "lane $((i + 1)) is '$call', not '${lanes[i]}'" ;; esac
    i=$((i + 1))
  done <"$work/calls"
  ((i == $1)) || fail ".ci/run stops after $i lanes, not after $1: $(cat "$work/out")"
}

PLANT_FAIL=none run
((status == 0)) || { cat "$work/out"; fail ".ci/run fails with every lane passing"; }
called ${#lanes[@]}
grep -q '==== all lanes passed ====' "$work/out" || fail ".ci/run does not say that all lanes passed"
[[ ! -e $tree/build ]] || grep -q 'ok' "$tree/build/Testing/Temporary/LastTest.log" || fail "the planted log is not written"

for i in "${!lanes[@]}"; do
  lane=${lanes[i]}
  [[ $lane == 'czytaj_fuzz *' ]] && pattern=czytaj_fuzz || pattern=$lane
  PLANT_FAIL=$pattern run
  ((status != 0)) || fail ".ci/run passes with the lane '$lane' failing"
  called $((i + 1))
  ! grep -q 'all lanes passed' "$work/out" || fail ".ci/run says that all lanes passed with '$lane' failing"
done
# The fuzzer's log, kept in a file, is shown when it fails.
PLANT_FAIL=czytaj_fuzz run
grep -q 'planted fuzzer log' "$work/out" || fail ".ci/run does not show the log of the failing fuzzer"

PLANT_FAIL=none PLANT_SKIPPED='SKIPPED: no browser' run
((status != 0)) || fail ".ci/run passes with a browser test skipped"
called 5
grep -q 'FAIL: the browser tests were skipped: browser.page.list_demo$' "$work/out" ||
  { cat "$work/out"; fail ".ci/run does not name the skipped browser test"; }
echo "lane run: every lane runs in its order; any one failing, or a browser test skipped, stops the run"
