// The GDI table's typed getters, in one place: each asserts the handle's type, then
// answers the object behind it as the class that type stands for (nil for a stale
// handle).
#include "vlmac/WinInternal.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinRegions.h"

namespace vlmac {

namespace {

// Only objects of the class a type stands for enter the table under that type: another
// object behind the handle is a broken assumption.
template <class T>
T* as(rtl::TObject* object)
{
    auto* typed = dynamic_cast<T*>(object);
    rtl::Assert(object == nullptr || typed != nullptr);
    return typed;
}

}

TCanvasQuartzEx* TGdiTable::GetDC(DWORD handle)
{
    return as<TCanvasQuartzEx>(GetTypedObject(handle, otDC));
}

TDCImpl* TGdiTable::GetDC2(DWORD handle)
{
    return as<TDCImpl>(GetTypedObject(handle, otDC2));
}

TWinRegion* TGdiTable::GetRegion(DWORD handle)
{
    return as<TWinRegion>(GetTypedObject(handle, otRegion));
}

TBitmap* TGdiTable::GetBitmap(DWORD handle)
{
    return as<TBitmap>(GetTypedObject(handle, otBitmap));
}

TBitmapImpl2* TGdiTable::GetBitmap2(DWORD handle)
{
    return as<TBitmapImpl2>(GetTypedObject(handle, otBitmap2));
}

TFontImpl* TGdiTable::GetFont(DWORD handle)
{
    return as<TFontImpl>(GetTypedObject(handle, otFont));
}

TBrushImpl* TGdiTable::GetBrush(DWORD handle)
{
    return as<TBrushImpl>(GetTypedObject(handle, otBrush));
}

TBrushImpl* TGdiTable::GetPen(DWORD handle)
{
    return as<TBrushImpl>(GetTypedObject(handle, otPen));
}

}
