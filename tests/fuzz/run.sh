#!/usr/bin/env bash
# Fuzzes the parsers of outside input, built natively with clang, libFuzzer
# and the address and undefined-behaviour sanitizers.
#
#   tests/fuzz/run.sh SECONDS [TARGET...]
#
# SECONDS > 0: fuzz each target (default: all) for that long, one after the
# other, at the lowest priority. New inputs collect in the build folder
# (build/fuzz/corpus/TARGET); a crash, hang or sanitizer report stops the
# target, leaves its input in build/fuzz/artifacts/ and makes the script fail.
# Two runs at once (with different targets) use both cores.
# Copy inputs worth keeping into tests/fuzz/corpus/TARGET.
# SECONDS = 0: run each target once over tests/fuzz/corpus/TARGET (the
# regression run of the test command).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:?usage: run.sh SECONDS [TARGET...]}"
shift
out="${BUILD_DIR:-$root/build}/fuzz"

if [ ! -f "$out/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  CXX=clang++ cmake -S "$here" -B "$out" -G Ninja "${launcher[@]}" >/dev/null
fi
cmake --build "$out" -- -j2 >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for harness in "$here"/*_fuzz.cpp; do
    name="$(basename "$harness" _fuzz.cpp)"
    targets+=("$name")
  done
fi

# Leaks are findings too. An input that takes a minute is a hang: the wall
# clock counts, and a fuzzer at the lowest priority waits while others build.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for t in "${targets[@]}"; do
  seeds="$here/corpus/$t"
  if [ "$seconds" -eq 0 ]; then
    files=("$seeds"/*)
    if ! "$out/$t" -timeout=60 "${files[@]}" >"$out/$t.check.log" 2>&1; then
      echo "fuzz $t: corpus run FAILED (log: $out/$t.check.log)"
      tail -n 30 "$out/$t.check.log"
      failed=1
    else
      echo "fuzz $t: ${#files[@]} corpus inputs ok"
    fi
    continue
  fi
  mkdir -p "$out/corpus/$t" "$out/artifacts"
  dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  log="$out/$t.log"
  started=$SECONDS
  if nice -n 19 "$out/$t" -max_total_time="$seconds" -timeout=60 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$out/artifacts/$t-" "$out/corpus/$t" "$seeds" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  echo "fuzz $t: $status after $((SECONDS - started))s, ${runs:-?} executions (log: $log)"
  [ "$status" = ok ] || grep -m 20 -E 'ERROR|check failed|SUMMARY|artifact' "$log" || true
done
exit $failed
