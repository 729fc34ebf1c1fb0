#!/usr/bin/env bash
# .ci/reproducible, run as it is on a tree of its own, with cmake and cpack
# planted first on PATH: an install of a file, 0644 whatever the umask, and
# the four packages. With both clones alike it passes, having built the first
# under umask 077 and the second as another user's clone; with an installed
# file that differs in a byte or a mode, one that names the folder it was
# built in, a package that differs or is missing, or a build step failing, it
# fails and says why.
# Usage: lane_reproducible.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/support/scratch.sh"
tree=$work/tree planted=$work/planted
mkdir -p "$tree/.ci" "$planted"
cp "$source_dir/.ci/reproducible" "$source_dir/.ci/package-checks.sh" "$tree/.ci/"
git -C "$tree" init -q
git -C "$tree" add .ci
git -C "$tree" -c user.name=lists -c user.email=lists@example.org commit -qm tree

# cmake: installs bin/program (0644) into DESTDIR; cpack: the four packages.
# Each writes how it runs, and does what the PLANT_ variables plant.
cat >"$planted/cmake" <<SHELL
#!/bin/bash
call="cmake \$*"
echo "\$call|\$(umask)|\$(stat -c %U .)|\${GIT_TEST_ASSUME_DIFFERENT_OWNER-}" >>"$work/calls"
case "\$call" in \$PLANT_FAIL) exit 1 ;; esac
args=("\$@")
for i in "\${!args[@]}"; do [[ \${args[i]} != -B ]] || mkdir -p "\${args[i + 1]}"; done
if [[ \$1 == --install ]]; then
  mkdir -p "\$DESTDIR/usr/bin"
  echo same >"\$DESTDIR/usr/bin/program"
  [[ -z \$PLANT_BYTE || \$DESTDIR != *-b ]] || echo other >"\$DESTDIR/usr/bin/program"
  [[ -z \$PLANT_NAMES ]] || echo "built in \${DESTDIR%/*}" >"\$DESTDIR/usr/bin/program"
  [[ -n \$PLANT_MODE ]] || chmod -R u=rwX,go=rX "\$DESTDIR"
fi
SHELL
cat >"$planted/cpack" <<SHELL
#!/bin/bash
echo "cpack \$*|\$(umask)|\$PWD" >>"$work/calls"
case cpack in \$PLANT_FAIL) exit 1 ;; esac
for package in lists_1.0.0_amd64.deb lists-dev_1.0.0_amd64.deb lists-dbgsym_1.0.0_amd64.deb lists-1.0.0-Linux.tar.gz; do
  [[ -z \$PLANT_MISSING || \$package != lists-dbgsym* || \$PWD != */a/* ]] || continue
  echo "\$package" >"\$package"
  [[ -z \$PLANT_PACKAGE || \$package != lists-dev* ]] || echo "\$PWD" >>"\$package"
done
SHELL
chmod +x "$planted/cmake" "$planted/cpack"
run() {  # -> status; the calls in $work/calls, the output in $work/out
  rm -f "$work/calls"
  status=0
  # Under the common umask, as the suite may run under 077 (.ci/packages, .ci/machines).
  (umask 022 && env PATH="$planted:$PATH" "$@" "$tree/.ci/reproducible" </dev/null >"$work/out" 2>&1) || status=$?
}

run PLANT_FAIL=none
((status == 0)) || { cat "$work/out"; fail ".ci/reproducible fails on two clones alike"; }
grep -q '^reproducible: 1 installed files and the four packages are identical' "$work/out" ||
  fail ".ci/reproducible does not say that they are identical: $(cat "$work/out")"
# The first clone built under umask 077; the second another user's (its
# configure and build run in it), or taken for one by git.
((EUID == 0)) && other='|nobody|' || other='|1$'
[[ $(grep -c '^cmake .*|0077|' "$work/calls") == 5 ]] || fail "the first clone is not built under umask 077: $(cat "$work/calls")"
[[ $(grep -v '^cmake --install' "$work/calls" | grep -c "^cmake .*$other") == 4 ]] || fail "the second clone is not another user's: $(cat "$work/calls")"
[[ $(grep -c '^cpack' "$work/calls") == 2 ]] || fail ".ci/reproducible does not make the packages twice"

while IFS='|' read -r plant says; do
  run "$plant"
  ((status != 0)) || fail ".ci/reproducible passes with $plant"
  [[ -z $says ]] || grep -qF -- "$says" "$work/out" || { cat "$work/out"; fail ".ci/reproducible with $plant does not say: $says"; }
done <<'TABLE'
PLANT_BYTE=1|differ
PLANT_MODE=1|FAIL: the modes of the files in
PLANT_NAMES=1|FAIL: installed files name the folder they were built in
PLANT_PACKAGE=1|lists-dev_1.0.0_amd64.deb differ
PLANT_MISSING=1|lists-dbgsym_1.0.0_amd64.deb
PLANT_FAIL=cmake --build *|
PLANT_FAIL=cmake --install *|
PLANT_FAIL=cpack|
TABLE
echo "lane reproducible: alike clones pass; each planted difference or failure fails it, said"
