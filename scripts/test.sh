#!/usr/bin/env bash
# Builds everything and runs every test under Wine; non-zero on any failure.
# Extra arguments go to ctest (for example: -R batch_tests).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
configure_and_build

XVFB_PID=""
cleanup() {
  end_wine_session
  umount "$FENDRA_TEST_DRIVE_ROOT/full" 2>/dev/null || true
}
trap cleanup EXIT

ensure_display
ensure_wine_prefix
# One wineserver for the whole run: every test process attaches to it.
start_wine_session
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 1800 "$@" | tee "$BUILD_DIR/ctest.log"
# A skipped test is listed as such; under CI (CI=true), where every tool and
# test drive is there, it fails the run: a skip must not pass for a pass.
if [ "${CI:-}" = true ] && grep -q '(Skipped)' "$BUILD_DIR/ctest.log"; then
  echo "test.sh: tests were skipped under CI:" >&2
  grep '(Skipped)' "$BUILD_DIR/ctest.log" >&2
  exit 1
fi
