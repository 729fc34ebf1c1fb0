#!/usr/bin/env bash
# The lanes of .ci/run, each shown to fail when what it guards fails: with a
# planted tool first on PATH, a failing linter fails the lint lane, whatever
# the pipe it writes to, and cppcheck's findings fail it only by
# --error-exitcode, as with the real one; every task line of a package list
# reaches apt-get, but for the packages that dpkg-query reports installed
# (not "not-installed"), and a line that is not a task line stops the
# install; each lane script sets -euo pipefail and says why at each
# "|| true"; the checks of .ci/machines fail on a skipped test, on a dot
# file left, on a browser test skipped, on a TMPDIR file written and on a
# closed TMPDIR opened or written; a program slower than its target,
# lists-compare among them,
# makes the benchmark fail, naming it, and exit non-zero; and so does a
# packaged build whose programs take the C++ runtime shared, naming each,
# without a traceback; and each target of the benchmark is the one of its
# targets file.
# Usage: lane_scripts.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
# The build's programs, from its manifest.
source "$2/lists-manifest.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$source_dir/tests/support/scratch.sh"
planted=$work/planted
mkdir "$planted"

# A planted tool: writes what it is named and exits with the status that
# PLANT_<TOOL> gives, 0 unless set.
plant() {
  local variable=PLANT_${1//-/_}
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\necho "%s: warning: planted" >&2\nexit ${%s:-0}\n' \
    "$1" "$work" "$1" "${variable^^}" >"$planted/$1"
  chmod +x "$planted/$1"
}

# --- the package lists ---
# dpkg-query as dpkg answers for a package it knows of: installed for beta
# only, "not-installed" for the others.
printf '#!/bin/sh\ncase "$*" in *" beta") echo "install ok installed" ;; *) echo "unknown ok not-installed" ;; esac\n' \
  >"$planted/dpkg-query"
chmod +x "$planted/dpkg-query"
plant apt-get
printf '# a comment\n\nbuild-and-test: alpha beta\nTask_2: gamma\nlast-line-without-end: delta' >"$work/packages.txt"
PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/packages.txt" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "install-packages failed on a list of task lines"; }
grep -qx 'apt-get install -y -q --no-install-recommends alpha gamma delta' "$work/calls" ||
  fail "install-packages did not install every task's packages: $(grep install "$work/calls")"
rm "$work/calls"
PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$source_dir/.ci/packages.txt" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "install-packages failed on .ci/packages.txt"; }
while IFS= read -r line; do
  [[ -z $line || $line == '#'* ]] && continue
  for package in ${line#*:}; do
    grep -q "install .* $package\( \|$\)" "$work/calls" || fail "the package $package of .ci/packages.txt is not installed"
  done
done <"$source_dir/.ci/packages.txt"
printf 'build-and-test: alpha\nlint tools clang\n' >"$work/broken.txt"
if PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/broken.txt" >"$work/install.log" 2>&1; then
  fail "install-packages took a line that is not a task line"
fi
grep -q "FAIL: .*broken.txt: not a task line: lint tools clang" "$work/install.log" ||
  fail "install-packages does not name the line that is not a task line: $(cat "$work/install.log")"
# A list of comments alone names no package; apt-get updates before it
# installs, and fails the install when it fails; nothing is installed when
# dpkg reports every package installed.
printf '# nothing\n\n' >"$work/empty.txt"
if PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/empty.txt" >"$work/install.log" 2>&1; then
  fail "install-packages took a list that names no package"
fi
grep -q "names no package" "$work/install.log" || fail "install-packages does not say that the list names no package"
rm -f "$work/calls"
PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/packages.txt" >/dev/null 2>&1
[[ $(grep '^apt-get' "$work/calls") == "apt-get update -q"$'\n'"apt-get install -y -q --no-install-recommends alpha gamma delta" ]] ||
  fail "install-packages does not update, then install: $(cat "$work/calls")"
if PLANT_APT_GET=100 PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/packages.txt" >/dev/null 2>&1; then
  fail "install-packages passes with apt-get failing"
fi
rm -f "$work/calls"
printf 'one-task: beta\n' >"$work/installed.txt"
PATH=$planted:$PATH "$source_dir/.ci/install-packages" "$work/installed.txt" >/dev/null 2>&1 ||
  fail "install-packages fails on a list of packages installed"
! grep -q '^apt-get' "$work/calls" 2>/dev/null || fail "install-packages runs apt-get with every package installed"

# --- the lint lane ---
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  for tool in clang-format clang-tidy cppcheck; do plant "$tool"; done
  # cppcheck as the real one: a finding exits 0 unless --error-exitcode=N
  # says N.
  printf '#!/bin/sh\necho "cppcheck $*" >>"%s/calls"\necho "src.cpp:1:1: style: planted [planted]" >&2\n[ -n "$PLANT_CPPCHECK" ] || exit 0\nfor a; do case "$a" in --error-exitcode=*) exit "${a#*=}" ;; esac; done\nexit 0\n' \
    "$work" >"$planted/cppcheck"
  mkdir "$work/build"
  echo '[]' >"$work/build/compile_commands.json"
  lint() { (cd "$source_dir" && PATH=$planted:$PATH .ci/lint "$work/build") >"$work/lint.log" 2>&1; }
  rm -f "$work/calls"
  lint || { cat "$work/lint.log"; fail "the lint lane fails with every tool passing"; }
  # Each tool is given every tracked source that it checks, and the build's
  # compilation database.
  sources=$(git -C "$source_dir" ls-files '*.cpp' '*.h' | tr '\n' ' ')
  units=$(git -C "$source_dir" ls-files '*.cpp' | tr '\n' ' ')
  grep -qxF "clang-format --dry-run --Werror ${sources% }" "$work/calls" ||
    fail "the lint lane does not give clang-format every tracked source: $(grep clang-format "$work/calls")"
  grep -qxF "clang-tidy -p $work/build --quiet ${units% }" "$work/calls" ||
    fail "the lint lane does not give clang-tidy every tracked unit: $(grep clang-tidy "$work/calls")"
  grep -q "^cppcheck --project=$work/build/compile_commands.json .*--error-exitcode=1 " "$work/calls" ||
    fail "the lint lane does not give cppcheck the compilation database: $(grep cppcheck "$work/calls")"
  for tool in clang-format clang-tidy cppcheck; do
    variable=PLANT_${tool//-/_}
    export "${variable^^}=1"
    if lint; then
      fail "the lint lane passes with a failing $tool"
    fi
    unset "${variable^^}"
    grep -q "FAIL: lint: $tool" "$work/lint.log" || fail "the lint lane does not name the failing $tool"
  done
else
  echo "not a git work tree: the lint lane's sources are the tracked files; its check is left out"
fi

# --- every lane stops at its first failure ---
# A static check, as running .ci/run with a planted failing lane would cost
# a whole run: each script of .ci/run sets -euo pipefail before its first
# command, and each "|| true" in one ends a statement (its first line
# continued by backslashes) right under the comment that says why.
for script in run lint machines packages reproducible install-packages; do
  awk -v script=".ci/$script" '
    /^[[:space:]]*#/ { comment = NR; next }
    !started && /^[[:space:]]*$/ { next }
    !started { started = 1; if ($0 != "set -euo pipefail") { print script ": the first command is not set -euo pipefail"; bad = 1 } }
    { if (!continued) first = NR; continued = /\\$/ }
    /\|\|[[:space:]]*true/ && comment != first - 1 { print script ":" NR ": || true with no comment above"; bad = 1 }
    END { exit bad }' "$source_dir/.ci/$script" || fail ".ci/$script may go on past a failure"
done

# --- the checks of .ci/machines ---
source "$source_dir/.ci/machines-checks.sh"
printf '100%% tests passed, 0 tests failed out of 2\n' >"$work/ctest.log"
no_test_skipped "$work/ctest.log" 2>/dev/null || fail "no_test_skipped fails on a run with no test skipped"
printf '50%% tests passed, 0 tests failed out of 2\n\nThe following tests did not run:\n\t  2 - browser.page (Skipped)\n' \
  >"$work/ctest.log"
! no_test_skipped "$work/ctest.log" 2>/dev/null || fail "no_test_skipped misses a skipped test"
mkdir "$work/tmp"
folder_empty "$work/tmp" || fail "folder_empty fails on an empty folder"
touch "$work/tmp/.left"
! folder_empty "$work/tmp" 2>/dev/null || fail "folder_empty misses a dot file"
# ctest's log: the browser tests ran, or one of them skipped itself.
printf '1/2 Test: docs.readme\nOutput:\nSKIPPED: no man\n2/2 Test: browser.page.list_demo\nOutput:\nok\n' >"$work/LastTest.log"
browser_tests_ran "$work/LastTest.log" || fail "browser_tests_ran fails on a log of browser tests that ran"
printf '1/2 Test: browser.page.list_demo\nOutput:\nSKIPPED: no chromium\n2/2 Test: docs.readme\nOutput:\nok\n' >"$work/LastTest.log"
! browser_tests_ran "$work/LastTest.log" 2>"$work/why" || fail "browser_tests_ran misses a browser test skipped"
grep -q 'skipped: browser.page.list_demo$' "$work/why" || fail "browser_tests_ran does not name the skipped test: $(cat "$work/why")"
# A TMPDIR that names a file stays an empty file; one that names a closed
# folder stays closed and empty.
: >"$work/a file"
file_untouched "$work/a file" || fail "file_untouched fails on an empty file"
echo x >"$work/a file"
! file_untouched "$work/a file" 2>/dev/null || fail "file_untouched misses a file written"
rm "$work/a file"
! file_untouched "$work/a file" 2>/dev/null || fail "file_untouched misses the file removed"
mkdir "$work/a file"
! file_untouched "$work/a file" 2>/dev/null || fail "file_untouched misses a folder made in the file's stead"
for kind in kept opened written gone; do
  closed=$work/closed-$kind
  mkdir "$closed"
  case $kind in
    opened) chmod 700 "$closed" ;;
    written) touch "$closed/left" && chmod 000 "$closed" ;;
    gone) rmdir "$closed" ;;
    *) chmod 000 "$closed" ;;
  esac
  status=0
  closed_kept "$closed" 2>/dev/null || status=$?
  [[ $kind == kept ]] && ((status != 0)) && fail "closed_kept fails on a closed folder kept"
  [[ $kind != kept ]] && ((status == 0)) && fail "closed_kept misses a closed folder $kind"
  chmod -f 700 "$closed" || true
