#!/usr/bin/env bash
# Builds the game's Debian package with debhelper (debian/): velora and
# velora-sim in /usr/games, the scenes in /usr/share/games/velora, the manual
# pages, desktop entry, icon and AppStream metainfo; its dependencies computed
# from the programs, and the font the labels are drawn with. The build runs in
# a copy of the tree in build-package/src, so the tree stays as it was. The
# last line of output is the package's path.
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
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
if ! (cd "$out/src" && DEB_BUILD_OPTIONS="parallel=$jobs nocheck" dpkg-buildpackage -b --no-sign) \
    >"$out/build.log" 2>&1; then
  tail -n 20 "$out/build.log" >&2
  echo "scripts/package.sh: the package build failed; its log is $out/build.log" >&2
  exit 1
fi
echo "$out/velora_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb"
