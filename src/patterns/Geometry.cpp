// Geometry test.
#include "patterns/Geometry.h"
#include "ui/fMain.h"

void TfrmMain::DrawGeometryCircles(TColor) {}
void TfrmMain::DrawGeometryGrid(TColor) {}
void TfrmMain::FinishGeometryTest() {}
void TfrmMain::imgGeometry1Click(QObject *) {}
void TfrmMain::imgGeometryR1Click(QObject *) {}
void TfrmMain::imgGeometryG1Click(QObject *) {}
void TfrmMain::imgGeometryB1Click(QObject *) {}
void TfrmMain::imgGeometry2Click(QObject *) {}
void TfrmMain::imgGeometryR2Click(QObject *) {}
void TfrmMain::imgGeometryG2Click(QObject *) {}
void TfrmMain::imgGeometryB2Click(QObject *) {}
