#!/usr/bin/env bash
# Runs a command of the project (by default scripts/test.sh, every test) on
# the other first-class Debian release than the machine's own: Debian 13 on a
# Debian 12 machine, Debian 12 on a Debian 13 one. It runs inside a root of
# that release that release-root.sh makes from Debian's packages, with this
# source tree mounted at /src and the build folders build-<release> and
# build-<release>-sanitize beside the machine's own; the screens and program
# output of failed end-to-end tests are kept in build-<release>/test-artifacts.
# Needs root.
#
#   scripts/other-release.sh                        every test
#   scripts/other-release.sh scripts/setup.sh       set up and build only
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=/dev/null
. /etc/os-release
case "${VERSION_CODENAME:-}" in
  bookworm) other=trixie ;;
  trixie) other=bookworm ;;
  *)
    echo "other-release.sh: this machine runs ${PRETTY_NAME:-an unknown system}, neither Debian 12 nor Debian 13" >&2
    exit 1
    ;;
esac
if [ "$#" -eq 0 ]; then
  set -- scripts/test.sh
fi

release_root=$("$root/scripts/release-root.sh" "$other")
echo "other-release.sh: running $* on Debian $other" >&2

# A mount and process namespace of its own: the mounts go when the command
# ends, and so does every process it leaves behind. The root gets the
# machine's devices, and a /tmp, /run and /dev/shm of its own.
# shellcheck disable=SC2016
exec unshare --mount --pid --fork --kill-child --propagation private -- bash -euc '
  release_root=$1 source=$2 other=$3
  shift 3
  # The root is a mount of its own, as the root of a machine is: a command
  # in it may make mount namespaces of its own (this script, run there).
  mount --bind "$release_root" "$release_root"
  mkdir -p "$release_root/src"
  mount --bind "$source" "$release_root/src"
  mount -t proc proc "$release_root/proc"
  mount -t sysfs sysfs "$release_root/sys"
  mount --rbind /dev "$release_root/dev"
  mount -t tmpfs tmpfs "$release_root/dev/shm"
  mount -t tmpfs tmpfs "$release_root/tmp"
  mount -t tmpfs tmpfs "$release_root/run"
  exec chroot "$release_root" /usr/bin/env -i \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    ${CI:+CI="$CI"} \
    VELMORA_BUILD_DIR="/src/build-$other" VELMORA_SANITIZE_BUILD_DIR="/src/build-$other-sanitize" \
    VELMORA_TEST_ARTIFACTS="/src/build-$other/test-artifacts" \
    bash -c "cd /src && exec \"\$@\"" bash "$@"
' bash "$release_root" "$root" "$other" "$@"
