#!/usr/bin/env bash
# The examples of examples/, built against the installed tree as a learner
# builds them, with pkg-config (the README's commands) and with CMake
# (find_package(lists) and lists::record), each run with LISTS_DRAW,
# LISTS_TRACE and LISTS_PAGE: the C programs link with the C compiler alone,
# their streams and statuses are those of the runs without the variables,
# every trace validates against the installed schema and every page ends
# whole; the crash ends by SIGSEGV after its fourth step. Skipped (77) where
# pkg-config or python3-jsonschema is missing.
source "$(dirname "$0")/common.sh"
command -v pkg-config >/dev/null || { echo "pkg-config is not installed"; exit 77; }
/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || { echo "python3-jsonschema is not installed"; exit 77; }
export PKG_CONFIG_PATH=$libdir/pkgconfig
unset PKG_CONFIG_LIBDIR
examples=$LISTS_SOURCE/examples
schema=$prefix/$LISTS_DATADIR/lists/lists-trace.schema.json
cc=${LISTS_CC:-cc}

# Runs $1 (built as $2) with each variable and checks what it leaves; $3 is
# its standard output, $4 its status, $5 its number of steps.
check_example() {
  local program=$1 name=$2 out=$3 status=$4 steps=$5 got
  unset LISTS_DRAW LISTS_TRACE LISTS_PAGE
  got=$("$program" 2>"$work/err") && code=0 || code=$?
  [[ $got == "$out" && $code == "$status" ]] || fail "$program printed '$got' and ended with $code"
  [[ ! -s $work/err ]] || fail "$program wrote on standard error: $(cat "$work/err")"
  got=$(LISTS_DRAW=1 "$program" 2>"$work/err") && code=0 || code=$?
  [[ $got == "$out" && $code == "$status" ]] || fail "$program with LISTS_DRAW printed '$got' and ended with $code"
  [[ $(grep -c ':$' "$work/err") == "$steps" ]] || fail "$program drew: $(cat "$work/err")"
  rm -f "$work/run.jsonl" "$work/run.html"
  got=$(LISTS_TRACE=$work/run.jsonl LISTS_PAGE=$work/run.html "$program" 2>"$work/err") && code=0 || code=$?
  [[ $got == "$out" && $code == "$status" ]] || fail "$program with LISTS_TRACE printed '$got' and ended with $code"
  [[ ! -s $work/err ]] || fail "$program with LISTS_TRACE wrote on standard error: $(cat "$work/err")"
  /usr/bin/python3 "$LISTS_SOURCE/tests/trace_check.py" "$schema" "$work/run.jsonl" --program "$name" ||
    fail "the trace of $program does not validate: $(cat "$work/run.jsonl")"
  [[ $(grep -c '^{"type":"step"' "$work/run.jsonl") == "$steps" ]] || fail "the trace of $program: $(cat "$work/run.jsonl")"
  [[ $(tail -c 8 "$work/run.html") == "</html>" ]] || fail "the page of $program does not end"
  [[ $(grep -o '<section id="krok-[0-9]*"' "$work/run.html" | wc -l) == "$steps" ]] || fail "the page of $program has not $steps steps"
  if [[ $status == 139 ]]; then
    tail -n 1 "$work/run.jsonl" | grep -q '"status":null,"signal":11' || fail "the trace of $program ends: $(tail -n 1 "$work/run.jsonl")"
    grep -q SIGSEGV "$work/run.html" || fail "the page of $program does not say SIGSEGV"
  fi
}
check_all() {  # FOLDER
  check_example "$1/reverse" reverse $'3\n2\n1' 0 5
  check_example "$1/insert_after" insert_after $'10\n20\n25\n30' 0 4
  check_example "$1/crash" crash "" 139 4
}

# With pkg-config, as the README's commands: the C programs with the C
# compiler alone, the C++ one with the elem objects. pkg-config quotes its
# paths for a shell to read.
mkdir "$work/pkg-config"
eval "record=($(pkg-config --cflags --libs lists-record))"
eval "elem=($(pkg-config --cflags --libs lists-record lists-elem-int lists-elem))"
for example in reverse crash; do
  "$cc" -std=c11 "$examples/$example.c" "${record[@]}" -o "$work/pkg-config/$example" ||
    fail "$example.c does not build with $cc and pkg-config"
done
"$LISTS_CXX" -std=c++17 "$examples/insert_after.cpp" "${elem[@]}" -o "$work/pkg-config/insert_after" ||
  fail "insert_after.cpp does not build with pkg-config"
check_all "$work/pkg-config"

# With CMake, through the package.
cmake -S "$here/record_consumer" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DEXAMPLES="$examples" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$LISTS_CXX" >"$work/cmake.log" 2>&1 &&
  cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 || { cat "$work/cmake.log"; fail "the examples do not build with CMake"; }
check_all "$work/cmake"
echo "examples: built with pkg-config and with CMake, each run records as lists-record(3) says"
