#!/usr/bin/env bash
# The recording library as a learner uses it: a C program built against the
# installed tree with pkg-config and the C compiler alone, run with each
# variable; its trace validates against the installed schema. Skipped (77)
# where pkg-config or python3-jsonschema is missing.
source "$(dirname "$0")/common.sh"
command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || { echo "python3-jsonschema is not installed"; exit 77; }
export PKG_CONFIG_PATH=$libdir/pkgconfig
unset PKG_CONFIG_LIBDIR
[[ -f $include/record.h && -f $libdir/liblists-record.a ]] || fail "the header or the library is not installed"
eval "cflags=($(pkg-config --cflags lists-record))"
eval "libs=($(pkg-config --libs lists-record))"
cc -std=c11 -Wall -Wextra -pedantic -Werror "${cflags[@]}" "$LISTS_SOURCE/tests/record/c_lists.c" "${libs[@]}" \
  -o "$work/c_lists" || fail "the C program does not build with pkg-config lists-record"
[[ $("$work/c_lists" reverse) == "3 2 1" ]] || fail "the program's output changed"
LISTS_DRAW=1 LC_ALL=C "$work/c_lists" reverse 2>"$work/pictures" >/dev/null
grep -q '^cur = NULL$' "$work/pictures" || fail "LISTS_DRAW draws no names"
LISTS_TRACE=$work/trace.jsonl "$work/c_lists" reverse >/dev/null
/usr/bin/python3 "$LISTS_SOURCE/tests/trace_check.py" "$prefix/$LISTS_DATADIR/lists/lists-trace.schema.json" \
  "$work/trace.jsonl" --program c_lists || fail "the trace does not validate against the installed schema"
LISTS_PAGE=$work/run.html "$work/c_lists" reverse >/dev/null
grep -q '</html>' "$work/run.html" || fail "LISTS_PAGE writes no page"
echo "lists-record: a C program links it with cc alone and records with each variable"
