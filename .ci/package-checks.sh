# Checks of what the packages hold, sourced by .ci/packages and by the test
# that shows each of them failing (tests/packaging_checks.sh). Each returns
# non-zero and says why on standard error when what it compares differs.

# Each program in folder A and the one of its name in folder B give the
# same bytes on both streams and the same exit status, for the same
# arguments and input.
compare_programs() {  # A B
  local a=$1 b=$2 program args input status path
  local scratch
  scratch=$(mktemp -d)
  for path in "$a"/*; do
    if [[ ! -x $path ]]; then
      echo "FAIL: $a holds no programs" >&2
      rm -rf "$scratch"
      return 1
    fi
    program=$(basename "$path")
    for args in '' '--draw' '--help' '--version' '--nope'; do
      for input in '10 20 30 40 50 30' '1 2 x'; do
        # From a file, not a pipe: a program that reads nothing must not
        # make the writer of its input fail.
        printf '%s' "$input" >"$scratch/in"
        for side in a b; do
          status=0
          LC_ALL=C COLUMNS=80 "${!side}/$program" $args <"$scratch/in" >"$scratch/$side.out" 2>"$scratch/$side.err" ||
            status=$?
          echo "$status" >"$scratch/$side.status"
        done
        for stream in out err status; do
          if ! cmp -s "$scratch/a.$stream" "$scratch/b.$stream"; then
            echo "FAIL: $program $args differs on $stream with input '$input' between $a and $b" >&2
            rm -rf "$scratch"
            return 1
          fi
        done
      done
    done
  done
  rm -rf "$scratch"
}

# The trees A and B hold the same files with the same bytes and modes.
compare_trees() {  # A B
  if ! diff -r "$1" "$2" >&2; then
    echo "FAIL: the trees $1 and $2 differ" >&2
    return 1
  fi
  if ! diff <(cd "$1" && find . -mindepth 1 -printf '%P %m %y\n' | sort) <(cd "$2" && find . -mindepth 1 -printf '%P %m %y\n' | sort) >&2; then
    echo "FAIL: the modes of the files in $1 and $2 differ" >&2
    return 1
  fi
}

# The members of PACKAGE, a Debian package or a tarball, as tar lists them
# with their full times in UTC.
package_members() {  # PACKAGE
  if [[ $1 == *.deb ]]; then
    dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time --utc
  else
    tar -tzv --full-time --utc -f "$1"
  fi
}

# Every member of PACKAGE bears the time EPOCH (seconds since 1970), to the
# second.
check_member_times() {  # PACKAGE EPOCH
  local times
  times=$(package_members "$1" | awk '{print $4 " " $5}' | sort -u)
  if [[ $times != "$(date -u -d "@$2" '+%Y-%m-%d %H:%M:%S')" ]]; then
    echo "FAIL: $(basename "$1") has member times other than $(date -u -d "@$2" '+%F %T'): $times" >&2
    return 1
  fi
}

# The control field FIELD of the Debian package DEB is VALUE exactly; an
# empty VALUE: DEB has no such field.
check_field() {  # DEB FIELD [VALUE]
  local value
  value=$(dpkg-deb -f "$1" "$2")
  if [[ $value != "${3-}" ]]; then
    echo "FAIL: $(basename "$1") has $2 '$value', not '${3-}'" >&2
    return 1
  fi
}

# What dpkg-shlibdeps finds that the programs PROGRAM need, as Depends.
shlibs_depends() {  # PROGRAM...
  local scratch program args=()
  scratch=$(mktemp -d)
  mkdir "$scratch/debian"
  : >"$scratch/debian/control"
  for program; do args+=(-e "$(realpath "$program")"); done
  (cd "$scratch" && dpkg-shlibdeps -O "${args[@]}" 2>/dev/null) | sed -n 's/^shlibs:Depends=//p'
  rm -rf "$scratch"
}

# The sources of the Debian packages that hold the files FILE (their real
# paths), each once, as Built-Using names them: "SOURCE (= VERSION), ...".
sources_of() {  # FILE...
  local file owner sources=()
  for file; do
    owner=$(dpkg-query -S "$(realpath "$file")" | sed -n '1s/[:, ].*//p')
    sources+=("$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$owner")")
  done
  printf '%s\n' "${sources[@]}" | awk '!seen[$0]++' | paste -sd, | sed 's/,/, /g'
}

