#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/FontStartup.h"
#include "toolkit/Application.h"
#include "toolkit/ConnectionLoss.h"
#include "toolkit/DisplayCheck.h"
#include "toolkit/DisplayServer.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ErrorReport.h"
#include "ui/fMain.h"
#include "ui/thumbnails/Thumbnails.h"

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

#ifndef VELMORA_APP_ID
#define VELMORA_APP_ID "velmora"
#endif

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int Startup::run(int &argc, char **argv, const std::function<void(TfrmMain &)> &beforeShow)
{
    const CommandLine commandLine(CommandLine::fromArgv(argc, argv));
    switch (commandLine.action()) {
    case CommandLine::Action::ShowHelp:
        print(stdout, CommandLine::usage());
        return Success;
    case CommandLine::Action::ShowVersion:
        print(stdout, CommandLine::version());
        return Success;
    case CommandLine::Action::Reject:
        print(stderr, QStringLiteral("velmora: %1\n").arg(commandLine.error()) + CommandLine::usage());
        return UsageError;
    case CommandLine::Action::Run:
        break;
    }
    const QString missing = DisplayCheck::unreachable(commandLine.platform(), commandLine.display());
    if (!missing.isEmpty()) {
        print(stderr, QStringLiteral("velmora: cannot open a display: %1\n").arg(missing));
        return Failure;
    }

    // One allocation arena for every thread: the start-up threads below would
    // otherwise each get an arena of their own, whose freed pages no later
    // allocation of the main thread can reuse.
    mallopt(M_ARENA_MAX, 1);
    // A display server that goes away ends the program with a failure, on
    // X11 as on Wayland.
    ConnectionLoss::exitWith(Failure);
    // Made beside the application object, whose making mostly waits for the
    // display server.
    Thumbnails::drawAllInBackground();
    FontStartup::beforeApplication();
    Application::prepareExactPixels();
    Application application(argc, argv);
    Application::setApplicationName(QStringLiteral("velmora"));
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    // Names the desktop entry, whose icon and name a Wayland compositor shows.
    Application::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    // An error raised in an event handler is shown in an error box.
    ErrorReport::setReporter(Dialogs::showError);

    // The labels' captions are drawn ahead while the window is shown, and
    // the labels take their size from them when the fonts are loaded; the
    // first paint comes from the event loop.
    TfrmMain window;
    frmMain = &window;
    if (beforeShow)
        beforeShow(window);
    FontStartup::whileShowing();
    window.showFullScreenOnPointerScreen();
    FontStartup::afterShowing();
    const int status = Application::exec();
    frmMain = nullptr;
    // On Wayland the toolkit's own teardown can hang for good: its display
    // connection waits for its event thread, which waits in the Wayland
    // client library for a read that the main thread prepared and will never
    // finish. The window is already gone, the program keeps no file and
    // holds nothing that outlives it, so the process ends here instead.
    if (DisplayServer::kind() == DisplayServer::Kind::Wayland) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
