#!/usr/bin/env bash
# Builds the game's Debian packages with debhelper (debian/): velora, with
# velora and velora-sim in /usr/games, the scenes in /usr/share/games/velora,
# the manual pages, desktop entry, icon and AppStream metainfo, its
# dependencies computed from the programs, and the font the labels are drawn
# with; and velora-board, the daily run's board, in /usr/bin with its manual
# page, documentation and systemd service. The build runs in a copy of the
# tree in build-package/src, so the tree stays as it was. The last two lines
# of output are the packages' paths: velora's, then velora-board's.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
project=$(sed -n 's/^project(velora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ "$version" != "$project" ]; then
  echo "scripts/package.sh: debian/changelog is at version $version but CMakeLists.txt at $project" >&2
  exit 1
fi

out=$PWD/build-package
rm -rf "$out"
mkdir -p "$out/src"
# What the build reads, and nothing else (no tests, no build folders).
cp -a CMakeLists.txt LICENSE README.md assets cmake debian dist src "$out/src/"
mkdir "$out/src/docs" && cp -a docs/BOARD.md "$out/src/docs/"
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! (cd "$out/src" && DEB_BUILD_OPTIONS="parallel=$jobs nocheck" dpkg-buildpackage -b --no-sign) \
    >"$out/build.log" 2>&1; then
  tail -n 20 "$out/build.log" >&2
  echo "scripts/package.sh: the package build failed; its log is $out/build.log" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
# The game's package last, so that its path is the last line.
echo "$out/velora-board_${version}_$arch.deb"
echo "$out/velora_${version}_$arch.deb"
