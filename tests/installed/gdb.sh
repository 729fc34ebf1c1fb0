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

# What gdb prints at the break in look(): the whole chain and list, the
# elements as plain elem (their addresses), the chain cut at a limit of 3,
# the list made a cycle within gdb's usual limit of 200, and a link made to
# point where nothing can be read.
expected='$1 = 9 -> 8 -> 7 -> 6 -> 5 -> 4 -> 3 -> 2 -> 1 -> 0 -> NULL (10 nodes)
$2 = 0 -> 10 -> 20 -> NULL (3 elements)
$3 = ADDRESS -> ADDRESS -> ADDRESS -> NULL (3 elements)
$4 = 9 -> 8 -> 7 -> ... (the first 3 nodes)
$5 = 0 -> 10 -> 20 -> back to the 1st element (3 elements, then a cycle)
$6 = 9 -> 8 -> <unreadable node at ADDRESS>'
gdb=(gdb)
look_with_gdb() {
  "${gdb[@]}" -batch -nx "$@" -ex 'break look' -ex 'run >/dev/null 2>&1' -ex 'print *root' -ex 'print *head' \
    -ex 'print *(elem*)head' -ex 'set print elements 3' -ex 'print *root' \
    -ex 'set print elements 200' -ex 'set var head->next->next->next = (elem*)head' -ex 'print *head' \
    -ex 'set var root->next->next = (wenzel*)8' -ex 'print *root' -ex kill ./gdb_client </dev/null 2>&1 |
    sed -n 's/0x[0-9a-f]*/ADDRESS/g; /^\$/p'
}
check() {
  local how=$1
  shift
  shown=$(look_with_gdb "$@")
  [[ $shown == "$expected" ]] || fail "gdb, $how, printed:
$shown
instead of:
$expected"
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
