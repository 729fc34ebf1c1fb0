#!/usr/bin/env bash
# The file times of the packages, as cpack's per-generator script chooses
# them: SOURCE_DATE_EPOCH when set, and then a whole number of seconds or the
# packages are not made, with a message that names the variable and its
# value; else the time of the commit, from a clone of another owner too;
# else no packages, with a message that says how to set the variable.
# Usage: source_date_epoch.sh SOURCE_DIR
set -euo pipefail
source=$1
source "$source/tests/support/scratch.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
script=$source/cmake/per_generator.cmake

# Runs the script for the Debian packages from the tree $1, with the further
# environment; its messages are in $work/log.
choose() {  # TREE [NAME=VALUE | -u NAME]...
  local tree=$1
  shift
  (cd "$work" && env "$@" cmake -DCPACK_GENERATOR=DEB -DCPACK_LISTS_DEBIAN=ON -DCPACK_LISTS_SOURCE_DIR="$tree" -P "$script" \
    >"$work/log" 2>&1)
}
chosen() {  # TIME FROM
  grep -qxF -- "-- The packaged files bear the time $1, from $2" "$work/log" || { cat "$work/log"; fail "not chosen: $1 from $2"; }
}

choose "$source" SOURCE_DATE_EPOCH=1766361600 || { cat "$work/log"; fail "a whole number is refused"; }
chosen 1766361600 SOURCE_DATE_EPOCH
for value in '' ' ' 12x 1.5 -5 ' 12' '12 ' 0x10 1e9; do
  if choose "$source" SOURCE_DATE_EPOCH="$value"; then
    fail "SOURCE_DATE_EPOCH='$value' is taken"
  fi
  # cmake breaks its messages into lines: the message is read as one line.
  tr -s ' \n' '  ' <"$work/log" | grep -qF "SOURCE_DATE_EPOCH is '$value', not a whole number of seconds" ||
    { cat "$work/log"; fail "SOURCE_DATE_EPOCH='$value' is refused without naming it"; }
done

# Without the variable: the commit's time, also where git takes the clone
# for another user's (as it does for root in a clone that a user owns).
if git -c safe.directory="$source" -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  commit=$(git -c safe.directory="$source" -C "$source" log -1 --format=%ct)
  choose "$source" -u SOURCE_DATE_EPOCH || { cat "$work/log"; fail "the commit's time is not read"; }
  chosen "$commit" "the commit"
  GIT_TEST_ASSUME_DIFFERENT_OWNER=1 git -C "$source" log -1 >/dev/null 2>&1 &&
    fail "git takes a clone of another owner, so this test cannot show that one is read"
  choose "$source" -u SOURCE_DATE_EPOCH GIT_TEST_ASSUME_DIFFERENT_OWNER=1 ||
    { cat "$work/log"; fail "the commit's time is not read from a clone of another owner"; }
  chosen "$commit" "the commit"
else
  echo "not a git clone: the commit's time is not tried"
fi

# Neither: a tree that is no clone stops, saying how to set the variable.
mkdir "$work/tree"
if choose "$work/tree" -u SOURCE_DATE_EPOCH GIT_CEILING_DIRECTORIES="$work"; then
  fail "a tree that is no clone makes packages without SOURCE_DATE_EPOCH"
fi
tr -s ' \n' '  ' <"$work/log" | grep -qF "SOURCE_DATE_EPOCH is not set, and the time of the commit cannot be read" ||
  { cat "$work/log"; fail "no word of what is missing"; }
tr -s ' \n' '  ' <"$work/log" | grep -qF "set SOURCE_DATE_EPOCH to the time the packaged files should bear" ||
  { cat "$work/log"; fail "no word of how to set SOURCE_DATE_EPOCH"; }
echo "source date: each value and each tree is taken or refused as it should be"
