#!/usr/bin/env bash
# Sets up, builds and starts Velora. With no display it plays a headless demo
# run through velora-sim instead. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DVELORA_WERROR=ON >/dev/null
cmake --build build --parallel
if [ -x build/src/desktop/velora ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec build/src/desktop/velora "$@"
fi
echo "No display: playing the headless demo run (assets/demo/demo_run.json)." >&2
exec build/velora-sim assets/demo/demo_run.json
