#!/usr/bin/env bash
# The objects in gdb: a program of one's own, linked with the installed
# objects and stopped in gdb, prints its chain of nodes and its list of
# elements through the installed pretty-printers, value by value up to the
# end, a limit or a cycle. gdb loads them by itself, as the objects' section
# .debug_gdb_scripts says: from the section itself for a program that gdb's
# "auto-load safe-path" trusts, or from the script that the section names,
# which must then lie in gdb's own auto-load folder; and by hand with
# "source". Skipped (77) where gdb, or its Python, is missing.
# Usage: gdb.sh BUILD_DIR (the rest comes from the environment, see common.sh)
source "$(dirname "$0")/common.sh"
[[ -n ${LISTS_GDB_SCRIPT:-} ]] || fail "LISTS_GDB_SCRIPT is not set"
command -v gdb >/dev/null || { echo "gdb is not installed: the pretty-printers are not tried"; exit 77; }
[[ $(gdb -batch -nx -ex 'python print("python")' 2>/dev/null) == python ]] ||
  { echo "this gdb runs no Python: the pretty-printers are not tried"; exit 77; }
script=$prefix/$LISTS_GDB_SCRIPT
[[ -f $script ]] || fail "$LISTS_GDB_SCRIPT is not installed"

cd "$work"
"$LISTS_CXX" -std=c++17 -g -O0 -I "$include" "$here/gdb_client.cpp" "$lib"/{wenzel,elem_int,elem}.o -o gdb_client ||
  fail "the client does not link with the objects"

# What gdb prints at the break in look(), one table of every form of the
# printers: a command, and what its print shows, whole ("" for a command that
# prints nothing), addresses but a null one as ADDRESS. Nodes: the chain, a
# lone node, an empty one (it holds 0), a null pointer and a pointer (gdb's
# own, no printer's); elem_int: the list, a lone element, the three as an
# array; elem (their addresses); copies out of memory (which have no
# address); the limits of "print elements", at a chain as long as the
# limit, at one longer, of 1, gdb's own 200 and unlimited, at the chain of
# 250 nodes; cycles: to the first element and to the middle one, of
# elem_int and of elem, a node linked to itself (at a limit of 1 too), and
# the long chain's last node linked back to each of its nodes from the 1st
# to the 25th, from the 100th to the 113th and from the 210th to the 213th
# in turn, the ordinals spelled here; links that point where nothing can be
# read, after a node and after an element.
long_chain=$(seq 249 -1 0 | paste -sd ' ' | sed 's/ / -> /g')
first_200=$(seq 249 -1 50 | paste -sd ' ' | sed 's/ / -> /g')
rows=(
  'print *s.root' '9 -> 8 -> 7 -> 6 -> 5 -> 4 -> 3 -> 2 -> 1 -> 0 -> NULL (10 nodes)'
  'print *s.lone' '7 -> NULL (1 node)'
  'print *s.empty' '0 -> NULL (1 node)'
  'print s.none' '(const wenzel *) 0x0'
  'print s.lone' '(const wenzel *) ADDRESS'
  'print *s.head' '0 -> 10 -> 20 -> NULL (3 elements)'
  'print *s.single' '5 -> NULL (1 element)'
  'print *s.head@3' '{0 -> 10 -> 20 -> NULL (3 elements), 10 -> 20 -> NULL (2 elements), 20 -> NULL (1 element)}'
  'print *(elem*)s.head' 'ADDRESS -> ADDRESS -> ADDRESS -> NULL (3 elements)'
  'print *(elem*)s.single' 'ADDRESS -> NULL (1 element)'
  'set $copy = *(elem*)s.head' ''
  'print $copy' '<no address> -> ADDRESS -> ADDRESS -> NULL (3 elements)'
  'set $node = *s.lone' ''
  'print $node' '7 -> NULL (1 node)'
  'set $element = *s.head' ''
  'print $element' '0 -> 10 -> 20 -> NULL (3 elements)'
  'set print elements 3' ''
  'print *s.root' '9 -> 8 -> 7 -> ... (the first 3 nodes)'
  'print *s.head' '0 -> 10 -> 20 -> NULL (3 elements)'
  'set print elements 2' ''
  'print *s.head' '0 -> 10 -> ... (the first 2 elements)'
  'print *(elem*)s.head' 'ADDRESS -> ADDRESS -> ... (the first 2 elements)'
  'set print elements 1' ''
  'print *s.root' '9 -> ... (the first node)'
  'print *s.lone' '7 -> NULL (1 node)'
  'print *s.head' '0 -> ... (the first element)'
  'set print elements 200' ''
  'print *s.nodes[0]' "$first_200 -> ... (the first 200 nodes)"
  'set print elements unlimited' ''
  'print *s.nodes[0]' "$long_chain -> NULL (250 nodes)"
  'set print elements 200' ''
  'set var ((elem_int*)s.head)->next->next->next = (elem*)s.head' ''
  'print *s.head' '0 -> 10 -> 20 -> back to the 1st element (3 elements, then a cycle)'
  'print *(elem*)s.head' 'ADDRESS -> ADDRESS -> ADDRESS -> back to the 1st element (3 elements, then a cycle)'
  'set var ((elem_int*)s.head)->next->next->next = ((elem_int*)s.head)->next' ''
  'print *s.head' '0 -> 10 -> 20 -> back to the 2nd element (3 elements, then a cycle)'
  'print *(elem*)s.head' 'ADDRESS -> ADDRESS -> ADDRESS -> back to the 2nd element (3 elements, then a cycle)'
  'set var ((wenzel*)s.lone)->next = (wenzel*)s.lone' ''
  'print *s.lone' '7 -> back to the 1st node (1 node, then a cycle)'
  'set print elements 1' ''
  'print *s.lone' '7 -> back to the 1st node (1 node, then a cycle)'
  'set print elements unlimited' ''
)
ordinals=(1st 2nd 3rd 4th 5th 6th 7th 8th 9th 10th 11th 12th 13th 14th 15th 16th 17th 18th 19th 20th 21st 22nd 23rd 24th 25th
  [99]=100th 101st 102nd 103rd 104th 105th 106th 107th 108th 109th 110th 111th 112th 113th
  [209]=210th 211th 212th 213th)
