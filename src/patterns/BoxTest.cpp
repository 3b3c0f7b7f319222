// Intensive box test.
#include "patterns/BoxTest.h"
#include "ui/fMain.h"

// The bodies here are empty: a call changes nothing in the window, whatever its colour or sender.
void TfrmMain::DrawBoxTest(TColor) {}
void TfrmMain::FinishBoxTest() {}
void TfrmMain::imgBoxBlackClick(QObject *) {}
void TfrmMain::imgBoxRedClick(QObject *) {}
void TfrmMain::imgBoxGreenClick(QObject *) {}
void TfrmMain::imgBoxBlueClick(QObject *) {}
