#!/usr/bin/env bash
# The checks that the packaging lane runs (.ci/package-checks.sh) pass on
# what is the same and fail on each planted difference: a program that
# exits differently or writes one byte otherwise, a stripped or an extra
# file in a tree, and an extra file in a Debian package.
# The Debian copyright file holds the text of LICENSE, and the changelog
# names each delivered object: a word changed, a line's Debian formatting
# lost or an object left out fails. The README's paragraph on the packages
# reads as the files, sections and Multi-Arch that .ci/packages checks.
# Usage: LISTS_COPYRIGHT=FILE LISTS_CHANGELOG=FILE LISTS_OBJECTS='OBJECT...'
#        packaging_checks.sh SOURCE_DIR INSTALLED_TREE PROGRAM...
set -euo pipefail
source=$1 tree=$2
shift 2
source "$source/.ci/package-checks.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source/tests/support/scratch.sh"

mkdir "$work/a"
for program in "$@"; do
  ln -s "$program" "$work/a/$(basename "$program")"
done
cp -rL "$work/a" "$work/same"
compare_programs "$work/a" "$work/same" 2>/dev/null || fail "compare_programs fails on the same programs"

# Each wrapper differs from the real program in one stream only, which the
# check must name.
planted() {  # PROGRAM STREAM SCRIPT
  rm -rf "$work/b"
  cp -rL "$work/a" "$work/b"
  local real
  real=$(readlink -f "$work/a/$1")
  # In single quotes, each quote of the path spelled '\'', for a path of any bytes.
  printf '#!/bin/sh\nreal='\''%s'\''\n%s\n' "${real//\'/\'\\\'\'}" "$3" >"$work/b/$1"
  chmod +x "$work/b/$1"
  if compare_programs "$work/a" "$work/b" 2>"$work/why"; then
    fail "compare_programs misses $1 changed on $2 by: $3"
  fi
  grep -q "FAIL: $1 .* differs on $2 " "$work/why" || fail "compare_programs does not blame $1 on $2: $(cat "$work/why")"
}
planted list_demo status '"$real" "$@"; status=$?; [ "$status" -eq 0 ] && exit 3; exit "$status"'
planted chain_demo err 'err=$(mktemp); "$real" "$@" 2>"$err"; status=$?; tr z Z <"$err" >&2; rm -f "$err"; exit "$status"'
planted elem_demo out 'out=$(mktemp); "$real" "$@" >"$out"; status=$?; sed "s/^9\$/8/" "$out"; rm -f "$out"; exit "$status"'

cp -a "$tree" "$work/tree"
compare_trees "$tree" "$work/tree" 2>/dev/null || fail "compare_trees fails on the same trees"
strip "$work/tree/bin/list_demo"
! compare_trees "$tree" "$work/tree" 2>/dev/null || fail "compare_trees misses a stripped program"
rm -rf "$work/tree" && cp -a "$tree" "$work/tree" && touch "$work/tree/bin/extra"
! compare_trees "$tree" "$work/tree" 2>/dev/null || fail "compare_trees misses an extra file"
rm -rf "$work/tree" && cp -a "$tree" "$work/tree" && chmod a-x "$work/tree/bin/chain_demo"
! compare_trees "$tree" "$work/tree" 2>/dev/null || fail "compare_trees misses a program made not executable"

rm -rf "$work/tree" && cp -a "$tree" "$work/tree" && file=$(find "$work/tree" -type f -name '*.h' | head -n 1) &&
  printf 'x' | dd of="$file" bs=1 seek=0 conv=notrunc status=none
! compare_trees "$tree" "$work/tree" 2>/dev/null || fail "compare_trees misses a file that differs by one byte"

# A tarball of members of the time given, or one of them an hour later on
# the same day.
noon=1766404800
mkdir -p "$work/members/usr/bin"
touch "$work/members/usr/bin/a" "$work/members/usr/bin/b"
tar -C "$work/members" --mtime="@$noon" -czf "$work/same-time.tar.gz" usr
check_member_times "$work/same-time.tar.gz" "$noon" 2>/dev/null || fail "check_member_times fails on the same times"
touch -d "@$((noon + 3600))" "$work/members/usr/bin/b"
tar -C "$work/members" --mtime="@$noon" --exclude=usr/bin/b -cf "$work/later.tar" usr
tar -C "$work/members" -rf "$work/later.tar" usr/bin/b && gzip "$work/later.tar"
! check_member_times "$work/later.tar.gz" "$noon" 2>/dev/null || fail "check_member_times misses a member an hour later"

