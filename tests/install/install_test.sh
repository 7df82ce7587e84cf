#!/usr/bin/env bash
# The shipped packages as a user meets them, in a fresh Wine prefix of their
# own: the installer run silently, the installed fendra.exe run unattended
# (it must keep its data in Documents\Fendra and make that folder), the
# uninstaller run silently (it must take the program's files and leave the
# user's); then the portable zip unpacked and run (data beside the program).
# The choice among the data folders itself is tested in app_tests.
# Arguments: the setup .exe, the portable .zip, the version text.
set -euo pipefail
setup="$(realpath "$1")"
portable_zip="$(realpath "$2")"
version="$3"

WINE="${WINE:-/usr/lib/wine/wine64}"
WINESERVER="${WINESERVER:-/usr/lib/wine/wineserver}"
work="$(mktemp -d "${TMPDIR:-/tmp}/fendra-install.XXXXXX")"
export WINEPREFIX="$work/prefix"
# Wine links Documents and Desktop to folders of HOME: keep them in here.
export HOME="$work/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8 TZ=UTC
mkdir -p "$HOME" "$WINEPREFIX"
# The prefix's wineserver ends before its folder goes: a server still
# running for a removed folder would be found by the next prefix that gets
# the same inode (the server's socket is named after it), and that prefix
# would fail to start.
stop_server() {
  "$WINESERVER" -k 2>/dev/null || true
  "$WINESERVER" -w 2>/dev/null || true
}
cleanup() {
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT
# A step that fails says which one, never a silent end.
trap 'echo "install_test.sh: line $LINENO failed (exit $?): $BASH_COMMAND" >&2' ERR

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
absent() { [ ! -e "$1" ]; }
wine_run() {  # runs a Windows program to its end
  local rc=0
  "$WINE" "$@" </dev/null >/dev/null 2>&1 || rc=$?
  return $rc
}
gone_within() {  # gone_within SECONDS PATH...: waits for every path to disappear
  local seconds="$1" i path left
  shift
  for ((i = 0; i < seconds * 10; i++)); do
    left=0
    for path in "$@"; do [ -e "$path" ] && left=1; done
    [ "$left" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}

# The new prefix; a server left over for the same inode is ended first. A
# start that fails (the machine busy with other Wine sessions) is tried
# again, and the last failure shows Wine's own words.
boot_prefix() {
  local try log="$work/wineboot.log"
  for try in 1 2 3; do
    stop_server
    # The registry reaches its file when the server ends.
    if "$WINE" wineboot -i </dev/null >"$log" 2>&1 && stop_server && [ -f "$WINEPREFIX/system.reg" ]; then
      return 0
    fi
    echo "note: wineboot -i failed (try $try), Wine said:" >&2
    tail -n 20 "$log" >&2
    sleep 2
  done
  echo "install_test.sh: the Wine prefix $WINEPREFIX could not be made" >&2
  return 1
}
boot_prefix
# One server for all the runs below.
"$WINESERVER" -p </dev/null >/dev/null 2>&1
drive_c="$WINEPREFIX/drive_c"
program="$drive_c/Program Files/Fendra"
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Fendra"
desktop_link="$drive_c/users/Public/Desktop/Fendra.lnk"
documents="$(find "$drive_c/users" -mindepth 2 -maxdepth 2 -name Documents ! -path '*/Public/*' | head -n 1)"
if [ -z "$documents" ]; then
  echo "FAILED: the fresh prefix has no Documents folder of the user"
  exit 1
fi
data="$documents/Fendra"

# A small tree for the unattended runs: a batch line given on the command
# line, run with /Rs, saves its report in the DataFolder as Fendra.txt.
mkdir -p "$drive_c/work/src/sub"
printf 'one\r\n' >"$drive_c/work/src/a.txt"
printf 'two\r\n' >"$drive_c/work/src/sub/b.txt"

# --- installer -------------------------------------------------------------
check "silent setup ends with 0" wine_run "$setup" /S
for f in fendra.exe tidings.exe tidings.ini fguide.chm install.ini uninstall.exe \
         examples/backup-documents.bal examples/stick-sync.bal examples/weekly-dated.bal; do
  check "installed $f" test -f "$program/$f"
done
check "Start menu entry" test -f "$start_menu/Fendra.lnk"
check "desktop shortcut" test -f "$desktop_link"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Fendra'
registered_version() { "$WINE" reg query "$uninstall_key" /v DisplayVersion 2>/dev/null; }
check "registered with its version in the installed programs" \
  grep -qF "$version" <(registered_version)
check "no Documents\\Fendra before the first start" absent "$data"

check "installed fendra.exe runs a batch line unattended (exit code 0)" \
  wine_run 'C:\Program Files\Fendra\fendra.exe' 'C:\work\src\*.* > C:\work\installed /us' /Rs
check "the installed run copied the tree" test -f "$drive_c/work/installed/sub/b.txt"
check "the installed copy made Documents\\Fendra and saved its report there" test -f "$data/Fendra.txt"
check "the installed copy wrote nothing beside the program" absent "$program/Fendra.txt"

# The user's own files in the DataFolder and a backup made by the program.
printf 'C:\\work\\src\\*.* > C:\\work\\mine /us\r\n' >"$data/mine.bal"
printf '[Fendra]\r\nCheckUpdate=0\r\n' >"$data/Fendra.ini"

check "silent uninstall ends with 0" wine_run 'C:\Program Files\Fendra\uninstall.exe' /S
# The uninstaller works on from a copy of itself in the temporary folder; the
# desktop shortcut is the last thing it removes.
gone_within 60 "$program" "$start_menu" "$desktop_link" || true
check "uninstall removed the program's folder" absent "$program"
check "uninstall removed the Start menu entries" absent "$start_menu"
check "uninstall removed the desktop shortcut" absent "$desktop_link"
check "uninstall removed the installed-programs entry" \
  bash -c "! '$WINE' reg query '$uninstall_key' >/dev/null 2>&1"
for f in Fendra.txt mine.bal Fendra.ini; do
  check "uninstall left the user's $f" test -f "$data/$f"
done
check "uninstall left the backup the program made" test -f "$drive_c/work/installed/a.txt"

# --- portable zip ------------------------------------------------------------
mkdir -p "$drive_c/Stick"
(cd "$drive_c/Stick" && cmake -E tar xf "$portable_zip")
stick="$drive_c/Stick/Fendra"
for f in fendra.exe tidings.exe tidings.ini fguide.chm examples/backup-documents.bal; do
  check "portable zip holds $f" test -f "$stick/$f"
done
check "portable zip holds no install.ini" absent "$stick/install.ini"

printf '[Fendra]\r\nCheckUpdate=0\r\n' >"$stick/Fendra.ini"
before="$(ls -A "$data")"
check "portable fendra.exe runs a batch line unattended (exit code 0)" \
  wine_run 'C:\Stick\Fendra\fendra.exe' 'C:\work\src\*.* > C:\work\portable /us' /Rs
check "the portable run copied the tree" test -f "$drive_c/work/portable/sub/b.txt"
check "the portable copy keeps its data beside itself" test -f "$stick/Fendra.txt"
check "the portable copy left Documents\\Fendra alone" test "$before" = "$(ls -A "$data")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all install checks passed"
