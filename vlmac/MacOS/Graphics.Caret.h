// The caret shape of the Windows-style layer: it blinks by inverting the pixels under the
// caret, so it shows on any background and its colour plays no part.
#pragma once

#include "platform/fmx/Caret.h"

namespace vlmac {

class TWinCaretRectangle : public fmx::TCaretRectangle {
    RTL_CLASS(TWinCaretRectangle)
public:
    using fmx::TCaretRectangle::TCaretRectangle;
    // Inverts the caret's rectangle (rounded to whole pixels) through the canvas's device
    // context while the caret is in its shown half of the blink; paints nothing otherwise.
    void Paint(fmx::TCanvas& canvas) override;
};

// Makes TWinCaretRectangle the shape of every TWinCaret, and takes it back.
void RegisterWinCaretShape();
void UnregisterWinCaretShape();

}
