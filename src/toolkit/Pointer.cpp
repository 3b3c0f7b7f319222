#include "toolkit/Pointer.h"

#include <QCursor>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace {
int current = Screen::crDefault;

void flushToScreen()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}
} // namespace

int Screen::Cursor()
{
    return current;
}

void Screen::setCursor(int cursor)
{
    if (cursor == current)
        return;
    if (current == crNone)
        QGuiApplication::restoreOverrideCursor();
    if (cursor == crNone)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    current = cursor;
    flushToScreen();
}
