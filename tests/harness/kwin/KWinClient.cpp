/*
 * Joins separate KWin connections for input, windows and screen reads into one client, opened
 * together by connect() and closed together by disconnect(). The server pointer supplies size and
 * scale; while it is null, the queries that need it return neutral values.
 */
#include "harness/kwin/KWinClient.h"

#include "harness/kwin/KWinServer.h"

namespace Harness {

bool KWinClient::connect(const DisplayServer &server)
{
    server_ = serverOfKind<KWinServer>(server, "KWin");
    if (!server_)
        return false;
    // The chain stops at the first failure, so error_ names that one; disconnect() then closes
    // whatever had already opened.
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

double KWinClient::pointerScale()
{
    return server_ ? server_->scale() : 1.0;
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
    // No value means the list could not be read, which callers can tell from an empty list of
    // windows.
    if (!windows)
        return std::nullopt;
    const double scale = server_->scale();
    QList<TopLevel> result;
    // The numeric id is a hash of the window's uuid, so the same window keeps its id from one read
    // to the next.
    for (const PlasmaWindows::Window &w : *windows)
        result.append(topLevel(static_cast<unsigned long>(qHash(w.uuid)), w.geometry, scale, w.title));
    return result;
}

} // namespace Harness
