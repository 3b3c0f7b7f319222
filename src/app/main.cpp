// Start-up: the command line, a check that a display can be opened, an
// environment for exact pixels, the application object, the bundled fonts,
// the main window shown full screen, and the event loop until the window is
// closed.
#include "app/Startup.h"

int main(int argc, char *argv[])
{
    return Startup::run(argc, argv);
}
