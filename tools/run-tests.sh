#!/usr/bin/env bash
# Sets up, builds and runs every test: the debug build, the sanitizer build, and
# a short run of each fuzz target on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Compiler cache entries are keyed by paths relative to the checkout, so a
# fresh clone in another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)
status=0
for preset in debug asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs" --timeout 300 | tail -n 15 || status=1
done
echo "== fuzz targets"
bash tools/run-fuzz.sh "${FUZZ_SECONDS:-10}" || status=1
exit $status
