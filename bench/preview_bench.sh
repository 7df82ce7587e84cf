#!/usr/bin/env bash
# Preview benchmark, all contenders on the same unchanged pair of trees in one
# run: 100,000 small files in about 5,000 folders, copied so that nothing
# differs.
#   real     fendra.exe as a user runs it: a batch file of one Update job
#            and "/Rs", a fresh process each time (preview, an execution
#            with nothing to do, report and usage log); with
#            FENDRA_BEFORE_EXE also another build of it ("before")
#   fendra   the engine alone: preview of an Update job (preview_bench.exe,
#            silent host, Wine); the difference to "real" is the window's
#   xcopy    xcopy SRC DST /E /D /Y /Q /I under Wine (copies nothing here)
#   bare     a bare Win32 walk of both trees under Wine (the floor for any
#            Windows program)
#   rsync    native rsync -a of the same pair (the platform's reference)
# Times are wall-clock seconds of the whole process, Wine start included; the
# tools take turns for BENCH_REPS rounds (default 3) and each one's best run
# counts. After every run (off the clock) the target tree must be as it
# was: an unchanged tree needs no change. Then fendra.exe's phases of its
# best run, and the memory of a to-do list of 1,000,000 lines.
# BENCH_DIR: where the trees go (default: $BUILD_DIR/bench-data).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
# shellcheck source=real_program.sh
source "$here/real_program.sh"
start_bench_session "preview_bench bare_walk desktop_session fendra"
trap end_wine_session EXIT

WORK="${BENCH_DIR:-$BUILD_DIR/bench-data}"
REPS="${BENCH_REPS:-3}"
BENCH_BIN="$BUILD_DIR/bench"
mkdir -p "$WORK"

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
real_setup real "$BUILD_DIR/fendra.exe"
[ -z "${FENDRA_BEFORE_EXE:-}" ] || real_setup before "$FENDRA_BEFORE_EXE"
# What the target tree must still be after every run.
snapshot() { (cd "$WORK/dst" && find . -printf '%p %s %T@\n' | sort | md5sum); }
TARGET_STATE="$(snapshot)"
WRONG=""
check_unchanged() {
  if [ "$(snapshot)" != "$TARGET_STATE" ]; then
    echo "  WRONG RESULT: $1 changed the unchanged target tree" >&2
    WRONG="$WRONG $1"
    TARGET_STATE="$(snapshot)"
  fi
}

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
  LAST_T[$var]="$t"
  printf '    %-7s %7.2f s  %s\n' "${var#T_}" "$t" "$LAST_OUT"
  check_unchanged "${var#T_}"
  # The phases of fendra.exe's best run so far.
  case "$var" in T_REAL | T_BEFORE) [ "${!var}" != "$t" ] || PHASES[$var]="$(real_phases "$(echo "${var#T_}" | tr A-Z a-z)")" ;; esac
}
declare -A PHASES
declare -A LAST_T

T_REAL="" T_BEFORE="" T_FENDRA="" T_XCOPY="" T_BARE="" T_RSYNC=""
run_contender() {
  case "$1" in
    real) timed T_REAL real_run real "$WORK/src" "$WORK/dst" ;;
    before) timed T_BEFORE real_run before "$WORK/src" "$WORK/dst" ;;
    fendra) timed T_FENDRA "$WINE" "$BENCH_BIN/preview_bench.exe" preview "$SRC" "$DST" u ;;
    bare) timed T_BARE "$WINE" "$BENCH_BIN/bare_walk.exe" "$SRC" "$DST" ;;
    xcopy) timed T_XCOPY "$WINE" xcopy "$SRC" "$DST" /E /D /Y /Q /I ;;
    rsync) timed T_RSYNC rsync -a "$WORK/src/" "$WORK/dst/" ;;
  esac
}
CONTENDERS=(real fendra bare xcopy rsync)
[ -z "${FENDRA_BEFORE_EXE:-}" ] || CONTENDERS=(real before fendra bare xcopy rsync)
# Each round starts with another contender, so that none always follows the
# same predecessor.
for round in $(seq 1 "$REPS"); do
  echo "  round $round:"
  n=${#CONTENDERS[@]}
  for ((i = 0; i < n; ++i)); do run_contender "${CONTENDERS[$(((round - 1 + i) % n))]}"; done
  # The machine's speed drifts over minutes; the contenders of one round meet
  # the same speed, so their ratio within the round varies less than the best
  # times do.
  PAIRED="${PAIRED:-} $(awk -v a="${LAST_T[T_REAL]}" -v b="${LAST_T[T_BARE]}" 'BEGIN { printf "%.2f", a / b }')"
  [ -z "$T_BEFORE" ] || PAIRED_BEFORE="${PAIRED_BEFORE:-} $(awk -v a="${LAST_T[T_BEFORE]}" -v b="${LAST_T[T_BARE]}" 'BEGIN { printf "%.2f", a / b }')"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
echo
printf '%-28s %8s\n' "contender" "best s"
printf '%-28s %8.2f\n' "fendra.exe job.bal /Rs" "$T_REAL"
[ -z "$T_BEFORE" ] || printf '%-28s %8.2f\n' "fendra.exe before" "$T_BEFORE"
printf '%-28s %8.2f\n' "engine preview (Update)" "$T_FENDRA"
printf '%-28s %8.2f\n' "xcopy /E /D /Y /Q /I (Wine)" "$T_XCOPY"
printf '%-28s %8.2f\n' "bare two-tree walk (Wine)" "$T_BARE"
printf '%-28s %8.2f\n' "rsync -a (native)" "$T_RSYNC"
echo
echo "fendra.exe / bare : $(ratio "$T_REAL" "$T_BARE")   (goal <= 1.1)"
[ -z "$T_BEFORE" ] || echo "before / bare     : $(ratio "$T_BEFORE" "$T_BARE")"
# shellcheck disable=SC2086 # the lists are split into their numbers
echo "fendra.exe / bare in each round:$PAIRED (median $(median $PAIRED))"
# shellcheck disable=SC2086
[ -z "$T_BEFORE" ] || echo "before / bare in each round:$PAIRED_BEFORE (median $(median $PAIRED_BEFORE))"
echo "engine / bare     : $(ratio "$T_FENDRA" "$T_BARE")"
echo "fendra.exe / xcopy: $(ratio "$T_REAL" "$T_XCOPY")"
echo "fendra.exe / rsync: $(ratio "$T_REAL" "$T_RSYNC")   (reference)"
echo
echo "fendra.exe phases of its best run (seconds, calls):"
for key in "${!PHASES[@]}"; do printf '  %-8s %s\n' "${key#T_}" "${PHASES[$key]}"; done
echo
echo "to-do list of 1,000,000 lines (goal < 300 bytes per line beyond its text):"
"$WINE" "$BENCH_BIN/preview_bench.exe" memory 1000000 2>&1 | tr -d '\r' | sed 's/^/  /'
if [ -n "$WRONG" ]; then
  echo "WRONG RESULTS from:$WRONG"
  exit 1
fi
