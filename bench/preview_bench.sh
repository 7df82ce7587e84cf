#!/usr/bin/env bash
# Preview benchmark, all contenders on the same unchanged pair of trees in one
# run: 100,000 small files in about 5,000 folders, copied so that nothing
# differs.
#   fendra   preview of an Update job (preview_bench.exe, silent host, Wine)
#   xcopy    xcopy SRC DST /E /D /Y /Q /I under Wine (copies nothing here)
#   bare     a bare Win32 walk of both trees under Wine (the floor for any
#            Windows program)
#   rsync    native rsync -a of the same pair (the platform's reference)
# Times are wall-clock seconds of the whole process, Wine start included; the
# tools take turns for BENCH_REPS rounds (default 3) and each one's best run
# counts. Then the
# memory of a to-do list of 1,000,000 lines.
# BENCH_DIR: where the trees go (default: $BUILD_DIR/bench-data).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
BUILD_TARGETS="preview_bench bare_walk" configure_and_build >/dev/null
ensure_wine_prefix
start_wine_session
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT

WORK="${BENCH_DIR:-$BUILD_DIR/bench-data}"
REPS="${BENCH_REPS:-3}"
BENCH_BIN="$BUILD_DIR/bench"
mkdir -p "$WORK"
win() { printf 'Z:%s' "$1" | tr / '\\'; }

if [ ! -f "$WORK/trees.done" ]; then
  echo "building the trees in $WORK ..."
  rm -rf "$WORK/src" "$WORK/dst"
  python3 - "$WORK/src" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(100000)
for top in range(50):
    for sub in range(100):
        folder = os.path.join(root, "group%02d" % top, "folder%03d" % sub)
        os.makedirs(folder, exist_ok=True)
        for f in range(20):
            with open(os.path.join(folder, "file%02d.txt" % f), "wb") as out:
                out.write(b"x" * rng.randint(1, 400))
PY
  cp -a "$WORK/src" "$WORK/dst"
  touch "$WORK/trees.done"
fi
SRC="$(win "$WORK/src")"
DST="$(win "$WORK/dst")"
echo "trees: $(find "$WORK/src" -type f | wc -l) files, $(find "$WORK/src" -type d | wc -l) folders per side"

# The machine may be shared: the contenders take turns, one run each per
# round, so that they meet the same load; the best run of each counts.
# timed VAR COMMAND...: runs the command, keeps its last output line in
# LAST_OUT and the wall time in seconds in VAR when it is the best so far.
timed() {
  local var="$1"; shift
  local start end t
  start=$(date +%s.%N)
  LAST_OUT="$("$@" 2>&1 | tail -1 | tr -d '\r')"
  end=$(date +%s.%N)
  t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  if [ -z "${!var:-}" ] || awk -v t="$t" -v b="${!var}" 'BEGIN { exit !(t < b) }'; then printf -v "$var" '%s' "$t"; fi
  printf '    %-7s %7.2f s  %s\n' "${var#T_}" "$t" "$LAST_OUT"
}

T_FENDRA="" T_XCOPY="" T_BARE="" T_RSYNC=""
for round in $(seq 1 "$REPS"); do
  echo "  round $round:"
  timed T_FENDRA "$WINE" "$BENCH_BIN/preview_bench.exe" preview "$SRC" "$DST" u
  timed T_BARE "$WINE" "$BENCH_BIN/bare_walk.exe" "$SRC" "$DST"
  timed T_XCOPY "$WINE" xcopy "$SRC" "$DST" /E /D /Y /Q /I
  timed T_RSYNC rsync -a "$WORK/src/" "$WORK/dst/"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo
printf '%-28s %8s\n' "contender" "best s"
printf '%-28s %8.2f\n' "fendra preview (Update)" "$T_FENDRA"
printf '%-28s %8.2f\n' "xcopy /E /D /Y /Q /I (Wine)" "$T_XCOPY"
printf '%-28s %8.2f\n' "bare two-tree walk (Wine)" "$T_BARE"
printf '%-28s %8.2f\n' "rsync -a (native)" "$T_RSYNC"
echo
echo "fendra / xcopy : $(ratio "$T_FENDRA" "$T_XCOPY")   (goal <= 0.33)"
echo "fendra / bare  : $(ratio "$T_FENDRA" "$T_BARE")   (goal <= 1.5)"
echo "fendra / rsync : $(ratio "$T_FENDRA" "$T_RSYNC")   (reference)"
echo
echo "to-do list of 1,000,000 lines (goal < 300 bytes per line beyond its text):"
"$WINE" "$BENCH_BIN/preview_bench.exe" memory 1000000 2>&1 | tr -d '\r' | sed 's/^/  /'
