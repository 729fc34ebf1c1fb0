#!/usr/bin/env bash
# Each object's own entry of the pretty-printers, object by object: wenzel.o,
# elem.o and elem_int.o each carry the entry in their section
# .debug_gdb_scripts, the same as the others; elem_demo_main.o and the
# recording library, which define none of the classes printed, carry none.
# A program of a user's own linked from one of the three alone (elem_int.o
# with an elem module of the user's own) prints its list in gdb through the
# printers that gdb loads by itself, as they print once sourced by hand, and
# not as gdb prints it without them. Skipped (77) where gdb, or its Python,
# is missing.
source "$(dirname "$0")/common.sh"
[[ -n ${LISTS_GDB_SCRIPT:-} ]] || fail "LISTS_GDB_SCRIPT is not set"
command -v gdb >/dev/null || { echo "gdb is not installed: the objects' entries are not tried"; exit 77; }
[[ $(gdb -batch -nx -ex 'python print("python")' 2>/dev/null) == python ]] ||
  { echo "this gdb runs no Python: the objects' entries are not tried"; exit 77; }
script=$prefix/$LISTS_GDB_SCRIPT
cd "$work"

# The section of a file alone, empty when it has none.
section_of() {
  rm -f "$2"
  objcopy --dump-section .debug_gdb_scripts="$2" "$1" copy.o 2>/dev/null || : >"$2"
}
# Every delivered object, and the library's members, with or without an entry.
declare -A carries=([wenzel]=yes [elem]=yes [elem_int]=yes)
for object in "${objects[@]}"; do
  [[ -n ${carries[$object]:-} ]] || carries[$object]=no
done
section_of "$lib/wenzel.o" entry
[[ -s entry ]] || fail "wenzel.o has no section .debug_gdb_scripts"
for object in "${!carries[@]}"; do
  section_of "$lib/$object.o" own
  if [[ ${carries[$object]} == yes ]]; then
    cmp -s entry own || fail "$object.o does not carry the entry of the pretty-printers as wenzel.o does"
  else
    [[ ! -s own ]] || fail "$object.o carries an entry of the pretty-printers"
  fi
done
mkdir members
(cd members && ar x "$libdir/liblists-record.a")
for member in members/*; do
  section_of "$member" own
  [[ ! -s own ]] || fail "liblists-record.a's ${member#members/} carries an entry of the pretty-printers"
done

# The programs of a user's own, each a source with its main linked with the
# one object (elem_int.o with the elem module of elem_other.cpp); look() is
# where gdb stops, e the list it prints.
cat >wenzel_alone.cpp <<'EOF'
#include "wenzel.h"
[[gnu::noinline]] static int look(const wenzel* e) { return e->get_val(); }
int main()
{
    wenzel root;
    for (int v = 3; v >= 1; --v) {
        root.set_val(v);
    }
    return look(&root) == 3 ? 0 : 1;
}
EOF
cat >elem_alone.cpp <<'EOF'
#include "elem.h"
struct item : elem {};
[[gnu::noinline]] static int look(const elem* e) { return e->get_next() != nullptr ? 0 : 1; }
int main()
{
    item items[3];
    items[0].insert_after(&items[1])->insert_after(&items[2]);
    return look(&items[0]);
}
EOF
cat >elem_int_alone.cpp <<'EOF'
#include "elem_int.h"
[[gnu::noinline]] static int look(const elem_int* e) { return e->getval(); }
int main()
{
    elem_int elements[3];
    elements[0].insert_after(&elements[1])->insert_after(&elements[2]);
    for (int i = 0; i < 3; ++i) {
        elements[i].setval(10 * (i + 1));
    }
    return look(&elements[0]) == 10 ? 0 : 1;
}
EOF

# gdb loads the entry of the program's own objects: from the section, for a
# program that it trusts; or from the file that the section names, which is
# either installed in the system or, as root, put in a mount namespace of
# gdb's own auto-load folder.
gdb=(gdb)
case $(head -c 1 entry | od -An -tu1 | tr -d ' ') in
  4) how="from the section of each" ;;
  1)
    named=$(tail -c +2 entry | tr -d '\0')
    datadir=$(gdb -batch -nx -ex 'show data-directory' | sed -n 's/^GDB.s data directory is "\(.*\)"\.$/\1/p')
    [[ $named == "$datadir"/auto-load/* ]] || fail "the objects name $named, outside gdb's $datadir/auto-load"
    mkdir auto-load
    cp -a "$datadir/auto-load/." auto-load/
    mkdir -p "auto-load/$(dirname "${named#"$datadir"/auto-load/}")"
    cp "$script" "auto-load/${named#"$datadir"/auto-load/}"
    namespace=(unshare -m bash -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' - "$work/auto-load" "$datadir/auto-load")
    if cmp -s "$named" "$script"; then
      how="from $named"
    elif "${namespace[@]}" true 2>/dev/null; then
      gdb=("${namespace[@]}" gdb)
      how="from $named, in a mount namespace,"
    else
      echo "gdb_objects: each of wenzel.o, elem.o and elem_int.o names $named; gdb is tried once it is installed"
      exit 0
    fi
    ;;
  *) fail "wenzel.o has an entry of a kind that gdb does not read" ;;
esac
printed() {  # PROGRAM GDB_OPTIONS...
  local program=$1
  shift
  "${gdb[@]}" -batch -nx "$@" -ex 'break look' -ex 'run >/dev/null 2>&1' -ex 'print *e' -ex kill "./$program" \
    </dev/null 2>&1 | sed -n 's/0x[0-9a-f]*/ADDRESS/g; /^\$1 = /p'
}
for object in wenzel elem elem_int; do
  program=${object}_alone
  inputs=("$lib/$object.o")
  [[ $object != elem_int ]] || inputs+=("$here/elem_other.cpp")
  "$LISTS_CXX" -std=c++17 -g -O0 -I "$include" "$program.cpp" "${inputs[@]}" -o "$program" ||
    fail "a program of one's own does not link with $object.o"
  section_of "$program" linked
  cmp -s entry linked || fail "$program, linked from $object.o, does not carry the entry"
  loaded=$(printed "$program" -iex "add-auto-load-safe-path $work/$program")
  by_hand=$(printed "$program" -iex 'set auto-load python-scripts off' -iex "source $script")
  without=$(printed "$program" -iex 'set auto-load python-scripts off')
  [[ -n $by_hand && $by_hand != "$without" ]] || fail "$program: the printers sourced by hand print '$by_hand'"
  [[ $loaded == "$by_hand" ]] ||
    fail "$program, linked from $object.o alone: gdb printed '$loaded', the printers '$by_hand'"
done
echo "gdb_objects: wenzel.o, elem.o and elem_int.o each carry the entry, and gdb loads it $how for a program linked from it alone"
