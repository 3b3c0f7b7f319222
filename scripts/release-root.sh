#!/usr/bin/env bash
# Prints the path of a root of the Debian release SUITE (bookworm, trixie)
# that holds every package in packages.sh, made from Debian's own archive with
# mmdebstrap. A root is kept under VELMORA_ROOTS_DIR (by default
# /var/cache/velmora/roots) and reused while the package list is the same;
# when the list changes, a new root is made and the old one removed.
# Needs root: mmdebstrap makes the root in its root mode.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
suite=${1:?usage: release-root.sh SUITE}
mirror=http://deb.debian.org/debian
security=http://deb.debian.org/debian-security

# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"

cache="${VELMORA_ROOTS_DIR:-/var/cache/velmora/roots}"
key=$(printf '%s\n' "$suite" "${packages[@]}" | sha256sum | cut -c1-16)
dir="$cache/$suite-$key"
if [ -f "$dir/.velmora-root" ]; then
  echo "$dir"
  exit 0
fi

if ! command -v mmdebstrap >/dev/null; then
  echo "release-root.sh: installing mmdebstrap" >&2
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap </dev/null >&2
fi

mkdir -p "$cache"
# Roots of this release made from another package list are out of date.
rm -rf "$cache/$suite"-*
echo "release-root.sh: making a $suite root in $dir" >&2
# The release as a machine of it has it: with its updates and security fixes,
# and without recommended packages, as setup.sh installs them.
include=$(IFS=,; echo "${packages[*]}")
mmdebstrap --mode=root --variant=apt --aptopt='APT::Install-Recommends "false"' --include="$include" "$suite" "$dir.partial" \
  "deb $mirror $suite main" "deb $mirror $suite-updates main" \
  "deb $security $suite-security main" >&2
touch "$dir.partial/.velmora-root"
mv "$dir.partial" "$dir"
echo "$dir"