done

# --- the benchmark ---
missing=()
for tool in valgrind strace cc python3; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if ((${#missing[@]})); then
  echo "the benchmark's check is left out: ${missing[*]} not installed"
else
  # A tree laid out as the benchmark's: the build's programs, which make a
  # few writes, the first a slow one; and the chain and its floor, the same
  # N lines on standard error.
  program() {  # PATH LOOPS
    printf '#include <unistd.h>\nint main(void)\n{\n    volatile unsigned long n = 0;\n    for (unsigned long i = 0; i < %sUL; ++i) {\n        n += i;\n    }\n    write(1, "0\\n", 2);\n    write(2, "x\\n", 2);\n    return 0;\n}\n' \
      "$2" >"$1.c"
    cc -O1 "$1.c" -o "$1"
  }
  # lists-compare: two files agree when they hold the same bytes; a slow
  # one, past a second of CPU on files that agree (some three seconds), for
  # the second run.
  compare_program() {  # PATH LOOPS
    printf '#include <stdio.h>\nint main(int argc, char **argv)\n{\n    FILE *a = fopen(argv[argc - 2], "rb");\n    FILE *b = fopen(argv[argc - 1], "rb");\n    int x, y;\n    do {\n        x = getc(a);\n        y = getc(b);\n    } while (x == y && x != EOF);\n    volatile unsigned long n = 0;\n    for (unsigned long i = 0; x == y && i < %sUL; ++i) {\n        n += i;\n    }\n    return x != y;\n}\n' \
      "$2" >"$1.c"
    cc -O1 "$1.c" -o "$1"
  }
  chains() {  # TREE
    mkdir -p "$1/bench" "$1/lists-compare"
    printf '#include <stdlib.h>\n#include <unistd.h>\nint main(int argc, char **argv)\n{\n    for (long i = argc > 1 ? atol(argv[1]) : 0; i > 0; --i) {\n        write(2, "m\\n", 2);\n    }\n    return 0;\n}\n' \
      >"$work/writes.c"
    cc -O1 "$work/writes.c" -o "$1/bench/chain_bench"
    cp "$1/bench/chain_bench" "$1/bench/writes_bench"
    # The recording library's program, within its targets: RECORDS STEPS, a
    # trace of a line a step with its first and last, a page of one step.
    printf '%s\n' '#include <stdio.h>' '#include <stdlib.h>' 'int main(int argc, char **argv)' '{' \
      '    const long steps = argc > 2 ? atol(argv[2]) : 0;' '    const char *trace = getenv("LISTS_TRACE"), *page = getenv("LISTS_PAGE");' \
      '    FILE *f = trace ? fopen(trace, "w") : NULL;' '    for (long i = 0; f != NULL && i < steps + 2; ++i) {' \
      '        fputs("{}\n", f);' '    }' '    if (f != NULL) {' '        fclose(f);' '    }' \
      '    if (page != NULL && (f = fopen(page, "w")) != NULL) {' \
      '        fputs("<!DOCTYPE html><html lang=\"pl\"><head><meta charset=\"utf-8\"><title>x</title></head>"' \
      '              "<body><main><section id=\"krok-1\">1</section></main></body></html>\n", f);' '        fclose(f);' \
      '    }' '    return 0;' '}' >"$work/record.c"
    cc -O1 "$work/record.c" -o "$1/bench/record_bench"
    cp "$1/bench/record_bench" "$1/bench/record_bare"
    compare_program "$1/lists-compare/lists-compare" 0
  }
  # The programs that the benchmark measures beside a minimal writer: the
  # build's, but lists-compare, which it measures on two traces.
  writers=()
  for name in "${lists_programs[@]}"; do [[ $name == lists-compare ]] || writers+=("$name"); done
  tree=$work/tree
  slow=${writers[0]}
  for name in "${writers[@]}"; do
    mkdir -p "$tree/$name"
    program "$tree/$name/$name" "$([[ $name == "$slow" ]] && echo 200000 || echo 0)"
  done
  chains "$tree"
  status=0
  LISTS_BENCH_TREE=$tree "$source_dir/bench/run" >"$work/bench.out" 2>"$work/bench.err" || status=$?
  ((status != 0)) || { cat "$work/bench.out" "$work/bench.err"; fail "the benchmark passes a slow $slow"; }
  grep -q "^FAIL: past its target: $slow " "$work/bench.err" ||
    { cat "$work/bench.err"; fail "the benchmark does not name the slow $slow"; }
  # (Without Chromium, the page's first step is not measured, which fails
  # the benchmark too.)
  if grep -v "^FAIL: past its target: $slow " "$work/bench.err" | grep -v 'not measured' | grep -q FAIL; then
    fail "the benchmark fails programs within their targets: $(cat "$work/bench.err")"
  fi
  # Each target is the one of the targets file: with every one far below
  # what is measured, each check names its measure.
  sed -E 's/^([a-z_]+) [0-9.]+$/\1 0.0001/' "$source_dir/bench/targets" >"$work/targets"
  status=0
  LISTS_BENCH_TARGETS=$work/targets LISTS_BENCH_TREE=$tree "$source_dir/bench/run" >"$work/bench.out" 2>"$work/bench.err" ||
    status=$?
  ((status == 1)) || { cat "$work/bench.err"; fail "the benchmark with every target passed exits $status"; }
  for name in "${writers[@]}"; do
    grep -q "^FAIL: past its target: $name " "$work/bench.err" || fail "the benchmark takes $name's target from elsewhere"
  done
  for measure in 'wenzel chain of 10 nodes' 'steps of 10 records with no variable set' 'a record in the trace at 1000' \
    'the page of 1000 steps of 100 records' "the page's first step in Chromium" 'lists-compare on traces that agree'; do
    grep -q "^FAIL: past its target: .*$measure" "$work/bench.err" ||
      { cat "$work/bench.err"; fail "the benchmark takes the target of '$measure' from elsewhere"; }
  done
  compare_program "$tree/lists-compare/lists-compare" 10000000000
  status=0
  LISTS_BENCH_TREE=$tree "$source_dir/bench/run" >"$work/bench.out" 2>"$work/bench.err" || status=$?
  ((status != 0)) && grep -q '^FAIL: past its target: lists-compare on traces that agree' "$work/bench.err" ||
    { cat "$work/bench.err"; fail "the benchmark does not name the slow lists-compare"; }

  # A packaged build (its cache says LISTS_DEBIAN) whose programs take the
  # C++ runtime shared, as -DLISTS_STATIC_RUNTIME=OFF builds them: a minimal
  # writer, a C program, takes the C library's symbols alone, and the
  # loading of the runtime puts each program past its target.
  if ! command -v dpkg-buildflags >/dev/null || ! command -v c++ >/dev/null; then
    echo "the benchmark's check of a packaged build is left out: dpkg-buildflags or c++ not installed"
  else
    packaged=$work/packaged
    for name in "${writers[@]}"; do
      mkdir -p "$packaged/$name"
      printf '#include <iostream>\nint main()\n{\n    std::cout << "0" << std::endl;\n    std::cerr << "x" << std::endl;\n}\n' \
        >"$packaged/$name/$name.cpp"
      c++ -O1 "$packaged/$name/$name.cpp" -o "$packaged/$name/$name"
    done
    chains "$packaged"
    echo "LISTS_DEBIAN:BOOL=ON" >"$packaged/CMakeCache.txt"
    status=0
    LISTS_BENCH_TREE=$packaged "$source_dir/bench/run" >"$work/bench.out" 2>"$work/bench.err" || status=$?
    ((status == 1)) || { cat "$work/bench.err"; fail "the benchmark of a packaged build with the shared runtime exits $status"; }
    ! grep -q Traceback "$work/bench.err" || { cat "$work/bench.err"; fail "the benchmark of the shared runtime crashes"; }
    for name in "${writers[@]}"; do
      grep -q "^FAIL: past its target: $name (packaged build)" "$work/bench.err" ||
        { cat "$work/bench.err"; fail "the benchmark of the shared runtime does not name $name"; }
    done
  fi
fi
echo "lane scripts: each fails when what it guards fails"
