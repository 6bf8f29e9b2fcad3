#!/usr/bin/env bash
# cmake --install puts the binary under bin and the man page under share/man/man1.
set -u
build_dir=${1:?usage: install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build_dir" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"; rm -f "$prefix.log"; exit 1
fi
rm -f "$prefix.log"
failed=0
for file in bin/topicsmith share/man/man1/topicsmith.1; do
  if [ -f "$prefix/$file" ]; then echo "ok    $file installed"; else echo "FAIL  $file not installed"; failed=1; fi
done
[ -x "$prefix/bin/topicsmith" ] || { echo "FAIL  bin/topicsmith is not executable"; failed=1; }
exit "$failed"
