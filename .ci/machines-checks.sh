# Checks of a run of the README's test command, sourced by .ci/run and
# .ci/machines and by the test that shows each of them failing
# (tests/lane_scripts.sh). Each returns non-zero and says why on standard
# error.

# The browser tests of ctest's log LOG (Testing/Temporary/LastTest.log) ran:
# none of them says that it skipped itself, as they do where no browser is.
browser_tests_ran() {  # LOG
  local skipped
  skipped=$(awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 } /^SKIPPED: / && test ~ /^browser\./ { print test }' "$1")
  if [[ -n $skipped ]]; then
    echo "FAIL: the browser tests were skipped: ${skipped//$'\n'/ }" >&2
    return 1
  fi
}

# The ctest output LOG names no test that did not run.
no_test_skipped() {  # LOG
  if grep -q 'The following tests did not run' "$1"; then
    sed -n '/The following tests did not run/,$p' "$1" >&2
    echo "FAIL: tests skipped: install the packages of .ci/packages.txt" >&2
    return 1
  fi
}

# The folder DIR holds nothing, not even a file whose name starts with a dot.
folder_empty() {  # DIR
  local left
  left=$(ls -A "$1")
  if [[ -n $left ]]; then
    echo "FAIL: left in $1: $left" >&2
    return 1
  fi
}

# FILE is still a file, and empty.
file_untouched() {  # FILE
  if [[ ! -f $1 || -s $1 ]]; then
    echo "FAIL: $1 is no longer an empty file: $(ls -ld "$1" 2>&1)" >&2
    return 1
  fi
}

# DIR is still a folder of mode 000; opened again (mode 0700), it holds
# nothing.
closed_kept() {  # DIR
  local mode
  mode=$(stat -c %a "$1" 2>/dev/null) || mode=gone
  if [[ ! -d $1 || $mode != 0 ]]; then
    echo "FAIL: $1 is no longer a closed folder: $(ls -ld "$1" 2>&1)" >&2
    return 1
  fi
  chmod 700 "$1" && folder_empty "$1"
}
