#include "patterns/Geometry.h"
#include "toolkit/LiveDrawingScope.h"
#include "ui/fMain.h"

namespace {

void beginFigure(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height)
{
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = penColor;
    // With the clear brush only the outline: columns 0 and width - 1, rows 0 and height - 1.
    canvas.Rectangle(0, 0, width, height);
}

} // namespace

TColor geometryWindowColor(TColor penColor, TColor current)
{
    if (penColor == clBlack)
        return clWhite;
    if (penColor == clRed || penColor == clLime || penColor == clBlue)
        return clBlack;
    return current;
}

void drawGeometryCircles(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height)
{
    beginFigure(canvas, penColor, width, height);
    // Truncation toward zero: in a window higher than wide `left` is negative
    // and rounds up (width - height = -257 gives -128); the centre circle is
    // clipped at both sides.
    const std::int32_t left = (width - height) / 2;
    const std::int32_t corner = height / 2;
    canvas.Ellipse(left, 0, width - left, height);
    canvas.Ellipse(0, 0, corner, corner);
    canvas.Ellipse(0, corner, corner, height);
    canvas.Ellipse(width - corner, 0, width, corner);
    canvas.Ellipse(width - corner, corner, width, height);
}

void drawGeometryGrid(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height)
{
    beginFigure(canvas, penColor, width, height);
    const std::int32_t cell = width / 8;
    // Below a width of 8 the cell size is 0: the number of rows height div
    // cell would divide by zero, and lines at cell * i would all fall on the
    // outer rectangle's left column. The outer rectangle alone is the figure then.
    if (cell <= 0)
        return;
    // LineTo leaves out its end point: a vertical line covers rows 0 .. height - 1,
    // a horizontal one columns 0 .. width - 1.
    for (std::int32_t i = 1; i <= 7; ++i) {
        canvas.MoveTo(cell * i, 0);
        canvas.LineTo(cell * i, height);
    }
    const std::int32_t rows = height / cell;
    for (std::int32_t i = 1; i <= rows; ++i) {
        canvas.MoveTo(0, cell * i);
        canvas.LineTo(width, cell * i);
    }
}

// Both figures start alike: the background for the pen colour, set only when
// it differs from the window's and before the launcher goes, then the figure.
void TfrmMain::DrawGeometry(TColor penColor, GeometryFigure draw)
{
    std::optional<TColor> background;
    if (const TColor color = geometryWindowColor(penColor, Color()); color != Color())
        background = color;
    BeginPattern(GeometryActive, background, {StartStep::SetFlag, StartStep::SetBackground, StartStep::HideLauncher});
    const LiveDrawingScope drawing(*this);
    draw(Canvas, penColor, ClientWidth(), ClientHeight());
}

void TfrmMain::DrawGeometryCircles(TColor penColor)
{
    DrawGeometry(penColor, drawGeometryCircles);
}

void TfrmMain::DrawGeometryGrid(TColor penColor)
{
    DrawGeometry(penColor, drawGeometryGrid);
}

// Pen colour and clear brush stay as the test set them.
void TfrmMain::FinishGeometryTest()
{
    ReturnToLauncher(GeometryActive);
}

void TfrmMain::imgGeometry1Click(QObject *) { DrawGeometryCircles(clBlack); }
void TfrmMain::imgGeometryR1Click(QObject *) { DrawGeometryCircles(clRed); }
void TfrmMain::imgGeometryG1Click(QObject *) { DrawGeometryCircles(clLime); }
void TfrmMain::imgGeometryB1Click(QObject *) { DrawGeometryCircles(clBlue); }
void TfrmMain::imgGeometry2Click(QObject *) { DrawGeometryGrid(clBlack); }
void TfrmMain::imgGeometryR2Click(QObject *) { DrawGeometryGrid(clRed); }
void TfrmMain::imgGeometryG2Click(QObject *) { DrawGeometryGrid(clLime); }
void TfrmMain::imgGeometryB2Click(QObject *) { DrawGeometryGrid(clBlue); }
