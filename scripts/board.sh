#!/usr/bin/env bash
# The daily run's board on this machine (docs/BOARD.md).
#
#   scripts/board.sh [--port N] [--workers N]
#       builds velora-board, starts a PostgreSQL of its own in build/board/
#       (initdb on first use, a port on 127.0.0.1, the schema) and serves the
#       board on 127.0.0.1:N (8080), printing the address, until interrupted;
#       then both stop.
#   scripts/board.sh --test [--load N] [--clients N]
#       the board's tests against a fresh real PostgreSQL: the store and the
#       API; the game's own daily runs (velora --autopilot --daily submitted
#       with velora-board submit, the desktop game's SUBMIT, and the browser
#       game's when scripts/web.sh --test has built it), each verified and
#       ranked; a load test (N submissions from C clients; 200 from 20 unless
#       given), and a fault test that kills workers and restarts PostgreSQL
#       during load, after which every submission must be verified once.
#
# PostgreSQL and velora-board run as an unprivileged user: "velora-board",
# made when the script runs as root, else the user running it.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

mode=serve
port=8080
workers=2
load=200
clients=20
while [ $# -gt 0 ]; do
  case "$1" in
    --test) mode=test ;;
    --port) port=$2; shift ;;
    --workers) workers=$2; shift ;;
    --load) load=$2; shift ;;
    --clients) clients=$2; shift ;;
    *) echo "usage: scripts/board.sh [--port N] [--workers N] | --test [--load N] [--clients N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/install-deps.sh
source scripts/build-flags.sh
cmake -S . -B build "${velora_build_flags[@]}" >/dev/null
targets=(velora-board)
[ "$mode" = test ] && targets+=(board_fly board_db_tests board_load velora velora_desktop_tests)
cmake --build build --parallel --target "${targets[@]}" >/dev/null
board=$repo/build/src/board/velora-board

pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
if [ "$(id -u)" -eq 0 ]; then
  owner=velora-board
  id -u "$owner" >/dev/null 2>&1 ||
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$owner"
  run_as=(setpriv --reuid="$owner" --regid="$owner" --init-groups -- env HOME=/nonexistent)
else
  owner=$(id -un)
  run_as=(env)
fi
# A command as the owner; in the background its pid is the command's own.
as() { "${run_as[@]}" "$@"; }
# What the owner runs, copied where the owner can read it whatever the
# checkout's permissions: the programs and the game's assets.
stage=$(mktemp -d /tmp/velora-board-bin.XXXXXX)
staged() { rm -rf "$stage"; }
cp "$board" "$stage/"
[ "$mode" = test ] && cp build/tests/board/board_fly build/tests/board/board_db_tests build/tests/board/board_load "$stage/"
cp -r assets "$stage/assets"
chmod -R a+rX "$stage"
board=$stage/velora-board
export VELORA_ASSETS_DIR=$stage/assets

