# The scripts' own configuration of the build folder build/ (sourced by
# scripts/play.sh and scripts/test.sh, so that either builds on what the other
# built): warnings as errors, a unity build of the game (a batch of files at a time:
# the first build takes half as long), the benchmarks.
velora_build_flags=(-G Ninja -DVELORA_WERROR=ON -DVELORA_UNITY_BUILD=ON -DVELORA_BENCH=ON)
