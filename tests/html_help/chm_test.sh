#!/usr/bin/env bash
# The user manual and the fixture of hard cases become HTML Help projects that
# chmcmd compiles clean and whose .chm, read back, holds every page.
# Usage: chm_test.sh SOURCE_DIR (TOPICSMITH names the converter)
set -u
source_dir=$1
for tool in chmcmd enum_chmLib extract_chmLib python3; do
  if ! command -v "$tool" >/dev/null; then
    if [ "${CI:-}" = true ]; then
      echo "$tool is missing, and CI must not skip this test (apt-get install fp-utils libchm-bin)" >&2
      exit 1
    fi
    echo "skipped: $tool is missing (apt-get install fp-utils libchm-bin)"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/doc/*.scv "$source_dir/tests/html_help/hard_cases.scv" "$work/"
cd "$work" || exit 1
status=0
"$TOPICSMITH" --html-help topicsmith.scv >/dev/null 2>manual.err
if [ -s manual.err ]; then
  echo "FAIL: the user manual converts with messages:"; cat manual.err; status=1
fi
# The fixture has its faults on purpose (a missing topic, an empty node name): its messages are expected.
"$TOPICSMITH" --html-help hard_cases.scv >/dev/null 2>hard.err
for name in topicsmith hard_cases; do
  echo "== $name"
  python3 -B "$source_dir/tests/html_help/check_chm.py" "$name.hhp" "$name.rtf" || status=1
done
exit $status