# A port on 127.0.0.1 that nothing listens on, from $1 up.
free_port() {
  local p=$1
  while (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
  echo "$p"
}

# Signals a velora-board of ours: a pid that has gone may be another
# process's now (PostgreSQL's, after its restart).
kill_board() {
  [ "$(ps -o comm= -p "$2" 2>/dev/null)" = velora-board ] && kill "$1" "$2"
}

# PostgreSQL in $1 (made on first use): local connections by peer, TCP on
# 127.0.0.1 by password only; its socket in a short directory of its own.
pg_dir=""
pg_sock=""
pg_port=""
start_pg() {
  pg_dir=$1
  mkdir -p "$pg_dir"
  chown "$owner" "$pg_dir"
  chmod 700 "$pg_dir"
  if [ ! -f "$pg_dir/pg/PG_VERSION" ]; then
    as "$pgbin/initdb" -D "$pg_dir/pg" -E UTF8 --auth-local=peer --auth-host=scram-sha-256 >"$pg_dir/initdb.log"
  fi
  pg_sock=$(mktemp -d /tmp/velora-pg.XXXXXX)
  chown "$owner" "$pg_sock"
  pg_port=$(free_port 15432)
  as "$pgbin/pg_ctl" -D "$pg_dir/pg" -l "$pg_dir/postgres.log" -w -s \
    -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $pg_sock" start
  as "$pgbin/psql" -h "$pg_sock" -p "$pg_port" -d postgres -tAc "SELECT 1 FROM pg_database WHERE datname = 'velora'" |
    grep -q 1 || as "$pgbin/createdb" -h "$pg_sock" -p "$pg_port" velora
}
stop_pg() {
  [ -n "$pg_dir" ] && as "$pgbin/pg_ctl" -D "$pg_dir/pg" -w -s -m fast stop >/dev/null 2>&1 || true
  [ -n "$pg_sock" ] && rm -rf "$pg_sock"
  pg_dir=""
}
conninfo() { echo "host=$pg_sock port=$pg_port dbname=${1:-velora}"; }
psql_board() { as "$pgbin/psql" -h "$pg_sock" -p "$pg_port" -d velora -tAc "$1"; }

if [ "$mode" = serve ]; then
  start_pg "$repo/build/board"
  server=""
  trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait; stop_pg; staged' EXIT
  trap 'exit 0' INT TERM
  "${run_as[@]}" "$board" serve --db "$(conninfo)" --listen "127.0.0.1:$port" --workers "$workers" &
  server=$!
  wait "$server"
  exit $?
fi

# --test
work=$(mktemp -d "${TMPDIR:-/tmp}/velora-board-test.XXXXXX")
chmod 755 "$work"
chown "$owner" "$work"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill_board -TERM "$p" || true; done
  wait 2>/dev/null || true
  stop_pg
  rm -rf "$work"
  staged
}
trap cleanup EXIT
start_pg "$work/db"
as "$pgbin/createdb" -h "$pg_sock" -p "$pg_port" velora_store

# Starts `velora-board ARGS...` in the background as the owner; sets $url
# from the address it prints.
start_server() {
  local out=$work/server.$#.$RANDOM
  : >"$out"
  "${run_as[@]}" "$board" serve --db "$(conninfo)" --listen 127.0.0.1:0 "$@" >"$out" 2>>"$work/server.log" &
  pids+=($!)
  for _ in $(seq 1 300); do
    url=$(sed -n 's|^velora-board: serving \(http://[^ ]*\)/$|\1|p' "$out")
    [ -n "$url" ] && return 0
    sleep 0.1
  done
  echo "board.sh: velora-board did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
}

mkdir -p "$work/out" && chown "$owner" "$work/out"
start_server --workers 4
api=$url
start_server --workers 0 --submits-per-key 2
limited=$url
echo "== the store and the API"
as env VELORA_BOARD_STORE_DB="$(conninfo velora_store)" VELORA_BOARD_URL="$api" VELORA_BOARD_LIMITED_URL="$limited" \
  BOARD_FLY="$stage/board_fly" BOARD_TEST_OUT="$work/out" \
  "$stage/board_db_tests" --gtest_brief=1

