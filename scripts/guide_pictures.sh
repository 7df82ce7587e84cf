#!/usr/bin/env bash
# Makes the pictures of the user's guide (docs/guide/images/) from the real
# window: one of the to-do list after a mirror preview of a small tree
# (C:\Work onto the test drive's T:\Backup), and one per page of the window,
# and the Schedule dialog, taken by scripts/screenshot.sh (its 96 DPI pictures
# in the prefix's font). Look at them before
# committing them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"

images="$ROOT/docs/guide/images"
work="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  end_wine_session
  rm -rf "$work" "$WINEPREFIX/drive_c/Work" "$WINEPREFIX/drive_c/Fendra" "$FENDRA_TEST_DRIVE_ROOT/fixed/Backup"
}
trap cleanup EXIT

# The to-do list: the example of the guide's page on the copy modes (a file
# newer on each side, files and a folder on one side only), mirrored.
# Source C:\Work, target T:\Backup; the program is a portable copy of its
# own in C:\Fendra, so that no settings of another run are read.
unset DISPLAY
ensure_display
ensure_wine_prefix
drive_c="$WINEPREFIX/drive_c"
source_dir="$drive_c/Work"
target_dir="$FENDRA_TEST_DRIVE_ROOT/fixed/Backup"
rm -rf "$source_dir" "$target_dir" "$drive_c/Fendra"
mkdir -p "$source_dir/sub" "$target_dir/old" "$drive_c/Fendra"
printf 'same\r\n' >"$source_dir/a.txt"
cp -p "$source_dir/a.txt" "$target_dir/a.txt"
printf 'older\r\n' >"$target_dir/b.txt" && touch -d '2026-01-01 10:00' "$target_dir/b.txt"
printf 'newer\r\n' >"$source_dir/b.txt" && touch -d '2026-02-01 10:00' "$source_dir/b.txt"
printf 'only in the source\r\n' >"$source_dir/c.txt"
printf 'older\r\n' >"$source_dir/d.txt" && touch -d '2026-01-01 10:00' "$source_dir/d.txt"
printf 'newer\r\n' >"$target_dir/d.txt" && touch -d '2026-03-01 10:00' "$target_dir/d.txt"
printf 'only on the target\r\n' >"$target_dir/x.txt"
printf 'y\r\n' >"$target_dir/old/y.txt"
printf 'e\r\n' >"$source_dir/sub/e.txt"
cp "$BUILD_DIR/fendra.exe" "$drive_c/Fendra/"
printf '[Fendra]\r\nCheckUpdate=0\r\n' >"$drive_c/Fendra/Fendra.ini"

"$WINE" 'C:\Fendra\fendra.exe' 'C:\Work\*.* > T:\Backup /ms' /l </dev/null >/dev/null 2>&1 &
APP_PID=$!

# The window's place on the screen (read again after the preview: the window
# moves to the centre once it is shown).
window_geometry() {
  xwininfo -root -tree 2>/dev/null | grep '" Fendra - ' |
    grep -o '[0-9]\+x[0-9]\++[-0-9]\++[-0-9]\+ *+[-0-9]\++[-0-9]\+' | head -n 1 || true
}
geometry=""
for _ in $(seq 1 300); do
  geometry="$(window_geometry)"
  [ -n "$geometry" ] && break
  sleep 0.1
done
if [ -z "$geometry" ]; then
  echo "guide_pictures: the main window did not appear" >&2
  exit 1
fi
# The preview and its painting; the list's tooltip, shown because the
# virtual display's pointer rests on the window, goes after five seconds.
sleep 8
geometry="$(window_geometry)"
# "WxH+x+y  +X+Y": the size, then the place relative to the root.
size="${geometry%%+*}"
place="${geometry##* }"
import -window root -crop "${size}${place}" +repage "$images/todo-list.png"
echo "$images/todo-list.png"

# The pages, one picture each, made by scripts/screenshot.sh.
"$WINESERVER" -k 2>/dev/null || true
kill "$APP_PID" "$XVFB_PID" 2>/dev/null || true
APP_PID=""
XVFB_PID=""
SCREENSHOT_DIR="$work/pages" "$here/screenshot.sh" >/dev/null
for page in simple-back simple-sync manual batch options report help schedule; do
  if [ ! -f "$work/pages/prefix-96/$page.png" ]; then
    echo "guide_pictures: scripts/screenshot.sh made no picture of the page $page" >&2
    exit 1
  fi
  cp "$work/pages/prefix-96/$page.png" "$images/$page.png"
  echo "$images/$page.png"
done
