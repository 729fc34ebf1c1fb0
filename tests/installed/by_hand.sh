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
echo "by hand: the client and elem_demo link and run"
