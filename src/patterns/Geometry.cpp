// Geometry test.
#include "patterns/Geometry.h"
#include "ui/fMain.h"

namespace {

void beginFigure(TCanvas &canvas, TColor PenColor, std::int32_t W, std::int32_t H)
{
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Color = PenColor;
    // With the clear brush only the outline: columns 0 and W - 1, rows 0 and H - 1.
    canvas.Rectangle(0, 0, W, H);
}

} // namespace

TColor geometryWindowColor(TColor PenColor, TColor current)
{
    if (PenColor == clBlack)
        return clWhite;
    if (PenColor == clRed || PenColor == clLime || PenColor == clBlue)
        return clBlack;
    return current;
}

void drawGeometryCircles(TCanvas &canvas, TColor PenColor, std::int32_t W, std::int32_t H)
{
    beginFigure(canvas, PenColor, W, H);
    // Truncation toward zero: in a window higher than wide L is negative and
    // rounds up (W - H = -257 gives -128); the centre circle is clipped at both sides.
    const std::int32_t L = (W - H) / 2;
    const std::int32_t R = H / 2;
    canvas.Ellipse(L, 0, W - L, H);
    canvas.Ellipse(0, 0, R, R);
    canvas.Ellipse(0, R, R, H);
    canvas.Ellipse(W - R, 0, W, R);
    canvas.Ellipse(W - R, R, W, H);
}

void drawGeometryGrid(TCanvas &canvas, TColor PenColor, std::int32_t W, std::int32_t H)
{
    beginFigure(canvas, PenColor, W, H);
    const std::int32_t C = W / 8;
    // Below a width of 8 the cell size is 0: the number of rows H div C would
    // divide by zero, and lines at C*i would all fall on the outer rectangle's
    // left column. The outer rectangle alone is the figure then.
    if (C <= 0)
        return;
    // LineTo leaves out its end point: a vertical line covers rows 0 .. H - 1,
    // a horizontal one columns 0 .. W - 1.
    for (std::int32_t i = 1; i <= 7; ++i) {
        canvas.MoveTo(C * i, 0);
        canvas.LineTo(C * i, H);
    }
    const std::int32_t N = H / C;
    for (std::int32_t i = 1; i <= N; ++i) {
        canvas.MoveTo(0, C * i);
        canvas.LineTo(W, C * i);
    }
}

void TfrmMain::DrawGeometryCircles(TColor PenColor)
{
    GeometryActive = true;
    if (const TColor color = geometryWindowColor(PenColor, Color()); color != Color())
        setColor(color);
    pnlMain->setVisible(false);
    const LiveDrawingScope drawing(*this);
    drawGeometryCircles(Canvas, PenColor, ClientWidth(), ClientHeight());
}

void TfrmMain::DrawGeometryGrid(TColor PenColor)
{
    GeometryActive = true;
    if (const TColor color = geometryWindowColor(PenColor, Color()); color != Color())
        setColor(color);
    pnlMain->setVisible(false);
    const LiveDrawingScope drawing(*this);
    drawGeometryGrid(Canvas, PenColor, ClientWidth(), ClientHeight());
}

// Pen colour and clear brush stay as the test set them.
void TfrmMain::FinishGeometryTest()
{
    if (!GeometryActive)
        return;
    GeometryActive = false;
    pnlMain->setVisible(true);
    setColor(clWhite);
}

void TfrmMain::imgGeometry1Click(QObject *) { DrawGeometryCircles(clBlack); }
void TfrmMain::imgGeometryR1Click(QObject *) { DrawGeometryCircles(clRed); }
void TfrmMain::imgGeometryG1Click(QObject *) { DrawGeometryCircles(clLime); }
void TfrmMain::imgGeometryB1Click(QObject *) { DrawGeometryCircles(clBlue); }
void TfrmMain::imgGeometry2Click(QObject *) { DrawGeometryGrid(clBlack); }
void TfrmMain::imgGeometryR2Click(QObject *) { DrawGeometryGrid(clRed); }
void TfrmMain::imgGeometryG2Click(QObject *) { DrawGeometryGrid(clLime); }
void TfrmMain::imgGeometryB2Click(QObject *) { DrawGeometryGrid(clBlue); }