# The Debian package DEB holds exactly the files named, one per line, on
# standard input, as absolute paths.
check_deb_files() {  # DEB < LIST
  if ! diff <(sort) <(dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort) >&2; then
    echo "FAIL: $(basename "$1") holds other files than expected (< expected, > packaged)" >&2
    return 1
  fi
}

# The licence text of the Debian copyright file COPYRIGHT (the paragraph
# after its License: line, each line led by a space, " ." for an empty one)
# is the text of LICENSE after its title and copyright line, word for word,
# and its Copyright: field is that line's.
check_copyright() {  # COPYRIGHT LICENSE
  local holder
  holder=$(sed -n 's/^Copyright (c) //p' "$2")
  if ! grep -qxF "Copyright: $holder" "$1"; then
    echo "FAIL: $1 names another copyright than '$holder' of $2" >&2
    return 1
  fi
  if ! diff <(awk '/^License:/ { inside = 1; next } inside && !/^ / { exit } inside' "$1" | sed 's/^ \.$//; s/^ //') \
    <(sed '1,/^Copyright (c) /d' "$2" | sed '/./,$!d') >&2; then
    echo "FAIL: the licence in $1 is not the text of $2 (< $1, > $2)" >&2
    return 1
  fi
}

# The Debian changelog CHANGELOG names each delivered object OBJECT.o.
check_changelog_objects() {  # CHANGELOG OBJECT...
  local changelog=$1 object
  shift
  for object; do
    if ! grep -qE "(^|[^[:alnum:]_])$object\.o([^[:alnum:]_]|$)" "$changelog"; then
      echo "FAIL: $changelog does not name $object.o" >&2
      return 1
    fi
  done
}

# lintian, with every tag shown down to the pedantic and experimental ones,
# finds none in the Debian packages DEB. lintian garbles the paths of its
# pool below a TMPDIR of letters other than ASCII: it gets a folder of its
# own in /tmp.
check_lintian() {  # DEB...
  local pool status=0
  pool=$(mktemp -d /tmp/lintian.XXXXXXXXXX)
  TMPDIR=$pool lintian -I -E --pedantic --fail-on error,warning,info,pedantic "$@" \
    2> >(grep -v 'running with root privileges' >&2) || status=$?
  rm -rf "$pool"
  if ((status != 0)); then
    echo "FAIL: lintian has tags for $*" >&2
    return 1
  fi
}

# What README's paragraph on the packages states of each Debian package that
# it names as `NAME_VERSION_ARCH.deb` (...): "NAME File FILE", then "NAME
# Section VALUE", "NAME Multi-Arch VALUE" and "NAME Folder FOLDER" (of the
# debug symbols by build ID) where the parenthesis states them, one a line;
# the tarball as "tarball File FILE".
readme_packages() {  # README
  local text stated name
  text=$(tr '\n' ' ' <"$1")
  while read -r stated; do
    name=$(sed 's/^`\([a-z0-9-]*\)_.*/\1/' <<<"$stated")
    echo "$name File $(sed 's/^`\([^`]*\)`.*/\1/' <<<"$stated")"
    sed -n "s/.*; section \`\([^\`]*\)\`.*/$name Section \1/p" <<<"$stated"
    sed -n "s/.*\`Multi-Arch: \([^\`]*\)\`.*/$name Multi-Arch \1/p" <<<"$stated"
    sed -n "s/.*by build ID in \`\([^\`]*\)\`.*/$name Folder \1/p" <<<"$stated"
  done < <(grep -o '`[a-z0-9-]*_[0-9.]*_[a-z0-9]*\.deb` ([^)]*)' <<<"$text")
  grep -o '`[a-z0-9-]*-[0-9.]*-Linux\.tar\.gz`' <<<"$text" | tr -d '`' | sed 's/^/tarball File /'
}

