#!/usr/bin/env bash
# Prepares a Debian 12 machine for Velmora: installs the Debian packages that
# are missing (as root directly, otherwise through sudo), then configures and
# builds. Quick when nothing has changed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"

# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The build type is chosen once; the tests are asserted on every configure,
# so a directory configured without them never passes for a tested build.
first=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  first=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON)
fi
cmake -S "$root" -B "$build" "${first[@]}" -DVELMORA_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
