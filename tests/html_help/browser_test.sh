#!/usr/bin/env bash
# The pages of the user manual's and the hard cases' HTML Help projects, as
# headless Chromium shows them. Usage: browser_test.sh SOURCE_DIR
set -u
source_dir=$1
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ] || ! command -v python3 >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "chromium is missing, and CI must not skip this test (apt-get install chromium)" >&2
    exit 1
  fi
  echo "skipped: chromium is missing (apt-get install chromium)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/doc/*.scv "$source_dir/tests/html_help/hard_cases.scv" "$work/"
cd "$work" || exit 1
status=0
for name in topicsmith hard_cases; do
  "$TOPICSMITH" --html-help "$name.scv" >/dev/null 2>/dev/null
  echo "== $name"
  HOME="$work" python3 -B "$source_dir/tests/html_help/browser_probe.py" "$name.hhp" "$name.rtf" "$browser" || status=1
done
exit $status
