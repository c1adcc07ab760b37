/*
 * Keeps one registered colour chooser in a file-level pointer and routes ChooseColor through it.
 * CC.rgbResult is copied in, and copied back only when the dialog returns OK.
 */
#include "vlmac/CommDlg.h"

#include "vlmac/Windows.h"

namespace vlmac {

namespace {

IColorChooser* colorChooser = nullptr;

}

IColorChooser* SetColorChooser(IColorChooser* Chooser)
{
    IColorChooser* previous = colorChooser;
    colorChooser = Chooser;
    return previous;
}

BOOL ChooseColor(TChooseColor& CC)
{
    if (!colorChooser)
        NotImplemented(u"ChooseColor");
    TColor color = static_cast<TColor>(CC.rgbResult);
    // On cancel the function returns before the write-back, so CC.rgbResult keeps its old value.
    if (!colorChooser->ChooseColor(color))
        return FALSE;
    CC.rgbResult = static_cast<COLORREF>(color);
    return TRUE;
}

}
