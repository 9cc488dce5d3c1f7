#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and packaging
# Velora needs (with --web, also the browser build's).
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build pkg-config clang-format
  libglm-dev libbullet-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libstb-dev libfontconfig-dev fonts-dejavu-core
  appstream desktop-file-utils
  debhelper lintian systemd
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
  clang libclang-rt-14-dev
  libcpp-httplib-dev libpqxx-dev libsodium-dev postgresql
)
# With --web (scripts/web.sh): emscripten for the WebAssembly builds, dpkg-dev
# to unpack Debian's Bullet source, fonttools to cut the page's font down to
# the characters the labels draw, librsvg2-bin for the web app's icons from
# the SVG, zopfli for the page's smallest gzip copies, chromium for the
# browser tests, openssl for the certificate of scripts/web.sh --serve.
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten dpkg-dev fonttools librsvg2-bin zopfli chromium openssl)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