# The file of the debug symbols of PROGRAM in a package of debug symbols, by
# its build ID: /usr/lib/debug/.build-id/XX/REST.debug; fails on a program
# without a build ID.
debug_file_of() {  # PROGRAM
  local id
  id=$(readelf -n "$1" | sed -n 's/.*Build ID: //p')
  if [[ -z $id ]]; then
    echo "FAIL: $1 has no build ID" >&2
    return 1
  fi
  echo "/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
}

# The Debian package DEB holds PATH as a symbolic link to TARGET.
check_link() {  # DEB PATH TARGET
  if [[ $(dpkg-deb -c "$1" | awk -v path=".$2" '$6 == path {print $1, $7, $8}') != "lrwxrwxrwx -> $3" ]]; then
    echo "FAIL: $2 in $(basename "$1") is not a link to $3" >&2
    return 1
  fi
}

# The members of PACKAGE, a Debian package or a tarball, are folders of
# mode 0755, programs in a folder bin of 0755, links, and other files of
# 0644.
check_member_modes() {  # PACKAGE
  local modes
  modes=$(package_members "$1" | awk '{ if ($1 ~ /^d/) want = "drwxr-xr-x"; else if ($1 ~ /^l/) want = "lrwxrwxrwx"
                          else if ($6 ~ /\/bin\/[^\/]+$/) want = "-rwxr-xr-x"; else want = "-rw-r--r--"
                          if ($1 != want) print $1, $6 }')
  if [[ -n $modes ]]; then
    echo "FAIL: $(basename "$1") has members of other modes than 0755 and 0644:"$'\n'"$modes" >&2
    return 1
  fi
}

# The members of the ar archive DEB, a Debian package, are of mode 0644.
check_ar_modes() {  # DEB
  if [[ $(ar tv "$1" | cut -c1-9 | sort -u) != rw-r--r-- ]]; then
    echo "FAIL: $(basename "$1") has ar members of other modes than 0644: $(ar tv "$1")" >&2
    return 1
  fi
}

# The Debian changelog CHANGELOG (compressed) parses, for the version of the
# Debian package DEB, with an urgency that Debian knows.
check_changelog_version() {  # DEB CHANGELOG.gz
  local version urgency
  version=$(zcat "$2" | dpkg-parsechangelog -l- -SVersion)
  urgency=$(zcat "$2" | dpkg-parsechangelog -l- -SUrgency)
  if [[ $version != "$(dpkg-deb -f "$1" Version)" ]]; then
    echo "FAIL: the changelog $2 is of version $version, not of $(basename "$1")'s" >&2
    return 1
  fi
  if [[ ! $urgency =~ ^(low|medium|high|emergency|critical)$ ]]; then
    echo "FAIL: the changelog $2 has the urgency $urgency" >&2
    return 1
  fi
}

# gdb finds the debug symbols of the stripped PROGRAM, built from
# ./NAME/main.cpp, below DEBUG_DIR (as /usr/lib/debug), by its build ID.
check_debug_symbols() {  # PROGRAM NAME DEBUG_DIR
  local where
  where=$(gdb -nx -batch -iex "set debug-file-directory $3" -ex 'info line main' "$1" 2>&1)
  if [[ $where != *"of \"./$2/main.cpp\" starts at address"* ]]; then
    echo "FAIL: gdb finds no debug symbols of $1 below $3: $where" >&2
    return 1
  fi
}

# PROGRAM holds no debug symbols of its own: gdb, with no folder of debug
# symbols, knows no line of main.
check_stripped() {  # PROGRAM
  local where
  # gdb fails on the undefined function: its message is what is checked.
  where=$(gdb -nx -batch -iex "set debug-file-directory /nonexistent" -ex 'info line main' "$1" 2>&1 || true)
  if [[ $where != *'Function "main" not defined.'* ]]; then
    echo "FAIL: $1 is not stripped: $where" >&2
    return 1
  fi
}
