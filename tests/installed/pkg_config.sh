#!/usr/bin/env bash
# The pkg-config files as their users use them: each gives the include
# folder and its object alone, and a Makefile and a Meson project link the
# node class with them. Skipped (77) where pkg-config or Meson is missing.
source "$(dirname "$0")/common.sh"
for tool in pkg-config make meson ninja; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export PKG_CONFIG_PATH=$libdir/pkgconfig
unset PKG_CONFIG_LIBDIR

# The flags name the folders from the .pc file's own, so a moved tree works.
# pkg-config quotes what it prints for a shell to read (a space, and each
# byte outside ASCII, behind a backslash), so its words are read as a shell
# reads a command line, and each flag must be one word.
for object in "${objects[@]}"; do
  name=lists-${object//_/-}
  eval "cflags=($(pkg-config --cflags "$name"))"
  eval "libs=($(pkg-config --libs "$name"))"
  [[ ${#cflags[@]} -eq 1 && $cflags == -I* && $(readlink -f "${cflags#-I}") == $(readlink -f "$include") ]] ||
    fail "$name gives the flags ${cflags[*]}"
  [[ ${#libs[@]} -eq 1 && $(readlink -f "$libs") == $(readlink -f "$lib/$object.o") ]] ||
    fail "$name gives the libraries ${libs[*]}"
  [[ $(pkg-config --modversion "$name") == 1.0.0 ]] || fail "$name has version $(pkg-config --modversion "$name")"
done

# Make cannot name a file whose path holds a space, so the client is copied
# beside the Makefile's products, as a user's own source lies.
cp "$here/wenzel_client.cpp" "$work/"
make -s -C "$work" -f "$here/make/Makefile" CXX="$LISTS_CXX" CLIENT=wenzel_client.cpp >"$work/make.log" 2>&1 ||
  { cat "$work/make.log"; fail "the Makefile does not build"; }
check_wenzel_client "$work/wenzel_client"
check_elem_demo "$work/elem_demo"

# Meson cannot read the path of a tree whose path holds a byte outside ASCII,
# as pkg-config quotes it (the README says so): that tree is copied, as a
# user would move it, to a path of ASCII alone.
meson_prefix=$prefix
if LC_ALL=C grep -q '[^ -~]' <<<"$prefix"; then
  ascii=$(mktemp -d /tmp/lists-meson-XXXXXX)
  trap 'rm -rf "$work" "$ascii"' EXIT
  cp -a "$prefix/." "$ascii"
  meson_prefix=$ascii
fi
mkdir "$work/meson"
cp "$here/meson/meson.build" "$here/wenzel_client.cpp" "$work/meson/"
{ CXX=$LISTS_CXX PKG_CONFIG_PATH=$meson_prefix/$LISTS_LIBDIR/pkgconfig meson setup "$work/meson-build" "$work/meson" &&
  ninja -C "$work/meson-build"; } >"$work/meson.log" 2>&1 || { cat "$work/meson.log"; fail "the Meson project does not build"; }
check_wenzel_client "$work/meson-build/wenzel_client"
echo "pkg-config: every object's file is right; a Makefile and a Meson project link the node class"
