#include "patterns/IntensiveBox.h"

#include "toolkit/LiveDrawingScope.h"
#include "toolkit/Pointer.h"
#include "ui/fMain.h"

TColor IntensiveBox::firstColor(TColor testColor)
{
    return testColor == clBlack ? clWhite : testColor;
}

TColor IntensiveBox::secondColor(TColor)
{
    return clBlack;
}

TColor IntensiveBox::nextPenColor(TColor testColor, TColor pen)
{
    if (testColor == clBlack) {
        if (pen == clBlack)
            return clWhite;
        if (pen == clWhite)
            return clBlack;
        return pen;
    }
    if (pen == testColor)
        return clBlack;
    if (pen == clBlack)
        return testColor;
    return pen;
}

// Frame k has the inset 4k. Its columns run from the inset to the client width
// minus the inset, both included; each column is a move-to two rows above the
// inset and a line-to two rows below the client height minus the inset, whose
// end point is not painted. The loop goes on while the inset is at most half
// the client height (division truncating toward zero), so a frame whose
// column range is empty still counts and still switches the pen.
IntensiveBox::SweepCount IntensiveBox::drawFrames(TCanvas &canvas, TColor testColor, const std::function<QSize()> &clientSize)
{
    SweepCount count;
    for (int inset = 0; inset <= clientSize().height() / 2; inset += 4) {
        for (int x = inset; x <= clientSize().width() - inset; ++x) {
            canvas.MoveTo(x, inset - 2);
            canvas.LineTo(x, clientSize().height() - inset + 2);
            ++count.lines;
        }
        canvas.Pen.Color = nextPenColor(testColor, canvas.Pen.Color);
        ++count.frames;
    }
    return count;
}

// Starts the test and draws the whole pattern before returning; the window
// keeps its white. The pointer is hidden only while the frames are drawn and
// comes back however the drawing ends, once the last frame is on its way to
// the screen; an error then goes on to the event loop's error box with the
// test still active, so the next click on the window ends it as usual.
void TfrmMain::DrawBoxTest(TColor testColor)
{
    BeginPattern(BoxActive, std::nullopt, {StartStep::SetFlag, StartStep::HideLauncher});
    Canvas.Pen.Style = TPenStyle::psSolid;
    Canvas.Pen.Color = IntensiveBox::firstColor(testColor);
    const ScreenCursorScope cursor(Screen::crNone);
    const LiveDrawingScope drawing(*this);
    IntensiveBox::drawFrames(Canvas, testColor, [this] { return QSize(ClientWidth(), ClientHeight()); });
}

void TfrmMain::FinishBoxTest()
{
    ReturnToLauncher(BoxActive);
}

void TfrmMain::imgBoxBlackClick(QObject *)
{
    DrawBoxTest(clBlack);
}

void TfrmMain::imgBoxRedClick(QObject *)
{
    DrawBoxTest(clRed);
}

void TfrmMain::imgBoxGreenClick(QObject *)
{
    DrawBoxTest(clLime);
}

void TfrmMain::imgBoxBlueClick(QObject *)
{
    DrawBoxTest(clBlue);
}
