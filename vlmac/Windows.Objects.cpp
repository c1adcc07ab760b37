#include "vlmac/Windows.h"

#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

namespace vlmac {

BOOL DeleteObject(HGDIOBJ h)
{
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
    if (plbrush.lbStyle == BS_PATTERN)
        NotImplemented(u"CreateBrushIndirect: BS_PATTERN");
    auto brush = std::make_unique<TBrushImpl>();
    brush->SetColor(TColor(plbrush.lbColor));
    brush->SetlbStyle(plbrush.lbStyle);
    brush->SetlbHatch(INT_PTR(plbrush.lbHatch));
    return GdiTable().CreateHandle(otBrush, std::move(brush), nullptr, false);
}

BOOL UnrealizeObject(HGDIOBJ)
{
    return TRUE;
}

}
