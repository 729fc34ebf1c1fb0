#!/usr/bin/env bash
# The checks that the packaging lane runs (.ci/package-checks.sh) pass on
# what is the same and fail on each planted difference: a program that
# exits differently or writes one byte otherwise, a stripped or an extra
# file in a tree, and an extra file in a Debian package.
# The Debian copyright file holds the text of LICENSE, and the changelog
# names each delivered object: a word changed, a line's Debian formatting
# lost or an object left out fails. Each package's member modes, ar member
# modes, links, changelog version and urgency, and the debug symbols of a
# stripped program found by gdb, each fail on a planted difference. The
# README's paragraph on the packages reads as the files, sections and
# Multi-Arch that .ci/packages checks.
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
mkdir "$work/empty"
! compare_programs "$work/empty" "$work/empty" 2>/dev/null || fail "compare_programs passes a folder without programs"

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
sed 's/^Copyright: /Copyright: 1999 /' "$LISTS_COPYRIGHT" >"$work/copyright"
! check_copyright "$work/copyright" "$source/LICENSE" 2>/dev/null || fail "check_copyright misses another holder"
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

# Member modes: folders and programs in bin 0755, links, other files 0644;
# a file of 0755 outside bin, a program of 0644 or a folder of 0700 fails.
modes_tarball() {  # NAME [CHMOD PATH]
  rm -rf "$work/modes"
  mkdir -p "$work/modes/usr/bin" "$work/modes/usr/share/doc"
  touch "$work/modes/usr/bin/program" "$work/modes/usr/share/doc/file"
  ln -s file "$work/modes/usr/share/doc/link"
  chmod 755 "$work/modes/usr" "$work/modes/usr/bin" "$work/modes/usr/share" "$work/modes/usr/share/doc" \
    "$work/modes/usr/bin/program"
  chmod 644 "$work/modes/usr/share/doc/file"
  [[ -z ${2-} ]] || chmod "$2" "$work/modes/$3"
  tar -C "$work/modes" -czf "$work/$1.tar.gz" usr
}
modes_tarball right
check_member_modes "$work/right.tar.gz" 2>/dev/null || fail "check_member_modes fails on the right modes"
for planted in '755 usr/share/doc/file' '644 usr/bin/program' '700 usr/share' '664 usr/share/doc/file'; do
  read -r mode path <<<"$planted"
  modes_tarball planted "$mode" "$path"
  ! check_member_modes "$work/planted.tar.gz" 2>/dev/null || fail "check_member_modes misses $path of mode $mode"
done

# The ar members of a Debian package, 0644 as dpkg-deb makes them; one of
# 0600 fails.
check_ar_modes "$work/right.deb" || fail "check_ar_modes fails on a package of dpkg-deb"
mkdir "$work/ar"
(cd "$work/ar" && ar x "$work/right.deb" && chmod 600 control.tar.* && ar rcU "$work/ar.deb" debian-binary control.tar.* data.tar.*)
! check_ar_modes "$work/ar.deb" 2>/dev/null || fail "check_ar_modes misses a member of 0600"

# A link in a package: to the target named, else it fails; a file is no link.
rm -rf "$work/deb" && mkdir -p "$work/deb/DEBIAN" "$work/deb/usr/share/doc/probe"
printf 'Package: probe\nVersion: 1\nArchitecture: all\nMaintainer: probe <probe@example.org>\nDescription: probe\n probe\n' \
  >"$work/deb/DEBIAN/control"
ln -s lists "$work/deb/usr/share/doc/probe-dbgsym"
touch "$work/deb/usr/share/doc/probe/file"
chmod -R u=rwX,go=rX "$work/deb"
dpkg-deb --root-owner-group --build "$work/deb" "$work/link.deb" >/dev/null
check_link "$work/link.deb" /usr/share/doc/probe-dbgsym lists || fail "check_link fails on the link"
! check_link "$work/link.deb" /usr/share/doc/probe-dbgsym probe 2>/dev/null || fail "check_link misses another target"
! check_link "$work/link.deb" /usr/share/doc/probe/file lists 2>/dev/null || fail "check_link takes a file for a link"

# The changelog: of the package's version (1), with an urgency Debian knows.
changelog() {  # VERSION URGENCY
  printf 'probe (%s) unstable; urgency=%s\n\n  * Probe.\n\n -- Probe <probe@example.org>  Tue, 22 Dec 2026 00:00:00 +0000\n' \
    "$1" "$2" | gzip -9n >"$work/changelog.gz"
}
changelog 1 medium
check_changelog_version "$work/right.deb" "$work/changelog.gz" || fail "check_changelog_version fails on the right changelog"
changelog 1.1 medium
! check_changelog_version "$work/right.deb" "$work/changelog.gz" 2>/dev/null || fail "check_changelog_version misses another version"
changelog 1 urgent
! check_changelog_version "$work/right.deb" "$work/changelog.gz" 2>/dev/null || fail "check_changelog_version misses an unknown urgency"

# Debug symbols: the file by build ID, which a program without one has not;
# gdb finds them for the stripped program below the folder that holds them,
# and not below another; the program unstripped is not stripped.
mkdir -p "$work/dbg/probe"
printf 'int main()\n{\n    return 0;\n}\n' >"$work/dbg/probe/main.cpp"
(cd "$work/dbg" && "${LISTS_CXX:-c++}" -g -O0 -Wl,--build-id ./probe/main.cpp -o probe/probe &&
  "${LISTS_CXX:-c++}" -g -O0 -Wl,--build-id=none ./probe/main.cpp -o probe/no-id)
debug_file=$(debug_file_of "$work/dbg/probe/probe") || fail "debug_file_of fails on a program with a build ID"
id=$(readelf -n "$work/dbg/probe/probe" | sed -n 's/.*Build ID: //p')
[[ $debug_file == "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ]] || fail "debug_file_of gives $debug_file for $id"
! debug_file_of "$work/dbg/probe/no-id" >/dev/null 2>&1 || fail "debug_file_of misses a program without a build ID"
mkdir -p "$work/dbg/debug$(dirname "${debug_file#/usr/lib/debug}")" "$work/dbg/none"
objcopy --only-keep-debug "$work/dbg/probe/probe" "$work/dbg/debug${debug_file#/usr/lib/debug}"
cp "$work/dbg/probe/probe" "$work/dbg/stripped"
strip --strip-debug --strip-unneeded "$work/dbg/stripped"
check_stripped "$work/dbg/stripped" || fail "check_stripped fails on a stripped program"
! check_stripped "$work/dbg/probe/probe" 2>/dev/null || fail "check_stripped misses a program with its debug symbols"
check_debug_symbols "$work/dbg/stripped" probe "$work/dbg/debug" || fail "check_debug_symbols fails on the debug symbols"
! check_debug_symbols "$work/dbg/stripped" probe "$work/dbg/none" 2>/dev/null ||
  fail "check_debug_symbols misses debug symbols missing"
! check_debug_symbols "$work/dbg/stripped" other "$work/dbg/debug" 2>/dev/null ||
  fail "check_debug_symbols takes the symbols of another program's source"
echo "packaging checks: each catches its planted difference"
