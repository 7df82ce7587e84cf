#!/usr/bin/env bash
# Builds Fendra and starts it under Wine with the given arguments.
# Without a display it runs on a virtual one.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
configure_and_build >/dev/null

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
for arg in "$@"; do
  if [[ "$arg" == *.bal && -f "$arg" ]]; then
    arg="Z:$(realpath "$arg" | tr '/' '\\')"
  fi
  args+=("$arg")
done

set +e
"$WINE" "$BUILD_DIR/fendra.exe" "${args[@]}"
rc=$?
"$WINESERVER" -w 2>/dev/null
exit $rc
