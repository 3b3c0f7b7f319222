#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: unit and widget tests
# on Qt's offscreen platform, end-to-end tests on X servers of their own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "${VELMORA_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j "$(nproc)" "$@"
