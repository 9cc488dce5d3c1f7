#!/usr/bin/env bash
# Measures Velora beside its peers (bench/peers): the endless course headless
# against the Godot 3 port of it, 2,000 moving trigger boxes against Godot 3
# with GodotPhysics, and the windowed play frame at 1280x720 on this OpenGL
# against the floor of such a frame (a clear and one checker quad). Each pair
# runs on one core, alternating, three rounds; the medians and their ratios
# are printed. Only the ratios mean anything on a shared machine.
#   scripts/bench.sh [--scaling]   (--scaling: also how the cost grows with
#                                   1k to 64k triggers and 100 to 6,400 labels)
# BENCH_CORE picks the core (default: the last one).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The peers' own engine, for the benchmarks only (not a dependency of the game).
if ! command -v godot3-server >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends godot3-server >/dev/null
fi
source scripts/build-flags.sh
cmake -S . -B build "${velora_build_flags[@]}" >/dev/null
cmake --build build --target course_bench frame_bench play_frame_bench render_bench >/dev/null

peers=build/peers
rm -rf "$peers"
mkdir -p "$peers"
cp -r bench/peers/godot-course bench/peers/godot-triggers "$peers"/
(cd "$peers/godot-course" && python3 gen_scene.py ../../../assets/scenes/Game.json >/dev/null)
grep -q '3d/physics_engine' "$peers/godot-triggers/project.godot" ||
  sed -i 's|^\[physics\]|[physics]\n3d/physics_engine="GodotPhysics"|' "$peers/godot-triggers/project.godot"
cc -O2 bench/peers/render-floor/floor.c $(pkg-config --cflags --libs sdl2 epoxy) -lm -o "$peers/floor"

core=${BENCH_CORE:-$(($(nproc) - 1))}
one() { taskset -c "$core" "$@"; }
export SDL_VIDEODRIVER=offscreen

course() { one build/bench/course_bench | sed -n 's/^mean frame: \([0-9.]*\) us$/\1/p'; }
godot_course() {
  RUN_SECONDS=0 FRAMES=36000 one godot3-server --path "$peers/godot-course" --fixed-fps 60 2>/dev/null |
    sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p'
}
triggers() {
  one build/bench/frame_bench --benchmark_filter='^BM_Frame2000$' --benchmark_min_time=2 2>/dev/null |
    awk '/^BM_Frame2000/ {print $2}'
}
godot_triggers() {
  one godot3-server --path "$peers/godot-triggers" --fixed-fps 50 2>/dev/null | sed -n 's/.*us_per_frame=\([0-9.]*\).*/\1/p'
}
play_frame() { one build/src/desktop/play_frame_bench 600 | sed -n 's/^wall clock: median \([0-9.]*\) ms.*/\1/p'; }
floor_quad() { one "$peers/floor" quad 600 | sed -n 's/^wall clock: median \([0-9.]*\) ms.*/\1/p'; }

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
declare -A runs
for round in 1 2 3; do
  for m in course godot_course triggers godot_triggers play_frame floor_quad; do
    runs[$m]+="$($m) "
  done
  echo "round $round: ${runs[*]}" >&2
done
report() { # name, ours, peer, unit, goal, "x" if ours is to be at least goal times cheaper
  local ours peer
  ours=$(median ${runs[$2]})
  peer=$(median ${runs[$3]})
  if [ "$6" = x ]; then
    awk -v n="$1" -v a="$ours" -v b="$peer" -v u="$4" -v g="$5" 'BEGIN {
      r = b / a; printf "%-40s %8.2f %s beside %8.2f %s: %5.1fx cheaper (goal %sx) %s\n", n, a, u, b, u, r, g, (r >= g ? "met" : "NOT MET") }'
  else
    awk -v n="$1" -v a="$ours" -v b="$peer" -v u="$4" -v g="$5" 'BEGIN {
      r = a / b; printf "%-40s %8.2f %s beside %8.2f %s: %5.2fx the floor (goal at most %sx) %s\n", n, a, u, b, u, r, g, (r <= g ? "met" : "NOT MET") }'
  fi
}
echo "medians of three, one core (cpu $core):"
report "the course headless (mean frame)" course godot_course us 15 x
report "2,000 moving triggers (frame)" triggers godot_triggers us 3 x
report "the play frame at 1280x720 (wall median)" play_frame floor_quad ms 1.5 floor

if [ "${1:-}" = "--scaling" ]; then
  one build/bench/frame_bench --benchmark_filter=BM_Triggers
  one build/src/desktop/render_bench --benchmark_filter=BM_ScreenLabels
fi
