# The scripts' own configuration of the build folder build/ (sourced by
# scripts/play.sh and scripts/test.sh, so that either builds on what the other
# built): the game as it ships (Release: optimised, no debug information),
# a unity build of the game's libraries and programs (a batch of files at a
# time), warnings as errors, the benchmarks and the board (velora-board). The two halve the first
# build; a build for the debugger: -DCMAKE_BUILD_TYPE=RelWithDebInfo.
velora_build_flags=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_UNITY_BUILD=ON -DVELORA_WERROR=ON -DVELORA_BENCH=ON
  -DVELORA_BOARD=ON)
