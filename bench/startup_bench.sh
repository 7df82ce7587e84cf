#!/usr/bin/env bash
# Start-up benchmark: the fixed cost of one unattended run of fendra.exe
# ("fendra.exe job.bal /Rs", one Update job, on an empty folder, so that
# nothing but starting, the window, the report and ending counts), against
# the floor of a program with a window (bare_window.exe: makes, shows
# minimised and destroys one window) and of a console program (bare_walk.exe
# on the same empty folder), all in the same rounds under Wine, with the
# session's desktop up. With FENDRA_BEFORE_EXE, another build of fendra.exe
# too (e.g. the one before a change). Prints the median and best wall time of
# each, fendra's medians over the bare window, and fendra's median phase
# figures. BENCH_REPS: rounds (default 15).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
# shellcheck source=real_program.sh
source "$here/real_program.sh"
start_bench_session "bare_window bare_walk desktop_session fendra"
trap end_wine_session EXIT

WORK="${BENCH_DIR:-$BUILD_DIR/bench-startup}"
REPS="${BENCH_REPS:-15}"
rm -rf "$WORK"
mkdir -p "$WORK/empty" "$WORK/times"
tools="fendra bare_window bare_walk"
real_setup fendra "$BUILD_DIR/fendra.exe"
if [ -n "${FENDRA_BEFORE_EXE:-}" ]; then
  real_setup before "$FENDRA_BEFORE_EXE"
  tools="fendra before bare_window bare_walk"
fi

# The job of each build: an Update of the empty folder. Paths are made
# before the clock starts (each is a subshell, as long as a tenth of a run).
for tool in fendra before; do
  [ -d "$WORK/app-$tool" ] || continue
  printf '%s\\*.* > %s\\ /us\r\n' "$(win "$WORK/empty")" "$(win "$WORK/out-$tool")" >"$WORK/app-$tool/job.bal"
  printf '%s\n%s\n' "$(win "$WORK/app-$tool/job.bal")" "$(win "$WORK/app-$tool/phases.txt")" >"$WORK/app-$tool/paths"
done
empty="$(win "$WORK/empty")"

# Microseconds of wall time of one run of the command, appended to times/NAME.
timed() {
  local name="$1" t0 t1
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "$name failed" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000)) >>"$WORK/times/$name"
}

for _ in $(seq 1 "$REPS"); do
  for tool in $tools; do
    case "$tool" in
      fendra | before)
        dir="$WORK/app-$tool"
        { read -r job; read -r phases; } <"$dir/paths"
        rm -f "$dir/phases.txt"
        FENDRA_PHASE_LOG="$phases" timed "$tool" "$WINE" "$dir/fendra.exe" "$job" /Rs
        awk '{ print $1, $2 }' "$dir/phases.txt" >>"$WORK/times/$tool.phases" ;;
      bare_window) timed "$tool" "$WINE" "$BUILD_DIR/bench/bare_window.exe" ;;
      bare_walk) timed "$tool" "$WINE" "$BUILD_DIR/bench/bare_walk.exe" "$empty" "$empty" ;;
    esac
  done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
window=$(median <"$WORK/times/bare_window")
printf '%-12s %10s %10s %14s\n' tool "median s" "best s" "x bare window"
for tool in $tools; do
  m=$(median <"$WORK/times/$tool")
  b=$(sort -n "$WORK/times/$tool" | head -1)
  awk -v t="$tool" -v m="$m" -v b="$b" -v w="$window" \
    'BEGIN { printf "%-12s %10.3f %10.3f %14.2f\n", t, m / 1e6, b / 1e6, m / w }'
done
for tool in fendra before; do
  [ -f "$WORK/times/$tool.phases" ] || continue
  printf '%s phases (median s):' "$tool"
  for phase in loading start-up preview display report shutdown other whole; do
    printf ' %s %.3f' "$phase" "$(awk -v p="$phase" '$1 == p { print $2 }' "$WORK/times/$tool.phases" | median)"
  done
  echo
done
