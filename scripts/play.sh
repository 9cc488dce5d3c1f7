#!/usr/bin/env bash
# Sets up, builds and starts Velora. It builds only the game and velora-sim
# (scripts/test.sh builds the rest in the same folder). With no display, the
# autopilot flies one run of the play scene headless: velora-sim tells how the
# run went, and the desktop game draws a screenshot of the same run offscreen.
# Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/build-flags.sh
cmake -S . -B build "${velora_build_flags[@]}" >/dev/null
targets=(velora-sim)
cmake --build build --target help | grep -q '^velora:' && targets+=(velora)
cmake --build build --target "${targets[@]}"
game=build/src/desktop/velora
if [ -x "$game" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$game" "$@"
fi

demo=assets/demo/demo_run.json
echo "No display: the autopilot flies one run of the play scene ($demo)."
build/velora-sim --summary "$demo"
if [ -x "$game" ]; then
  # The demo's seed and a physics step per frame: the same run, drawn 20 s in.
  seed=$(sed -n 's/.*"seed": *\([0-9]*\).*/\1/p' "$demo")
  shot=build/demo_run.png
  data=$(mktemp -d)
  if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --autopilot --seed "$seed" \
      --frames 1200 --mute --data-dir "$data" --screenshot "$shot" 2>"$data/log"; then
    echo "  A screenshot of the run, 20 s in: $shot"
  else
    echo "  No screenshot: $(grep '^velora:' "$data/log" | tail -n 1)" >&2
  fi
  rm -rf "$data"
fi
