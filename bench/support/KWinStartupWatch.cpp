/*
 * Reads a KWin's screen from the X server it names as its host, if it names one, and otherwise
 * through KWin's own screenshot interface.
 */
#include "support/KWinStartupWatch.h"

#include "harness/kwin/KWinServer.h"

namespace Bench {

bool KWinStartupWatch::open(const Harness::KWinServer &server)
{
    // Opened in either case, because grab() reads through it.
    if (!screen_.open(server))
        return false;
    if (server.hostDisplay().isEmpty())
        return true;
    host_ = std::make_unique<X11StartupWatch>();
    return host_->open(server.hostDisplay());
}

quint64 KWinStartupWatch::screenPrint()
{
    if (host_)
        return host_->screenPrint();
    return printOf(screen_.grab());
}

} // namespace Bench
