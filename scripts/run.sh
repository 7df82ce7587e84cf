#!/usr/bin/env bash
# Builds Fendra and starts it under Wine with the given arguments.
# Without a display it runs on a virtual one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
echo "Building Fendra (the first build takes a few minutes) ..."
build_log="$(mktemp)"
if ! configure_and_build >"$build_log" 2>&1; then
  cat "$build_log"
  rm -f "$build_log"
  exit 1
fi
rm -f "$build_log"

XVFB_PID=""
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
ensure_display
ensure_wine_prefix
cd "$ROOT"

# The demo batch works on the test drive T:; give it a small tree to back up.
demo_root="$FENDRA_TEST_DRIVE_ROOT/fixed/demo"
if [[ " $* " == *demo.bal* && ! -d "$demo_root/source" ]]; then
  mkdir -p "$demo_root/source/letters" "$demo_root/source/photos" "$demo_root/backup/source" "$demo_root/dated"
  printf 'Dear reader,\r\nthis file was backed up by Fendra.\r\n' >"$demo_root/source/readme.txt"
  printf 'first letter\r\n' >"$demo_root/source/letters/one.txt"
  printf 'second letter\r\n' >"$demo_root/source/letters/two.txt"
  head -c 200000 /dev/urandom >"$demo_root/source/photos/holiday.jpg"
  printf 'scratch\r\n' >"$demo_root/source/letters/draft.tmp"
fi

# A batch file named by its Linux path becomes its Windows path (Z: is /).
args=()
batch_file=""
for arg in "$@"; do
  if [[ "$arg" == *.bal && -f "$arg" ]]; then
    batch_file="$(realpath "$arg")"
    arg="Z:$(tr '/' '\\' <<<"$batch_file")"
  fi
  args+=("$arg")
done

# Files made during the run are found by their change time (a copy keeps the
# source's modification time).
started="$(mktemp)"
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; rm -f "$started"' EXIT
sleep 1

# Wine's own messages go to a log, not to the person's terminal.
wine_log="$BUILD_DIR/wine-run.log"
set +e
"$WINE" "$BUILD_DIR/fendra.exe" "${args[@]}" 2>"$wine_log" >/dev/null
rc=$?
"$WINESERVER" -w 2>/dev/null
set -e

# The Windows spelling of a Linux folder: a test drive letter or Z:.
windows_path() {
  local linux="$1" entry letter dir type label
  for entry in "${FENDRA_TEST_DRIVES[@]}"; do
    IFS=: read -r letter dir type label <<<"$entry"
    [ "$type" = none ] && continue
    if [[ "$linux" == "$FENDRA_TEST_DRIVE_ROOT/$dir" || "$linux" == "$FENDRA_TEST_DRIVE_ROOT/$dir/"* ]]; then
      local rest="${linux#"$FENDRA_TEST_DRIVE_ROOT/$dir"}"
      printf '%s:%s\n' "${letter^^}" "$(tr '/' '\\' <<<"${rest:-/}")"
      return
    fi
  done
  printf 'Z:%s\n' "$(tr '/' '\\' <<<"$linux")"
}

echo
case $rc in
  0) meaning="every line ran without error" ;;
  1) meaning="errors, warnings or skipped lines: see the report" ;;
  2) meaning="the run was broken off, or there was nothing to run" ;;
  *) meaning="the program did not end normally" ;;
esac
echo "Fendra ended with exit code $rc: $meaning."

report=""
[ -n "$batch_file" ] && report="${batch_file%.*}.txt"
copied="$(find "$FENDRA_TEST_DRIVE_ROOT" "$(dirname "${batch_file:-$ROOT/x}")" -type f -cnewer "$started" \
  ! -name '.windows-label' ! -path "$report" ! -name '*.ini' 2>/dev/null | sort -u || true)"
if [ -z "$copied" ]; then
  echo "No file was copied."
else
  echo "$(printf '%s\n' "$copied" | wc -l) files copied:"
  while IFS= read -r folder; do
    count="$(printf '%s\n' "$copied" | awk -v f="$folder/" 'index($0, f) == 1 && index(substr($0, length(f) + 1), "/") == 0' | wc -l)"
    printf '  %3d into %s\n       (%s)\n' "$count" "$(windows_path "$folder")" "$folder"
  done < <(printf '%s\n' "$copied" | xargs -d '\n' -n1 dirname | sort -u)
fi
if [[ " $* " == *" /Rs "* && -n "$report" ]]; then
  if [ -s "$report" ]; then
    echo "Report $report:"
    # The report is in the ANSI code page, or UTF-8 with its mark.
    if [ "$(head -c 3 "$report" | od -An -tx1 | tr -d ' ')" = efbbbf ]; then
      tail -c +4 "$report"
    else
      iconv -f CP1252 -t UTF-8 "$report"
    fi | sed 's/\r$//; s/^/  /'
  elif [ -f "$report" ]; then
    echo "Report $report is empty: nothing to warn about."
  fi
fi
exit $rc
