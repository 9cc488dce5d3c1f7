#!/usr/bin/env bash
# velora-sim under Node against the native velora-sim: every scenario file of
# the project (the suite, the invalid and failing files, the determinism run and
# the demo) must give the same exit status and the same standard output, byte
# for byte; the generated bad inputs must be refused as natively.
# Usage: tests/web/compare_sim.sh NATIVE_SIM WEB_SIM_JS
set -uo pipefail
cd "$(dirname "$0")/../.."
native=$1
web=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for file in tests/scenarios/*.json tests/scenarios/invalid/*.json tests/scenarios/failing/*.json \
  tests/determinism/*.json assets/demo/*.json; do
  "$native" "$file" >"$work/native.out" 2>/dev/null
  native_rc=$?
  node "$web" "$file" >"$work/web.out" 2>"$work/web.err"
  web_rc=$?
  if [ "$native_rc" = "$web_rc" ] && cmp -s "$work/native.out" "$work/web.out"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "DIFFERS: $file: exit $native_rc natively, $web_rc under Node"
    diff "$work/native.out" "$work/web.out" | head -n 20
    head -n 5 "$work/web.err"
  fi
done
if cmake -DSIM="node;$web" -DOUT="$work/bad_input" -P tests/bad_input.cmake; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAILED: the bad inputs under Node"
fi
echo "velora-sim under Node: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
