#!/usr/bin/env bash
# Builds everything (the game, the tests, the benchmarks) with warnings as
# errors for each compiler and build type asked, each in build-types/CC-TYPE,
# so that a warning that only an optimiser raises is caught.
#
#   scripts/build-types.sh                         GCC and Clang; Debug Release RelWithDebInfo MinSizeRel
#   scripts/build-types.sh --compiler gcc Release  CI: GCC's Release
#   scripts/build-types.sh --plain ...             each file alone, as a plain CMake build
#                                                  compiles it (the scripts' builds go a batch at a time)
set -euo pipefail
cd "$(dirname "$0")/.."
compilers=()
types=()
plain=0
while [ $# -gt 0 ]; do
  case "$1" in
    --compiler) compilers+=("$2"); shift 2 ;;
    --plain) plain=1; shift ;;
    Debug|Release|RelWithDebInfo|MinSizeRel) types+=("$1"); shift ;;
    *) echo "usage: scripts/build-types.sh [--compiler gcc|clang]... [--plain] [Debug|Release|RelWithDebInfo|MinSizeRel]..." >&2; exit 2 ;;
  esac
done
[ ${#compilers[@]} -eq 0 ] && compilers=(gcc clang)
[ ${#types[@]} -eq 0 ] && types=(Debug Release RelWithDebInfo MinSizeRel)

bash scripts/install-deps.sh
source scripts/build-flags.sh
flags=("${velora_build_flags[@]}")
[ $plain -eq 1 ] && flags+=(-DVELORA_UNITY_BUILD=OFF)
for cc in "${compilers[@]}"; do
  case "$cc" in
    gcc) cxx=g++ ;;
    clang) cxx=clang++ ;;
    *) echo "scripts/build-types.sh: --compiler $cc: expected gcc or clang" >&2; exit 2 ;;
  esac
  for type in "${types[@]}"; do
    build=build-types/$cc-$type
    [ $plain -eq 1 ] && build+=-plain
    echo "build-types: $cc $type in $build"
    CXX=$cxx cmake -S . -B "$build" "${flags[@]}" -DCMAKE_BUILD_TYPE="$type" >/dev/null
    cmake --build "$build" >"$build.log" 2>&1 || {
      grep -E "error|warning" "$build.log" | head -n 20 >&2
      echo "build-types: $cc $type failed; the log is $build.log" >&2
      exit 1
    }
  done
done
