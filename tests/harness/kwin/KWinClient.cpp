#include "harness/kwin/KWinClient.h"

#include "harness/AppProcess.h"
#include "harness/kwin/KWinServer.h"

#include <linux/input-event-codes.h>

namespace Harness {

namespace {

// The Linux input event codes of X11's buttons 1, 2 and 3.
unsigned buttonCode(int button)
{
    switch (button) {
    case 2:
        return BTN_MIDDLE;
    case 3:
        return BTN_RIGHT;
    default:
        return BTN_LEFT;
    }
}

} // namespace

bool KWinClient::connect(const DisplayServer &server)
{
    error_.clear();
    server_ = dynamic_cast<const KWinServer *>(&server);
    if (!server_) {
        error_ = QStringLiteral("the server is no KWin");
        return false;
    }
    if (!pointer_.open(server_->waylandSocket()))
        error_ = pointer_.errorString();
    else if (!windows_.open(server_->waylandSocket()))
        error_ = windows_.errorString();
    else if (!screen_.open(*server_))
        error_ = screen_.errorString();
    if (!error_.isEmpty()) {
        disconnect();
        return false;
    }
    return true;
}

void KWinClient::disconnect()
{
    pointer_.close();
    windows_.close();
    screen_.close();
    trace_.close();
    server_ = nullptr;
}

QSize KWinClient::screenSize() const
{
    return server_ ? server_->size() : QSize();
}

QPointF KWinClient::logical(int x, int y) const
{
    const double scale = server_ ? server_->scale() : 1.0;
    return insidePixel(x, y, scale);
}

void KWinClient::check(bool ok)
{
    if (!ok)
        inputFailed(QStringLiteral("fake pointer: ") + pointer_.errorString());
}

void KWinClient::move(int x, int y)
{
    check(pointer_.move(logical(x, y)));
}

void KWinClient::press(int button)
{
    check(pointer_.press(buttonCode(button)));
}

void KWinClient::release(int button)
{
    check(pointer_.release(buttonCode(button)));
}

void KWinClient::pressApart(int button)
{
    check(pointer_.pressAfter(kDoubleClickIntervalMs, buttonCode(button)));
}

bool KWinClient::reachesEveryPixel() const
{
    return server_ && server_->scale() == 1;
}

QImage KWinClient::grab() const
{
    return screen_.grab();
}

std::optional<QList<TopLevel>> KWinClient::topLevels() const
{
    if (!server_)
        return std::nullopt;
    const auto windows = windows_.windows();
    if (!windows)
        return std::nullopt;
    const double scale = server_->scale();
    QList<TopLevel> result;
    for (const PlasmaWindows::Window &w : *windows) {
        TopLevel window;
        window.id = static_cast<unsigned long>(qHash(w.uuid));
        window.geometry = deviceRect(w.geometry, scale);
        window.title = w.title;
        result.append(window);
    }
    return result;
}

void KWinClient::watchProgram(const AppProcess &program)
{
    trace_.open(program.outputPath());
}

bool KWinClient::waitUntilTakenIn(int timeoutMs)
{
    const QSize screen = screenSize();
    const uint32_t marker = pointer_.nudge(logical(screen.width() / 2, screen.height() / 2));
    check(marker != 0);
    const auto takenIn = [&](const auto &) {
        return trace_.findFrom(ProtocolTrace::Kind::Motion, marker).has_value();
    };
    return marker && trace_.isOpen() && trace_.waitUntil(takenIn, timeoutMs);
}

} // namespace Harness
