#!/usr/bin/env bash
# One picture of every page of the main window, at 96 and at 144 DPI, into
# build/screenshots/<dpi>/<page>.png (or $SCREENSHOT_DIR), to look at.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
BUILD_TARGETS="${BUILD_TARGETS:-page_screenshots}" configure_and_build >/dev/null

out_dir="${SCREENSHOT_DIR:-$ROOT/build/screenshots}"
mkdir -p "$out_dir"

XVFB_PID=""
set_dpi() {
  "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$WINE" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  "$WINESERVER" -w
}
cleanup() {
  set_dpi 96 || true
  "$WINESERVER" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# Always a display of our own, so the pictures hold nothing else.
unset DISPLAY
ensure_display
ensure_wine_prefix
for dpi in 96 144; do
  set_dpi "$dpi"
  dir="$out_dir/$dpi"
  mkdir -p "$dir"
  rm -f "$dir"/*.png
  windir="$("$WINE" winepath -w "$dir" 2>/dev/null | tr -d '\r')"
  while read -r name x y w h; do
    h="${h%$'\r'}"
    sleep 1
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "png:$dir/$name.png.tmp"
    mv "$dir/$name.png.tmp" "$dir/$name.png"
    echo "$dir/$name.png"
  done < <(trap - EXIT; "$WINE" "$BUILD_DIR/tests/page_screenshots.exe" "$windir" </dev/null 2>/dev/null)
done
