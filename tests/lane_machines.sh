#!/usr/bin/env bash
# .ci/machines, run as it is on a clone of a tree of its own, with cmake and
# ctest planted first on PATH, each writing where and how it runs: the
# README's command once, in a fresh clone at a path with spaces and Polish
# letters, under umask 077, with a missing TMPDIR; then the tests unset,
# empty, at such a path, naming a file and naming a closed folder, and on two
# cores. With each run failing in turn, a test skipped, the missing TMPDIR
# made, a file left in TMPDIR, the file that TMPDIR names written and the
# closed folder opened or written, it fails and says why. As root, it runs
# as nobody: the user that it would make as root, and runuser, are the
# lane's own to show.
# Usage: lane_machines.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/support/scratch.sh"
# Where the other user writes: the calls, the planted tools, the script's scratch.
shared=$work/shared tree=$work/tree
mkdir -p "$shared/planted" "$shared/tmp" "$tree/.ci"
cp "$source_dir/.ci/machines" "$source_dir/.ci/machines-checks.sh" "$tree/.ci/"
git -C "$tree" init -q
git -C "$tree" add .ci
git -C "$tree" -c user.name=lists -c user.email=lists@example.org commit -qm tree

# cmake and ctest: each writes a line of how it runs, says that its tests
# passed, and does what the PLANT_ variables plant.
for tool in cmake ctest; do
  cat >"$shared/planted/$tool" <<SHELL
#!/bin/bash
call="TMPDIR=\${TMPDIR-(unset)} $tool \$*"
echo "\$call|\$(umask)|\$(nproc)|\$PWD" >>"$shared/calls"
case "\$call" in \$PLANT_FAIL) exit 1 ;; esac
[[ \$(wc -l <"$shared/calls") != "\$PLANT_FAIL_AT" ]] || exit 1
case "\$call" in \$PLANT_SKIPPED) printf 'The following tests did not run:\n\t  2 - browser.page (Skipped)\n' ;; esac
[[ -z \$PLANT_MAKE_MISSING || \$TMPDIR != *'no such folder' ]] || mkdir "\$TMPDIR"
[[ -z \$PLANT_LEAVE || \$TMPDIR != *' ż' ]] || touch "\$TMPDIR/.left"
[[ -z \$PLANT_WRITE_FILE || ! -f \$TMPDIR ]] || echo x >"\$TMPDIR"
[[ -z \$PLANT_OPEN_CLOSED || \$TMPDIR != */closed ]] || chmod 700 "\$TMPDIR"
[[ -z \$PLANT_WRITE_CLOSED || \$TMPDIR != */closed ]] || { chmod 700 "\$TMPDIR" && touch "\$TMPDIR/x" && chmod 000 "\$TMPDIR"; }
echo '100% tests passed, 0 tests failed out of 2'
SHELL
  chmod +x "$shared/planted/$tool"
done
if ((EUID == 0)); then
  chmod 711 "$work"
  chmod -R a+rwX "$shared"
  chown -R nobody: "$tree"
  as_other=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  as_other=()
fi
run() {  # -> status; the calls in $shared/calls, the output in $work/out
  rm -f "$shared/calls"
  status=0
  "${as_other[@]}" env PATH="$shared/planted:$PATH" TMPDIR="$shared/tmp" HOME="$shared" "$@" "$tree/.ci/machines" </dev/null \
    >"$work/out" 2>&1 || status=$?
}

run PLANT_FAIL=none
((status == 0)) || { cat "$work/out"; fail ".ci/machines fails with every run passing"; }
cores=$(nproc)
expected=("TMPDIR=*/no such folder cmake --workflow --preset default|0077|$cores|*/zażółć gęślą/lists klon"
  "TMPDIR=(unset) ctest --preset default -j $cores|0077|$cores|*/zażółć gęślą/lists klon"
  "TMPDIR= ctest --preset default -j $cores|0077|$cores|*"
  "TMPDIR=*/tymczasowy katalog ż ctest --preset default -j $cores|0077|$cores|*"
  "TMPDIR=*/a file ctest --preset default -j $cores|0077|$cores|*"
  "TMPDIR=*/closed ctest --preset default -j $cores|0077|$cores|*")
((cores < 2)) || expected+=("TMPDIR=(unset) ctest --preset default -j 2|0077|2|*")
mapfile -t calls <"$shared/calls"
((${#calls[@]} == ${#expected[@]})) || fail ".ci/machines runs ${#calls[@]} commands, not ${#expected[@]}: ${calls[*]}"
for i in "${!expected[@]}"; do
  # shellcheck disable=SC2053  # the expected calls are patterns
  [[ ${calls[i]} == ${expected[i]} ]] || fail "run $((i + 1)) of .ci/machines is '${calls[i]}', not '${expected[i]}'"
done
grep -q "^machines: the README's test command passes as $("${as_other[@]}" id -un)" "$work/out" ||
  fail ".ci/machines does not say that it passed: $(cat "$work/out")"

# Each planted failure, and what .ci/machines must say of it; the run on two
# cores, the seventh, where there are two.
while IFS='|' read -r plant says; do
  [[ $plant != PLANT_FAIL_AT=7 ]] || ((cores >= 2)) || continue
  run "$plant"
  ((status != 0)) || fail ".ci/machines passes with $plant"
  grep -qF "FAIL: $says" "$work/out" || { cat "$work/out"; fail ".ci/machines with $plant does not say: $says"; }
done <<TABLE
PLANT_FAIL=*cmake --workflow*|the README's test command with TMPDIR=
PLANT_FAIL=TMPDIR= ctest*|the README's test command with TMPDIR=
PLANT_FAIL=*/closed ctest*|the README's test command with TMPDIR=
PLANT_FAIL_AT=7|the README's test command with -u TMPDIR taskset -c 0,1
PLANT_SKIPPED=*/a file ctest*|tests skipped with TMPDIR=
PLANT_MAKE_MISSING=1|the tests made the missing TMPDIR
PLANT_LEAVE=1|the tests left files in TMPDIR
PLANT_WRITE_FILE=1|the tests wrote into the file that TMPDIR names
PLANT_OPEN_CLOSED=1|the tests changed the folder that TMPDIR names and they cannot enter
PLANT_WRITE_CLOSED=1|the tests changed the folder that TMPDIR names and they cannot enter
TABLE
# The scratch folder of .ci/machines, the closed one in it too, is gone.
leftover=$(find "$shared/tmp" -mindepth 1 -maxdepth 1)
[[ -z $leftover ]] || fail ".ci/machines leaves its scratch folder: $leftover"
echo "lane machines: every run in its environment; each planted failure fails it, said"
