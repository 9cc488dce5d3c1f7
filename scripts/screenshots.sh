#!/usr/bin/env bash
# Draws the screenshots of the AppStream metainfo into dist/screenshots/ with
# the game's offscreen renderer, from the build in build/ (scripts/play.sh or
# scripts/test.sh): the menu, a run flown by the autopilot, the hangar.
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/src/desktop/velora
[ -x "$game" ] || { echo "scripts/screenshots.sh: $game is missing: run scripts/play.sh or scripts/test.sh first" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shoot() {
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --size 1280x720 --mute --data-dir "$data" \
    --screenshot "dist/screenshots/$1.png" "${@:2}" 2>"$data/log" || { cat "$data/log" >&2; exit 1; }
  echo "dist/screenshots/$1.png"
}
mkdir -p dist/screenshots
shoot menu --scene menu --frames 120
shoot run --autopilot --seed 7 --frames 1500
shoot hangar --scene hangar --frames 120
