// Full-screen colour test: the window's background colour is the pattern.
#include "ui/fMain.h"

// The colour is the pattern: it is set once the launcher is hidden.
void TfrmMain::StartFullScreenTest(TColor color)
{
    BeginPattern(FullScreenActive, color, {StartStep::SetFlag, StartStep::HideLauncher, StartStep::SetBackground});
}

void TfrmMain::FinishFullScreenTest()
{
    ReturnToLauncher(FullScreenActive);
}

void TfrmMain::imgFullBlackClick(QObject *) { StartFullScreenTest(clBlack); }
void TfrmMain::imgFullGrayClick(QObject *) { StartFullScreenTest(clGray); }
void TfrmMain::imgFullWhiteClick(QObject *) { StartFullScreenTest(clWhite); }
void TfrmMain::imgFullRedClick(QObject *) { StartFullScreenTest(clRed); }
void TfrmMain::imgFullGreenClick(QObject *) { StartFullScreenTest(clLime); }
void TfrmMain::imgFullBlueClick(QObject *) { StartFullScreenTest(clBlue); }
