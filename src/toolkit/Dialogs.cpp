#include "toolkit/Dialogs.h"

#include "toolkit/Fonts.h"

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
    // The box's texts are the toolkit's own, drawn through the font configuration.
    Fonts::ensureConfigured();
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("informationBox"));
    runCentred(box);
}

void Dialogs::showError(const QString &text)
{
    Fonts::ensureConfigured();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("errorBox"));
    runCentred(box);
}
