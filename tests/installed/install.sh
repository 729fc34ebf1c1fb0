#!/usr/bin/env bash
# Installs the build tree BUILD into a fresh tree PREFIX, for the tests of
# the installed tree that share it.
# Usage: install.sh BUILD PREFIX
set -euo pipefail
rm -rf "$2"
# Under the narrowest umask, so that the modes the tree shows are the
# install's own (installed.files checks them).
umask 077
cmake --install "$1" --prefix "$2" >/dev/null
