#!/usr/bin/env bash
# Copy benchmark, all tools on the same files in the same run:
#   Fendra (preview and execute of an Update job), xcopy /E /D /Y /Q /I under
#   Wine, a bare Win32 CopyFileW loop under Wine (the floor for a Windows
#   program) and native cp -a;
#   on 20,000 files of 1 to 16 KiB in 1,000 folders, and on four 256 MiB
#   files, which are also measured against dd with fdatasync on the same
#   filesystem (the disk's sequential write rate).
# Every timing includes a sync, so that data still in the page cache counts.
# BENCH_DIR: where the files go (default: $BUILD_DIR/bench-copy);
# BENCH_REPS: runs per tool, the best counts (default 2);
# COPY_BENCH_EXE: another build of copy_bench.exe, e.g. to measure a
# previous version in the same conditions.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/../scripts/setup.sh"
# shellcheck source=../scripts/env.sh
source "$here/../scripts/env.sh"
BUILD_TARGETS=copy_bench configure_and_build >/dev/null
ensure_wine_prefix
start_wine_session
trap '"$WINESERVER" -k 2>/dev/null || true' EXIT

WORK="${BENCH_DIR:-$BUILD_DIR/bench-copy}"
REPS="${BENCH_REPS:-2}"
EXE="${COPY_BENCH_EXE:-$BUILD_DIR/bench/copy_bench.exe}"
[ -f "$EXE" ] || EXE="$(find "$BUILD_DIR" -name copy_bench.exe | head -1)"
mkdir -p "$WORK"
win() { printf 'Z:%s' "$1" | tr / '\\'; }

make_sources() {
  if [ ! -f "$WORK/small/.done" ]; then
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
open(os.path.join(root, ".done"), "w").close()
PY
  fi
  if [ ! -f "$WORK/large/.done" ]; then
    rm -rf "$WORK/large"
    mkdir -p "$WORK/large"
    for i in 1 2 3 4; do
      head -c $((256 * 1024 * 1024)) /dev/urandom >"$WORK/large/big$i.bin"
    done
    touch "$WORK/large/.done"
  fi
  sync
}

# Seconds of one command, sync included; the target is removed first.
timed() {
  local target="$1"
  shift
  rm -rf "$target"
  sync
  echo 3 >/proc/sys/vm/drop_caches 2>/dev/null || true
  local t0 t1
  t0=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || echo "  (exit $? from $1 $2)" >&2
  sync
  t1=$(date +%s.%N)
  echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }'
}

best() {
  local best="" t
  for _ in $(seq 1 "$REPS"); do
    t=$(timed "$@")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best="$t"; fi
  done
  echo "$best"
}

run_set() {
  local set="$1" src="$WORK/$1" dst="$WORK/out-$1"
  T_FENDRA=$(best "$dst" "$WINE" "$EXE" fendra "$(win "$src")" "$(win "$dst")")
  T_WIN32=$(best "$dst" "$WINE" "$EXE" win32 "$(win "$src")" "$(win "$dst")")
  T_XCOPY=$(best "$dst" "$WINE" xcopy /E /D /Y /Q /I "$(win "$src")" "$(win "$dst")")
  T_CP=$(best "$dst" cp -a "$src" "$dst")
  rm -rf "$dst"
  printf '%-6s  fendra %8.2f s   win32 loop %8.2f s   xcopy %8.2f s   cp -a %8.2f s\n' \
    "$set" "$T_FENDRA" "$T_WIN32" "$T_XCOPY" "$T_CP"
  awk -v f="$T_FENDRA" -v w="$T_WIN32" -v x="$T_XCOPY" -v c="$T_CP" -v s="$set" 'BEGIN {
    printf "%-6s  fendra/xcopy %.2fx   fendra/win32 loop %.2fx   fendra/cp -a %.2fx\n", s, f / x, f / w, f / c }'
}

make_sources
echo "Copy benchmark in $WORK (best of $REPS, sync included; Wine $("$WINE" --version 2>/dev/null))"
run_set small
run_set large

# The disk's sequential write rate on the same filesystem.
rm -f "$WORK/dd.bin"
sync
t0=$(date +%s.%N)
dd if=/dev/zero of="$WORK/dd.bin" bs=1M count=1024 conv=fdatasync status=none
t1=$(date +%s.%N)
rm -f "$WORK/dd.bin"
T_DD=$(echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }')
awk -v f="$T_FENDRA" -v d="$T_DD" 'BEGIN {
  printf "large   dd fdatasync %.0f MiB/s, fendra %.0f MiB/s: %.0f %% of the disk rate\n", 1024 / d, 1024 / f, 100 * d / f }'
