#include "vlmac/Windows.h"

#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

namespace vlmac {

BOOL DeleteObject(HGDIOBJ h)
{
    // An own device context draws through the context of the bitmap selected into it: the
    // bitmap stays until it is deselected.
    if (GdiTable().GetType(static_cast<DWORD>(h)) == otBitmap2 && !GdiTable().IsStockObject(static_cast<DWORD>(h))) {
        TBitmapImpl2* bitmap = GdiTable().GetBitmap2(static_cast<DWORD>(h));
        if (bitmap && bitmap->IsSelected())
            return FALSE;
    }
    return GdiTable().DeleteHandle(static_cast<DWORD>(h)) ? TRUE : FALSE;
}

HGDIOBJ GetStockObject(int i)
{
    return TDCImpl::GetStockObject(i);
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    auto pen = std::make_unique<TBrushImpl>();
    pen->SetColor(TColor(color));
    pen->SetPenStyle(DWORD(iStyle));
    pen->SetPenWidth(DWORD(cWidth));
    pen->SetAttrs(BRUSH_ATTR_PEN);
    return GdiTable().CreateHandle(otPen, std::move(pen), nullptr, false);
}

HPEN CreatePenIndirect(const tagLOGPEN& plpen)
{
    return CreatePen(int(plpen.lopnStyle), plpen.lopnWidth.x, plpen.lopnColor);
}

HBRUSH CreateBrushIndirect(const tagLOGBRUSH& plbrush)
{
    auto brush = std::make_unique<TBrushImpl>();
    brush->SetColor(TColor(plbrush.lbColor));
    brush->SetlbStyle(plbrush.lbStyle);
    INT_PTR hatch = INT_PTR(plbrush.lbHatch);
    if (plbrush.lbStyle == BS_PATTERN) {
        // The brush keeps a copy of its own, which the table owns through the copy's
        // handle and the brush deletes with itself.
        TBitmap* pattern = GdiTable().GetBitmap(DWORD(plbrush.lbHatch));
        if (!pattern)
            return 0;
        auto copy = std::make_unique<TBitmapImpl>();
        copy->Assign(pattern);
        const HBITMAP copyHandle = copy->Handle();
        if (copyHandle == 0)
            return 0;
        GdiTable().AdoptObject(DWORD(copyHandle));
        (void)copy.release();
        hatch = INT_PTR(copyHandle);
    }
    brush->SetlbHatch(hatch);
    return GdiTable().CreateHandle(otBrush, std::move(brush), nullptr, false);
}

HBRUSH CreatePatternBrush(HBITMAP hbm)
{
    return CreateBrushIndirect({ BS_PATTERN, 0, UINT_PTR(hbm) });
}

BOOL UnrealizeObject(HGDIOBJ)
{
    return TRUE;
}

}
