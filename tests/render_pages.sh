#!/usr/bin/env bash
# The manual pages lint clean and render without a warning, in a UTF-8 and
# in the C locale, with each formatter that is installed: mandoc, groff and
# man. Skipped (77) where none of them is.
# Usage: render_pages.sh PAGE...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
checked=0
for page in "$@"; do
  if command -v mandoc >/dev/null; then
    out=$(mandoc -Tlint -Wwarning "$page" 2>&1) || true
    [[ -z $out ]] || fail "mandoc: $out"
    checked=$((checked + 1))
  fi
  if command -v groff >/dev/null; then
    for device in utf8 ascii; do
      out=$(groff -ww -mandoc -T"$device" -z "$page" 2>&1)
      [[ -z $out ]] || fail "groff -T$device: $out"
    done
    checked=$((checked + 1))
  fi
  if command -v man >/dev/null; then
    for locale in C C.UTF-8; do
      out=$(LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
      [[ -z $out ]] || fail "LC_ALL=$locale man -l $page: $out"
    done
    checked=$((checked + 1))
  fi
done
((checked > 0)) || { echo "no formatter is installed"; exit 77; }
echo "pages: $# pages lint and render clean ($checked checks)"
