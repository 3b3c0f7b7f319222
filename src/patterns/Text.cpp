// Text test: five labels of the window carry the sample text, so nothing is
// drawn on the surface and the text repaints itself. A click moves the test
// on by one stage.
#include "patterns/Text.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/FontUnits.h"
#include "toolkit/Label.h"
#include "toolkit/ScreenScale.h"
#include "ui/fMain.h"

#include <QStringList>

#include <array>

namespace {

constexpr int kSampleLines = 11;

// The five labels, in the order every operation on them takes.
std::array<TLabel *, 5> textLabels(const TfrmMain &form)
{
    return {form.lblTopLeft, form.lblBottomLeft, form.lblTopRight, form.lblBottomRight, form.lblCenter};
}

} // namespace

QString Text::sampleText()
{
    const QString longLine = QStringLiteral("The quick brown fox jumps over the lazy dog");
    const QString shortLine = QStringLiteral("This is a monitor test");
    QStringList lines;
    for (int i = 0; i < kSampleLines; ++i)
        lines.append(i % 2 == 0 ? longLine : shortLine);
    return lines.join(QStringLiteral("\r\n"));
}

bool Text::bitmapStrikesAt(const QString &face, int dotsPerInch)
{
    return FaceResolution::hasBitmapStrike(face, FontUnits::pointsToHeight(kFirstSize, dotsPerInch)) &&
           FaceResolution::hasBitmapStrike(face, FontUnits::pointsToHeight(kSecondSize, dotsPerInch));
}

void TfrmMain::FormShow(QObject *)
{
    TestText = Text::sampleText();
}

// Starts the test on the white window the launcher leaves behind. The labels
// get their size, caption, colour and place while still hidden, so they
// appear at once in their final state.
void TfrmMain::imgTextBlackClick(QObject *)
{
    TextStage = Text::Stage::BlackOnWhite8;
    BeginPattern(TextActive, std::nullopt, {StartStep::SetFlag, StartStep::HideLauncher});
    SetTextFontSize(Text::kFirstSize);
    SetTextCaptions();
    SetTextFontColor(clBlack);
    PlaceTextLabels();
    ShowTextLabels(true);
}

// One click: stage 1 -> 2 -> 3 -> 4 -> launcher.
void TfrmMain::FinishTextTest(QObject *)
{
    if (!TextActive)
        return;
    switch (TextStage) {
    case Text::Stage::BlackOnWhite8:
        // -> 8 points white on black; sizes and places stay.
        setColor(clBlack);
        SetTextFontColor(clWhite);
        TextStage = Text::Stage::WhiteOnBlack8;
        break;
    case Text::Stage::WhiteOnBlack8:
        // -> 10 points black on white; the larger blocks are placed anew.
        setColor(clWhite);
        SetTextFontColor(clBlack);
        SetTextFontSize(Text::kSecondSize);
        PlaceTextLabels();
        TextStage = Text::Stage::BlackOnWhite10;
        break;
    case Text::Stage::BlackOnWhite10:
        // -> 10 points white on black, placed for the client size of now.
        setColor(clBlack);
        SetTextFontColor(clWhite);
        SetTextFontSize(Text::kSecondSize);
        PlaceTextLabels();
        TextStage = Text::Stage::WhiteOnBlack10;
        break;
    case Text::Stage::WhiteOnBlack10:
    case Text::Stage::Off:
        // The end: labels away first, then the launcher on white.
        TextStage = Text::Stage::Off;
        ShowTextLabels(false);
        ReturnToLauncher(TextActive);
        break;
    }
}

void TfrmMain::SetTextFontSize(std::int32_t size)
{
    const bool strikes = Text::bitmapStrikesAt(lblCenter->Font().Name, ScreenScale::dotsPerInch(screen()));
    for (TLabel *label : textLabels(*this)) {
        label->setBitmapStrikes(strikes);
        label->setFontSize(size);
    }
}

void TfrmMain::SetTextCaptions()
{
    for (TLabel *label : textLabels(*this))
        label->setCaption(TestText);
}

void TfrmMain::SetTextFontColor(TColor color)
{
    for (TLabel *label : textLabels(*this))
        label->setFontColor(color);
}

// Corners and centre of the client area as it is now, from each label's
// auto-sized width and height. C++ division truncates toward zero, so an odd
// or negative difference leaves the centre label half a pixel up and left
// of (or toward) the true centre.
void TfrmMain::PlaceTextLabels()
{
    const int clientWidth = ClientWidth();
    const int clientHeight = ClientHeight();
    lblTopLeft->setLeft(0);
    lblTopLeft->setTop(0);
    lblBottomLeft->setLeft(0);
    lblBottomLeft->setTop(clientHeight - lblBottomLeft->Height());
    lblTopRight->setLeft(clientWidth - lblTopRight->Width());
    lblTopRight->setTop(0);
    lblBottomRight->setLeft(clientWidth - lblBottomRight->Width());
    lblBottomRight->setTop(clientHeight - lblBottomRight->Height());
    lblCenter->setLeft((clientWidth - lblCenter->Width()) / 2);
    lblCenter->setTop((clientHeight - lblCenter->Height()) / 2);
}

void TfrmMain::ShowTextLabels(bool visible)
{
    for (TLabel *label : textLabels(*this))
        label->setVisible(visible);
}
