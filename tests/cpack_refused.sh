#!/usr/bin/env bash
# cpack in a build that is not the package preset's makes no package of its
# layout, for any generator: it stops before installing anything, with a
# message that points to the package workflow. Plain cpack, as in the
# package preset's build, makes all three packages: the .debs and the
# tarball.
# Usage: cpack_refused.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/support/scratch.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'include([==[%s]==])\nmessage("${CPACK_GENERATOR}")\n' "$build/CPackConfig.cmake" >"$work/generators.cmake"
generators=$(cmake -P "$work/generators.cmake" 2>&1)
[[ ";$generators;" == *";DEB;"* && ";$generators;" == *";TGZ;"* ]] ||
  fail "plain cpack makes the packages of $generators, not DEB and TGZ"

for generator in '' DEB TGZ; do
  if (cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" ${generator:+-G "$generator"}) \
    >"$work/log" 2>&1; then
    fail "cpack ${generator:-(every generator)} makes packages in a build without LISTS_DEBIAN: $(cat "$work/log")"
  fi
  grep -qF 'cmake --workflow --preset package' "$work/log" ||
    fail "cpack ${generator:-(every generator)} does not point to the package workflow: $(cat "$work/log")"
  made=$(find "$work/out" -type f -name '*.*' 2>/dev/null | grep -E '\.(deb|ddeb|tar\.gz)$' || true)
  [[ -z $made ]] || fail "cpack ${generator:-(every generator)} made $made"
done
echo "cpack: refused in this build, pointing to the package workflow"
