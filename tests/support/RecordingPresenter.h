#pragma once
// A canvas presenter that records, in drawing order, what the canvas hands
// on for the screen, so that a test can check which areas were shown and
// when: solid areas (rectangle sides, horizontal and vertical lines) with
// their colour, and areas drawn pixel by pixel (slanted lines, ellipses).
#include "toolkit/Canvas.h"

#include <QList>
#include <QRect>
#include <QRgb>

namespace TestSupport {

class RecordingPresenter : public CanvasPresenter {
public:
    struct Call {
        QRect rect;
        bool fill; // a solid area in `rgb`; otherwise an area drawn pixel by pixel
        QRgb rgb;
    };
    QList<Call> calls;   // every call
    QList<QRect> fills;  // the solid areas alone
    QList<QRect> images; // the areas drawn pixel by pixel alone

    void presentFill(const QRect &rect, QRgb rgb) override
    {
        calls.append({rect, true, rgb});
        fills.append(rect);
    }
    void presentImage(const QRect &rect) override
    {
        calls.append({rect, false, 0});
        images.append(rect);
    }
};

} // namespace TestSupport
