#!/usr/bin/env bash
# Installs the build tree BUILD into a fresh tree PREFIX, for the tests of
# the installed tree that share it.
# Usage: install.sh BUILD PREFIX
set -euo pipefail
rm -rf "$2"
cmake --install "$1" --prefix "$2" >/dev/null
