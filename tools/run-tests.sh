#!/usr/bin/env bash
# Sets up, builds and runs every test: the sanitizer build (clang, ASan+UBSan)
# runs every test (ctest, a process a test, then each test program once whole,
# shuffled and repeated, which shows state that leaks from one test into the
# next) and a short run of each fuzz target on its seed corpus; the release
# build (the
# libraries, the host and the benchmarks) runs each benchmark once at its
# smallest size. A failing test's output is shown in full; passing tests are
# summed up. Each stage's minutes are printed at its end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# Compiler cache entries are keyed by paths relative to the checkout, so a
# fresh clone in another folder reuses what an earlier build compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# JOBS caps the parallel jobs on a shared machine.
jobs=${JOBS:-$(nproc)}
# A test program run whole that takes longer than this is taken as hung; the
# host's tests, which start the host as a child hundreds of times, take some
# ten minutes on two busy cores.
whole_run_timeout=1500
status=0

# Wall time of the stage that has just ended.
stage_start=$SECONDS
stage_time() {
  local s=$((SECONDS - stage_start))
  printf '   (%d min %02d s)\n' $((s / 60)) $((s % 60))
  stage_start=$SECONDS
}

# build <preset> [<target>...]: all of the preset's targets, or only these.
build() {
  local preset=$1
  shift
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  # Only compiler messages, no progress lines.
  cmake --build --preset "$preset" -j "$jobs" ${1:+--target "$@"} -- --quiet
}

# ctest with the output of failed tests; the lines of passed tests are left out.
run_ctest() {
  echo "== $1 tests"
  local log rc=0
  log=$(mktemp)
  ctest --preset "$1" -j "$jobs" --timeout 300 --output-on-failure >"$log" 2>&1 || rc=1
  grep -vE '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$)' "$log" || true
  rm -f "$log"
  return $rc
}

# Each test program of the preset once whole, shuffled and repeated, all at
# once; the seed is printed so that a failing order can be run again.
run_whole() {
  local seed=$((RANDOM + 1))
  local flags=(--gtest_shuffle --gtest_repeat=2 "--gtest_random_seed=$seed" --gtest_brief=1)
  echo "== $1 test programs whole (${flags[*]})"
  local logs names=() pids=() rc=0 bin i
  logs=$(mktemp -d)
  for bin in build/"$1"/bin/*_tests; do
    names+=("$(basename "$bin")")
    timeout "$whole_run_timeout" "$bin" "${flags[@]}" >"$logs/${names[-1]}.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "${names[$i]}: passed"
    else
      echo "${names[$i]}: FAILED"
      cat "$logs/${names[$i]}.log"
      rc=1
    fi
  done
  rm -rf "$logs"
  return $rc
}

# The filter that selects, of each benchmark family, the instance with the
# smallest arguments (numbers in the name, "n:10" style included, runner
# settings such as "iterations:3" not); a family without arguments as it is.
smallest_filter() {
  "$1" --benchmark_list_tests=true | awk '
    {
      family = $0; sub(/\/.*/, "", family)
      n = split($0, part, "/"); size = 1
      for (i = 2; i <= n; i++) {
        if (part[i] ~ /^(iterations|repeats|threads|min_time|min_warmup_time):/) continue
        value = part[i]; sub(/^[A-Za-z_][A-Za-z0-9_]*:/, "", value)
        if (value ~ /^-?[0-9]+$/) { value += 0; size *= (value < 0 ? -value : value) }
      }
      if (!(family in best) || size < best[family]) { best[family] = size; name[family] = $0 }
    }
    END {
      filter = ""
      for (f in name) {
        escaped = name[f]; gsub(/[][.^$*+?(){}|\\]/, "\\\\&", escaped)
        filter = filter (filter == "" ? "" : "|") escaped
      }
      print "^(" filter ")$"
    }'
}

run_benchmarks() {
  echo "== $1 benchmarks (each once, at its smallest size)"
  local rc=0 bin filter
  for bin in build/"$1"/bin/*_bench; do
    # A filter that matches nothing runs nothing and still succeeds.
    filter=$(smallest_filter "$bin") || filter='^()$'
    # The shortest run Google Benchmark 1.7 allows: it stops after the first
    # iteration that takes longer than this.
    if [ "$filter" = '^()$' ] || ! "$bin" "--benchmark_filter=$filter" --benchmark_min_time=0.000001; then
      echo "$(basename "$bin"): FAILED"
      rc=1
    fi
  done
  return $rc
}

# The sanitizer build compiles every test program and, with libFuzzer's
# coverage hooks in the libraries, the fuzz targets too. The debug preset's
# tests are the same programs without the checks, so CI does not build them.
build asan; stage_time
run_ctest asan || status=1; stage_time
run_whole asan || status=1; stage_time
echo "== fuzz targets"
bash tools/run-fuzz.sh "${FUZZ_SECONDS:-10}" asan || status=1; stage_time
# The release build has warning workarounds of its own, so it is compiled
# here: the libraries, the host and the benchmarks; its tests are the
# sanitizer build's.
build release qnlGridora qnGridoraV8i GridoraPW gridora-host gridora_benchmarks; stage_time
run_benchmarks release || status=1; stage_time
exit $status
