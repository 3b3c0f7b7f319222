#pragma once
// Waiting for something to become true, the one polling loop of the harness.
#include <functional>

namespace Harness {

// How long the waiting helpers wait unless told otherwise. The program
// answers a click within milliseconds; this only bounds how long a broken
// build makes each failing check wait.
constexpr int kDefaultTimeoutMs = 8000;
// How long a program or a display server may take from its start to being
// ready.
constexpr int kStartTimeoutMs = 15000;

// Checks `done` again and again, a few milliseconds apart, until it holds or
// `timeoutMs` has passed; it is always checked at least once, and once more
// after the time is up. True if it held.
bool waitFor(const std::function<bool()> &done, int timeoutMs = kDefaultTimeoutMs);

} // namespace Harness
