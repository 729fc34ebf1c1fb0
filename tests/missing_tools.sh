#!/usr/bin/env bash
# Configuring for the Debian packages without a tool they need fails, and
# names the package to install, rather than making other packages.
# Usage: missing_tools.sh SOURCE_DIR CXX
set -euo pipefail
source=$1 cxx=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source/tests/support/scratch.sh"
for missing in "LISTS_DPKG_SHLIBDEPS dpkg-dev" "LISTS_FILE file"; do
  read -r variable package <<<"$missing"
  if cmake -S "$source" -B "$work/$variable" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DLISTS_BUILD_TESTS=OFF \
    -DLISTS_DEBIAN=ON -D"$variable=$work/not-installed" >"$work/$variable.log" 2>&1; then
    fail "configured without $variable"
  fi
  grep -q "install the package $package" "$work/$variable.log" || { cat "$work/$variable.log"; fail "no word of $package"; }
done
echo "missing tools: each one stops the configure step and names its package"
