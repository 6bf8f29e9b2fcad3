#!/usr/bin/env bash
# The man page renders without a single warning. Exits 77 (skipped) without groff.
set -u
page=${1:?usage: man_page.sh PAGE}
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed (apt-get install groff); skipped"
  exit 77
fi
warnings=$(groff -man -ww -z "$page" 2>&1)
status=$?
if [ "$status" != 0 ] || [ -n "$warnings" ]; then
  echo "groff -man -ww -z $page: status $status"
  printf '%s\n' "$warnings"
  exit 1
fi
echo "ok    $page renders without warnings"
