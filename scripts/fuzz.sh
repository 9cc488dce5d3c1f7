#!/usr/bin/env bash
# Builds the fuzz targets with libFuzzer (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one from its seeds: the project's
# own files, the kept regression inputs and generated deep and large inputs.
#
#   scripts/fuzz.sh                       CI: a fixed number of executions per target
#   scripts/fuzz.sh --time 3600 scene     by hand: one target for an hour
#   scripts/fuzz.sh --runs 100000         every target, 100,000 executions each
#
# Targets: scene scenario clip store settings. Inputs that grow coverage are
# kept in build-fuzz/corpus/TARGET for the next run; a crash, hang or leak stops
# the target, leaves its input in build-fuzz/findings/ and fails the script. A
# finding is fixed and its input copied to tests/fuzz-regressions/TARGET/,
# which every test run replays.
set -euo pipefail
cd "$(dirname "$0")/.."

# Executions per target in CI: about a minute each on one core of a small machine
# (settings: half a minute; an execution of its megabyte inputs takes up to 2 s).
declare -A ci_runs=([scene]=4000 [scenario]=4000 [clip]=1500 [store]=5000 [settings]=400 [submission]=3000)
runs=""
seconds=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --time) seconds="$2"; shift 2 ;;
    scene|scenario|clip|store|settings|submission) targets+=("$1"); shift ;;
    *) echo "usage: scripts/fuzz.sh [--runs N | --time SECONDS] [scene|scenario|clip|store|settings|submission ...]" >&2; exit 2 ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(scene scenario clip store settings submission)

bash scripts/install-deps.sh
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVELORA_FUZZ=ON -DVELORA_BOARD=ON -DVELORA_DESKTOP=OFF -DVELORA_BENCH=OFF -DVELORA_UNITY_BUILD=ON \
  >/dev/null
cmake --build "$build" --target fuzz_seeds "${targets[@]/%/_fuzz}"
"$build/fuzz/fuzz_seeds" . "$build/seeds" >/dev/null
mkdir -p "$build/findings"
# The store target writes its files here; memory is faster than a disk.
if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

failed=0
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/seeds/$t"
  dirs=("$build/corpus/$t" "$build/seeds/$t")
  [ -d "tests/fuzz-regressions/$t" ] && dirs+=("tests/fuzz-regressions/$t")
  if [ -n "$seconds" ]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-runs="${runs:-${ci_runs[$t]}}" -seed=1)
  fi
  log="$build/findings/$t.log"
  echo "fuzz $t: ${limit[*]}"
  # -max_len: the seeds of a megabyte must stay whole; -timeout: an input
  # taking 20 s is a hang.
  if "$build/fuzz/${t}_fuzz" "${limit[@]}" -max_len=1100000 -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "${dirs[@]}" >"$log" 2>&1; then
    grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)" "$log" | sed "s/^/  /"
  else
    failed=1
    echo "fuzz $t: FAILED; the input is in $build/findings/, the log in $log:" >&2
    grep -E -A25 "ERROR|SUMMARY|deadly|Timeout|leak" "$log" | head -60 >&2
  fi
done
exit $failed
