// What the standard controls' sources share and their header does not publish.
#pragma once

#include "vlmac/StdCtrls.h"

namespace vlmac {

// Draws a text the disabled way: a white copy one pixel to the right and down, then the
// text itself in the button-shadow colour; the font keeps its colour afterwards. draw
// paints the text into the rectangle it is given (with DT_CALCRECT, it may change it).
template <class Draw>
void DrawDisabledText(TFont& Font, rtl::TRect& Rect, Draw draw)
{
    const TColor colour = Font.GetColor();
    rtl::TRect shadow { Rect.Left + 1, Rect.Top + 1, Rect.Right + 1, Rect.Bottom + 1 };
    Font.SetColor(clWhite);
    draw(shadow);
    Font.SetColor(clBtnShadow);
    draw(Rect);
    Font.SetColor(colour);
}

}
