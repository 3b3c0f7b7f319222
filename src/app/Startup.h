#pragma once
// The utility's start-up and event loop, shared by main() and the start-up
// benchmark so that the benchmark times exactly what the program does.
#include <functional>

class TfrmMain;

namespace Startup {
// Exit statuses of the program.
enum ExitStatus {
    Success = 0,
    Failure = 1,    // no display to open, or the display server went away
    UsageError = 2, // an unknown option or a stray argument
};

// Reads the command line (--help and --version print and return at once),
// checks that a display can be opened, prepares the environment for exact
// pixels, creates the application object, loads the bundled fonts, creates
// the main window and shows it full screen, then runs the event loop until
// the window is closed. `beforeShow`, if given, sees the window before it is
// shown. Returns the exit status.
int run(int &argc, char **argv, const std::function<void(TfrmMain &)> &beforeShow = {});
} // namespace Startup
