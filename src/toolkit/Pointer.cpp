/*
 * Maps the cursor setting onto Qt's stack of override cursors, keeping at most one entry pushed.
 */
#include "toolkit/Pointer.h"

#include "toolkit/DisplayServer.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
Screen::TCursor current = Screen::crDefault;
} // namespace

Screen::TCursor Screen::Cursor()
{
    return current;
}

void Screen::setCursor(TCursor cursor)
{
    // Setting crNone twice must not push twice, as one restore would leave the pointer blank.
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
