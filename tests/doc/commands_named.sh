#!/usr/bin/env bash
# Every built-in command of the command table is named in the user manual,
# written there as an author types it (an at sign doubled, braces escaped),
# so that a command added to the table cannot go undocumented.
set -u
table=${1:?usage: commands_named.sh COMMAND_TABLE DOC_DIR}
doc_dir=${2:?usage: commands_named.sh COMMAND_TABLE DOC_DIR}
manual=$(cat "$doc_dir"/*.scv)
names=$(sed -n 's/^ *{"\([^"]*\)", [a-z_]*, \(true\|false\)},$/\1/p' "$table")
count=$(printf '%s\n' "$names" | wc -l)
if [ "$count" -lt 200 ]; then
  echo "FAIL  read only $count command names from $table"
  exit 1
fi
missing=0
while IFS= read -r name; do
  case "$name" in
    ' ') phrase='@samp{@@} followed by a space' ;;
    '\n') phrase='@samp{@@} followed by the end of a line' ;;
    '@') phrase='@@@@' ;;
    '{') phrase='@@@{' ;;
    '}') phrase='@@@}' ;;
    *[a-zA-Z]*) phrase='' ;;
    *) phrase="@@$name" ;;
  esac
  if [ -n "$phrase" ]; then
    found=$(printf '%s' "$manual" | grep -cF -- "$phrase")
  else
    found=$(printf '%s' "$manual" | grep -cE -- "@@$name([^A-Za-z]|\$)")
  fi
  if [ "$found" = 0 ]; then
    echo "FAIL  @$name is not named in the user manual"
    missing=1
  fi
done <<<"$names"
[ "$missing" = 0 ] && echo "ok    all $count built-in commands are named in the user manual"
exit "$missing"
