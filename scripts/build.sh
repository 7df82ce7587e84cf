#!/usr/bin/env bash
# Builds fendra.exe and tidings.exe (and the tests) into build/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
# shellcheck source=env.sh
source "$here/env.sh"
configure_and_build
echo "built: $BUILD_DIR/fendra.exe $BUILD_DIR/tidings.exe"
