// Gradient test.
#include "patterns/Gradient.h"
#include "ui/fMain.h"

void TfrmMain::CalcGradientArea(std::uint8_t) {}
void TfrmMain::DrawGradient(TColor, TColor, std::uint8_t) {}
void TfrmMain::FinishGradientTest() {}

void TfrmMain::imgGradient1Click(QObject *) {}
void TfrmMain::imgGradient2Click(QObject *) {}
void TfrmMain::imgGradient3Click(QObject *) {}
void TfrmMain::imgGradient4Click(QObject *) {}
void TfrmMain::imgGradientBR1Click(QObject *) {}
void TfrmMain::imgGradientBR2Click(QObject *) {}
void TfrmMain::imgGradientBR3Click(QObject *) {}
void TfrmMain::imgGradientBR4Click(QObject *) {}
void TfrmMain::imgGradientBG1Click(QObject *) {}
void TfrmMain::imgGradientBG2Click(QObject *) {}
void TfrmMain::imgGradientBG3Click(QObject *) {}
void TfrmMain::imgGradientBG4Click(QObject *) {}
void TfrmMain::imgGradientBB1Click(QObject *) {}
void TfrmMain::imgGradientBB2Click(QObject *) {}
void TfrmMain::imgGradientBB3Click(QObject *) {}
void TfrmMain::imgGradientBB4Click(QObject *) {}
void TfrmMain::imgGradientRW1Click(QObject *) {}
void TfrmMain::imgGradientRW2Click(QObject *) {}
void TfrmMain::imgGradientRW3Click(QObject *) {}
void TfrmMain::imgGradientRW4Click(QObject *) {}
void TfrmMain::imgGradientGW1Click(QObject *) {}
void TfrmMain::imgGradientGW2Click(QObject *) {}
void TfrmMain::imgGradientGW3Click(QObject *) {}
void TfrmMain::imgGradientGW4Click(QObject *) {}
void TfrmMain::imgGradientBW1Click(QObject *) {}
void TfrmMain::imgGradientBW2Click(QObject *) {}
void TfrmMain::imgGradientBW3Click(QObject *) {}
void TfrmMain::imgGradientBW4Click(QObject *) {}
