#!/usr/bin/env bash
# The reference pages of the objects, as installed, against the installed
# headers and objects: each page's synopsis declares what its header lets
# users call, member by member, and nothing else; each page's example,
# built and run with the commands that the page shows, prints what the page
# shows. Skipped (77) where pkg-config is missing.
source "$(dirname "$0")/common.sh"
command -v pkg-config >/dev/null || { echo "pkg-config is not installed: the pages' commands are not run"; exit 77; }
# The pages show $(pkg-config ...) on a shell's command line, which splits
# a path at its spaces and keeps pkg-config's backslashes before bytes
# outside ASCII (see the README): a tree at such a path is tried where a
# user would move it, at a path of ASCII alone.
pkg_tree=$prefix
if [[ $prefix == *[!a-zA-Z0-9/._-]* ]]; then
  pkg_tree=$(mktemp -d /tmp/lists-pages-XXXXXX)
  trap 'rm -rf "$work" "$pkg_tree"' EXIT
  cp -a "$prefix/." "$pkg_tree"
fi
export PKG_CONFIG_PATH=$pkg_tree/$LISTS_LIBDIR/pkgconfig
unset PKG_CONFIG_LIBDIR
# The pages' commands call c++ and cc: the compilers that users link with.
mkdir "$work/bin"
ln -s "$(command -v "$LISTS_CXX")" "$work/bin/c++"
ln -s "$(command -v "${LISTS_CC:-cc}")" "$work/bin/cc"
export PATH=$work/bin:$PATH

# A page's source, as installed: as it is, or compressed as in a package.
page_source() {
  local page=$prefix/$LISTS_MANDIR/man3/$1.3
  if [[ -f $page ]]; then cat "$page"; elif [[ -f $page.gz ]]; then zcat "$page.gz"; else fail "$1.3 is not installed"; fi
}
# The lines of the literal displays of a section, each display ended by a
# line "@@": the text as it reads, with the escapes that code takes and
# the letters that \[uXXXX] spells.
displays() {
  local text
  text=$(awk -v section="$1" '
    /^\.Sh / { in_section = substr($0, 5) == section; next }
    in_section && /^\.Bd -literal/ { in_display = 1; next }
    in_display && /^\.Ed$/ { in_display = 0; print "@@"; next }
    in_display { print }' | sed -e 's/\\e/\x01/g; s/\\&//g; s/\\-/-/g' |
    perl -CS -pe 's/\\\[u([0-9A-F]{4})\]/chr(hex($1))/ge')
  if grep -n '\\' <<<"$text" >&2; then
    fail "an escape that the check does not know, in the $1 of a page"
  fi
  tr '\001' '\\' <<<"$text"
}
# The nth display of the given lines.
nth_display() { awk -v n="$1" '$0 == "@@" { ++count; next } count == n - 1 { print }'; }
# The class that the C++ text declares, one member a line after its head,
# with the access of each section, what is private left out; comments and
# inline bodies go, and spaces are squeezed.
declarations() {
  sed 's://.*$::' | tr '\n' ' ' | awk '{
    text = $0
    text = substr(text, index(text, "class "))
    open = index(text, "{")
    head = substr(text, 1, open - 1)
    body = substr(text, open + 1)
    sub(/}[^}]*$/, "", body)
    while (gsub(/\{[^{}]*\}/, ";", body)) {}
    gsub(/(public|protected|private):/, "\n&\n", body)
    gsub(/;/, ";\n", body)
    print head
    n = split(body, lines, "\n")
    for (i = 1; i <= n; ++i) {
      line = lines[i]
      gsub(/[ \t]+/, " ", line); sub(/^ /, "", line); sub(/ $/, "", line); gsub(/ ;/, ";", line)
      if (line == "" || line == ";") continue
      if (line ~ /^(public|protected|private):$/) { access = line; if (access != "private:") print line; continue }
      if (access != "private:") print "  " line
    }
  }' | sed 's/ *$//'
}

