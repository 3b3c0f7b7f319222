#pragma once
// Modal message boxes: the information kind with one "OK" button, and the
// error box the event loop shows for an error in a handler.
#include <QString>

class QWidget;

namespace Dialogs {
// Title, information icon, the text, one "OK" button that Enter and Escape
// both close; centred on the screen on X11, placed over `parent` by the
// compositor on Wayland. Returns when the box is closed.
void showInformation(QWidget *parent, const QString &title, const QString &text);
// The error icon and the error's text, titled with the application's name.
void showError(const QString &text);
} // namespace Dialogs
