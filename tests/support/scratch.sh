# Sourced by the test scripts: their scratch folder, $work, made by
# mktemp -d and removed on exit. It lies in TMPDIR when TMPDIR names a
# folder that one may write in, else in /tmp, as temporary_folder() of
# run.h chooses; TMPDIR is exported so, for the tools that the script runs.
if [[ -z ${TMPDIR:-} || ! -d $TMPDIR || ! -w $TMPDIR || ! -x $TMPDIR ]]; then
  export TMPDIR=/tmp
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
