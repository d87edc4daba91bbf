#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each briefly on its seeds.
# Usage: run-fuzz.sh [seconds per target] [preset]
# The preset is "asan" (the sanitizer build the tests run in, which CI uses)
# or "fuzz" (optimised, no tests: more inputs per second for longer runs).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
preset=${2:-asan}
shopt -s nullglob
targets=(fuzz/*_fuzz.cpp)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets yet"
  exit 0
fi
names=()
for src in "${targets[@]}"; do names+=("$(basename "$src" .cpp)"); done
cmake --preset "$preset" >/dev/null
# Only the fuzz targets (and what they link); in a build that has them already
# this only checks that they are up to date.
cmake --build --preset "$preset" -j "$(nproc)" --target "${names[@]}" -- --quiet
# Crash inputs go below the build folder, never into the source tree.
artifacts=build/$preset/artifacts
mkdir -p "$artifacts"
# Targets run side by side, as many at a time as there are cores; each has its
# own copy of the seeds and its own log.
# A target may name options of its own in a "// fuzz-options:" line among its
# first lines (a larger -max_len, for one that builds deep formulas).
run_one() {
  local name=$1 work options
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  options=$(head -n 5 "fuzz/$name.cpp" | sed -n 's|^// fuzz-options: *||p')
  # shellcheck disable=SC2086 # the options are words
  if build/"$preset"/bin/"$name" $options -max_total_time="$seconds" -artifact_prefix="$artifacts/$name-" "$work" >"$work.log" 2>&1; then
    echo "fuzz: $name passed"
  else
    echo "fuzz: $name failed (inputs kept in $artifacts)"; tail -n 40 "$work.log"
  fi
  rm -rf "$work" "$work.log"
}
export -f run_one
export seconds artifacts preset
results=$(printf '%s\n' "${names[@]}" | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {})
echo "$results" | grep -v ' passed$' || true
passed=$(grep -c ' passed$' <<<"$results" || true)
failed=$(grep -c ' failed (' <<<"$results" || true)
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
