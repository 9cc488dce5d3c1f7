#!/usr/bin/env bash
# Sets up and builds Velora for the browser into build-web/: the page in
# build-web/velora/ (index.html and what it loads) and velora-sim for Node,
# build-web/velora-sim.js (`node build-web/velora-sim.js FILE...`).
#   scripts/web.sh           set up and build
#   scripts/web.sh --test    then run the browser build's tests (the native
#                            build in build/ must be there: scripts/test.sh)
#   scripts/web.sh --serve [PORT]   then serve the page over HTTPS on every
#                            address of this machine (default port 8443), to open
#                            it on a phone on the same network (a certificate of
#                            its own, made once: the phone asks to accept it)
# Everything comes from Debian's packages: emscripten, the header-only glm,
# nlohmann-json, stb and CLI11, and Bullet built here from Debian's own source package
# (fetched with apt-get source through a private sources list, so the machine's
# apt configuration stays as it is).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build-web
deps=$out/deps
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# emcc finds its JavaScript parser (acorn, node-acorn) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

bash scripts/install-deps.sh --web

# Header-only libraries: a link for each, never the whole /usr/include, whose C
# library headers are not emscripten's.
mkdir -p "$deps/include"
for h in glm nlohmann stb CLI; do ln -sfn "/usr/include/$h" "$deps/include/$h"; done

# The Debian mirror this machine uses, for the private deb-src line.
debian_mirror() {
  local uri
  uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -n1 || true)
  [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -n1 || true)
  echo "${uri:-http://deb.debian.org/debian}"
}

# Bullet for WebAssembly, the same version as the native build's libbullet-dev,
# as single-precision static libraries (Debian's float32 build).
bullet_version=$(dpkg-query -W -f='${source:Version}' libbullet-dev)
if [ "$(cat "$deps/bullet/VERSION" 2>/dev/null || true)" != "$bullet_version" ]; then
  echo "Building Bullet $bullet_version for WebAssembly from Debian's source package"
  apt=$deps/apt
  rm -rf "$apt" "$deps/src" "$deps/bullet"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$deps/src"
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) $codename main" \
    >"$apt/sources.list"
  aptopts=(-qq -o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  [ "$(id -u)" -eq 0 ] && aptopts+=(-o APT::Sandbox::User=root)
  apt-get "${aptopts[@]}" update
  (cd "$deps/src" && apt-get "${aptopts[@]}" source --download-only "bullet=$bullet_version" >/dev/null)
  (cd "$deps/src" && dpkg-source -q -x ./bullet_*.dsc bullet >/dev/null)
  emcmake cmake -S "$deps/src/bullet" -B "$deps/src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-fwasm-exceptions -ffp-contract=off" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF >/dev/null
  cmake --build "$deps/src/build" --parallel "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$deps/bullet/lib" "$deps/bullet/include"
  for l in BulletDynamics BulletCollision LinearMath; do
    cp "$deps/src/build/src/$l/lib$l.a" "$deps/bullet/lib/"
  done
  ln -sfn "$deps/src/bullet/src" "$deps/bullet/include/bullet"
  echo "$bullet_version" >"$deps/bullet/VERSION"
fi

emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELORA_WERROR=ON -DVELORA_UNITY_BUILD=ON \
  -DVELORA_WEB_DEPS="$deps" -DVELORA_WEB_OUT="$out" >/dev/null
cmake --build "$out/cmake" --parallel "$jobs"
# The browser's velora-sim must agree with the native one: the determinism
# options on every translation unit here too.
cmake -DCOMMANDS="$out/cmake/compile_commands.json" -P tests/build/determinism_flags.cmake
echo "Built: $out/velora/index.html (serve the folder over HTTP) and $out/velora-sim.js"

case "${1:-}" in
--test)
  bash tests/web/run.sh
  ;;
--serve)
  # Phones give the motion sensors only to secure pages, hence HTTPS.
  if [ ! -f "$out/serve-key.pem" ]; then
    openssl req -x509 -newkey rsa:2048 -nodes -days 825 -subj "/CN=velora" \
      -keyout "$out/serve-key.pem" -out "$out/serve-cert.pem" 2>/dev/null
  fi
  for address in $(hostname -I 2>/dev/null); do echo "On a phone on the same network: https://$address:${2:-8443}/"; done
  exec node tests/web/serve.mjs "$out/velora" "${2:-8443}" 0.0.0.0 "$out/serve-cert.pem" "$out/serve-key.pem"
  ;;
"") ;;
*)
  echo "usage: scripts/web.sh [--test | --serve [PORT]]" >&2
  exit 2
  ;;
esac
