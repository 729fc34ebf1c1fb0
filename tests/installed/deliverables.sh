#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses the delivered files as a
# user would: checks the tree and the symbols of the objects, links them by
# hand into programs and shared libraries, and builds a CMake project of
# one's own against the installed package, also after moving the tree and
# from an install with other library and include folders.
# Usage: deliverables.sh BUILD_DIR SOURCE_DIR CXX
set -euo pipefail
build=$1 source=$2 cxx=$3
here=$source/tests/installed
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/list_demo bin/chain_demo bin/elem_demo lib/wenzel.o include/wenzel.h \
  lib/elem_demo_main.o lib/elem_int.o lib/elem.o include/elem.h include/elem_int.h \
  lib/cmake/lists/listsConfig.cmake lib/cmake/lists/listsConfigVersion.cmake \
  share/man/man1/list_demo.1 share/man/man1/chain_demo.1 share/man/man1/elem_demo.1 \
  share/doc/lists/README.md share/doc/lists/CHANGELOG.md share/doc/lists/LICENSE; do
  [[ -e $prefix/$f ]] || fail "not installed: $f"
done
if grep -rlF -e "$prefix" -e "$source" -e "$build" "$prefix"; then
  fail "an installed file names the install, source or build folder"
fi

# Defined global symbols of default visibility, and undefined symbols.
exported() { readelf -sW "$1" | awk '$5 != "LOCAL" && $6 == "DEFAULT" && $7 != "UND" {print $8}' | sort; }
needed() { readelf -sW "$1" | awk '$7 == "UND" && $8 != "" {print $8}' | sort; }

expected_wenzel='_ZN6wenzel7set_valEi
_ZN6wenzel8add_nextEi
_ZN6wenzelC1Ev
_ZN6wenzelC2Ev
_ZN6wenzelD1Ev
_ZN6wenzelD2Ev
_ZNK6wenzel7get_valEv'
[[ $(exported "$prefix/lib/wenzel.o") == "$expected_wenzel" ]] ||
  fail "wenzel.o exports $(exported "$prefix/lib/wenzel.o" | tr '\n' ' ')"
# Formatted output, allocation, the runtime's exception glue and the linker's
# table of addresses, nothing more.
allowed='^(stderr|fprintf|fwrite|fputs|fputc|isatty|newlocale|nl_langinfo_l|freelocale|strcmp|memcpy|_ZnwmRKSt9nothrow_t|_ZSt7nothrow|_ZdlPv|_ZdlPvm|__gxx_personality_v0|__cxa_begin_catch|_ZSt9terminatev|_GLOBAL_OFFSET_TABLE_)$'
if extra=$(needed "$prefix/lib/wenzel.o" | grep -Ev "$allowed"); then
  fail "wenzel.o needs $extra"
fi

cd "$work"
# Each object links into a shared library as it is.
for object in wenzel elem elem_int elem_demo_main; do
  "$cxx" -shared -o "lib$object.so" "$prefix/lib/$object.o" || fail "$object.o does not link into a shared library"
done

# A program of one's own and elem_demo, linked by hand.
check_wenzel_client() {
  "$1" >out 2>err || fail "$1 failed"
  [[ $(cat out) == "4 0" ]] || fail "$1 printed $(cat out)"
  [[ $(wc -l <err) -eq 14 ]] || fail "$1 narrated $(wc -l <err) lines"
  [[ $(head -n 1 err) == "(wenzel) utworzono nowy obiekt" ]] || fail "$1 narration: $(head -n 1 err)"
}
check_elem_demo() {
  [[ $("$1" 2>&1) == "$(seq 0 9)" ]] || fail "$1 printed $("$1" 2>&1)"
}
"$cxx" -std=c++17 -I "$prefix/include" "$here/wenzel_client.cpp" "$prefix/lib/wenzel.o" -o wenzel_client
check_wenzel_client ./wenzel_client
"$cxx" "$prefix"/lib/{elem_demo_main,elem_int,elem}.o -o elem_demo_linked
"$cxx" -std=c++17 -I "$prefix/include" "$here/elem_other.cpp" "$prefix"/lib/{elem_demo_main,elem_int}.o \
  -o elem_demo_other
for program in "$prefix/bin/elem_demo" ./elem_demo_linked ./elem_demo_other; do
  check_elem_demo "$program"
done

# The consumer project, configured and built against the tree at $1.
consume() {
  local tree=$1 out=$work/consumer-$2
  cmake -S "$here/consumer" -B "$out" -DCMAKE_PREFIX_PATH="$tree" -DCMAKE_CXX_COMPILER="$cxx" >"$out.log" 2>&1 &&
    cmake --build "$out" >>"$out.log" 2>&1 || { cat "$out.log"; fail "the consumer does not build against $tree"; }
  check_wenzel_client "$out/wenzel_client"
  check_wenzel_client "$out/wenzel_shared_client"
  # The shared client takes the node class from the library, not from a copy of its own.
  readelf -dW "$out/wenzel_shared_client" | grep -q 'NEEDED.*libwenzel_shared\.so' ||
    fail "wenzel_shared_client does not use libwenzel_shared.so"
  [[ -z $(exported "$out/wenzel_shared_client" | grep wenzel) ]] || fail "wenzel_shared_client has wenzel linked in"
  check_elem_demo "$out/elem_demo_relinked"
  check_elem_demo "$out/elem_demo_other_elem"
}
consume "$prefix" installed

# A version of another major number is refused, older or newer.
for version in 99 0.9; do
  log=$work/consumer-$version.log
  if cmake -S "$here/consumer" -B "$work/consumer-$version" -DCMAKE_PREFIX_PATH="$prefix" -DLISTS_VERSION=$version \
    >"$log" 2>&1; then
    fail "find_package(lists $version) accepted version 1.0.0"
  fi
  grep -q 'version: 1\.0\.0' "$log" || { cat "$log"; fail "find_package(lists $version) failed for another reason"; }
done

# The tree moved elsewhere: nothing in it may point back to where it was.
mv "$prefix" "$work/moved"
consume "$work/moved" moved

# Another layout of library and include folders, as packagers choose them.
cmake -S "$source" -B "$work/multiarch-build" -DCMAKE_CXX_COMPILER="$cxx" -DLISTS_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu -DCMAKE_INSTALL_INCLUDEDIR=include/lists >/dev/null
cmake --build "$work/multiarch-build" >/dev/null
cmake --install "$work/multiarch-build" --prefix "$work/multiarch" >/dev/null
for f in lib/x86_64-linux-gnu/wenzel.o include/lists/wenzel.h lib/x86_64-linux-gnu/cmake/lists/listsConfig.cmake; do
  [[ -e $work/multiarch/$f ]] || fail "not installed: $f"
done
consume "$work/multiarch" multiarch

echo "deliverables: all checks passed"
