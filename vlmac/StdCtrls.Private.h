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

// The typed-character filters of the edit and the memo: the character in the case form
// (the first unit of the locale-aware form: "ß" upper-cases to "SS"), then with
// NumbersOnly anything but a digit or a backspace becomes 0.
void FilterTypedKey(char16_t& Key, TEditCharCase CharCase, bool NumbersOnly);

}
