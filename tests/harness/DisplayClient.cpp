/*
 * Builds the compound clicks, the pixel read and the screen wait from the move, press, release and
 * grab calls that each backend implements.
 */
#include "harness/DisplayClient.h"

#include <QTest>

namespace Harness {

void DisplayClient::inputFailed(const QString &reason)
{
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(reason), __FILE__, __LINE__);
    else
        qWarning("%s", qPrintable(reason));
}

void DisplayClient::click(int x, int y, int button)
{
    move(x, y);
    press(button);
    release(button);
}

void DisplayClient::doubleClick(int x, int y)
{
    // Plain press() both times: pressApart() would space the timestamps too far for a double
    // click.
    click(x, y);
    press();
    release();
}

void DisplayClient::singleClick(QPoint p)
{
    move(p);
    pressApart();
    release();
}

QRgb DisplayClient::pixel(int x, int y) const
{
    const QImage screen = grab();
    // A point off the screen or a failed grab gives 0, whose alpha differs from that of opaque
    // black.
    return screen.valid(x, y) ? screen.pixel(x, y) : 0;
}

bool DisplayClient::waitUntil(const std::function<bool(const QImage &)> &done, int timeoutMs)
{
    return waitFor(
        [&] {
            lastGrab_ = grab();
            return !lastGrab_.isNull() && done(lastGrab_);
        },
        timeoutMs);
}

} // namespace Harness
