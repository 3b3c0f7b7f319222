#include "toolkit/Pointer.h"

#include "toolkit/DisplayServer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int current = Screen::crDefault;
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
    // Also while a handler keeps the event loop busy.
    DisplayServer::flush();
}
