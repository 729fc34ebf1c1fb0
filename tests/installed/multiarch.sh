#!/usr/bin/env bash
# Another layout of library and include folders, as packagers choose them,
# built in a folder outside the source tree: the tree holds its files there,
# the objects and the headers still in folders named lists of their own,
# names neither folder, and the CMake package and the pkg-config files still
# find them.
# Usage: multiarch.sh (the rest comes from the environment, see common.sh)
source "$(dirname "$0")/common.sh"
cmake -S "$LISTS_SOURCE" -B "$work/build" -G Ninja -DCMAKE_CXX_COMPILER="$LISTS_CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLISTS_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu -DCMAKE_INSTALL_INCLUDEDIR=headers >/dev/null
cmake --build "$work/build" >/dev/null
cmake --install "$work/build" --prefix "$work/tree" >/dev/null
for f in lib/x86_64-linux-gnu/lists/wenzel.o headers/lists/wenzel.h lib/x86_64-linux-gnu/cmake/lists/listsConfig.cmake \
  lib/x86_64-linux-gnu/pkgconfig/lists-wenzel.pc; do
  [[ -e $work/tree/$f ]] || fail "not installed: $f"
done
# Built outside the source tree, no file may name the build folder.
if grep -rlF "$work/build" "$work/tree"; then
  fail "an installed file names the build folder"
fi
LISTS_PREFIX=$work/tree LISTS_LIBDIR=lib/x86_64-linux-gnu LISTS_INCLUDEDIR=headers \
  bash "$here/cmake_package.sh" && LISTS_PREFIX=$work/tree LISTS_LIBDIR=lib/x86_64-linux-gnu \
  LISTS_INCLUDEDIR=headers bash "$here/pkg_config.sh"
