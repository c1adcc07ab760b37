// VLMac.WinInternal.WinDC: the library's own device context. For now its class-level
// part: the stock objects, which every device context and the graphics module share.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "vlmac/WinInternal.WinTypes.h"

namespace vlmac {

// The own device context's exception.
RTL_EXCEPTION_CLASS(EVLMacWinDCNotImplemented, rtl::Exception);

// Stock object ids.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;
constexpr int STOCK_BITMAP = 21;   // the 1 x 1 default bitmap
constexpr int STOCK_LAST = 21;

// The own device context. The object itself comes later; what exists now is class-level.
class TDCImpl {
public:
    // The stock object of the id, made and entered in the GDI table (as a stock object)
    // on its first request: white, black and null brushes (0, 4, 5), the black pen (7),
    // two default fonts (13, 17) and a 1 x 1 bitmap (21). Any other id raises
    // EVLMacWinDCNotImplemented "GetStockObject: <id>".
    static HGDIOBJ GetStockObject(int Index);
};

// Program end: deletes every stock object, the stock entries included.
void FinalizeWinDC();

}
