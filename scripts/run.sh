#!/usr/bin/env bash
# Builds Fendra and starts it under Wine with the given arguments.
# Without a display it runs on a virtual one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
configure_and_build >/dev/null

XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
ensure_display
ensure_wine_prefix
cd "$ROOT"
set +e
"$WINE" "$BUILD_DIR/fendra.exe" "$@"
rc=$?
"$WINESERVER" -w 2>/dev/null
exit $rc
