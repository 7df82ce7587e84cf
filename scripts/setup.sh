#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Fendra need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build ccache
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  googletest
  wine64
  xvfb xauth x11-utils imagemagick
  fonts-wine  # the system fonts Wine draws captions and dialogs with
  fonts-dejavu-core  # a wider dialog font for the layout tests and pictures
  rsync python3 e2fsprogs
  libcap2-bin  # capsh: a test run without the rights that let root read any folder
  curl  # opens web addresses for the shell under Wine in the Tidings tests
  fp-utils-3.2.2  # chmcmd: compiles the user's guide to fguide.chm
  nsis            # makensis: the installer
  libchm-bin      # extract_chmLib: the guide's test reads the compiled file back
  clang libclang-rt-14-dev  # native sanitizer and fuzzer builds of the parsers (tests/fuzz)
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
