#include "vlmac/MacOS/Graphics.Bitmap.h"

#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"

#include <memory>
#include <utility>

namespace vlmac {

// ---- TSharedImage, TBitmapImage -------------------------------------------------------

void TSharedImage::Release(TSharedImage* image)
{
    if (!image)
        return;
    if (image->FRefCount-- == 1) {
        // Deleted also when giving back the handle raises (an icon's cannot be).
        std::unique_ptr<TSharedImage> last(image);
        last->FreeHandle();
    }
}

TBitmapImage::TBitmapImage() : FMXBitmap(std::make_unique<fmx::TBitmap>(1, 1)) { }

TBitmapImage::~TBitmapImage()
{
    TBitmapImage::FreeHandle();
}

void TBitmapImage::FreeHandle()
{
    std::unique_ptr<fmx::TBitmap> bitmap = std::move(FMXBitmap);
    bitmap.reset();
    // A handle the table is deleting (it owned the bitmap) is no longer valid here.
    if (const HBITMAP handle = std::exchange(FHandle, 0); handle != 0 && GdiTable().IsHandleValid(DWORD(handle)))
        GdiTable().ReleaseHandle(DWORD(handle));
    if (const HBITMAP mask = std::exchange(FMaskHandle, 0); mask != 0)
        GdiTable().DeleteHandle(DWORD(mask));
}

// ---- TBitmap --------------------------------------------------------------------------

std::recursive_mutex& BitmapImageLock()
{
    static std::recursive_mutex lock;
    return lock;
}

TBitmap::TBitmap() : FImage(new TBitmapImage)
{
    FImage->Reference();
}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : TBitmap()
{
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap()
{
    // Freed without Free (by the table or an owner): an open map closes quietly.
    if (FMap)
        FMXBitmap().Unmap(*FMap);
    // Deleted by the table that owns it, the handle is already gone; otherwise the
    // image lets it go.
    TSharedImage::Release(std::exchange(FImage, nullptr));
}

bool TBitmap::Map(fmx::TMapAccess Access, fmx::TBitmapData& Data)
{
    return FMXBitmap().Map(Access, Data);
}

void TBitmap::Unmap(fmx::TBitmapData& Data)
{
    FMXBitmap().Unmap(Data);
}

fmx::TBitmap& TBitmap::FMXBitmap() const
{
    return *FImage->FMXBitmap;
}

bool TBitmap::GetEmpty()
{
    return FMXBitmap().IsEmpty() || (GetWidth() <= 1 && GetHeight() <= 1);
}

int32_t TBitmap::GetHeight()
{
    return FMXBitmap().Height();
}

int32_t TBitmap::GetWidth()
{
    return FMXBitmap().Width();
}

void TBitmap::SetHeight(int32_t Value)
{
    SetSize(GetWidth(), Value);
}

void TBitmap::SetWidth(int32_t Value)
{
    SetSize(Value, GetHeight());
}

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight)
{
    ScanLineDone();
    FSizeIsZero = AWidth == 0 || AHeight == 0;
    if (AWidth == 0)
        AWidth = 1;
    if (AHeight == 0)
        AHeight = 1;
    fmx::TBitmap& bitmap = FMXBitmap();
    if (bitmap.Width() == AWidth && bitmap.Height() == AHeight && !FSizeIsZero)
        return;
    // The platform bitmap keeps its canvas object (and with it any device-context handle
    // bound to it) and the canvas's open scenes across the resize.
    fmx::TCanvas* canvas = bitmap.CanvasIfMade();
    bitmap.SetSize(AWidth, AHeight);
    rtl::Assert(bitmap.CanvasIfMade() == canvas);
    bitmap.Clear(0);
    if (FSizeIsZero)
        bitmap.Clear(0xFF000000);
}

fmx::TCanvas& TBitmap::Canvas()
{
    fmx::TCanvas& canvas = FMXBitmap().Canvas();
    if (auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas))
        ex->SetMonochrome(GetMonochrome());
    return canvas;
}

HBITMAP TBitmap::Handle()
{
    if (FImage->FHandle == 0)
        FImage->FHandle = GdiTable().EnterObject(otBitmap, *this);
    return FImage->FHandle;
}

void TBitmap::HandleReleased(DWORD handle)
{
    if (FImage && FImage->FHandle == handle)
        FImage->FHandle = 0;
}

void TBitmap::Assign(rtl::TPersistent* Source)
{
    auto* source = dynamic_cast<TBitmap*>(Source);
    if (Source && !source) {
        TGraphic::Assign(Source);
        return;
    }
    {
        std::lock_guard guard(BitmapImageLock());
        if (source) {
            if (source != this)
                FMXBitmap().CopyFrom(source->FMXBitmap());
        } else {
            FMXBitmap().Clear(0xFF000000);
            FMXBitmap().SetSize(1, 1);
        }
    }
    FPaletteModified = GetPalette() != 0;
    Changed(this);
}

float TBitmap::GetRetinaScale() const
{
    return FMXBitmap().BitmapScale();
}

void TBitmap::SetRetinaScale(float Value)
{
    FMXBitmap().SetBitmapScale(Value);
}

void TBitmap::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* platformBitmap = dynamic_cast<fmx::TBitmap*>(Dest)) {
        platformBitmap->CopyFrom(FMXBitmap());
        return;
    }
    // A platform brush holds a bitmap it does not own (fmx::TBrush::SetBitmap) and is no
    // persistent object: there is no brush bitmap here to receive a copy.
    TGraphic::AssignTo(Dest);
}

void CanvasRequiredState(fmx::TCanvas& ACanvas, TCanvasState State)
{
    AsCanvasQuartzEx(ACanvas).RequiredState(State);
}

}
