#!/usr/bin/env bash
# The pkg-config files as their users use them: each gives the include
# folder and its object alone, and a Makefile and a Meson project link the
# node class with them. Skipped (77) where pkg-config or Meson is missing.
source "$(dirname "$0")/common.sh"
for tool in pkg-config make meson ninja; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export PKG_CONFIG_PATH=$lib/pkgconfig
unset PKG_CONFIG_LIBDIR

# The flags name the folders from the .pc file's own, so a moved tree works.
for object in "${objects[@]}"; do
  name=lists-${object//_/-}
  read -r cflags < <(pkg-config --cflags "$name")
  read -r libs < <(pkg-config --libs "$name")
  [[ $cflags == -I* && $(readlink -f "${cflags#-I}") == $(readlink -f "$include") ]] ||
    fail "$name gives the flags $cflags"
  [[ $libs != *' '* && $(readlink -f "$libs") == $(readlink -f "$lib/$object.o") ]] ||
    fail "$name gives the libraries $libs"
  [[ $(pkg-config --modversion "$name") == 1.0.0 ]] || fail "$name has version $(pkg-config --modversion "$name")"
done

make -s -C "$work" -f "$here/make/Makefile" CXX="$LISTS_CXX" CLIENT="$here/wenzel_client.cpp" >"$work/make.log" 2>&1 ||
  { cat "$work/make.log"; fail "the Makefile does not build"; }
check_wenzel_client "$work/wenzel_client"
check_elem_demo "$work/elem_demo"

mkdir "$work/meson"
cp "$here/meson/meson.build" "$here/wenzel_client.cpp" "$work/meson/"
{ CXX=$LISTS_CXX meson setup "$work/meson-build" "$work/meson" && ninja -C "$work/meson-build"; } >"$work/meson.log" 2>&1 ||
  { cat "$work/meson.log"; fail "the Meson project does not build"; }
check_wenzel_client "$work/meson-build/wenzel_client"
echo "pkg-config: every object's file is right; a Makefile and a Meson project link the node class"
