/*
 * Draws the Windows-style caret by inverting its rounded shape rectangle on the canvas's device
 * context, and only while its absolute opacity is above 0.5. Registering adds a factory that makes
 * TWinCaretRectangle flashers for the TWinCaret class name; unregistering removes it.
 */
#include "vlmac/MacOS/Graphics.Caret.h"

#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Cursors.h"
#include "vlmac/Windows.h"

namespace vlmac {

void TWinCaretRectangle::Paint(fmx::TCanvas& canvas)
{
    if (AbsoluteOpacity() <= 0.5f)
        return;
    const fmx::TRectF shape = ShapeRect();
    // Rounded as the layer rounds: halves to the even integer.
    const RECT r { LONG(rtl::Round(shape.Left)), LONG(rtl::Round(shape.Top)), LONG(rtl::Round(shape.Right)),
                   LONG(rtl::Round(shape.Bottom)) };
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
