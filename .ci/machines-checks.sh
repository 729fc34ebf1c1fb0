# Checks of a run of the README's test command, sourced by .ci/machines and
# by the test that shows each of them failing (tests/lane_scripts.sh). Each
# returns non-zero and says why on standard error.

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