# The example of a page: the first display of its EXAMPLES is the program,
# the one that shows commands runs it, each command printing what it shows.
check_example() {
  local name=$1 number session source_file command n
  displays EXAMPLES <"$work/$name.3" >"$work/examples"
  mkdir "$work/$name"
  number=$(awk '$0 == "@@" { ++count } /^\$ / { print count + 1; exit }' "$work/examples")
  [[ -n $number ]] || fail "$name.3 shows no command"
  nth_display "$number" <"$work/examples" >"$work/session"
  session=$(grep -c '^\$ ' "$work/session")
  source_file=$(grep -m 1 -o '[^ ]*\.\(c\|cpp\)\b' "$work/session") || fail "$name.3 builds no .c or .cpp file"
  nth_display 1 <"$work/examples" >"$work/$name/$source_file"
  # Each command shown, and the lines that it prints.
  mkdir "$work/$name.shown"
  awk -v dir="$work/$name.shown" '
    /^\$ / { ++n; print substr($0, 3) >(dir "/command" n); printf "" >(dir "/output" n); next }
    n { print >>(dir "/output" n) }' "$work/session"
  for ((n = 1; n <= session; ++n)); do
    command=$(cat "$work/$name.shown/command$n")
    (cd "$work/$name" && bash -c "$command") >"$work/out" 2>"$work/err" ||
      fail "$name.3: '$command' failed: $(cat "$work/err")"
    cmp -s "$work/out" "$work/$name.shown/output$n" || fail "$name.3: '$command' printed:
$(cat "$work/out")
instead of:
$(cat "$work/$name.shown/output$n")"
  done
}

checked=0
for name in wenzel elem elem_int; do
  page_source "$name" >"$work/$name.3"
  header=$include/$name.h
  # The synopsis.
  included=$(sed -n '/^\.Sh SYNOPSIS$/,/^\.Sh /s/^\.In //p' "$work/$name.3")
  [[ $included == "$name.h" ]] || fail "$name.3 includes '$included', not $name.h"
  synopsis=$(displays SYNOPSIS <"$work/$name.3" | nth_display 1 | declarations)
  declared=$(declarations <"$header")
  diff <(echo "$declared") <(echo "$synopsis") >"$work/diff" ||
    fail "the synopsis of $name.3 (>) and $name.h (<) differ:
$(cat "$work/diff")"
  check_example "$name"
  checked=$((checked + 1))
done

# The recording library's page against its header, which is C and C++: the
# first display of the synopsis declares what the header gives a C program,
# the second what it gives C++ besides, in the namespace lists; each as
# the compilers' preprocessors read the header, its own includes left out.
# One declaration, member or enumerator a line: spaces squeezed, a line
# after each ";", "{" and "," between braces outside parentheses, and before
# each "}"; a macro as its name and parameters.
c_declarations() {
  awk '
    /^#define / { sub(/\).*/, ")"); gsub(/, */, ", "); print; next }
    { text = text " " $0 }
    END {
      gsub(/[ \t]+/, " ", text)
      out = ""; braces = 0; parens = 0
      for (i = 1; i <= length(text); ++i) {
        c = substr(text, i, 1)
        if (c == "(") ++parens
        if (c == ")") --parens
        if (c == "}") { --braces; out = out "\n" c; continue }
        out = out c
        if (c == "{") ++braces
        if (c == ";" || c == "{" || (c == "," && braces > 0 && parens == 0)) out = out "\n"
      }
      n = split(out, lines, "\n")
      for (i = 1; i <= n; ++i) {
        line = lines[i]; sub(/^ /, "", line); sub(/ $/, "", line); gsub(/ ;/, ";", line); gsub(/ ,/, ",", line)
        if (line != "") print line
      }
    }'
}
# The C++ declarations of the namespace lists, its namespace detail left
# out: one a line, function bodies gone, the members of a class indented
# under its head and its private members left out; spaces squeezed,
# "inline" gone.
cxx_declarations() {
  awk '
    function skip_block(    depth, c) {  # at a "{": past its matching "}"
      depth = 0
      for (; pos <= length(text); ++pos) {
        c = substr(text, pos, 1)
        if (c == "{") ++depth
        else if (c == "}" && --depth == 0) { ++pos; return }
      }
    }
    function clean(s) {
      gsub(/(^| )inline /, " ", s)
      gsub(/ +/, " ", s); sub(/^ /, "", s); sub(/ $/, "", s)
      gsub(/ ;/, ";", s); gsub(/\( /, "(", s); gsub(/ \)/, ")", s); gsub(/ ,/, ",", s)
      return s
    }
    # The declarations from pos to the "}" that closes the scope; access is
    # "public" or "private" at the start, indent the prefix of each line.
    function scope(access, indent,    decl, c, head, kind) {
      decl = ""
      for (; pos <= length(text); ) {
        c = substr(text, pos, 1)
        if (c == "}") { ++pos; return }
        if (c == ";") {
          ++pos
          if (clean(decl) != "" && access != "private") print indent clean(decl) ";"
          decl = ""
          continue
        }
        if (c == ":" && substr(text, pos + 1, 1) != ":" && substr(text, pos - 1, 1) != ":" &&
            clean(decl) ~ /^(public|protected|private)$/) {
          access = clean(decl) == "private" ? "private" : "public"
          if (access != "private" && indent != "") print substr(indent, 3) clean(decl) ":"
          decl = ""; ++pos
          continue
        }
        if (c == "{") {
          head = clean(decl)
          if (head ~ /^namespace detail$/) { skip_block(); decl = ""; continue }
          if (head ~ /(^|[ >])(struct|class|union|enum)( class)? [A-Za-z_0-9]+[^()]*$/) {
            kind = head ~ /(^|[ >])class [A-Za-z_0-9]+/ && head !~ /enum class/ ? "private" : "public"
            if (access != "private") print indent head " {"
            ++pos
            scope(access == "private" ? "private" : kind, indent "  ")
            if (access != "private") print indent "};"
            while (substr(text, pos, 1) ~ /[ ;]/) ++pos
            decl = ""
            continue
          }
          if (head ~ /=$/ || head ~ /^$/) { start = pos; skip_block(); decl = decl substr(text, start, pos - start); continue }
          skip_block()
          if (match(head, /\)[a-z ]* : [A-Za-z_]/)) head = substr(head, 1, RSTART + RLENGTH - 5)  # a constructor'\''s initializers
          if (head != "" && access != "private") print indent head ";"
          decl = ""
          while (substr(text, pos, 1) ~ /[ ;]/) ++pos
          continue
        }
        decl = decl c
        ++pos
      }
    }
    { text = text " " $0 }
    END {
      gsub(/[ \t]+/, " ", text)
      start = index(text, "namespace lists {")
      if (start == 0) exit
      text = substr(text, start + length("namespace lists {"))
      pos = 1
      scope("public", "")
    }
