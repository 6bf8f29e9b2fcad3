#!/usr/bin/env bash
# Runs a profile-counting build of the converter on the project's own documents, the user
# manual (with the help project, contents and browse sequences) and the example, so that the
# release build is optimised for the paths real manuals take. The benchmark's manuals are
# left out: what is timed is not what the build was trained on.
#   bench/train.sh BUILD/topicsmith
set -euo pipefail
converter=$(readlink -f "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/doc/*.scv "$root"/examples/*.scv "$work"/
cd "$work"
"$converter" --hpj --contents --browse topicsmith.scv >/dev/null 2>&1
"$converter" manual.scv >/dev/null 2>&1
echo "Trained $1 on the user manual and the example"
