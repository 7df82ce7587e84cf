#!/usr/bin/env bash
# Starts fendra.exe on a virtual display, waits for its main window and saves
# a picture of the screen to build/screenshots/ (or $SCREENSHOT_DIR).
# Extra arguments are passed to fendra.exe.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
BUILD_TARGETS="${BUILD_TARGETS:-fendra}" configure_and_build >/dev/null

out_dir="${SCREENSHOT_DIR:-$ROOT/build/screenshots}"
mkdir -p "$out_dir"

XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  "$WINESERVER" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# Always a display of our own, so the picture holds nothing else.
unset DISPLAY
ensure_display
ensure_wine_prefix
cd "$ROOT"
"$WINE" "$BUILD_DIR/fendra.exe" "$@" </dev/null >/dev/null 2>&1 &
APP_PID=$!

caption="Fendra - backup and synchronization tool"
found=""
for _ in $(seq 1 300); do
  if xwininfo -root -tree 2>/dev/null | grep -q "$caption"; then found=1; break; fi
  sleep 0.1
done
if [ -z "$found" ]; then
  echo "screenshot: the main window did not appear" >&2
  exit 1
fi
# Let the first paint finish.
sleep 1
file="$out_dir/main-$(date +%Y%m%d-%H%M%S).png"
import -window root "$file"
cp "$file" "$out_dir/main.png"
echo "$file"
