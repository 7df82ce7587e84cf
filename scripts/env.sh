# Sourced by the other scripts: paths and the Wine environment of one build
# folder. BUILD_DIR may be set by the caller (default: build/ in the checkout).
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
case "$BUILD_DIR" in /*) ;; *) BUILD_DIR="$ROOT/$BUILD_DIR" ;; esac
export BUILD_DIR
export WINEPREFIX="$BUILD_DIR/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Fixed locale and zone: en-US short dates, "," separators, code page 1252.
export LC_ALL=C.UTF-8
export TZ=UTC
export XDG_DATA_HOME="$BUILD_DIR/xdg"
# Objects compiled in one checkout are reused by another, from the cache of
# the caller's own home (HOME changes below).
export CCACHE_BASEDIR="$ROOT"
if [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null 2>&1; then
  CCACHE_DIR="$(ccache -k cache_dir 2>/dev/null || true)"
  if [ -n "$CCACHE_DIR" ]; then export CCACHE_DIR; else unset CCACHE_DIR; fi
fi
# The caller's display stays reachable when HOME changes below.
if [ -z "${XAUTHORITY:-}" ] && [ -n "${HOME:-}" ] && [ -f "$HOME/.Xauthority" ] &&
  [ "$HOME" != "$BUILD_DIR/home" ]; then
  export XAUTHORITY="$HOME/.Xauthority"
fi
# A home of this build folder's own: Wine links the prefix's Desktop,
# Documents and the other user folders to folders of HOME (or to HOME
# itself), and the tests and the program make and delete files there.
export HOME="$BUILD_DIR/home"
export XDG_CONFIG_HOME="$HOME/.config"
FENDRA_USER_FOLDERS=(Desktop Documents Downloads Music Pictures Videos Templates)
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
[ -x "$WINE" ] || WINE="$(command -v wine64 || command -v wine || echo wine64)"
[ -x "$WINESERVER" ] || WINESERVER="$(command -v wineserver || echo wineserver)"
export WINE WINESERVER
# Test drives (letter, folder name, Wine drive type, volume label). A letter
# listed with type "none" is left without a link: a drive that is not ready.
# One label is in mixed case: the program must read labels in upper case.
FENDRA_TEST_DRIVES=(
  "t:fixed:hd:FENDRA_T"
  "r:removable:floppy:STICK"
  "s:second:hd:Backup2"
  "q:none:none:"
)
export FENDRA_TEST_DRIVE_ROOT="$BUILD_DIR/testdrives"

configure_and_build() {
  local targets="${BUILD_TARGETS:-all}"
  if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    local launcher=()
    # ccache shares compiled objects between checkouts and repeated builds.
    if command -v ccache >/dev/null 2>&1; then
      launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" --target $targets -- -j"$(nproc)"
}

# A display for GUI runs: the caller's, or a virtual one of our own.
ensure_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local fdfile
  fdfile="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(tr -d '\n' <"$fdfile")"
  rm -f "$fdfile"
}

# The Wine prefix of this build folder, made once: no window manager
# decorations (message boxes close promptly), and the test drives, which Wine
# reads only when its session starts.
ensure_wine_prefix() {
  mkdir -p "$XDG_DATA_HOME/Trash/files" "$XDG_DATA_HOME/Trash/info" "$FENDRA_TEST_DRIVE_ROOT" "$XDG_CONFIG_HOME"
  local folder link
  # Made before the prefix, so that Wine links each user folder to its own.
  for folder in "${FENDRA_USER_FOLDERS[@]}"; do mkdir -p "$HOME/$folder"; done
  if [ ! -f "$WINEPREFIX/.fendra-ready" ]; then
    "$WINESERVER" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    "$WINE" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    local entry letter dir type label
    for entry in "${FENDRA_TEST_DRIVES[@]}"; do
      IFS=: read -r letter dir type label <<<"$entry"
      [ "$type" = none ] && continue
      "$WINE" reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d "$type" /f >/dev/null 2>&1
    done
    "$WINESERVER" -w
    touch "$WINEPREFIX/.fendra-ready"
  fi
  # A prefix made with another HOME (or before this one was ours) links its
  # user folders elsewhere, maybe to a person's real Desktop: link them here.
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    folder="$(basename "$link")"
    [ "$(readlink "$link")" = "$HOME/$folder" ] && continue
    mkdir -p "$HOME/$folder"
    ln -sfn "$HOME/$folder" "$link"
  done
  # Wine's own fonts (title-bar glyphs, Tahoma for dialogs): this build of Wine
  # reads them from the prefix's Fonts folder only.
  if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
  for entry in "${FENDRA_TEST_DRIVES[@]}"; do
    IFS=: read -r letter dir type label <<<"$entry"
    if [ "$type" = none ]; then
      rm -f "$WINEPREFIX/dosdevices/$letter:"
      continue
    fi
    mkdir -p "$FENDRA_TEST_DRIVE_ROOT/$dir"
    printf '%s\n' "$label" >"$FENDRA_TEST_DRIVE_ROOT/$dir/.windows-label"
    ln -sfn "$FENDRA_TEST_DRIVE_ROOT/$dir" "$WINEPREFIX/dosdevices/$letter:"
  done
  # Y: is a second letter for a folder of T: (as subst or a mapped drive
  # gives one): the same folders under two names.
  local alias="$FENDRA_TEST_DRIVE_ROOT/fixed/alias"
  mkdir -p "$alias"
  printf '%s\n' FENDRA_Y >"$alias/.windows-label"
  ln -sfn "$alias" "$WINEPREFIX/dosdevices/y:"
  # \\localhost\t$ is a share name for T: (as \\localhost\c$ is for C: on
  # Windows): Wine finds a share under dosdevices/unc.
  mkdir -p "$WINEPREFIX/dosdevices/unc/localhost"
  ln -sfn "$FENDRA_TEST_DRIVE_ROOT/fixed" "$WINEPREFIX/dosdevices/unc/localhost/t\$"
  # F: is a 4 MiB filesystem for the disk-full tests (they show as skipped,
  # and fail a CI run, when the mount is not allowed and F: is an ordinary
  # folder).
  local full="$FENDRA_TEST_DRIVE_ROOT/full"
  mkdir -p "$full"
  if ! mountpoint -q "$full" && ! mount -t tmpfs -o size=4m tmpfs "$full" 2>/dev/null; then
    echo "note: no small filesystem for F: (mount not allowed here): the disk-full tests will be skipped" >&2
  fi
  printf '%s\n' FULLDISK >"$full/.windows-label"
  ln -sfn "$full" "$WINEPREFIX/dosdevices/f:"
}

# One wineserver for a whole run, with Wine's own services started now,
# detached from the caller's output pipes (ctest would otherwise wait for them
# to close their inherited stdout).
start_wine_session() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
  "$WINESERVER" -p
  "$WINE" wineboot </dev/null >/dev/null 2>&1 || true
}

# Ends what start_wine_session and ensure_display started (for EXIT traps).
end_wine_session() {
  "$WINESERVER" -k 2>/dev/null || true
  [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null || true
}
