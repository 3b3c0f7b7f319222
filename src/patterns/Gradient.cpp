#include "patterns/Gradient.h"
#include "toolkit/LiveDrawingScope.h"
#include "ui/fMain.h"

#include <algorithm>

namespace {

bool isVertical(std::uint8_t direction) { return direction == 2 || direction == 4; }
bool isHorizontal(std::uint8_t direction) { return direction == 3 || direction == 5; }

} // namespace

// Integer division here truncates toward zero; client sizes are never negative.
GradientArea calcGradientArea(std::int32_t clientWidth, std::int32_t clientHeight, std::uint8_t direction)
{
    GradientArea area{clientWidth, clientHeight};
    if (isVertical(direction))
        area.drawWidth = clientWidth - clientWidth / 256;
    else if (isHorizontal(direction))
        area.drawHeight = clientHeight - clientHeight / 256;
    return area;
}

TColor gradientLineColor(TColor lowColor, TColor highColor, std::uint8_t direction, std::int32_t band)
{
    const int low8 = int(band & 0xFF);
    const int v = (direction == 4 || direction == 5) ? 255 - low8 : low8;
    if (lowColor == clBlack) {
        if (highColor == clRed)
            return rgbToColor(v, 0, 0);
        if (highColor == clLime)
            return rgbToColor(0, v, 0);
        if (highColor == clBlue)
            return rgbToColor(0, 0, v);
    } else {
        if (lowColor == clRed)
            return rgbToColor(255, v, v);
        if (lowColor == clLime)
            return rgbToColor(v, 255, v);
        if (lowColor == clBlue)
            return rgbToColor(v, v, 255);
    }
    // Black to white, and any pair outside the seven schemes, shows the gray ramp.
    return rgbToColor(v, v, v);
}

void drawGradient(TCanvas &canvas, TColor lowColor, TColor highColor, std::uint8_t direction,
                  std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t width, std::int32_t height)
{
    const bool vertical = isVertical(direction);
    if (!vertical && !isHorizontal(direction))
        return;
    // A negative extent would give a negative band step and a band that never
    // advances; no window is that small, but the loop must still end.
    const std::int32_t s = std::max<std::int32_t>(0, (vertical ? drawWidth : drawHeight) / 256);
    const std::int32_t bound = direction == 2 ? drawWidth : (vertical ? width : height);

    std::int32_t p = 0;
    std::int32_t band = 0;
    while (p < bound) {
        // A band, once started, always draws all of its s + 1 lines.
        for (std::int32_t line = 0; line <= s; ++line) {
            canvas.Pen.Style = TPenStyle::psSolid;
            canvas.Pen.Color = gradientLineColor(lowColor, highColor, direction, band);
            // LineTo leaves out its end point, so each line covers exactly one
            // column (rows 0 .. drawHeight - 1) or one row (columns 0 .. drawWidth - 1).
            if (vertical) {
                canvas.MoveTo(p, 0);
                canvas.LineTo(p, drawHeight);
            } else {
                canvas.MoveTo(0, p);
                canvas.LineTo(drawWidth, p);
            }
            ++p;
        }
        ++band;
    }
}

void TfrmMain::CalcGradientArea(std::uint8_t Direction)
{
    const GradientArea area = calcGradientArea(ClientWidth(), ClientHeight(), Direction);
    DrawWidth = area.drawWidth;
    DrawHeight = area.drawHeight;
}

void TfrmMain::DrawGradient(TColor LowColor, TColor HighColor, std::uint8_t Direction)
{
    setColor(HighColor);
    pnlMain->setVisible(false);
    CalcGradientArea(Direction);
    GradientActive = true;
    const LiveDrawingScope drawing(*this);
    drawGradient(Canvas, LowColor, HighColor, Direction, DrawWidth, DrawHeight, Width(), Height());
}

void TfrmMain::FinishGradientTest()
{
    if (!GradientActive)
        return;
    GradientActive = false;
    pnlMain->setVisible(true);
    setColor(clWhite);
}

void TfrmMain::imgGradient1Click(QObject *) { DrawGradient(clBlack, clWhite, 2); }
void TfrmMain::imgGradient2Click(QObject *) { DrawGradient(clBlack, clWhite, 3); }
void TfrmMain::imgGradient3Click(QObject *) { DrawGradient(clBlack, clWhite, 4); }
void TfrmMain::imgGradient4Click(QObject *) { DrawGradient(clBlack, clWhite, 5); }
void TfrmMain::imgGradientBR1Click(QObject *) { DrawGradient(clBlack, clRed, 2); }
void TfrmMain::imgGradientBR2Click(QObject *) { DrawGradient(clBlack, clRed, 3); }
void TfrmMain::imgGradientBR3Click(QObject *) { DrawGradient(clBlack, clRed, 4); }
void TfrmMain::imgGradientBR4Click(QObject *) { DrawGradient(clBlack, clRed, 5); }
void TfrmMain::imgGradientBG1Click(QObject *) { DrawGradient(clBlack, clLime, 2); }
void TfrmMain::imgGradientBG2Click(QObject *) { DrawGradient(clBlack, clLime, 3); }
void TfrmMain::imgGradientBG3Click(QObject *) { DrawGradient(clBlack, clLime, 4); }
void TfrmMain::imgGradientBG4Click(QObject *) { DrawGradient(clBlack, clLime, 5); }
void TfrmMain::imgGradientBB1Click(QObject *) { DrawGradient(clBlack, clBlue, 2); }
void TfrmMain::imgGradientBB2Click(QObject *) { DrawGradient(clBlack, clBlue, 3); }
void TfrmMain::imgGradientBB3Click(QObject *) { DrawGradient(clBlack, clBlue, 4); }
void TfrmMain::imgGradientBB4Click(QObject *) { DrawGradient(clBlack, clBlue, 5); }
void TfrmMain::imgGradientRW1Click(QObject *) { DrawGradient(clRed, clWhite, 2); }
void TfrmMain::imgGradientRW2Click(QObject *) { DrawGradient(clRed, clWhite, 3); }
void TfrmMain::imgGradientRW3Click(QObject *) { DrawGradient(clRed, clWhite, 4); }
void TfrmMain::imgGradientRW4Click(QObject *) { DrawGradient(clRed, clWhite, 5); }
void TfrmMain::imgGradientGW1Click(QObject *) { DrawGradient(clLime, clWhite, 2); }
void TfrmMain::imgGradientGW2Click(QObject *) { DrawGradient(clLime, clWhite, 3); }
void TfrmMain::imgGradientGW3Click(QObject *) { DrawGradient(clLime, clWhite, 4); }
void TfrmMain::imgGradientGW4Click(QObject *) { DrawGradient(clLime, clWhite, 5); }
void TfrmMain::imgGradientBW1Click(QObject *) { DrawGradient(clBlue, clWhite, 2); }
void TfrmMain::imgGradientBW2Click(QObject *) { DrawGradient(clBlue, clWhite, 3); }
void TfrmMain::imgGradientBW3Click(QObject *) { DrawGradient(clBlue, clWhite, 4); }
void TfrmMain::imgGradientBW4Click(QObject *) { DrawGradient(clBlue, clWhite, 5); }
