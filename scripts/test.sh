#!/usr/bin/env bash
# Sets up, builds and runs every test but the package's (ctest -L package,
# which .ci/run runs). Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/build-flags.sh

build=build
flags=("${velora_build_flags[@]}")
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags+=(-DVELORA_SANITIZE=ON -DVELORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
fi
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" --label-exclude package
