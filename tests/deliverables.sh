#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses the delivered files as a
# user would: checks the tree, the symbols of the objects, and links programs
# of one's own against them.
# Usage: deliverables.sh BUILD_DIR SOURCE_DIR CXX
set -euo pipefail
build=$1 source=$2 cxx=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/list_demo bin/chain_demo bin/elem_demo lib/wenzel.o include/wenzel.h \
  lib/elem_demo_main.o lib/elem_int.o lib/elem.o include/elem.h include/elem_int.h; do
  [[ -e $prefix/$f ]] || fail "not installed: $f"
done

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
# Formatted output, allocation and the runtime's exception glue, nothing more.
allowed='^(stderr|fprintf|fwrite|fputs|fputc|_ZnwmRKSt9nothrow_t|_ZSt7nothrow|_ZdlPv|_ZdlPvm|__gxx_personality_v0|__cxa_begin_catch|_ZSt9terminatev)$'
if extra=$(needed "$prefix/lib/wenzel.o" | grep -Ev "$allowed"); then
  fail "wenzel.o needs $extra"
fi

cd "$prefix"
"$cxx" -std=c++17 -I include "$source/tests/wenzel_client.cpp" lib/wenzel.o -o wenzel_client
./wenzel_client >out 2>err
[[ $(cat out) == "4 0" ]] || fail "wenzel_client printed $(cat out)"
[[ $(wc -l <err) -eq 14 ]] || fail "wenzel_client narrated $(wc -l <err) lines"
[[ $(head -n 1 err) == "(wenzel) utworzono nowy obiekt" ]] || fail "wenzel_client narration: $(head -n 1 err)"

# elem_demo from the three delivered objects, and with an elem module of one's own.
"$cxx" lib/elem_demo_main.o lib/elem_int.o lib/elem.o -o elem_demo_linked
"$cxx" -std=c++17 -I include "$source/tests/elem_other.cpp" lib/elem_demo_main.o lib/elem_int.o -o elem_demo_other
for program in bin/elem_demo ./elem_demo_linked ./elem_demo_other; do
  [[ $("$program" 2>&1) == "$(seq 0 9)" ]] || fail "$program printed $("$program" 2>&1)"
done

echo "deliverables: all checks passed"
