#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test: unit and widget tests
# on Qt's offscreen platform, end-to-end tests on display servers of their
# own. Then the program and the unit and widget tests are built a second time
# under AddressSanitizer and UndefinedBehaviorSanitizer: the unit and widget
# tests run there, and the end-to-end tests labelled "sanitized" (every
# family of patterns and random input) run once more against the sanitized
# program. Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELMORA_BUILD_DIR:-$root/build}"
sanitized="${VELMORA_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
"$root/scripts/setup.sh"

# Tests that would skip for want of a tool fail instead: setup.sh installed
# every tool they use.
export VELMORA_REQUIRE_TOOLS=1

status=0
(cd "$build" && ctest --no-tests=error --output-on-failure -j "$(nproc)" "$@") || status=$?

# Every option that makes the sanitized build what it is, asserted on every
# configure, so a reused directory cannot run without sanitizers or tests.
# -O1: the sanitizers' own advice, quick to build and to run.
cmake -S "$root" -B "$sanitized" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DVELMORA_WERROR=ON -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=ON -DVELMORA_BENCH=OFF >/dev/null
in_process='^(unit|widget)$'
targets=$(cd "$sanitized" && ctest -N -L "$in_process" | sed -n 's/^ *Test *#[0-9]*: //p')
# shellcheck disable=SC2086
cmake --build "$sanitized" -j "$(nproc)" --target velmora $targets
program="$sanitized/src/velmora"
for binary in "$program" "$sanitized/tests/unit_canvas_test"; do
  libraries=$(ldd "$binary")
  if ! grep -q libasan <<<"$libraries" || ! grep -q libubsan <<<"$libraries"; then
    echo "test.sh: $binary is not built with the sanitizers" >&2
    exit 1
  fi
done

# The program is a child of the end-to-end tests, its output captured, so
# its reports must not go unseen: AddressSanitizer and LeakSanitizer write
# theirs to files, one per process; UndefinedBehaviorSanitizer, linked in
# with them, writes to standard error only, so the harness keeps the
# program's output files and they are searched for reports. A report inside
# a unit or widget test ends that test with a failure. Leaks are reported
# too, less the few that tests/sanitize/leaks.supp explains.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$root/tests/sanitize/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export VELMORA_PROGRAM_LOGS="$reports/program"
(cd "$sanitized" && ctest --no-tests=error --output-on-failure -j "$(nproc)" -L "$in_process") || status=$?
# With no session bus running, the accessibility bridge's D-Bus library
# forks a helper to launch one, from its own thread, while the program's
# start-up threads allocate. This sanitizer runtime's allocator is not made
# safe across fork (the C library's is): a child forked while another thread
# holds its lock waits for that lock for good, and the program with it. So
# the sanitized program is given a bus address that is refused at once.
# Qt 6.8 asks the desktop portal for its settings version at start-up; with
# no bus to answer, the call's watcher is still waiting when the program
# ends, a leak of Qt's own that LeakSanitizer reports. The program uses no
# portal, so the sanitized program asks none.
(cd "$build" && DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/velmora-session-bus QT_NO_XDG_DESKTOP_PORTAL=1 \
  VELMORA_BIN="$program" ctest --no-tests=error --output-on-failure -j "$(nproc)" -L '^sanitized$') || status=$?
found=$( (compgen -G "$reports/asan.*" || true; grep -l -E 'runtime error:|Sanitizer' "$reports"/program/* 2>/dev/null || true) )
if [ -n "$found" ]; then
  echo "test.sh: sanitizer reports:" >&2
  for report in $found; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  status=1
fi
exit "$status"
