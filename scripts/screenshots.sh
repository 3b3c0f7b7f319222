#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots from the real program,
# shown on an X server of its own.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$build/tests/make_screenshots" "$root/docs/screenshots"
