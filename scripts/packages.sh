# The Debian packages Velmora needs to build, test and package itself, on
# Debian 12 and on Debian 13 alike; sourced by setup.sh and by release-root.sh.
# shellcheck shell=bash
# shellcheck disable=SC2034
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
