#!/usr/bin/env bash
# The installed README is true where it is installed: each folder that it
# names under PREFIX is there, and its commands, run as written against the
# tree with the client program it shows, succeed; it names no folder of the
# source tree.
# Usage: readme.sh BUILD_DIR (the rest comes from the environment, see common.sh)
source "$(dirname "$0")/common.sh"
readme=$prefix/$LISTS_DOCDIR/README.md
[[ -f $readme ]] || fail "no README at $readme"
command -v man >/dev/null || { echo "SKIPPED: no man"; exit 77; }

if grep -nE 'build/|man -l|tests/|(^|[ `(])man/' "$readme"; then
  fail "the installed README names folders of the source tree"
fi
folders=0
while read -r folder; do
  [[ -e $prefix/$folder ]] || fail "the installed README names PREFIX/$folder, which is not installed"
  folders=$((folders + 1))
done < <(grep -oE '`PREFIX/[^`]+`' "$readme" | sed 's/^`PREFIX\///; s/`$//')
[[ $folders -ge 8 ]] || fail "the installed README names only $folders folders of the tree"

# The one block of each language, as written.
block() { awk -v lang="$1" '$0 == "```" lang { on = 1; n++; next } on && $0 == "```" { on = 0; next } on && n == 1' "$readme"; }
mkdir "$work/user"
block cpp >"$work/user/client.cpp"
block sh >"$work/commands"
[[ -s $work/user/client.cpp && $(wc -l <"$work/commands") -ge 5 ]] || fail "the installed README shows no commands"
(cd "$work/user" && PREFIX=$prefix MANPAGER=cat PAGER=cat MANWIDTH=80 bash -euo pipefail "$work/commands") \
  >"$work/out" 2>"$work/err" || fail "the installed README's commands fail:"$'\n'"$(cat "$work/err")"
# Into a file, the pictures are in ISO-8859-2.
LC_ALL=C grep -q $'Po usuni\xeaciu 30:' "$work/out" || fail "list_demo --draw, as the installed README runs it, drew nothing"
for page in 'LIST_DEMO' 'LISTS-TRACE' 'WENZEL'; do
  grep -qi "^$page(" "$work/out" || fail "man, as the installed README runs it, does not show $page"
done
echo "readme: $folders folders named are installed, and its $(wc -l <"$work/commands") commands work against the tree"
