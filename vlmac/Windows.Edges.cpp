// VLMac.Windows [drawing]: DrawEdge and DrawFrameControl on canvas device contexts.
#include "vlmac/Windows.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/GraphUtil.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Edges.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"

#include <algorithm>

namespace vlmac {

namespace {

// A side in this colour is left out.
constexpr COLORREF kNoColour = 0x1FFFFFFF;

// Draws one border of one-pixel lines with the DC's pen in each side's colour; a side
// without colour is left out. The DC's pen is put back afterwards.
class TBorderPainter {
public:
    // The pen selected now is recorded so the destructor can put it back.
    TBorderPainter(HDC dc, TCanvasQuartzEx& canvas) : FDC(dc), FCanvas(canvas)
    {
        // The canvas's own pen is selected first, so drawing keeps the pens set here.
        FCanvas.RequiredState(csHandleValid | csPenValid | csBrushValid);
        FOldPen = HPEN(FCanvas.GetHPen());
    }
    ~TBorderPainter()
    {
        // The old pen is selected again before the last pen made here is deleted, so the pen being
        // deleted is no longer selected in the DC.
        SelectObject(FDC, FOldPen);
        if (FPen)
            DeleteObject(FPen);
    }
    TBorderPainter(const TBorderPainter&) = delete;
    TBorderPainter& operator=(const TBorderPainter&) = delete;

