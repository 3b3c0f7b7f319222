#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Velmora.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${VELMORA_BUILD_DIR:-$root/build}/src/velmora"
