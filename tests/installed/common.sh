# Sourced by the tests of an installed tree. The tree and what it should
# hold come from the environment:
#   LISTS_PREFIX    the installed tree
#   LISTS_BINDIR, LISTS_LIBDIR, LISTS_INCLUDEDIR, LISTS_MANDIR, LISTS_DOCDIR,
#   LISTS_DATADIR
#                   its folders, relative to the tree; the objects lie in
#                   LISTS_LIBDIR/lists and their headers in
#                   LISTS_INCLUDEDIR/lists, whatever the layout
#   LISTS_PROGRAMS, LISTS_OBJECTS
#                   the programs and the delivered objects, space-separated
#   LISTS_CXX       the C++ compiler that users link with
#   LISTS_SOURCE    the source tree, for the clients of tests/installed/
#   LISTS_GDB_SCRIPT
#                   the gdb pretty-printers, relative to the tree
#   LISTS_DEBUG_SYMBOLS
#                   1 when the tree holds the programs' debug symbols by
#                   build ID in lib/debug (the build for the packages)
set -euo pipefail
for variable in LISTS_PREFIX LISTS_BINDIR LISTS_LIBDIR LISTS_INCLUDEDIR LISTS_MANDIR LISTS_DOCDIR LISTS_DATADIR LISTS_PROGRAMS \
  LISTS_OBJECTS LISTS_CXX LISTS_SOURCE; do
  [[ -n ${!variable:-} ]] || { echo "FAIL: $variable is not set" >&2; exit 1; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }
here=$LISTS_SOURCE/tests/installed
prefix=$LISTS_PREFIX
libdir=$prefix/$LISTS_LIBDIR
lib=$libdir/lists
include=$prefix/$LISTS_INCLUDEDIR/lists
read -r -a programs <<<"$LISTS_PROGRAMS"
read -r -a objects <<<"$LISTS_OBJECTS"
source "$LISTS_SOURCE/tests/support/scratch.sh"

# A text that the tests expect, from tests/support/texts.txt: expected_text
# [--latin2 | --ascii] KEY [VALUE...].
expected_text() { python3 "$LISTS_SOURCE/tests/support/texts.py" "$@"; }

# Defined global symbols of default visibility, and undefined symbols.
exported() { readelf -sW "$1" | awk '$5 != "LOCAL" && $6 == "DEFAULT" && $7 != "UND" {print $8}' | sort; }
needed() { readelf -sW "$1" | awk '$7 == "UND" && $8 != "" {print $8}' | sort; }

# The client of tests/installed/wenzel_client.cpp, and elem_demo, as built.
check_wenzel_client() {
  "$1" >"$work/out" 2>"$work/err" || fail "$1 failed"
  [[ $(cat "$work/out") == "4 0" ]] || fail "$1 printed $(cat "$work/out")"
  [[ $(wc -l <"$work/err") -eq 14 ]] || fail "$1 narrated $(wc -l <"$work/err") lines"
  [[ $(head -n 1 "$work/err") == "$(expected_text chain_demo.created)" ]] || fail "$1 narration: $(head -n 1 "$work/err")"
}
check_elem_demo() {
  [[ $("$1" 2>&1) == "$(seq 0 9)" ]] || fail "$1 printed $("$1" 2>&1)"
}
