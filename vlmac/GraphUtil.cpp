/*
 * Draws a direction's triangle on a FireMonkey canvas. It scales the shared corner table by Size,
 * fills the result and outlines it, then puts back the canvas's fill and stroke width.
 */
#include "vlmac/GraphUtil.h"

#include "platform/fmx/Canvas.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

namespace vlmac {

void DrawArrow(fmx::TCanvas* ACanvas, TScrollDirection Direction, rtl::TPoint Location, int32_t Size)
{
    if (!ACanvas)
        return;
    // The handle, pen and brush are made valid before the pen's colour and thickness are read
    // below.
    CanvasRequiredState(*ACanvas, csHandleValid | csPenValid | csBrushValid);
    const fmx::TBrush oldFill = ACanvas->Fill();
    const float oldThickness = ACanvas->Stroke().Thickness;
    // The brush takes the pen's colour and the pen a width of 1, for this triangle only.
    ACanvas->Fill() = fmx::TBrush(fmx::TBrushKind::Solid, ACanvas->Stroke().Color);
    ACanvas->Stroke().Thickness = 1;
    fmx::TPolygon fill;
    fmx::TPolygon outline;
    for (const rtl::TPoint& p : kArrowCorners[size_t(Direction)]) {
        const float x = float(Location.X + Size * p.X);
        const float y = float(Location.Y + Size * p.Y);
        fill.push_back({ x, y });
        // The outline sits half a pixel off the fill so a one-pixel stroke covers whole pixels.
        // For example, Location (10,4), Size 3 and sdRight give fill corners (10,4), (13,7) and
        // (10,10).
        outline.push_back({ x + 0.5f, y + 0.5f });
    }
    ACanvas->FillPolygon(fill, 1);
    ACanvas->DrawPolygon(outline, 1);
    ACanvas->Stroke().Thickness = oldThickness;
    ACanvas->Fill() = oldFill;
}

}
