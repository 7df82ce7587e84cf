#!/usr/bin/env bash
# Copy benchmark, all tools on the same files in the same run:
#   fendra.exe as a user runs it (a batch file of one Update job and "/Rs",
#   a fresh process each time, window, report and usage log included), the
#   engine alone (copy_bench.exe: preview and execute through a silent host,
#   so that the window's cost shows as the difference), xcopy /E /D /Y /Q /I
#   under Wine, a bare Win32 CopyFileW loop under Wine (the floor for a
#   Windows program), the same loop on four threads (the floor for copying
#   several files at once), native cp -a and rsync -a; with FENDRA_BEFORE_EXE,
#   another build of fendra.exe too (e.g. the one before a change), and with
#   BENCH_SINGLE=1 this build with CopyThreads=1, in the same rounds;
#   on 20,000 files of 1 to 16 KiB in 1,000 folders ("small"), and on four
#   256 MiB files, read from the same disk ("large") and from memory
#   ("large-ram", a copy in /dev/shm: what a copy from a fast disk onto a
#   backup disk meets, where only the writing counts); both large sets are
#   measured against dd with fdatasync on the target's filesystem (the
#   disk's sequential write rate for 1 GiB of the same random data).
# Every timing includes a sync, so that data still in the page cache counts,
# and the sources on disk are evicted from the cache before every run. After
# every run (off the clock) the copy is compared with its source, and a tool
# whose copy differs is reported. The phase figures of fendra.exe's best run
# of each set are printed below the table. Beside the best times, the ratio
# of fendra.exe to the Win32 loop in each round, and its median: the tools
# of one round meet the same speed of a machine whose speed drifts.
# BENCH_DIR: where the files go (default: $BUILD_DIR/bench-copy);
# BENCH_REPS: rounds of the small set, the best of each tool counts
# (default 3); BENCH_LARGE_REPS: rounds of the large sets (default 6: a
# copy into the page cache here takes either about 0.4 s or 1.3 s per GiB,
# whatever the tool, so a few rounds more find the fast case);
# BENCH_SETS: which sets to run (default "small large large-ram");
# COPY_BENCH_EXE: another build of copy_bench.exe, e.g. to measure a
# previous version in the same conditions.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
# shellcheck source=real_program.sh
source "$here/real_program.sh"
start_bench_session "copy_bench desktop_session fendra"
RAM=/dev/shm/fendra-copy-bench
trap 'end_wine_session; rm -rf "$RAM"' EXIT

WORK="${BENCH_DIR:-$BUILD_DIR/bench-copy}"
REPS="${BENCH_REPS:-3}"
LARGE_REPS="${BENCH_LARGE_REPS:-6}"
SETS="${BENCH_SETS:-small large large-ram}"
# The in-memory set and dd's input need 2 GiB in /dev/shm; without them the
# in-memory set is left out and dd reads its input from a (cached) file.
if [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -lt $((2100 * 1024)) ] 2>/dev/null ||
  [ ! -d /dev/shm ]; then
  echo "note: /dev/shm has less than 2 GiB free; the set read from memory is left out" >&2
  RAM="$WORK/ram"
  SETS="$(echo " $SETS " | sed 's/ large-ram / /; s/^ *//; s/ *$//')"
fi
EXE="${COPY_BENCH_EXE:-$BUILD_DIR/bench/copy_bench.exe}"
[ -f "$EXE" ] || EXE="$(find "$BUILD_DIR" -name copy_bench.exe | head -1)"
mkdir -p "$WORK"

