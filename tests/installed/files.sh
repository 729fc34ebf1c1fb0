#!/usr/bin/env bash
# The installed tree holds exactly the files that the build's manifest
# (lists-manifest.sh, written by cmake/install-rules.cmake) names: the
# programs, the objects and their headers, the CMake package, the pkg-config
# files, the pages and the documents, in the folders it was configured with;
# no file names the install, source or build folder.
# Usage: files.sh BUILD_DIR (the rest comes from the environment, see common.sh)
source "$(dirname "$0")/common.sh"
build=$1

# What the install rules name in the build's manifest, and nothing else.
source "$build/lists-manifest.sh"
expected=("${lists_installed_programs[@]}" "${lists_installed_development[@]}")
[[ ${#lists_installed_development[@]} -gt 0 && ${#lists_installed_programs[@]} -gt 0 ]] ||
  fail "the manifest $build/lists-manifest.sh names no installed file"
# Among them, in the folders the tree was configured with: each program and
# its page, each object and its pkg-config file, each header, the CMake
# package, the documents and the trace's page and schema.
required=("$LISTS_LIBDIR/cmake/lists/listsConfig.cmake" "$LISTS_LIBDIR/cmake/lists/listsConfigVersion.cmake"
  "$LISTS_DOCDIR/README.md" "$LISTS_DOCDIR/CHANGELOG.md" "$LISTS_DOCDIR/LICENSE" "$LISTS_MANDIR/man5/lists-trace.5"
  "$LISTS_DATADIR/lists/lists-trace.schema.json" "$LISTS_GDB_SCRIPT")
for program in "${programs[@]}"; do
  required+=("$LISTS_BINDIR/$program" "$LISTS_MANDIR/man1/$program.1")
done
for object in "${objects[@]}"; do
  required+=("$LISTS_LIBDIR/lists/$object.o" "$LISTS_LIBDIR/pkgconfig/lists-${object//_/-}.pc")
done
for header in "${lists_headers[@]}"; do
  required+=("$LISTS_INCLUDEDIR/lists/$header")
done
missing=$(comm -23 <(printf '%s\n' "${required[@]}" | sort) <(printf '%s\n' "${expected[@]}" | sort))
[[ -z $missing ]] || fail "the manifest misses:"$'\n'"$missing"
if [[ ${LISTS_DEBUG_SYMBOLS:-0} == 1 ]]; then
  for program in "${programs[@]}"; do
    id=$(readelf -n "$prefix/$LISTS_BINDIR/$program" | sed -n 's/.*Build ID: //p')
    [[ -n $id ]] || fail "$program has no build ID"
    expected+=("lib/debug/.build-id/${id:0:2}/${id:2}.debug")
  done
fi
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected ones (< expected, > installed)"
# Folders and programs 0755, every other file 0644, whatever the umask of
# the install (install.sh installs under umask 077).
modes=$(cd "$prefix" && find . -mindepth 1 \( -type d -o -path "./$LISTS_BINDIR/*" \) ! -perm 0755 -printf '%m %P\n' &&
  find . -type f ! -path "./$LISTS_BINDIR/*" ! -perm 0644 -printf '%m %P\n')
[[ -z $modes ]] || fail "installed with other modes than 0755 for folders and programs and 0644 for files:"$'\n'"$modes"
if grep -rlF -e "$prefix" -e "$LISTS_SOURCE" -e "$build" "$prefix"; then
  fail "an installed file names the install, source or build folder"
fi
echo "files: ${#expected[@]} files, as expected"
