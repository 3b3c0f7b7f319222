/*
 * Draws colour ramps as bands of one-pixel lines across or down the window. A click handler gives
 * DrawGradient two end colours and a direction; it begins the pattern, stores the drawing area in
 * DrawWidth and DrawHeight and calls drawGradient, which asks gradientLineColor for the colour of
 * each band. The free functions keep no state of their own, so the ramp follows from their
 * arguments alone.
 */
#include "patterns/Gradient.h"
#include "toolkit/LiveDrawingScope.h"
#include "ui/fMain.h"

#include <algorithm>

// Integer division here truncates toward zero; client sizes are never negative.
GradientArea calcGradientArea(std::int32_t clientWidth, std::int32_t clientHeight, GradientDirection direction)
{
    // Only the extent along the ramp is shortened: a width of 1920 becomes 1920 - 7 = 1913. Below
    // 256 nothing is taken off.
    GradientArea area{clientWidth, clientHeight};
    if (isAcross(direction))
        area.drawWidth = clientWidth - clientWidth / 256;
    else if (isDown(direction))
        area.drawHeight = clientHeight - clientHeight / 256;
    return area;
}

TColor gradientLineColor(TColor lowColor, TColor highColor, GradientDirection direction, std::int32_t band)
{
    // The level wraps after 256 bands: band 256 has level 0 again. Falling directions mirror it,
    // so band 10 gives 245.
    const int low8 = int(band & 0xFF);
    const int v = isFalling(direction) ? 255 - low8 : low8;
    // From black a single channel grows; from a colour its own channel stays at 255 while the
    // other two grow towards white. At level 100, black to red gives (100, 0, 0) and red to white
    // (255, 100, 100). With a coloured low end, highColor is not looked at.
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

void drawGradient(TCanvas &canvas, TColor lowColor, TColor highColor, GradientDirection direction,
                  std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t width, std::int32_t height)
{
    const bool vertical = isAcross(direction);
    if (!vertical && !isDown(direction))
        return;
    // A negative extent would give a negative band step and a band that never
    // advances; no window is that small, but the loop must still end.
    const std::int32_t s = std::max<std::int32_t>(0, (vertical ? drawWidth : drawHeight) / 256);
    // Only AcrossRising stops at the shortened extent. With 1024 columns drawWidth is 1020 and s
    // is 3, so its bands of four end at column 1019 with level 254, and the last four columns keep
    // the background, the top colour. AcrossFalling runs on to column 1023 and ends at level 0.
    const std::int32_t bound = direction == GradientDirection::AcrossRising ? drawWidth : (vertical ? width : height);

    std::int32_t p = 0;
    std::int32_t band = 0;
    // Tested between bands only, so the last band may pass the bound by up to s lines: with a
    // bound of 1913 and s = 7 it starts at 1912 and ends at 1919.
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

void TfrmMain::CalcGradientArea(GradientDirection Direction)
{
    const GradientArea area = calcGradientArea(ClientWidth(), ClientHeight(), Direction);
    DrawWidth = area.drawWidth;
    DrawHeight = area.drawHeight;
}

// The background is the ramp's top colour, set before the launcher goes.
void TfrmMain::DrawGradient(TColor LowColor, TColor HighColor, GradientDirection Direction)
{
    BeginPattern(GradientActive, HighColor, {StartStep::SetBackground, StartStep::HideLauncher, StartStep::SetFlag});
    // Has to come before the drawing, which takes DrawWidth and DrawHeight from the fields set
    // here.
    CalcGradientArea(Direction);
    // A named object, so that it lasts until the function returns and spans the whole drawing.
    const LiveDrawingScope drawing(*this);
    // The line lengths and the band thickness come from the client size, the bounds of all
    // directions but AcrossRising from Width() and Height().
    drawGradient(Canvas, LowColor, HighColor, Direction, DrawWidth, DrawHeight, Width(), Height());
}

void TfrmMain::FinishGradientTest()
{
    // The same flag that DrawGradient gave to BeginPattern.
    ReturnToLauncher(GradientActive);
}

// The digit before Click gives the direction in every group: 1 across rising, 2 down rising, 3
// across falling, 4 down falling.
void TfrmMain::imgGradient1Click(QObject *) { DrawGradient(clBlack, clWhite, GradientDirection::AcrossRising); }
void TfrmMain::imgGradient2Click(QObject *) { DrawGradient(clBlack, clWhite, GradientDirection::DownRising); }
void TfrmMain::imgGradient3Click(QObject *) { DrawGradient(clBlack, clWhite, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradient4Click(QObject *) { DrawGradient(clBlack, clWhite, GradientDirection::DownFalling); }
void TfrmMain::imgGradientBR1Click(QObject *) { DrawGradient(clBlack, clRed, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientBR2Click(QObject *) { DrawGradient(clBlack, clRed, GradientDirection::DownRising); }
void TfrmMain::imgGradientBR3Click(QObject *) { DrawGradient(clBlack, clRed, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientBR4Click(QObject *) { DrawGradient(clBlack, clRed, GradientDirection::DownFalling); }
void TfrmMain::imgGradientBG1Click(QObject *) { DrawGradient(clBlack, clLime, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientBG2Click(QObject *) { DrawGradient(clBlack, clLime, GradientDirection::DownRising); }
void TfrmMain::imgGradientBG3Click(QObject *) { DrawGradient(clBlack, clLime, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientBG4Click(QObject *) { DrawGradient(clBlack, clLime, GradientDirection::DownFalling); }
void TfrmMain::imgGradientBB1Click(QObject *) { DrawGradient(clBlack, clBlue, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientBB2Click(QObject *) { DrawGradient(clBlack, clBlue, GradientDirection::DownRising); }
void TfrmMain::imgGradientBB3Click(QObject *) { DrawGradient(clBlack, clBlue, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientBB4Click(QObject *) { DrawGradient(clBlack, clBlue, GradientDirection::DownFalling); }
// From here on the ramps end in white, so the background is white too, and a rising ramp starts
// with the pure colour in band 0.
void TfrmMain::imgGradientRW1Click(QObject *) { DrawGradient(clRed, clWhite, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientRW2Click(QObject *) { DrawGradient(clRed, clWhite, GradientDirection::DownRising); }
void TfrmMain::imgGradientRW3Click(QObject *) { DrawGradient(clRed, clWhite, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientRW4Click(QObject *) { DrawGradient(clRed, clWhite, GradientDirection::DownFalling); }
void TfrmMain::imgGradientGW1Click(QObject *) { DrawGradient(clLime, clWhite, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientGW2Click(QObject *) { DrawGradient(clLime, clWhite, GradientDirection::DownRising); }
void TfrmMain::imgGradientGW3Click(QObject *) { DrawGradient(clLime, clWhite, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientGW4Click(QObject *) { DrawGradient(clLime, clWhite, GradientDirection::DownFalling); }
void TfrmMain::imgGradientBW1Click(QObject *) { DrawGradient(clBlue, clWhite, GradientDirection::AcrossRising); }
void TfrmMain::imgGradientBW2Click(QObject *) { DrawGradient(clBlue, clWhite, GradientDirection::DownRising); }
void TfrmMain::imgGradientBW3Click(QObject *) { DrawGradient(clBlue, clWhite, GradientDirection::AcrossFalling); }
void TfrmMain::imgGradientBW4Click(QObject *) { DrawGradient(clBlue, clWhite, GradientDirection::DownFalling); }
