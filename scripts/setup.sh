#!/usr/bin/env bash
# Prepares a Debian 12 machine for Velmora: installs the Debian packages that
# are missing (as root directly, otherwise through sudo), then configures and
# builds. Quick when nothing has changed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"

packages=(
  build-essential cmake pkg-config          # compiler and build
  qt6-base-dev                              # Qt 6 Widgets; its X11 platform plugin comes with libqt6gui6
  qt6-base-private-dev                      # per-screen scale factors, so a widget pixel is a device pixel
  qt6-wayland libwayland-dev wayland-protocols  # native Wayland: platform plugin, client library, xdg-shell
  libx11-dev libxtst-dev libxcb1-dev        # direct drawing, test pointer events
  fonts-wine                                # the Tahoma and MS Sans Serif substitutes
  libfontconfig-dev                         # the font configuration read ahead on a thread at start-up
  xvfb xauth libxfixes-dev strace           # X server, pointer and system-call checks for the end-to-end tests
  libxdamage-dev                            # the order of drawing and pointer changes on the X server
  desktop-file-utils dpkg-dev file          # desktop entry check, Debian package
  lintian appstream                         # the install test's package and AppStream metadata checks
  devscripts binutils                       # the install test's hardening checks: hardening-check, readelf
  sway grim xwayland x11-xserver-utils      # Wayland end-to-end tests: compositor, screen reads, X11 on it (xhost admits the tests)
  kwin-wayland plasma-wayland-protocols     # KWin end-to-end tests: compositor, its fake-input and window-list interfaces
  dbus-daemon libgl1-mesa-dri               # KWin's private session bus for its screen reads, which need OpenGL (Mesa's software one)
  gnome-shell                               # GNOME end-to-end tests: headless compositor, pointer, screen reads over D-Bus
  openbox xfwm4 dbus-x11                    # X11 end-to-end tests under reparenting window managers (xfwm4 with its compositor)
)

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
