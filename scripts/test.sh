#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: unit and widget tests
# on Qt's offscreen platform, end-to-end tests on X servers of their own; then
# the drawing code's unit tests once more in a second build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"

status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@") || status=$?

sanitized="$root/build-sanitize"
if [ ! -f "$sanitized/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_WERROR=ON \
    -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
fi
unit_targets=$(cd "$sanitized" && ctest -N -L unit | sed -n 's/^ *Test *#[0-9]*: //p')
# shellcheck disable=SC2086
cmake --build "$sanitized" -j "$(nproc)" --target $unit_targets
# Leak reports would be about the toolkit's own caches; bounds and undefined
# behaviour are what this run is for.
(cd "$sanitized" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j "$(nproc)" -L unit) || status=$?
exit "$status"
