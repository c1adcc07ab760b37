#include "vlmac/WinInternal.WinDC.h"

#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"

#include <array>

namespace vlmac {

namespace {

// Indexed by the stock id; only the ids GetStockObject knows are ever filled.
std::array<HGDIOBJ, STOCK_LAST + 1> stockObjects {};

// A new stock object of the id and its table type; null for an id that has none.
std::unique_ptr<rtl::TObject> makeStockObject(int index, WORD& type)
{
    switch (index) {
    case WHITE_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0xFFFFFF, 0, BS_SOLID);
    case BLACK_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0, 0, BS_SOLID);
    case NULL_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0xFF00FF, 0, BS_NULL);
    case BLACK_PEN:
        type = otPen;
        return std::make_unique<TPenImplStock>(0, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        type = otFont;
        return std::make_unique<TFontImpl>();
    case STOCK_BITMAP:
        type = otBitmap2;
        // 1 x 1 at one bit per pixel: a row of 4 bytes holds the one 32-bit pixel.
        return TBitmapImpl2::CreateBitmap({ 1, 1, 1, 1, 1, 1, nullptr });
    default:
        return nullptr;
    }
}

}

HGDIOBJ TDCImpl::GetStockObject(int Index)
{
    if (Index >= 0 && Index <= STOCK_LAST && stockObjects[size_t(Index)] != 0)
        return stockObjects[size_t(Index)];
    WORD type = 0;
    std::unique_ptr<rtl::TObject> object = makeStockObject(Index, type);
    if (!object)
        throw EVLMacWinDCNotImplemented(u"GetStockObject: " + rtl::IntToStr(Index));
    const HGDIOBJ handle = GdiTable().CreateHandle(type, std::move(object), nullptr, true);
    stockObjects[size_t(Index)] = handle;
    return handle;
}

void FinalizeWinDC()
{
    for (HGDIOBJ& handle : stockObjects) {
        if (handle != 0)
            GdiTable().DeleteHandleIncludingStockObjects(static_cast<DWORD>(handle));
        handle = 0;
    }
}

}
