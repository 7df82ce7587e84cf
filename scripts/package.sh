#!/usr/bin/env bash
# Builds what is shipped: the user's guide fguide.chm, the installer
# Fendra-<version>-setup.exe and the portable Fendra-<version>-portable.zip,
# all into build/ (they are also part of every full build).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
BUILD_TARGETS="guide portable installer" configure_and_build
ls -1 "$BUILD_DIR"/fguide.chm "$BUILD_DIR"/Fendra-*-setup.exe "$BUILD_DIR"/Fendra-*-portable.zip
