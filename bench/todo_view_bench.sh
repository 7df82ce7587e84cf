#!/usr/bin/env bash
# To-do list view benchmark: a list of LINES lines (default 1,000,000, the
# sample list of a large preview) shown by the view and by the two stock
# Windows list controls, in one run: time to show, page-down scroll to the
# bottom (each page repainted), select all, and the working set after each
# step. PAGES (optional) limits the pages scrolled; CONTENDERS (optional)
# picks some by letter (v view, l listview, b listbox).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
BUILD_TARGETS="todo_view_bench" configure_and_build >/dev/null
XVFB_PID=""
trap end_wine_session EXIT
ensure_display
ensure_wine_prefix
start_wine_session
"$WINE" "$BUILD_DIR/bench/todo_view_bench.exe" "${LINES:-1000000}" "${PAGES:-0}" "${CONTENDERS:-vlb}" </dev/null 2>/dev/null
