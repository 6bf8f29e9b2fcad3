#!/usr/bin/env bash
# The user manual converts with status 0 and no message, validation included,
# and with the help project, contents file and browse sequences as well.
# TOPICSMITH names the executable; the argument is the manual's directory.
set -u
prog=${TOPICSMITH:?set TOPICSMITH to the topicsmith executable}
source_dir=${1:?usage: user_manual.sh DOC_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/*.scv "$work"/
failed=0
for options in "" "--hpj --contents --browse"; do
  # shellcheck disable=SC2086
  (cd "$work" && "$prog" $options topicsmith.scv) >"$work/stdout" 2>"$work/stderr"
  status=$?
  if [ "$status" != 0 ] || [ -s "$work/stderr" ]; then
    echo "FAIL  topicsmith $options topicsmith.scv: status $status"
    cat "$work/stderr"
    failed=1
  else
    echo "ok    topicsmith $options topicsmith.scv: status 0, no message"
  fi
done
for file in topicsmith.rtf topicsmith.hpj topicsmith.cnt; do
  if [ -s "$work/$file" ]; then echo "ok    $file written"; else echo "FAIL  $file missing"; failed=1; fi
done
exit "$failed"
