#pragma once
// Watches a KWin from outside while a program starts on it (see
// StartupWatch):
//
//  - Map: KWin tells no client of another's window as it is mapped, so the
//    first map is the first read-back of a changed screen: KWin shows a
//    window in the first frame it composites after the window's first
//    commit, so this is the first picture, within one read.
//  - Screen: KWin 6 draws its output into a window of an X server of its
//    own (KWinServer::hostDisplay()); that server's screen is read back as
//    on any X server (X11StartupWatch), every kGrabInterval. KWin 5 is read
//    through its screenshot interface on its session bus (KWinScreen), as
//    often as that allows, some tens of milliseconds a read.
#include "support/StartupWatch.h"
#include "support/X11StartupWatch.h"

#include "harness/kwin/KWinScreen.h"

#include <QImage>

#include <memory>

namespace Harness {
class KWinServer;
}

namespace Bench {

class KWinStartupWatch : public StartupWatch {
public:
    KWinStartupWatch() = default;

    // Connects to where `server` shows its screen; false if it cannot.
    bool open(const Harness::KWinServer &server);

    void watchForMap() override {}
    std::optional<Clock::time_point> firstMap() override { return firstChange(); }
    quint64 screenPrint() override;
    // KWin's output in device pixels; null if it could not be read.
    QImage grab() const { return screen_.grab(); }

private:
    Harness::KWinScreen screen_;
    std::unique_ptr<X11StartupWatch> host_; // KWin 6's X server
};

} // namespace Bench
