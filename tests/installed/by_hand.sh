#!/usr/bin/env bash
# A program of one's own and elem_demo, linked by hand from the installed
# headers and objects, and elem_demo with an elem module of one's own.
source "$(dirname "$0")/common.sh"
cd "$work"
"$LISTS_CXX" -std=c++17 -I "$include" "$here/wenzel_client.cpp" "$lib/wenzel.o" -o wenzel_client
check_wenzel_client ./wenzel_client
"$LISTS_CXX" "$lib"/{elem_demo_main,elem_int,elem}.o -o elem_demo_linked
"$LISTS_CXX" -std=c++17 -I "$include" "$here/elem_other.cpp" "$lib"/{elem_demo_main,elem_int}.o -o elem_demo_other
for program in "$prefix/$LISTS_BINDIR/elem_demo" ./elem_demo_linked ./elem_demo_other; do
  check_elem_demo "$program"
done
# Each installed header included twice as users include it, so that its
# guard holds: by its name from the objects' folder, and the recording's as
# <lists/record.h> in C++ and in C.
twice() {  # COMPILER LANGUAGE STANDARD FOLDER HEADER
  printf '#include %s\n#include %s\nint included_twice(void);\n' "$5" "$5" |
    "$1" -x "$2" -std="$3" -fsyntax-only -Wall -Wextra -pedantic -Werror -I "$4" - ||
    fail "$5 included twice in $2 does not compile"
}
headers=0
for header in "$include"/*.h; do
  twice "$LISTS_CXX" c++ c++17 "$include" "\"${header##*/}\""
  headers=$((headers + 1))
done
((headers >= 4)) || fail "only $headers headers in $include"
twice "$LISTS_CXX" c++ c++17 "$prefix/$LISTS_INCLUDEDIR" "<lists/record.h>"
twice "${LISTS_CC:-cc}" c c11 "$prefix/$LISTS_INCLUDEDIR" "<lists/record.h>"
echo "by hand: the client and elem_demo link and run; the $headers headers may be included twice"
