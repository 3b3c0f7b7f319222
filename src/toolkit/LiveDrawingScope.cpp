/*
 * Shows the form's background on entry and presents rectangles still held back on exit.
 */
#include "toolkit/LiveDrawingScope.h"

#include "toolkit/Form.h"
#include "toolkit/ScreenPresenter.h"

LiveDrawingScope::LiveDrawingScope(TForm &form) : form_(form)
{
    form_.ShowBackgroundNow();
}

LiveDrawingScope::~LiveDrawingScope()
{
    form_.presenter()->presentNow();
}