make_sources() {
  # The marks of finished sets lie beside them: a dot file is hidden under
  # Wine, and copies leave hidden files out.
  if [ ! -f "$WORK/small.done" ]; then
    rm -rf "$WORK/small"
    python3 - "$WORK/small" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(20000)
for d in range(1000):
    folder = os.path.join(root, "d%03d" % (d // 50), "f%04d" % d)
    os.makedirs(folder, exist_ok=True)
    for f in range(20):
        with open(os.path.join(folder, "file%02d.dat" % f), "wb") as out:
            out.write(rng.randbytes(rng.randint(1, 16) * 1024))
PY
    touch "$WORK/small.done"
  fi
  if [ ! -f "$WORK/large.done" ]; then
    rm -rf "$WORK/large"
    mkdir -p "$WORK/large"
    for i in 1 2 3 4; do
      head -c $((256 * 1024 * 1024)) /dev/urandom >"$WORK/large/big$i.bin"
    done
    touch "$WORK/large.done"
  fi
  # The in-memory copy of the large set (the link keeps one naming scheme),
  # and dd's input: the same 1 GiB of random data in one file.
  rm -rf "$RAM"
  mkdir -p "$RAM/large"
  cp "$WORK"/large/*.bin "$RAM/large/"
  cat "$WORK"/large/*.bin >"$RAM/dd-input.bin"
  ln -sfn "$RAM/large" "$WORK/large-ram"
  sync
}

# Takes the source files' data out of the page cache, so that every tool
# reads them from the disk, as a backup does. Only their pages go: dropping
# the whole cache would also make every Wine start read Wine from the disk,
# which swamps the figures with noise that has nothing to do with copying.
evict() {
  python3 - "$1" <<'PY'
import os, sys
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        fd = os.open(os.path.join(folder, name), os.O_RDONLY)
        os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(fd)
PY
}

# The filesystem here is mounted with online discard: a deleted GiB is
# trimmed on the virtual disk after the deletion is committed, and a run that
# starts at once competes with it. So every deletion is committed and given
# a moment before the next clock starts.
settle() {
  sync
  sleep 2
}

# Seconds of one command, sync included; the target is removed first and the
# source evicted from the cache.
timed() {
  local target="$1" source="$2"
  shift 2
  rm -rf "$target"
  settle
  evict "$source"
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || echo "  (exit $? from $1 $2)" >&2
  sync
  t1=$(date +%s.%N)
  echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }'
}

# Rounds are interleaved (every tool once per round, and for the large set
# dd too), because the disk's speed here drifts over minutes; each tool's
# best round counts.
declare -A BEST
keep_best() {
  local key="$1" t="$2"
  if [ -z "${BEST[$key]:-}" ] || awk -v a="$t" -v b="${BEST[$key]}" 'BEGIN { exit !(a < b) }'; then
    BEST[$key]="$t"
  fi
}

# dd with fdatasync: the disk's sequential write rate, 1 GiB. Its input is
# random data from memory, not /dev/zero: virtual and flash disks may treat
# blocks of zeros apart (here they came out anywhere from twice as fast to
# three times as slow as real data), and files are not zeros.
time_dd() {
  rm -f "$WORK/dd.bin"
  settle
  local t0 t1
  t0=$(date +%s.%N)
  dd if="$RAM/dd-input.bin" of="$WORK/dd.bin" bs=1M count=1024 conv=fdatasync status=none
  t1=$(date +%s.%N)
  rm -f "$WORK/dd.bin"
  echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }'
}

# The copy must equal its source: names, sizes and contents.
check_copy() {
  local tool="$1" src="$2" dst="$3"
  local differences
  if ! differences="$(diff -rq "$src" "$dst" 2>&1)"; then
    echo "  WRONG RESULT: $tool's copy of $src differs from its source:" >&2
    echo "$differences" | head -3 | sed 's/^/    /' >&2
    WRONG="$WRONG $tool"
  fi
}

declare -A PHASES
declare -A LAST
run_tool() {
  local set="$1" tool="$2" src="$WORK/$1" dst="$WORK/out-$1" t
  case "$tool" in
    real | before | single) t="$(timed "$dst" "$src" real_run "$tool" "$src" "$dst")" ;;
    engine) t="$(timed "$dst" "$src" "$WINE" "$EXE" fendra "$(win "$src")" "$(win "$dst")")" ;;
    win32) t="$(timed "$dst" "$src" "$WINE" "$EXE" win32 "$(win "$src")" "$(win "$dst")")" ;;
    win32x4) t="$(timed "$dst" "$src" "$WINE" "$EXE" win32x4 "$(win "$src")" "$(win "$dst")")" ;;
    xcopy) t="$(timed "$dst" "$src" "$WINE" xcopy /E /D /Y /Q /I "$(win "$src")" "$(win "$dst")")" ;;
    cp) t="$(timed "$dst" "$src" cp -a "$src/." "$dst")" ;;
    rsync) t="$(timed "$dst" "$src" rsync -a "$src/" "$dst")" ;;
  esac
  local before="${BEST[$set $tool]:-}"
  keep_best "$set $tool" "$t"
  LAST[$tool]="$t"
  if [ "$set" != empty ]; then
    check_copy "$tool" "$src" "$dst"
    if [ "${BEST[$set $tool]}" != "$before" ] && { [ "$tool" = real ] || [ "$tool" = before ] || [ "$tool" = single ]; }; then
      PHASES[$set $tool]="$(real_phases "$tool")"
    fi
  fi
  rm -rf "$dst"
}

# One round; the tools take turns at going first, so that none always
# follows the same predecessor.
TOOLS=(real engine win32 win32x4 xcopy cp rsync)
if [ -n "${FENDRA_BEFORE_EXE:-}" ]; then
  TOOLS+=(before)
  real_setup before "$FENDRA_BEFORE_EXE"
fi
if [ "${BENCH_SINGLE:-0}" = 1 ]; then
  TOOLS+=(single)
  real_setup single "$BUILD_DIR/fendra.exe" 'CopyThreads=1\r\n'
fi
real_setup real "$BUILD_DIR/fendra.exe"
WRONG=""
run_tools() {
  local set="$1" round="$2" i n=${#TOOLS[@]}
  for ((i = 0; i < n; ++i)); do run_tool "$set" "${TOOLS[$(((round + i) % n))]}"; done
}

run_set() {
  local set="$1" rounds="$REPS"
  [ "$set" = small ] || rounds="$LARGE_REPS"
  local round paired="" pairedBefore="" pairedSingle="" pairedThreads="" ofDd="" d1 d2
  for round in $(seq 1 "$rounds"); do
    run_tools "$set" "$round"
    # Twice a round: dd is the one figure all others are measured against.
    if [ "$set" != small ] && [ "$set" != empty ]; then
      d1="$(time_dd)" d2="$(time_dd)"
      keep_best dd "$d1"
      keep_best dd "$d2"
      ofDd="$ofDd $(awk -v a="$d1" -v b="$d2" -v f="${LAST[real]}" 'BEGIN { printf "%.0f", 100 * (a < b ? a : b) / f }')"
    fi
    # The machine's speed drifts over minutes; tools of one round meet the
    # same speed, so their ratio within the round varies less than the best
    # times do.
    paired="$paired $(awk -v a="${LAST[real]}" -v b="${LAST[win32]}" 'BEGIN { printf "%.2f", a / b }')"
    [ -z "${LAST[before]:-}" ] || pairedBefore="$pairedBefore $(awk -v a="${LAST[before]}" -v b="${LAST[win32]}" 'BEGIN { printf "%.2f", a / b }')"
    [ -z "${LAST[single]:-}" ] || pairedSingle="$pairedSingle $(awk -v a="${LAST[single]}" -v b="${LAST[win32]}" 'BEGIN { printf "%.2f", a / b }')"
    pairedThreads="$pairedThreads $(awk -v a="${LAST[real]}" -v b="${LAST[win32x4]}" 'BEGIN { printf "%.2f", a / b }')"
  done
  local r="${BEST[$set real]}" e="${BEST[$set engine]}" w="${BEST[$set win32]}" x="${BEST[$set xcopy]}" c="${BEST[$set cp]}"
  printf '%-9s fendra.exe %6.2f s   engine %6.2f s   win32 loop %6.2f s   xcopy %6.2f s   cp -a %6.2f s   rsync -a %6.2f s' \
    "$set" "$r" "$e" "$w" "$x" "$c" "${BEST[$set rsync]}"
  [ -z "${BEST[$set before]:-}" ] || printf '   fendra.exe before %6.2f s' "${BEST[$set before]}"
  [ -z "${BEST[$set single]:-}" ] || printf '   fendra.exe 1 thread %6.2f s' "${BEST[$set single]}"
  printf '   win32 loop x4 %6.2f s' "${BEST[$set win32x4]}"
  echo
  awk -v r="$r" -v e="$e" -v w="$w" -v x="$x" -v c="$c" -v b="${BEST[$set before]:-}" -v s="$set" 'BEGIN {
    printf "%-9s fendra.exe/win32 loop %.2fx   engine/win32 loop %.2fx   fendra.exe/xcopy %.2fx   fendra.exe/cp -a %.2fx", s, r / w, e / w, r / x, r / c
    if (b != "") printf "   before/win32 loop %.2fx", b / w
    print "" }'
  # shellcheck disable=SC2086 # the lists are split into their numbers
  printf '%-9s fendra.exe/win32 loop in each round:%s (median %s)' "$set" "$paired" "$(median $paired)"
  # shellcheck disable=SC2086
  [ -z "$pairedBefore" ] || printf '   before:%s (median %s)' "$pairedBefore" "$(median $pairedBefore)"
  # shellcheck disable=SC2086
  [ -z "$pairedSingle" ] || printf '   1 thread:%s (median %s)' "$pairedSingle" "$(median $pairedSingle)"
  echo
  # shellcheck disable=SC2086
  printf '%-9s fendra.exe/win32 loop x4 in each round:%s (median %s)\n' "$set" "$pairedThreads" "$(median $pairedThreads)"
  # shellcheck disable=SC2086
  [ -z "$ofDd" ] || printf '%-9s fendra.exe whole run in %% of the faster dd of its round:%s (median %s)\n' "$set" "$ofDd" "$(median $ofDd)"
}

make_sources
mkdir -p "$WORK/empty"
echo "Copy benchmark in $WORK (best of $REPS interleaved rounds for small files, $LARGE_REPS for large; sync included; Wine $("$WINE" --version 2>/dev/null))"
for set in $SETS; do run_set "$set"; done

# Throughput of the large sets against the disk's rate. A Wine program pays
# a fixed start-up (Wine, and for Fendra its window, the preview and its
# pause before executing) that is no part of moving data; it is measured on
# an empty folder and shown apart, so both the whole-run and the copying rate
# appear.
if [ -n "${BEST[dd]:-}" ]; then
  run_set empty >/dev/null
  printf 'dd      fdatasync of random data %.0f MiB/s (best %.2f s); start-up on an empty folder: fendra.exe %.2f s, engine %.2f s, win32 loop %.2f s\n' \
    "$(awk -v d="${BEST[dd]}" 'BEGIN { print 1024 / d }')" "${BEST[dd]}" "${BEST[empty real]}" "${BEST[empty engine]}" "${BEST[empty win32]}"
  for set in $SETS; do
    [ "$set" = small ] && continue
    awk -v s="$set" -v f="${BEST[$set real]}" -v e="${BEST[empty real]}" -v g="${BEST[$set engine]}" -v ge="${BEST[empty engine]}" \
      -v w="${BEST[$set win32]}" -v we="${BEST[empty win32]}" -v c="${BEST[$set cp]}" -v d="${BEST[dd]}" 'BEGIN {
      printf "%-9s fendra.exe whole run %.0f MiB/s (%.0f %% of dd), copying %.0f MiB/s (%.0f %% of dd)\n", s, 1024 / f, 100 * d / f, 1024 / (f - e), 100 * d / (f - e)
      printf "%-9s engine copying %.0f MiB/s (%.0f %% of dd); win32 loop copying %.0f MiB/s (%.0f %% of dd); cp -a %.0f MiB/s (%.0f %% of dd)\n", s, 1024 / (g - ge), 100 * d / (g - ge), 1024 / (w - we), 100 * d / (w - we), 1024 / c, 100 * d / c }'
  done
fi
echo
echo "fendra.exe phases of its best run (seconds, calls):"
for key in "${!PHASES[@]}"; do printf '  %-13s %s\n' "$key" "${PHASES[$key]}"; done | sort
if [ -n "$WRONG" ]; then
  echo "WRONG RESULTS from:$WRONG"
  exit 1
fi
echo "every copy equals its source"
