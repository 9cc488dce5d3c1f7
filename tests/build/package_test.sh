#!/usr/bin/env bash
# The Debian packages as a user gets them: scripts/package.sh builds them (its
# last two lines are their paths), lintian finds nothing to say, even
# pedantically, the control fields and the files are where Debian puts a
# game's and a server's, and the programs unpacked from them run in a fresh
# environment: velora-sim plays a scenario file on the package's scenes, the
# game draws offscreen and records a flight of the daily run, and
# velora-board, from /usr/bin, verifies that flight against the same scenes.
# The board's systemd unit passes systemd-analyze verify, with the unpacked
# packages laid over /usr in a mount namespace.
# Where a mount namespace can be made (root), the packages are built with the
# headers and CMake files of GoogleTest and Google Benchmark hidden: they need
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
    awk '!seen || index($0, seen "/") != 1 { print; seen = $0 }' |
    while read -r d; do [ -L "$d" ] || echo "$d"; done # a link is hidden with what it points at
}
if unshare -m true 2>/dev/null; then
  mkdir -p "$out/empty"
  hidden=$(test_library_dirs | tr '\n' ' ')
  echo "package: built with these hidden: $hidden"
  # First a configure with the tests, which must miss GoogleTest: the hiding holds.
  debs=$(unshare -m bash -c 'for d in $1; do mount --bind "$2" "$d"; done
    if cmake -S "$3" -B "$4/with-tests" -G Ninja -DVELORA_BENCH=ON >"$4/with-tests.log" 2>&1 ||
      ! grep -q "GoogleTest not found" "$4/with-tests.log" || ! grep -q "Google Benchmark not found" "$4/with-tests.log"; then
      echo "the test libraries are still found with their folders hidden" >&2
      exit 1
    fi
    bash "$3/scripts/package.sh"' hide "$hidden" "$out/empty" "$source" "$out" | tail -n 2)
  namespaces=1
else
  echo "package: no mount namespace here, so built with the test libraries in view"
  debs=$(bash "$source/scripts/package.sh" | tail -n 2)
fi
board_deb=$(sed -n 1p <<<"$debs")
deb=$(sed -n 2p <<<"$debs")
[[ -f $deb && $deb == */velora_*.deb && -f $board_deb && $board_deb == */velora-board_*.deb ]] ||
  fail "scripts/package.sh did not end with the packages' paths (it printed \"$debs\")"
echo "package: $deb $board_deb"

# Every tag fails the test, down to info and pedantic ones, but one: velora-
# board's spelling override is for pieces of a string that the compiler lays
# into its code in some builds only, so in others it goes unused.
lintian --pedantic -I --fail-on error,warning "$deb" "$board_deb" >"$out/lintian.log" 2>&1 || lintian_failed=1
grep -v "^running with root privileges" "$out/lintian.log" || true
if grep -E "^[EWIPX]: " "$out/lintian.log" | grep -qv "unused-override spelling-error-in-binary DEFAUL DEFAULT"; then
  lintian_failed=1
fi
[ -z "${lintian_failed:-}" ] || fail "lintian has something to say (above)"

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

# velora-board: a server's section, beside the system's programs, the game's
# scenes from the velora package of the same version.
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$board_deb" Section)" = net ] || fail "velora-board's section $(dpkg-deb -f "$board_deb" Section), not net"
depends=$(dpkg-deb -f "$board_deb" Depends)
for need in "velora (= $version)" libpqxx- libsodium libcpp-httplib libc6 systemd; do
  [[ $depends == *"$need"* ]] || fail "velora-board's Depends lacks $need: $depends"
done
board=$out/board
dpkg-deb -x "$board_deb" "$board"
doc=usr/share/doc/velora-board
unit=lib/systemd/system/velora-board.service
for file in usr/bin/velora-board usr/share/man/man1/velora-board.1.gz $doc/BOARD.md.gz $doc/README.Debian \
  $doc/examples/env $doc/copyright $unit usr/lib/sysusers.d/velora-board.conf; do
  [ -e "$board/$file" ] || fail "velora-board's package has no /$file"
done
for dir in usr/games usr/share/games etc; do
  [ ! -e "$board/$dir" ] || fail "velora-board's package has /$dir"
done
# The service's user is made before the service is started.
dpkg-deb -e "$board_deb" "$out/board-control"
awk '/systemd-sysusers/ && !user { user = NR } /deb-systemd-invoke/ && !start { start = NR }
  END { exit !(user && start && user < start) }' "$out/board-control/postinst" ||
  fail "velora-board's postinst does not make its user before it starts the service"

# The board as installed: from /usr/bin it finds the game's scenes in
# /usr/share/games/velora, and verifies a flight of today's course that the
# installed game recorded (the autopilot's takes some 4,200 frames).
dpkg-deb -x "$board_deb" "$root"
run "$root/usr/bin/velora-board" --version >"$out/board-version.log" 2>&1 ||
  { cat "$out/board-version.log" >&2; fail "velora-board --version failed"; }
[ "$(cat "$out/board-version.log")" = "velora-board $version" ] ||
  fail "velora-board --version says \"$(cat "$out/board-version.log")\", not velora-board $version"
run "$root/usr/bin/velora-board" --help >"$out/board-help.log" 2>&1 && grep -q "^  serve " "$out/board-help.log" ||
  { cat "$out/board-help.log" >&2; fail "velora-board --help failed or lists no serve"; }
run SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/games/velora" --mute --data-dir "$out/data" \
  --size 64x64 --frames 12000 --autopilot --daily --record "$out/daily.json" >"$out/daily.log" 2>&1 ||
  { grep -v "^log: " "$out/daily.log" | tail -n 20 >&2; fail "the unpacked velora failed to fly the daily run"; }
run "$root/usr/bin/velora-board" verify <"$out/daily.json" >"$out/verdict.json" 2>"$out/verify.log" ||
  { cat "$out/verify.log" >&2; fail "the unpacked velora-board verify failed"; }
grep -q '"verified":true' "$out/verdict.json" ||
  fail "the unpacked velora-board did not verify the unpacked game's daily run: $(cat "$out/verdict.json")"

# The unit as systemd reads it, with the packages' files laid over /usr (and
# so over /lib): its program, its manual page, every key known.
if ! command -v systemd-analyze >/dev/null; then
  echo "package: no systemd-analyze here, so the unit is not verified"
elif [ -z "${namespaces:-}" ]; then
  echo "package: no mount namespace here, so the unit is not verified"
else
  unshare -m bash -c 'mount -t overlay velora -o lowerdir="$1/usr:/usr" /usr &&
    mount -t overlay velora -o lowerdir="$1/lib/systemd/system:/usr/lib/systemd/system" /usr/lib/systemd/system &&
    systemd-analyze verify velora-board.service' verify "$root" >"$out/unit.log" 2>&1 || unit_failed=1
  [ -z "${unit_failed:-}" ] && [ ! -s "$out/unit.log" ] ||
    { cat "$out/unit.log" >&2; fail "systemd-analyze verify has something to say on /$unit (above)"; }
fi
echo "package test: lintian clean; velora-sim, velora and velora-board ran from the unpacked packages"