for position in "${!ordinals[@]}"; do
  rows+=("set var ((wenzel*)s.nodes[249])->next = (wenzel*)s.nodes[$position]" ''
    'print *s.nodes[0]' "$long_chain -> back to the ${ordinals[position]} node (250 nodes, then a cycle)")
done
rows+=('set var ((wenzel*)s.root)->next->next = (wenzel*)8' '' 'print *s.root' '9 -> 8 -> <unreadable node at ADDRESS>'
  'set var ((elem_int*)s.single)->next = (elem*)16' '' 'print *s.single' '5 -> <unreadable element at ADDRESS>'
  'print *(elem*)s.single' 'ADDRESS -> <unreadable element at ADDRESS>')
commands=()
expected=''
printed=0
for ((row = 0; row < ${#rows[@]}; row += 2)); do
  commands+=(-ex "${rows[row]}")
  if [[ -n ${rows[row + 1]} ]]; then
    printed=$((printed + 1))
    expected+="\$$printed = ${rows[row + 1]}"$'\n'
  fi
done
expected=${expected%$'\n'}
gdb=(gdb)
look_with_gdb() {
  "${gdb[@]}" -batch -nx "$@" -ex 'break look' -ex 'run >/dev/null 2>&1' "${commands[@]}" -ex kill ./gdb_client </dev/null 2>&1 |
    sed -n 's/0x[0-9a-f]*[1-9a-f][0-9a-f]*/ADDRESS/g; /^\$/p'
}
check() {
  local how=$1
  shift
  shown=$(look_with_gdb "$@")
  [[ $shown == "$expected" ]] || fail "gdb, $how, printed what the lines marked < do not expect:
$(diff <(echo "$shown") <(echo "$expected"))"
}

# What the objects' section holds: the script itself, or its name.
section_of() { objcopy --dump-section .debug_gdb_scripts="$2" "$lib/$1.o" copy.o 2>/dev/null || : >"$2"; }
section_of wenzel section
kind=$(head -c 1 section | od -An -tu1 | tr -d ' ')
for object in elem elem_int; do
  section_of "$object" other
  cmp -s section other || fail "$object.o and wenzel.o name the pretty-printers differently"
done
case $kind in
  4)
    [[ $(head -n 1 section | tail -c +2) == lists_printers.py ]] || fail "the section's script is not lists_printers.py"
    tail -n +2 section | tr -d '\0' | cmp -s - "$script" || fail "the section's script is not the installed one"
    check "trusting the program" -iex "add-auto-load-safe-path $work/gdb_client"
    how="from the section"
    ;;
  1)
    named=$(tail -c +2 section | tr -d '\0')
    [[ $named == */"$LISTS_GDB_SCRIPT" ]] || fail "the section names $named, not the installed $LISTS_GDB_SCRIPT"
    datadir=$(gdb -batch -nx -ex 'show data-directory' | sed -n 's/^GDB.s data directory is "\(.*\)"\.$/\1/p')
    [[ $named == "$datadir"/auto-load/* ]] || fail "the section names $named, outside gdb's $datadir/auto-load"
    # As installed in the system; or, where this runs as root, in a mount
    # namespace of its own whose auto-load folder of gdb holds the script
    # besides what it holds.
    mkdir auto-load
    cp -a "$datadir/auto-load/." auto-load/
    mkdir -p "auto-load/$(dirname "${named#"$datadir"/auto-load/}")"
    cp "$script" "auto-load/${named#"$datadir"/auto-load/}"
    namespace=(unshare -m bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' - "$work/auto-load" "$datadir/auto-load")
    if cmp -s "$named" "$script"; then
      check "as installed in the system"
      how="from $named"
    elif "${namespace[@]}" true 2>/dev/null; then
      gdb=("${namespace[@]}" gdb)
      check "as installed, in a mount namespace"
      gdb=(gdb)
      how="from $named, as installed in a mount namespace,"
    else
      how="from $named once installed"
    fi
    ;;
  *) fail "wenzel.o has no section .debug_gdb_scripts of a kind gdb reads (kind '$kind')" ;;
esac
check "by hand" -iex 'set auto-load python-scripts off' -iex "source $script"
echo "gdb: the chain and the list print through the pretty-printers, loaded $how and by hand"
