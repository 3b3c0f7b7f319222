// Text test.
#include "patterns/TextTest.h"
#include "ui/fMain.h"

// The bodies are empty, so showing the form, clicking or calling the helpers changes no label and
// no stage.
void TfrmMain::FormShow(QObject *) {}
void TfrmMain::FinishTextTest(QObject *) {}
void TfrmMain::imgTextBlackClick(QObject *) {}
void TfrmMain::SetTextFontSize(std::int32_t) {}
void TfrmMain::SetTextCaptions() {}
void TfrmMain::SetTextFontColor(TColor) {}
void TfrmMain::PlaceTextLabels() {}
void TfrmMain::ShowTextLabels(bool) {}
