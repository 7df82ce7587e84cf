# Sourced by the benchmark scripts: the real fendra.exe as a user's
# scheduled job starts it, "fendra.exe job.bal /Rs", a fresh process for
# every run, its window on a (virtual) display, minimised as an unattended
# run is, the report saved beside the batch file and the use logged in the
# settings file. FENDRA_PHASE_LOG makes the program add where its time went
# to a file, which real_phases prints.
#
# win PATH: a Linux path in its Z:\ form.
# real_setup NAME EXE [SETTINGS]: a folder of its own for one build of the
#   program ($WORK/app-NAME), with its settings file (no version check on
#   closing, and the settings lines given, each ending in "\r\n").
# real_run NAME SOURCE TARGET: one Update job with subfolders from SOURCE to
#   TARGET (Linux paths), run to its end; fails unless the exit code is 0.
# real_phases NAME: the phase figures of the last run.
# start_bench_session TARGETS: builds the targets (names as the build
#   knows them), then the Wine prefix, a display, one Wine session with its
#   desktop kept up; end_wine_session ends them.
# keep_desktop: starts the session's desktop and keeps it up until the
#   Wine session ends, as a logged-in user's desktop is (without it, every
#   run of a program with a window would also start a new desktop process).

win() { printf 'Z:%s' "$1" | tr / '\\'; }

real_setup() {
  local name="$1" exe="$2" dir="$WORK/app-$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$exe" "$dir/fendra.exe"
  printf '[Fendra]\r\nCheckUpdate=0\r\n%b' "${3:-}" >"$dir/Fendra.ini"
}

real_run() {
  local name="$1" dir="$WORK/app-$1"
  printf '%s\\*.* > %s\\ /us\r\n' "$(win "$2")" "$(win "$3")" >"$dir/job.bal"
  rm -f "$dir/phases.txt" "$dir/job.txt"
  FENDRA_PHASE_LOG="$(win "$dir/phases.txt")" "$WINE" "$dir/fendra.exe" "$(win "$dir/job.bal")" /Rs
}

real_phases() {
  local dir="$WORK/app-$1"
  if [ -s "$dir/phases.txt" ]; then
    awk '{ printf "%s %.3f s (%d)   ", $1, $2, $3 } END { print "" }' "$dir/phases.txt"
  else
    echo "(this build writes no phase figures)"
  fi
}

keep_desktop() {
  "$WINE" "$BUILD_DIR/bench/desktop_session.exe" </dev/null >/dev/null 2>&1 &
  sleep 2
}

start_bench_session() {
  BUILD_TARGETS="$1" configure_and_build >/dev/null
  ensure_wine_prefix
  ensure_display
  start_wine_session
  keep_desktop
}

# The median of the numbers given, with two decimals.
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
