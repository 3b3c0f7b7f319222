// Full-screen colour test: the window's background colour is the pattern.
#include "ui/fMain.h"

void TfrmMain::StartFullScreenTest(TColor color)
{
    FullScreenActive = true;
    pnlMain->setVisible(false);
    setColor(color);
}

void TfrmMain::FinishFullScreenTest()
{
    if (!FullScreenActive)
        return;
    FullScreenActive = false;
    pnlMain->setVisible(true);
    setColor(clWhite);
}

void TfrmMain::imgFullBlackClick(QObject *) { StartFullScreenTest(clBlack); }
void TfrmMain::imgFullGrayClick(QObject *) { StartFullScreenTest(clGray); }
void TfrmMain::imgFullWhiteClick(QObject *) { StartFullScreenTest(clWhite); }
void TfrmMain::imgFullRedClick(QObject *) { StartFullScreenTest(clRed); }
void TfrmMain::imgFullGreenClick(QObject *) { StartFullScreenTest(clLime); }
void TfrmMain::imgFullBlueClick(QObject *) { StartFullScreenTest(clBlue); }