check_copyright "$LISTS_COPYRIGHT" "$source/LICENSE" || fail "check_copyright fails on the packages' copyright"
sed 's/ merchantability/ merchantibility/I' "$LISTS_COPYRIGHT" >"$work/copyright"
! check_copyright "$work/copyright" "$source/LICENSE" 2>/dev/null || fail "check_copyright misses a word changed"
sed '/^ \.$/d' "$LISTS_COPYRIGHT" >"$work/copyright"
! check_copyright "$work/copyright" "$source/LICENSE" 2>/dev/null || fail "check_copyright misses the empty lines left out"
read -r -a objects <<<"$LISTS_OBJECTS"
((${#objects[@]})) || fail "LISTS_OBJECTS names no object"
check_changelog_objects "$LISTS_CHANGELOG" "${objects[@]}" || fail "check_changelog_objects fails on the packages' changelog"
for object in "${objects[@]}"; do
  sed -E "s/(^|[^[:alnum:]_])$object\.o/\1$object.h/" "$LISTS_CHANGELOG" >"$work/changelog"
  ! check_changelog_objects "$work/changelog" "${objects[@]}" 2>/dev/null || fail "check_changelog_objects misses $object.o left out"
done

make_deb() {  # NAME FILE...   (with the control fields of $fields, one to a line)
  local name=$1
  shift
  rm -rf "$work/deb"
  mkdir -p "$work/deb/DEBIAN"
  printf 'Package: probe\nVersion: 1\nArchitecture: all\nMaintainer: probe <probe@example.org>\nDescription: probe\n probe\n%s' \
    "${fields-}" >"$work/deb/DEBIAN/control"
  for file in "$@"; do
    mkdir -p "$work/deb$(dirname "$file")"
    echo "$file" >"$work/deb$file"
  done
  # dpkg-deb takes a control folder of mode 0755 to 0775 only, whatever the umask.
  chmod -R u=rwX,go=rX "$work/deb"
  dpkg-deb --root-owner-group --build "$work/deb" "$work/$name.deb" >/dev/null
}
files=$'/usr/bin/probe\n/usr/share/doc/probe/changelog.gz\n/usr/share/doc/probe/copyright'
make_deb right $files
check_deb_files "$work/right.deb" <<<"$files" 2>/dev/null || fail "check_deb_files fails on the expected files"
make_deb extra $files /usr/share/doc/probe/zz-extra
! check_deb_files "$work/extra.deb" <<<"$files" 2>/dev/null || fail "check_deb_files misses an extra file"
! check_deb_files "$work/right.deb" <<<"${files%$'\n'*}" 2>/dev/null || fail "check_deb_files misses a missing file"

# Control fields: the right ones pass; a field that only begins as expected,
# another section, or a field where none is expected fails.
fields=$'Section: education\nDepends: libc6 (>= 2.35)\n'
make_deb fields /usr/bin/probe
while IFS='|' read -r field value; do
  check_field "$work/fields.deb" "$field" "$value" || fail "check_field fails on $field: $value"
done <<'TABLE'
Section|education
Depends|libc6 (>= 2.35)
Built-Using|
TABLE
fields=$'Section: educational\nDepends: libc6 (>= 2.35), libfoo1\nBuilt-Using: gcc-12 (= 12.2.0-14)\n'
make_deb wrong /usr/bin/probe
while IFS='|' read -r field value; do
  ! check_field "$work/wrong.deb" "$field" "$value" 2>/dev/null || fail "check_field misses $field other than: $value"
done <<'TABLE'
Section|education
Depends|libc6 (>= 2.35)
Built-Using|
TABLE
# What the README states of the packages, which .ci/packages holds against
# the packages it makes: every file, section, Multi-Arch and folder of the paragraph,
# and the same from a README whose section was planted otherwise.
[[ $(readme_packages "$source/README.md") == "lists File lists_1.0.0_amd64.deb
lists Section education
lists Multi-Arch foreign
lists-dev File lists-dev_1.0.0_amd64.deb
lists-dev Section libdevel
lists-dev Multi-Arch same
lists-dbgsym File lists-dbgsym_1.0.0_amd64.deb
lists-dbgsym Folder /usr/lib/debug/.build-id
tarball File lists-1.0.0-Linux.tar.gz" ]] || fail "readme_packages reads from the README:
$(readme_packages "$source/README.md")"
sed 's/section `libdevel`/section `devel`/' "$source/README.md" >"$work/README.md"
[[ $(readme_packages "$work/README.md") == *"lists-dev Section devel"* ]] || fail "readme_packages misses a section planted otherwise"
echo "packaging checks: each catches its planted difference"
