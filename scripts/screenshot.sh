#!/usr/bin/env bash
# One picture of every page of the main window at 96, 120, 144 and 192 DPI,
# with the prefix's dialog font and with a wider one standing for it (as on
# systems whose dialog font is wider), into
# build/screenshots/<font>-<dpi>/<page>.png (or $SCREENSHOT_DIR), to look at.
# SCREENSHOT_DPIS and SCREENSHOT_FONTS ("prefix wide") choose fewer.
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
# The dialog font: Wine's Tahoma ("prefix") or the wider DejaVu Sans ("wide").
set_dialog_font() {
  local face=Tahoma
  [ "$1" = wide ] && face="DejaVu Sans"
  local name
  for name in "MS Shell Dlg" "MS Shell Dlg 2"; do
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
      /v "$name" /d "$face" /f >/dev/null 2>&1
  done
  "$WINESERVER" -w
}
cleanup() {
  set_dialog_font prefix || true
  set_dpi 96 || true
  "$WINESERVER" -k 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

# Always a display of our own, so the pictures hold nothing else; large
# enough for the window at 192 DPI.
unset DISPLAY
export XVFB_SCREEN="${XVFB_SCREEN:-2560x1600x24}"
ensure_display
ensure_wine_prefix
for font in ${SCREENSHOT_FONTS:-prefix wide}; do
set_dialog_font "$font"
for dpi in ${SCREENSHOT_DPIS:-96 120 144 192}; do
  set_dpi "$dpi"
  dir="$out_dir/$font-$dpi"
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
done
