#include "vlmac/MacOS/Graphics.Caret.h"

#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Cursors.h"
#include "vlmac/Windows.h"

#include <cmath>

namespace vlmac {

void TWinCaretRectangle::Paint(fmx::TCanvas& canvas)
{
    if (AbsoluteOpacity() <= 0.5f)
        return;
    const fmx::TRectF shape = ShapeRect();
    const RECT r { LONG(std::lround(shape.Left)), LONG(std::lround(shape.Top)),
                   LONG(std::lround(shape.Right)), LONG(std::lround(shape.Bottom)) };
    InvertRect(TCanvasCHelper::Handle(canvas), &r);
}

void RegisterWinCaretShape()
{
    fmx::TCaret::RegisterFlasherClass(
        [](fmx::TCaret& caret) { return std::make_unique<TWinCaretRectangle>(caret); },
        TWinCaret::StaticClassName());
}

void UnregisterWinCaretShape()
{
    fmx::TCaret::UnregisterFlasherClass(TWinCaret::StaticClassName());
}

}
