#!/usr/bin/env bash
# Longer runs of the random-tree test with fresh seeds: every mode on random
# source and target trees (links and second names of files among them),
# compared with the test's own model of each mode; nothing beside the trees
# may change.
# Usage: scripts/random_trees.sh [rounds] [seeds per round]   (default 20 x 10)
# A failing round prints its seeds; FENDRA_RANDOM_SEEDS=<seeds> repeats it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rounds="${1:-20}"
per_round="${2:-10}"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
BUILD_TARGETS=scenario_tests configure_and_build

XVFB_PID=""
trap end_wine_session EXIT
ensure_display
ensure_wine_prefix
start_wine_session

failed=0
for round in $(seq 1 "$rounds"); do
  seeds="$(for _ in $(seq 1 "$per_round"); do echo $((RANDOM * 32768 + RANDOM)); done | paste -sd, -)"
  if FENDRA_RANDOM_SEEDS="$seeds" "$WINE" "$BUILD_DIR/tests/scenario_tests.exe" \
       --gtest_filter='RandomTreesTest.*' --gtest_color=no >"$BUILD_DIR/random_trees_round.log" 2>&1; then
    echo "round $round passed (seeds $seeds)"
  else
    echo "round $round FAILED: FENDRA_RANDOM_SEEDS=$seeds"
    grep -v '^\[ ' "$BUILD_DIR/random_trees_round.log" | head -80
    failed=1
  fi
done
exit "$failed"
