#!/usr/bin/env bash
# The lintian check of the packaging lane (.ci/package-checks.sh) passes a
# package clean of every tag and fails one whose only tag is a warning
# (empty-binary-package) or an information (no-md5sums-control-file).
# Usage: packaging_lintian.sh SOURCE_DIR   (exits 77 where lintian is not)
set -euo pipefail
source=$1
command -v lintian >/dev/null || { echo "lintian is not installed: install the packages of .ci/packages.txt"; exit 77; }
source "$source/.ci/package-checks.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source/tests/support/scratch.sh"

# A package with the documents that Debian asks for, md5sums unless told
# otherwise, and the files named.
make_deb() {  # NAME md5sums|no-md5sums FILE...
  local name=$1 md5sums=$2 deb=$work/$1
  shift 2
  mkdir -p "$deb/DEBIAN" "$deb/usr/share/doc/probe"
  printf '%s\n' 'Package: probe' 'Version: 1' 'Architecture: all' 'Maintainer: Probe <probe@example.org>' \
    'Section: misc' 'Priority: optional' 'Description: check of the packaging lane of lists' \
    ' A package made by the test of the packaging checks, to be checked by' \
    ' lintian as the packages of lists are: it holds a single data file and' \
    ' the documents that Debian asks of every package.' >"$deb/DEBIAN/control"
  cp "$source/packaging/copyright" "$deb/usr/share/doc/probe/copyright"
  printf 'probe (1) unstable; urgency=medium\n\n  * Probe.\n\n -- Probe <probe@example.org>  %s\n' \
    'Tue, 22 Dec 2026 00:00:00 +0000' | gzip -9n >"$deb/usr/share/doc/probe/changelog.gz"
  for file; do
    mkdir -p "$deb$(dirname "$file")"
    echo "$file" >"$deb$file"
  done
  [[ $md5sums == no-md5sums ]] || (cd "$deb" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
  # dpkg-deb takes a control folder of mode 0755 to 0775 only, whatever the umask.
  chmod -R u=rwX,go=rX "$deb"
  dpkg-deb --root-owner-group --build "$deb" "$work/$name.deb" >/dev/null
}
make_deb clean md5sums /usr/share/probe/data
check_lintian "$work/clean.deb" || fail "check_lintian fails on a package clean of tags"
make_deb warning md5sums
! check_lintian "$work/warning.deb" 2>/dev/null || fail "check_lintian misses a warning (empty-binary-package)"
make_deb info no-md5sums /usr/share/probe/data
! check_lintian "$work/info.deb" 2>/dev/null || fail "check_lintian misses an information (no-md5sums-control-file)"
echo "lintian check: a clean package passes, a warning or an information fails"
