#pragma once
// One line on stderr when the toolkit's platform plugin does not give what
// the program looks up by name or sets through a private function, so that
// a window drawn scaled or an output flush that does nothing is reported
// rather than passed over. Each kind of warning is said once per run.
#include <atomic>

class PlatformWarning {
public:
    // `message` is a whole sentence without the program's name or a newline.
    explicit constexpr PlatformWarning(const char *message) : message_(message) {}
    // Writes "velmora: <message>" the first time only.
    void say();

private:
    const char *message_;
    std::atomic_bool said_{false};
};