    void Colour(COLORREF colour)
    {
        // The no-colour side gets a PS_NULL pen, so its line is drawn but leaves no mark. Other
        // colours keep only their 24 colour bits.
        const HPEN pen = CreatePen(colour == kNoColour ? PS_NULL : PS_SOLID, 1, colour & 0xFFFFFF);
        // The new pen is selected before the previous one is deleted, so the DC never holds a
        // deleted pen.
        SelectObject(FDC, pen);
        if (FPen)
            DeleteObject(FPen);
        FPen = pen;
    }
    void Line(LONG x1, LONG y1, LONG x2, LONG y2)
    {
        FCanvas.MoveTo(x1, y1);
        FCanvas.LineTo(x2, y2);
    }
    void Border(LONG L, LONG T, LONG R, LONG B, TEdgeColours colours, UINT flags)
    {
        // The full border is drawn as one run. The left side comes first, then the top. The right
        // and bottom sides then continue from (R,T) through (R,B) and end at (L,B).
        if ((flags & BF_RECT) == BF_RECT) {
            Colour(colours.TopLeft);
            Line(L, T, L, B);
            FCanvas.MoveTo(L, T);
            FCanvas.LineTo(R, T);
            Colour(colours.BottomRight);
            FCanvas.LineTo(R, B);
            FCanvas.LineTo(L, B);
            return;
        }
        if (flags & BF_LEFT) {
            Colour(colours.TopLeft);
            Line(L, T, L, B);
        }
        if (flags & BF_TOP) {
            Colour(colours.TopLeft);
            Line(L, T, R, T);
        }
        if (flags & BF_RIGHT) {
            Colour(colours.BottomRight);
            Line(R, T, R, B);
        }
        if (flags & BF_BOTTOM) {
            Colour(colours.BottomRight);
            Line(R, B, L, B);
        }
    }

private:
    HDC FDC;
    TCanvasQuartzEx& FCanvas;
    HPEN FOldPen = 0;
    HPEN FPen = 0;
};

}

BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    rtl::Assert((grfFlags & ~(BF_RECT | BF_MIDDLE)) == 0, u"DrawEdge does not yet implement this flag.");
    // The two bits of the outer pair (raised and sunken) cannot both be set, and neither can the
    // two bits of the inner pair; such an edge draws nothing.
    if ((edge & 3) == 3 || (edge & 0xC) == 0xC)
        return FALSE;
    if (!canvas || !qrc)
        return FALSE;
    // A border of two lines needs both an outer and an inner style; one of them alone gives a
    // single line.
    const bool inner = (edge & 3) != 0 && (edge & 0xC) != 0;
    if (grfFlags & BF_MIDDLE) {
        // The inside of the borders, in the DC's brush.
        RECT middle = *qrc;
        // The middle is inset by one pixel for each line of border. (0,0,10,10) with two lines
        // fills (2,2,8,8).
        const int borders = inner ? 2 : 1;
        InflateRect(&middle, -borders, -borders);
        if (!IsRectEmpty(&middle))
            FillRect(hdc, &middle, HBRUSH(canvas->GetHBrush()));
    }
    const UINT sides = grfFlags & BF_RECT;
    // The painter's destructor puts the DC's pen back when DrawEdge returns.
    TBorderPainter painter(hdc, *canvas);
    // Right and bottom are exclusive in a RECT, so the lines sit on right − 1 and bottom − 1.
    // (0,0,10,10) draws at 0 and 9.
    const LONG L = qrc->left, T = qrc->top, R = qrc->right - 1, B = qrc->bottom - 1;
    painter.Border(L, T, R, B, OuterEdgeColours(edge, kNoColour), sides);
    if (inner)
        painter.Border(L + 1, T + 1, R - 1, B - 1, InnerEdgeColours(edge), sides);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* lprc, UINT uType, UINT uState)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !lprc)
        return FALSE;
    if (uType == DFC_SCROLL) {
        // The button face is drawn pushed only when the state has both pushed and flat set.
        const UINT face = (uState & DFCS_PUSHED) && (uState & DFCS_FLAT) ? DFCS_PUSHED : 0;
        DrawFrameControl(hdc, lprc, DFC_BUTTON, face);
        const int w = lprc->right - lprc->left;
        const int h = lprc->bottom - lprc->top;
        // For a 30×15 rect at (0,0): cx = 10, cy = 5, s = 15 and the arrow size is 5. Left and
        // right arrows move by s / 6 = 2, to (12,3).
        const int cx = lprc->left + w / 3;
        const int cy = lprc->top + h / 3;
        const int s = std::min(w, h);
        switch (uState & 0xFF) {
        case DFCS_SCROLLUP: DrawArrow(canvas, TScrollDirection::sdUp, { cx, cy }, s / 3); break;
        case DFCS_SCROLLDOWN: DrawArrow(canvas, TScrollDirection::sdDown, { cx, cy }, s / 3); break;
        case DFCS_SCROLLLEFT: DrawArrow(canvas, TScrollDirection::sdLeft, { cx + s / 6, cy - s / 6 }, s / 3); break;
        case DFCS_SCROLLRIGHT: DrawArrow(canvas, TScrollDirection::sdRight, { cx + s / 6, cy - s / 6 }, s / 3); break;
        default: NotImplemented(u"DrawFrameControl (DFC_SCROLL)");
        }
        return TRUE;
    }
    if (uType != DFC_BUTTON)
        NotImplemented(u"DrawFrameControl");
    // The adjust flag is masked off here, so it does not change which face is drawn.
    switch (uState & ~DFCS_ADJUSTRECT) {
    case DFCS_BUTTONCHECK:
        // The check box is filled white before its sunken edge is drawn.
        canvas->FillRect2({ float(lprc->left), float(lprc->top), float(lprc->right), float(lprc->bottom) },
            0xFFFFFFFF);
        DrawEdge(hdc, lprc, EDGE_SUNKEN, BF_RECT);
        break;
    case DFCS_BUTTONPUSH: DrawEdge(hdc, lprc, EDGE_RAISED, BF_RECT); break;
    case DFCS_BUTTONPUSH | DFCS_PUSHED: DrawEdge(hdc, lprc, EDGE_SUNKEN, BF_RECT); break;
    default: NotImplemented(u"DrawFrameControl");
    }
    if (uState & DFCS_ADJUSTRECT)
        InflateRect(lprc, -2, -2);
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT rect, UINT uType, UINT uState)
{
    // The rect is taken by value, so a DFCS_ADJUSTRECT shrink changes only this copy and never
    // reaches the caller.
    return DrawFrameControl(hdc, &rect, uType, uState);
}

}
