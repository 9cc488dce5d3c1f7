#!/usr/bin/env bash
# The browser build's tests (scripts/web.sh --test): velora-sim under Node
# against the native one on every scenario file, then the page in headless
# chromium. Needs build-web/ (scripts/web.sh) and build/velora-sim (scripts/test.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/velora-sim ] || { echo "tests/web/run.sh: build/velora-sim is missing: run scripts/test.sh first" >&2; exit 2; }
bash tests/web/compare_sim.sh build/velora-sim build-web/velora-sim.js
(cd tests/web && npm ci --no-audit --no-fund --silent)
node --test --test-concurrency=1 tests/web/
