#!/usr/bin/env bash
# A picture of the coloured to-do list: builds a small pair of trees with new,
# newer, older, deleted and same-named files, has fendra.exe preview a mirror
# job of them, and saves build/screenshots/todo-list.png.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=env.sh
source "$here/env.sh"
demo="$BUILD_DIR/list-demo"
rm -rf "$demo"
mkdir -p "$demo/src/Reports" "$demo/src/Photos" "$demo/dst/Reports" "$demo/dst/Old stuff"
old="202401010900"; new="202406011200"
for f in budget.xlsx notes.txt letter.doc; do echo "source $f" >"$demo/src/$f"; done
touch -t "$new" "$demo/src/budget.xlsx"; echo "target" >"$demo/dst/budget.xlsx"; touch -t "$old" "$demo/dst/budget.xlsx"
touch -t "$old" "$demo/src/notes.txt"; echo "newer target" >"$demo/dst/notes.txt"; touch -t "$new" "$demo/dst/notes.txt"
touch -t "$old" "$demo/src/letter.doc"; echo "same time, other size" >"$demo/dst/letter.doc"; touch -t "$old" "$demo/dst/letter.doc"
echo "q1" >"$demo/src/Reports/q1.pdf"; echo "q2" >"$demo/src/Reports/q2.pdf"; echo "q1 old" >"$demo/dst/Reports/q1.pdf"
touch -t "$old" "$demo/dst/Reports/q1.pdf"
echo "photo" >"$demo/src/Photos/beach.jpg"
echo "surplus" >"$demo/dst/surplus.tmp"; echo "old" >"$demo/dst/Old stuff/readme.txt"
win() { printf 'Z:%s' "$1" | tr / '\\'; }
"$here/screenshot.sh" "$(win "$demo/src")\\*.* > $(win "$demo/dst") /ms" /l
cp "${SCREENSHOT_DIR:-$ROOT/build/screenshots}/main.png" "${SCREENSHOT_DIR:-$ROOT/build/screenshots}/todo-list.png"