echo "== the game's own daily runs, desktop and browser"
# What the players' games send, as they send it: \`velora --autopilot --daily\`
# flies today's run (for as many frames as the headless flight of the day
# takes, and a second more) and \`velora-board submit\` sends it; the desktop
# game's SUBMIT and the browser game's send their own from the final screen.
# The clients run as the user running this script.
mkdir -p "$work/game" && chown "$owner" "$work/game"
as "$stage/board_fly" "$work/game/headless.json"
frames=$(grep -o '"frames": *[0-9]*' "$work/game/headless.json" | awk -F: '{n += $2} END {print n + 60}')
game_env=(env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/game/config")
"${game_env[@]}" build/src/desktop/velora --autopilot --daily --record "$work/game/desktop.json" --frames "$frames" \
  --size 64x64 --mute --data-dir "$work/game/data" 2>&1 | grep -v '^log: '
verdict=$("$board" submit "$api" "$work/game/desktop.json" --key-dir "$work/game/key" --name desktop --wait)
echo "$verdict"
if ! grep -q '"status":"verified"' <<<"$verdict" || ! grep -q '"rank":[0-9]' <<<"$verdict"; then
  echo "board.sh: the run flown by velora --autopilot --daily was not verified and ranked" >&2
  exit 1
fi
VELORA_BOARD_URL=$api "${game_env[@]}" build/src/desktop/velora_desktop_tests --gtest_brief=1 \
  --gtest_filter='Daily.ASubmissionFromTheFinalScreenIsVerifiedAndRanked' 2>&1 | grep -v '^log: '
if [ -f build-web/velora/index.html ] && [ -d tests/web/node_modules ]; then
  VELORA_BOARD_URL=$api node --test tests/web/daily.test.mjs
else
  echo "board.sh: the browser game's run skipped: no browser build (scripts/web.sh --test makes one)"
fi

# $2 distinct daily runs of today into $1, flown by the autopilot (one
# flight, told apart by a tap of a key that steers nothing).
fly_runs() {
  mkdir -p "$1" && chown "$owner" "$1"
  seq 1 "$2" | as xargs -P "$(nproc)" -I{} "$stage/board_fly" "$1/run{}.json" --tap {}
}
fly_runs "$work/runs" "$load"
cores() { psql_board "SELECT round((count(*) / nullif(sum(cpu_seconds), 0))::numeric, 1) FROM verdicts WHERE worker LIKE 'worker%' AND at > '$1'"; }

echo "== load: $load submissions from $clients clients"
for p in "${pids[@]}"; do kill_board -TERM "$p" || true; done
wait 2>/dev/null || true
pids=()
psql_board "TRUNCATE verdicts, runs, players" >/dev/null
since=$(psql_board "SELECT now()")
start_server --workers "$(nproc)" --submits-per-key 0 --submits-per-address 0 --reads-per-address 0
as "$stage/board_load" "$url" "$clients" "$work"/runs/run*.json
echo "runs verified per core-second of verification: $(cores "$since")"

echo "== faults: workers killed and PostgreSQL restarted during load"
for p in "${pids[@]}"; do kill_board -TERM "$p" || true; done
wait 2>/dev/null || true
pids=()
psql_board "TRUNCATE verdicts, runs, players" >/dev/null
start_server --workers 0 --submits-per-key 0 --submits-per-address 0 --reads-per-address 0
worker_pids=()
start_worker() {
  "${run_as[@]}" "$board" work --db "$(conninfo)" --workers 1 --lease 6 --wall-limit 4 --cpu-limit 4 \
    2>>"$work/workers.log" &
  worker_pids[$1]=$!
}
for i in 0 1 2; do start_worker "$i"; done
"${run_as[@]}" "$stage/board_load" "$url" "$clients" "$work"/runs/run*.json >"$work/fault.out" &
load_pid=$!
# PostgreSQL goes down while the first submissions arrive; then a worker is
# killed every 0.3 s, one of three in turn, until the load is through.
sleep 0.3
as "$pgbin/pg_ctl" -D "$pg_dir/pg" -l "$pg_dir/postgres.log" -w -s -m immediate restart \
  -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $pg_sock" >/dev/null
restarted=yes
kills=0
round=0
while kill -0 "$load_pid" 2>/dev/null && [ "$round" -lt 2000 ]; do
  round=$((round + 1))
  sleep 0.3
  i=$((round % 3))
  kill_board -KILL "${worker_pids[$i]}" && kills=$((kills + 1))
  wait "${worker_pids[$i]}" 2>/dev/null || true
  start_worker "$i"
done
status=0
wait "$load_pid" || status=$?
cat "$work/fault.out"
for p in "${worker_pids[@]}"; do kill_board -TERM "$p" || true; done
counts=$(psql_board "SELECT count(*), count(*) FILTER (WHERE status = 'verified'),
  (SELECT count(*) FROM verdicts), (SELECT count(DISTINCT run_id) FROM verdicts) FROM runs") || counts=unreadable
echo "workers killed: $kills; PostgreSQL restarted: $restarted; runs, verified, verdicts, runs with a verdict: $counts"
if [ "$status" -ne 0 ] || [ "$counts" != "$load|$load|$load|$load" ] || [ "$restarted" != yes ]; then
  echo "board.sh: the fault test failed: every submission must be verified exactly once" >&2
  tail -20 "$work/workers.log" >&2 || true
  grep -v 'workers verifying' "$work/server.log" | tail -20 >&2 || true
  tail -20 "$pg_dir/postgres.log" >&2 || true
  exit 1
fi
echo "board tests: 4 passed, 0 failed"
