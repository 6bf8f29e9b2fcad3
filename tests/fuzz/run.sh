#!/usr/bin/env bash
# Builds the fuzz target with clang and the sanitizers, then fuzzes a whole
# conversion for a while on a copy of the seed corpus.
#   usage: tests/fuzz/run.sh [BUILD_DIR] [SECONDS]   (defaults: build-fuzz, 60)
# A relative BUILD_DIR is taken from the repository root. Exits non-zero when
# the fuzzer finds a crash, a leak, a timeout or a run past the memory limits;
# the reproducer is kept. The dictionary holds every command name
# (make_dictionary.sh writes it). To keep what a long run finds, set
# FUZZ_CORPUS to a directory of your own; merge it into the kept corpus with
#   build-fuzz/topicsmith_fuzz -merge=1 tests/fuzz/corpus "$FUZZ_CORPUS"
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build-fuzz}
seconds=${2:-60}
case $build in /*) ;; *) build=$root/$build ;; esac

CXX=${FUZZ_CXX:-clang++} cmake -S "$root" -B "$build" -G Ninja \
  -DTOPICSMITH_FUZZ=ON -DTOPICSMITH_SANITIZE=ON -DTOPICSMITH_TESTS=OFF >/dev/null
ninja -C "$build" topicsmith_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/artifacts"
corpus=${FUZZ_CORPUS:-$work/corpus}
mkdir -p "$corpus"
cp "$root"/tests/fuzz/corpus/* "$corpus/"

status=0
(cd "$work" && "$build/topicsmith_fuzz" "$corpus" -max_total_time="$seconds" -max_len=65536 \
  -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -dict="$root/tests/fuzz/commands.dict" \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/") ||
  status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$work/artifacts")" ]; then
  keep=$build/fuzz-artifacts
  mkdir -p "$keep"
  cp "$work"/artifacts/* "$keep/" 2>/dev/null || true
  echo "fuzzing found a problem (status $status); reproducers in $keep" >&2
  exit 1
fi
echo "fuzzing for ${seconds}s found nothing"
