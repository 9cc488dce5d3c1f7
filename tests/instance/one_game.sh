#!/usr/bin/env bash
# One game per data directory, and a quit that says its last save failed:
#   one_game.sh VELORA OUT
# A second velora on the data directory of one that runs exits 1 naming the
# directory and leaves the store as it was; a velora on a database of another
# program leaves it as it is and says at the quit that its last save failed
# (exit 1).
set -uo pipefail
velora=$1 out=$2
rm -rf "$out" && mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
game() { "$velora" --mute --size 64x64 "$@"; }
fail() { echo "one_game.sh: $*" >&2; exit 1; }

# A store with something in it, as a first session leaves it.
data=$out/data
game --scene Game --frames 5 --data-dir "$data" 2>/dev/null || fail "the first session failed"
[ -s "$data/prefs.sqlite3" ] || fail "the first session saved nothing"
before=$(sha256sum "$data/prefs.sqlite3")

# The first game, in the built-in showcase scene (which saves nothing: the
# menu's sound button stores its start count as it starts) until it is
# stopped; the second starts once the first holds the directory's lock (read
# from /proc/locks, which takes none).
"$velora" --mute --size 64x64 --frames 1000000 --scene showcase --data-dir "$data" 2>"$out/first.err" &
first=$!
trap 'kill $first 2>/dev/null' EXIT
until [ -e "$data/velora.lock" ] && grep -q ":$(stat -c %i "$data/velora.lock") " /proc/locks; do
  kill -0 $first 2>/dev/null || fail "the first game ended before it took the lock: $(cat "$out/first.err")"
  sleep 0.05
done
game --scene Game --frames 30 --data-dir "$data" 2>"$out/second.err"
rc=$?
kill $first; wait $first 2>/dev/null
[ $rc -eq 1 ] || fail "the second game exited $rc, not 1"
grep -q "^velora: the game is already running with its data in $data;" "$out/second.err" ||
  fail "the second game did not say so: $(cat "$out/second.err")"
[ "$(sha256sum "$data/prefs.sqlite3")" = "$before" ] || fail "the store changed"
grep -q "prefs" "$out/second.err" && fail "the second game opened the store: $(cat "$out/second.err")"

# A store that is another program's: the game's own, with another program's
# mark put in its header (the application id, bytes 68 to 71). The game
# leaves it as it is, plays without saving, and says so at the quit.
foreign=$out/foreign
game --scene Game --frames 5 --data-dir "$foreign" 2>/dev/null || fail "the first session on $foreign failed"
printf 'XXXX' | dd of="$foreign/prefs.sqlite3" bs=1 seek=68 conv=notrunc status=none
before=$(sha256sum "$foreign/prefs.sqlite3")
game --verbose --scene Game --frames 5 --data-dir "$foreign" 2>"$out/foreign.err"
rc=$?
[ $rc -eq 1 ] || fail "a quit whose last save failed exited $rc, not 1"
grep -q "a database of another program" "$out/foreign.err" || fail "the foreign store was not named: $(cat "$out/foreign.err")"
grep -q "the last save failed" "$out/foreign.err" || fail "the quit did not say so: $(cat "$out/foreign.err")"
[ "$(sha256sum "$foreign/prefs.sqlite3")" = "$before" ] || fail "the foreign store was written"
echo "one_game.sh: ok"