'
}
# What the header declares to a C compiler: its declarations, then its
# macros of the interface (LISTS_..., not those ending in _ and not the guard).
header_for_c() {
  local header=$1 empty=$work/empty-includes
  mkdir -p "$empty"
  grep -o '^#include <[^>]*>' "$header" | sed 's/^#include <\(.*\)>$/\1/' | while read -r file; do
    mkdir -p "$empty/$(dirname "$file")" && : >"$empty/$file"
  done
  { "${LISTS_CC:-cc}" -E -P -nostdinc -I "$empty" -x c "$header" | grep -v '^#'
    "${LISTS_CC:-cc}" -E -dM -nostdinc -I "$empty" -x c "$header" |
      grep -E '^#define LISTS_[A-Za-z0-9_]*[A-Za-z0-9]([( ]|$)' | grep -Ev '^#define [A-Za-z0-9_]*_H( |$)'; } |
    c_declarations
}
# The same header, as a C++ compiler reads it.
header_for_cxx() {
  "$LISTS_CXX" -std=c++17 -E -P -nostdinc -nostdinc++ -I "$work/empty-includes" -x c++ "$1" | grep -v '^#'
}
page_source lists-record >"$work/lists-record.3"
header=$prefix/$LISTS_INCLUDEDIR/lists/record.h
included=$(sed -n '/^\.Sh SYNOPSIS$/,/^\.Sh /s/^\.In //p' "$work/lists-record.3")
[[ $included == "lists/record.h" ]] || fail "lists-record.3 includes '$included', not lists/record.h"
synopsis=$(displays SYNOPSIS <"$work/lists-record.3" | nth_display 1 | c_declarations)
declared=$(header_for_c "$header")
diff <(echo "$declared") <(echo "$synopsis") >"$work/diff" ||
  fail "the C synopsis of lists-record.3 (>) and lists/record.h (<) differ:
$(cat "$work/diff")"
# The C++ synopsis: the display that opens the namespace lists, against
# the header as a C++ compiler reads it.
synopsis=$(displays SYNOPSIS <"$work/lists-record.3" |
  awk '$0 == "@@" { keep = 0; next } !seen && $0 == "namespace lists {" { keep = seen = 1 } keep' | cxx_declarations)
declared=$(header_for_cxx "$header" | cxx_declarations)
diff <(echo "$declared") <(echo "$synopsis") >"$work/diff" ||
  fail "the C++ synopsis of lists-record.3 (>) and lists/record.h (<) differ:
$(cat "$work/diff")"
check_example lists-record
# Its program is examples/reverse.c, from its first include on.
diff <(sed -n '/^#include/,$p' "$LISTS_SOURCE/examples/reverse.c") "$work/lists-record/reverse.c" >"$work/diff" ||
  fail "the example of lists-record.3 (>) is not examples/reverse.c (<):
$(cat "$work/diff")"
checked=$((checked + 1))
echo "reference pages: $checked pages declare what their headers do, and their examples run as shown"
