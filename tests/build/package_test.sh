#!/usr/bin/env bash
# The Debian package as a user gets it: scripts/package.sh builds it (its last
# line is the package's path), lintian finds no error and no warning, the
# control fields and the files are where Debian puts a game's, and the
# programs unpacked from it run in a fresh environment: velora-sim plays a
# scenario file on the package's scenes, and the game draws offscreen.
# Where a mount namespace can be made (root), the package is built with the
# headers and CMake files of GoogleTest and Google Benchmark hidden: it needs
# neither.
# Usage: package_test.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
fail() {
  echo "package test: $*" >&2
  exit 1
}

# The folders of the test libraries' packages, each hidden under an empty one.
test_library_dirs() {
  dpkg -L libgtest-dev libgmock-dev libbenchmark-dev googletest 2>/dev/null |
    grep -E '/(gtest|gmock|benchmark|GTest|googletest)$' | sort -u |
    awk '!seen || index($0, seen "/") != 1 { print; seen = $0 }'
}
if unshare -m true 2>/dev/null; then
  mkdir -p "$out/empty"
  hidden=$(test_library_dirs | tr '\n' ' ')
  echo "package: built with these hidden: $hidden"
  # First a configure with the tests, which must miss GoogleTest: the hiding holds.
  deb=$(unshare -m bash -c 'for d in $1; do mount --bind "$2" "$d"; done
    if cmake -S "$3" -B "$4/with-tests" -G Ninja -DVELORA_BENCH=ON >"$4/with-tests.log" 2>&1 ||
      ! grep -q "GoogleTest not found" "$4/with-tests.log" || ! grep -q "Google Benchmark not found" "$4/with-tests.log"; then
      echo "the test libraries are still found with their folders hidden" >&2
      exit 1
    fi
    bash "$3/scripts/package.sh"' hide "$hidden" "$out/empty" "$source" "$out" | tail -n 1)
else
  echo "package: no mount namespace here, so built with the test libraries in view"
  deb=$(bash "$source/scripts/package.sh" | tail -n 1)
fi
[ -f "$deb" ] || fail "scripts/package.sh did not end with the package's path (it printed \"$deb\")"
echo "package: $deb"

lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 || lintian_failed=1
grep -v "^running with root privileges" "$out/lintian.log" || true
[ -z "${lintian_failed:-}" ] || fail "lintian reports errors or warnings (above)"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section), not games"
depends=$(dpkg-deb -f "$deb" Depends)
for need in fonts-dejavu-core libsdl2- libbullet libsqlite3- libc6; do
  [[ $depends == *"$need"* ]] || fail "Depends lacks $need: $depends"
done

root=$out/root
dpkg-deb -x "$deb" "$root"
app=io.github.velora.velora
for file in usr/games/velora usr/games/velora-sim usr/share/games/velora/scenes/build.json \
  usr/share/man/man6/velora.6.gz usr/share/man/man6/velora-sim.6.gz usr/share/applications/$app.desktop \
  usr/share/icons/hicolor/scalable/apps/$app.svg usr/share/metainfo/$app.metainfo.xml usr/share/doc/velora/copyright; do
  [ -e "$root/$file" ] || fail "the package has no /$file"
done
[ ! -e "$root/usr/bin" ] || fail "the package has programs in /usr/bin"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$out/appstream.log" 2>&1 ||
  { cat "$out/appstream.log" >&2; fail "appstreamcli rejects the metainfo"; }
grep -q "^Validation was successful.$\|✔ Validation was successful.$" "$out/appstream.log" ||
  { cat "$out/appstream.log" >&2; fail "appstreamcli has remarks on the metainfo"; }

# The unpacked programs find the scenes by their own relative path
# (../share/games/velora): no environment names them.
run() { env -i HOME="$out/home" PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0 "$@"; }
run "$root/usr/games/velora-sim" "$source/tests/scenarios/energy.json" >"$out/sim.log" 2>&1 ||
  { cat "$out/sim.log" >&2; fail "the unpacked velora-sim failed on tests/scenarios/energy.json"; }
run SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/games/velora" --mute --data-dir "$out/data" \
  --size 320x180 --frames 30 --screenshot "$out/first.png" >"$out/game.log" 2>&1 ||
  { tail -n 20 "$out/game.log" >&2; fail "the unpacked velora failed offscreen"; }
[ -s "$out/first.png" ] || fail "the unpacked velora wrote no screenshot"
echo "package test: lintian clean; velora-sim and velora ran from the unpacked package"
