#include "toolkit/Dialogs.h"

#include "toolkit/FontConfiguration.h"
#include "toolkit/WaylandShell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {
void runCentred(QMessageBox &box)
{
    QPushButton *ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    // On Wayland the compositor places the box, over its parent window.
    const std::unique_ptr<WaylandShell::ModalMark> modal = WaylandShell::markModal(box.windowHandle());
    QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->geometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
}
} // namespace

void Dialogs::showInformation(QWidget *parent, const QString &title, const QString &text)
{
    // The box's texts are the toolkit's own, drawn in the desktop's face
    // through the system's font configuration.
    FontConfiguration::useSystem();
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("informationBox"));
    runCentred(box);
}

void Dialogs::showError(const QString &text)
{
    FontConfiguration::useSystem();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    runCentred(box);
}
