/*
 * Implements image lists as a vertical strip of images and an optional mask strip of the same
 * height, where image i fills the Fcx by Fcy tile starting at row i times Fcy. TImageListImpl
 * grows the strips in steps of FGrow and adds, replaces, deletes, swaps and draws tiles by copying
 * through a snapshot of the strip. Before any strip is made or resized, ImageListStripFits checks
 * its size. The ImageList_ functions turn handles into the list through ImageListOf and bitmapOf
 * and forward to it. ImageList_Read builds a new list from a header and one or two BMPs.
 */
#include "vlmac/MacOS/CommCtrl.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Streams.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/VLMacUtils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vlmac {

namespace {

[[noreturn]] void invalidImageList()
{
    throw rtl::EInvalidOperation(u"Invalid ImageList");
}

// Tile of image i: with Fcy 16 and i 2 this is rows 32 to 48, across the whole width.
rtl::TRect placeRect(const TImageListImpl& list, int i)
{
    return { 0, i * list.Fcy, list.Fcx, (i + 1) * list.Fcy };
}

// A copy of a strip, so that a block copy never reads what it is writing.
std::unique_ptr<TBitmap> copyOf(TBitmap& strip)
{
    auto copy = std::make_unique<TBitmap>(strip.GetWidth(), strip.GetHeight());
    copy->CopyFromBitmap(strip, { 0, 0, strip.GetWidth(), strip.GetHeight() }, 0, 0);
    return copy;
}

// Copies the source's top-left block (clipped to both) into the strip at (x, y).
void copyInto(TBitmap& strip, TBitmap& source, const rtl::TRect& sourceRect, int x, int y)
{
    // Right is limited by the requested rect, by the source's width and by the room left in the
    // strip from x; with a 16-wide strip, x 0 and a 20-wide source, a rect of 0..16 stays 0..16.
    rtl::TRect clipped = sourceRect;
    clipped.Right = std::min({ clipped.Right, source.GetWidth(), clipped.Left + strip.GetWidth() - x });
    clipped.Bottom = std::min({ clipped.Bottom, source.GetHeight(), clipped.Top + strip.GetHeight() - y });
    // A source with nothing left after clipping, for instance one with no width, copies nothing.
    if (clipped.Right <= clipped.Left || clipped.Bottom <= clipped.Top)
        return;
    strip.CopyFromBitmap(source, clipped, x, y);
}

}

bool ImageListStripFits(int64_t cx, int64_t cy, int64_t capacity)
{
    // A capacity of zero is checked as one tile, because a strip always holds at least one tile;
    // all products stay in 64 bits.
    const int64_t height = cy * std::max<int64_t>(capacity, 1);
    return cx >= 1 && cy >= 1 && cx <= kMaxStripSide && height <= kMaxStripSide && cx * height <= kMaxStripPixels;
}

// ---- TImageListImpl --------------------------------------------------------------------

TImageListImpl::TImageListImpl(int cx, int cy, UINT flags, int Initial, int Grow)
    : FGrow(Grow), Fcx(cx), Fcy(cy), Fflags(flags)
{
    // The single tile is checked before anything is allocated, so an impossible size throws
    // without leaking.
    if (!ImageListStripFits(cx, cy, 1))
        invalidImageList();
    FImages = new TBitmap(Fcx, Fcy);
    FImages->ClearMakeTransparent();
    // The destructor does not run when a constructor throws, so a failure in EnsureCapacity has to
    // free the strip here.
    try {
        EnsureCapacity(std::max(Initial, 0));
    } catch (...) {
        rtl::FreeAndNil(FImages);
        throw;
    }
}

TImageListImpl::~TImageListImpl()
{
    rtl::FreeAndNil(FImages);
    rtl::FreeAndNil(FMask);
}

void TImageListImpl::EnsureCapacity(int n)
{
    // FGrow is clamped to 1..128 on each call, whatever value the constructor or Assign stored.
    FGrow = std::clamp(FGrow, 1, 128);
    // Rounds n up past the next multiple of FGrow, always leaving at least one free tile: n 5 with
    // FGrow 4 gives 5 + 4 - 1 = 8, and n 8 gives 12.
    const int64_t wanted = int64_t(n) + FGrow - (int64_t(n) % FGrow);
    // Capacity only grows here; shrinking happens through SetCapacity alone.
    if (FCapacity < wanted) {
        if (!ImageListStripFits(Fcx, Fcy, wanted))
            invalidImageList();
        SetCapacity(int(wanted));
    }
}

void TImageListImpl::SetCapacity(int n)
{
    if (!ImageListStripFits(Fcx, Fcy, n))
        invalidImageList();
    FCount = std::clamp(FCount, 0, FCapacity);
    FCapacity = n;
    // Snapshot, resize, clear to transparent, then copy back; tiles past the new height are cut
    // off by copyInto's clipping, and the strip keeps at least one tile even for n 0.
    auto resize = [&](TBitmap& strip) {
        std::unique_ptr<TBitmap> kept = copyOf(strip);
        strip.SetSize(Fcx, std::max(n, 1) * Fcy);
        strip.ClearMakeTransparent();
        copyInto(strip, *kept, { 0, 0, kept->GetWidth(), kept->GetHeight() }, 0, 0);
    };
    resize(*FImages);
    // The mask strip is resized as well, so both strips always have the same height.
    if (FMask)
        resize(*FMask);
}

void TImageListImpl::SetCount(int N)
{
    // Negative counts become 0, and the capacity is set to exactly N with no growth margin.
    N = std::max(N, 0);
    SetCapacity(N);
    FCount = N;
}

void TImageListImpl::MaskNeeded()
{
    if (FMask)
        return;
    // A new mask strip is cleared to 0, whose first byte is not 255, so DrawIndirect keeps every
    // pixel of images added before it existed.
    FMask = new TBitmap(Fcx, std::max(FCapacity, 1) * Fcy);
    FMask->Clear(0);
}

int TImageListImpl::Add(TBitmap* Image, TBitmap* Mask)
{
    const int index = FCount;
    // The new image goes into tile FCount, which EnsureCapacity has just made sure exists.
    EnsureCapacity(FCount);
    ++FCount;
    // Without an image the tile keeps whatever the strip already holds there.
    if (Image)
        copyInto(*FImages, *Image, { 0, 0, Fcx, Fcy }, 0, index * Fcy);
    if (Mask) {
        // The first mask that is given creates the mask strip.
        MaskNeeded();
        copyInto(*FMask, *Mask, { 0, 0, Fcx, Fcy }, 0, index * Fcy);
    }
    return index;
}

int TImageListImpl::Replace(int i, TBitmap* Image, TBitmap* Mask)
{
    EnsureCapacity(i);
    if (Image)
        copyInto(*FImages, *Image, { 0, 0, Fcx, Fcy }, 0, i * Fcy);
    // A mask is written only into an existing mask strip; unlike Add, Replace never creates one.
    if (FMask && Mask)
        copyInto(*FMask, *Mask, { 0, 0, Fcx, Fcy }, 0, i * Fcy);
    return 1;
}

bool TImageListImpl::Delete(int i)
{
    // -1 means all images; any other index outside the count is refused with false.
    if (i < -1 || i >= FCount)
        return false;
    if (i == -1) {
        // Clearing shrinks both strips back to a single tile.
        SetCount(0);
        return true;
    }
    // Every tile below i moves up by one tile, read from a snapshot so that the copy never reads
    // rows it has already written.
    auto moveUp = [&](TBitmap& strip) {
        std::unique_ptr<TBitmap> kept = copyOf(strip);
        copyInto(strip, *kept, { 0, (i + 1) * Fcy, Fcx, kept->GetHeight() }, 0, i * Fcy);
    };
    moveUp(*FImages);
    if (FMask)
        moveUp(*FMask);
    --FCount;
    return true;
}

bool TImageListImpl::SetIconSize(int cx, int cy)
{
    // The size changes only if one tile of the new size fits; false leaves the list untouched.
    if (!ImageListStripFits(cx, cy, 1))
        return false;
    Fcx = cx;
    Fcy = cy;
    Clear();
    return true;
}

void TImageListImpl::Assign(TImageListImpl& Source)
{
    // Without this guard the own mask would be freed and then copied from the freed, nulled
    // source, losing it.
    if (&Source == this)
        return;
    // The copy is made before the old strip is freed, so a failing copy leaves the list as it was.
    std::unique_ptr<TBitmap> images = copyOf(*Source.FImages);
    rtl::Free(FImages);
    FImages = images.release();
    rtl::FreeAndNil(FMask);
    if (Source.FMask)
        FMask = copyOf(*Source.FMask).release();
    FCount = Source.FCount;
    FCapacity = Source.FCapacity;
    FGrow = Source.FGrow;
    Fcx = Source.Fcx;
    Fcy = Source.Fcy;
    Fx4 = Source.Fx4;
    Fflags = Source.Fflags;
    FclrFg = Source.FclrFg;
    FclrBk = Source.FclrBk;
}

void TImageListImpl::Exchange(int a, int b)
{
    // Equal or out-of-range indices are silently ignored; the limit is the capacity, not the
    // count.
    if (a == b || a < 0 || b < 0 || a >= FCapacity || b >= FCapacity)
        return;
    auto swap = [&](TBitmap& strip) {
        std::unique_ptr<TBitmap> kept = copyOf(strip);
        // Both copies read from the snapshot, so the second does not pick up the tile that the
        // first has just overwritten.
        copyInto(strip, *kept, placeRect(*this, a), 0, b * Fcy);
        copyInto(strip, *kept, placeRect(*this, b), 0, a * Fcy);
    };
    swap(*FImages);
    if (FMask)
        swap(*FMask);
}

void TImageListImpl::CopyPlace(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= FCapacity || b >= FCapacity)
        return;
    auto copy = [&](TBitmap& strip) {
        std::unique_ptr<TBitmap> kept = copyOf(strip);
        // Tile b is copied onto tile a; tile b itself is left unchanged.
        copyInto(strip, *kept, placeRect(*this, b), 0, a * Fcy);
    };
    copy(*FImages);
    if (FMask)
        copy(*FMask);
}

void TImageListImpl::DrawIndirect(const IMAGELISTDRAWPARAMS& Params)
{
    const UINT style = Params.fStyle;
    // Only ILD_NORMAL, ILD_TRANSPARENT and ILD_MASK are handled; any other style goes to
    // NotImplemented.
    if (style != ILD_NORMAL && style != ILD_TRANSPARENT && style != ILD_MASK)
        NotImplemented(u"DrawIndirect: Unsupported Style");
    TCanvasQuartzEx* canvas = GdiTable().GetDC(DWORD(Params.hdcDst));
    // A DC without a canvas or an index outside the capacity draws nothing.
    if (!canvas || Params.i < 0 || Params.i >= FCapacity)
        return;
    // A size of 0 means the list's own image size, which also selects drawing by nearest pixels.
    const int cx = Params.cx ? Params.cx : Fcx;
    const int cy = Params.cy ? Params.cy : Fcy;
    // Nearest pixels exactly when nothing is scaled.
    const bool highSpeed = cx == Fcx && cy == Fcy;
    const fmx::TRectF source { 0, float(Params.i * Fcy), float(Fcx), float((Params.i + 1) * Fcy) };
    const fmx::TRectF destination { float(Params.x), float(Params.y), float(Params.x + cx), float(Params.y + cy) };
    TCanvasSceneScope scene(*canvas);

    // Mask style draws the mask tile itself, and nothing when there is no mask strip.
    if (style == ILD_MASK) {
        if (FMask)
            canvas->DrawBitmap(FMask->FMXBitmap(), source, destination, 1.0f, highSpeed);
        return;
    }
    // ImageList_Draw passes CLR_DEFAULT, so ILD_NORMAL from there always takes this branch and
    // draws the tile without masking.
    if (style == ILD_NORMAL && Params.rgbBk != CLR_NONE) {
        canvas->DrawBitmap(FImages->FMXBitmap(), source, destination, 1.0f, highSpeed);
        return;
    }
    // Transparent: without a mask strip the image is drawn as it is, alpha and all.
    if (!FMask) {
        canvas->DrawBitmap(FImages->FMXBitmap(), source, destination, 1.0f, highSpeed);
        return;
    }
    // The tile and its mask are copied into their own bitmaps, so the strips are never changed by
    // drawing.
    TBitmap image(Fcx, Fcy);
    image.ClearMakeTransparent();
    image.CopyFromBitmap(*FImages, placeRect(*this, Params.i), 0, 0);
    TBitmap mask(Fcx, Fcy);
    mask.CopyFromBitmap(*FMask, placeRect(*this, Params.i), 0, 0);
    rtl::Assert(mask.BytesPerPixel() == 4, u"the mask copy has the standard pixel format");
    fmx::TBitmapData imageData;
    fmx::TBitmapData maskData;
    // If either map fails, the copied image is drawn without masking.
    if (image.Map(fmx::TMapAccess::ReadWrite, imageData)) {
        if (mask.Map(fmx::TMapAccess::Read, maskData)) {
            for (int y = 0; y < Fcy; ++y) {
                for (int x = 0; x < Fcx; ++x) {
                    // A first byte of 255 is transparent: red of a white mask pixel, or the
                    // low byte of the 0xFF0000FF that CreateMaskBitmap writes.
                    if (maskData.Data[size_t(y) * maskData.Pitch + size_t(x) * 4] == 0xFF)
                        imageData.SetPixel(x, y, 0);
                }
            }
            mask.Unmap(maskData);
        }
        image.Unmap(imageData);
    }
    canvas->DrawBitmap(image.FMXBitmap(), fmx::TRectF { 0, 0, float(Fcx), float(Fcy) }, destination, 1.0f, highSpeed);
}

// ---- Handles ---------------------------------------------------------------------------

TImageListImpl& ImageListOf(HIMAGELIST himl)
{
    // Any other value would be read as an object: a destroyed list's or a made-up one.
    auto* list = IsWinInternalHandle(himl) ? dynamic_cast<TImageListImpl*>(WinInternalHandleToObject(himl)) : nullptr;
    // Handles of other objects are refused the same way as unknown values.
    if (!list)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return *list;
}

namespace {

TBitmap* bitmapOf(HBITMAP handle)
{
    // A null handle gives nullptr, which Add and Replace read as no bitmap; a handle of another
    // GDI object type throws.
    if (!handle)
        return nullptr;
    TBitmap* bitmap = GdiTable().GetType(DWORD(handle)) == otBitmap ? GdiTable().GetBitmap(DWORD(handle)) : nullptr;
    if (!bitmap)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return bitmap;
}

}

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    const int grow = std::clamp(cGrow, 1, 128);
    // The same capacity that EnsureCapacity will ask for, checked here so that a list too large
    // returns 0 instead of throwing: cInitial 4 with cGrow 4 gives 8.
    const int64_t capacity = int64_t(std::max(cInitial, 0)) + grow - (int64_t(std::max(cInitial, 0)) % grow);
    if (!ImageListStripFits(cx, cy, capacity))
        return 0;
    return CreateWinInternalHandle(new TImageListImpl(cx, cy, flags, cInitial, cGrow));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    // A null handle is refused before the handle table is searched.
    if (!himl)
        return FALSE;
    return DestroyWinInternalHandle(himl) ? TRUE : FALSE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    return ImageListOf(himl).Count();
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT uNewCount)
{
    // Values above the int range are capped so that the conversion stays non-negative; a count
    // whose strip cannot fit throws from SetCapacity.
    ImageListOf(himl).SetCount(int(std::min<UINT>(uNewCount, 0x7FFFFFFF)));
    return 1;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    TImageListImpl& list = ImageListOf(himl);
    return list.Add(bitmapOf(hbmImage), bitmapOf(hbmMask));
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    TImageListImpl& list = ImageListOf(himl);
    TBitmap* image = bitmapOf(hicon);
    // -1 appends, as Add does, and returns the new index; any other index returns Replace's
    // constant 1.
    if (i == -1)
        return list.Add(image, nullptr);
    return list.Replace(i, image, nullptr);
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageListOf(himl).Replace(i, bitmapOf(hbmImage), bitmapOf(hbmMask));
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    // The result of Delete is dropped, so even an index outside the count reports TRUE.
    ImageListOf(himl).Delete(i);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    TImageListImpl& list = ImageListOf(himl);
    // Stores the new colour and returns the previous one.
    return std::exchange(list.FclrBk, clrBk);
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    return ImageListOf(himl).FclrBk;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    // Sizes of 0 draw at image size, and CLR_DEFAULT sends ILD_NORMAL straight to unmasked
    // drawing.
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_NONE, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle)
{
    // Only the fields set here are read on the way to DrawIndirect.
    IMAGELISTDRAWPARAMS params;
    params.cbSize = sizeof params;
    params.himl = himl;
    params.i = i;
    params.hdcDst = hdcDst;
    params.x = x;
    params.y = y;
    params.cx = dx;
    params.cy = dy;
    params.rgbBk = rgbBk;
    params.rgbFg = rgbFg;
    params.fStyle = fStyle;
    return ImageList_DrawIndirect(&params);
}

BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp)
{
    ImageListOf(pimldp->himl).DrawIndirect(*pimldp);
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    const TImageListImpl& list = ImageListOf(himl);
    // Null out-pointers are skipped, so a caller may ask for a single dimension.
    if (cx)
        *cx = list.Fcx;
    if (cy)
        *cy = list.Fcy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    return ImageListOf(himl).SetIconSize(cx, cy) ? TRUE : FALSE;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    TImageListImpl& list = ImageListOf(himl);
    *pImageInfo = IMAGEINFO {};
    // The bitmaps are the whole strips; rcImage marks image i's tile inside them.
    pImageInfo->hbmImage = list.FImages->Handle();
    pImageInfo->hbmMask = list.FMask ? list.FMask->Handle() : 0;
    const rtl::TRect r = placeRect(list, i);
    pImageInfo->rcImage = { r.Left, r.Top, r.Right, r.Bottom };
    return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST himlDst, int iDst, HIMAGELIST himlSrc, int iSrc, UINT uFlags)
{
    TImageListImpl& destination = ImageListOf(himlDst);
    TImageListImpl& source = ImageListOf(himlSrc);
    // Between two lists the whole source replaces the destination and both indices are ignored;
    // within one list the tiles are swapped with ILCF_SWAP, else tile iSrc is copied onto iDst.
    if (&destination != &source)
        destination.Assign(source);
    else if (uFlags & ILCF_SWAP)
        destination.Exchange(iDst, iSrc);
    else
        destination.CopyPlace(iDst, iSrc);
    return TRUE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST, int, int)
{
    // These three calls go to NotImplemented.
    NotImplemented(u"CommCtrl: not implemented yet");
}

HICON ImageList_GetIcon(HIMAGELIST, int, UINT)
{
    NotImplemented(u"CommCtrl: not implemented yet");
}

HIMAGELIST ImageList_LoadImage(HINSTANCE, LPCWSTR, int, int, COLORREF, UINT, UINT)
{
    NotImplemented(u"CommCtrl: not implemented yet");
}

// The drag functions do nothing and report success.
BOOL ImageList_BeginDrag(HIMAGELIST, int, int, int)
{
    return TRUE;
}

BOOL ImageList_SetDragCursorImage(HIMAGELIST, int, int, int)
{
    return TRUE;
}

BOOL ImageList_EndDrag()
{
    return TRUE;
}

BOOL ImageList_DragEnter(HWND, int, int)
{
    return TRUE;
}

BOOL ImageList_DragLeave(HWND)
{
    return TRUE;
}

BOOL ImageList_DragMove(int, int)
{
    return TRUE;
}

BOOL ImageList_Write(HIMAGELIST, IStream*)
{
    // Writing is not supported: FALSE here and E_NOTIMPL below.
    return FALSE;
}

HRESULT ImageList_WriteEx(HIMAGELIST, DWORD, IStream*)
{
    return E_NOTIMPL;
}

// ---- The image-list stream -------------------------------------------------------------

namespace {

// The fixed header in front of the first BMP; the fields read below all lie within it.
constexpr size_t kHeaderSize = 28;

// The length of the BMP at `at`: bfOffBits + stride × |height|, all in 64 bits; 0 for
// bytes that are no BMP, a height of -2^31, or a length past the data's end. `cx` is the
// list's image width: a bitmap narrower than one image holds no whole tile.
int64_t measureBitmap(const std::string& data, size_t at, int cx)
{
    if (data.size() < at || data.size() - at < 14 + 44)
        return 0;
    if (data[at] != 'B' || data[at + 1] != 'M')
        return 0;
    const int64_t offBits = rtl::ReadLE32(data, at + 10);
    const size_t info = at + 14;
    // Only the 40-byte info header is accepted; other header versions are refused.
    if (rtl::ReadLE32(data, info) != 40)
        return 0;
    const int64_t width = int32_t(rtl::ReadLE32(data, info + 4));
    const int32_t height = int32_t(rtl::ReadLE32(data, info + 8));
    const int64_t bitsPerPixel = rtl::ReadLE16(data, info + 14);
    if (height == INT32_MIN || width < cx || bitsPerPixel == 0)
        return 0;
    // Rows are padded to 4 bytes: 16 pixels at 24 bits give (384 + 31) / 32 = 12 words, 48 bytes.
    const int64_t stride = ((width * bitsPerPixel + 31) / 32) * 4;
    // A negative height marks a top-down bitmap and counts the same number of rows.
    const int64_t rows = std::abs(int64_t(height));
    // Longer than the data left in any case: refused before the product can overflow.
    const int64_t remaining = int64_t(data.size() - at);
    // stride is at least 4 because width is at least cx and bits per pixel are nonzero, so the
    // division is defined, and rows at most remaining / stride keeps stride × rows within the
    // data.
    if (stride > remaining || rows > remaining / stride)
        return 0;
    const int64_t length = offBits + stride * rows;
    if (length <= 0 || length > int64_t(data.size() - at))
        return 0;
    return length;
}

// Reads the BMP of that length at `at` into the strip: whole when it is one image wide,
// else image i from tile i of rows of tiles.
void readStrip(TImageListImpl& list, TBitmap& strip, rtl::TStream& data, int64_t at, int64_t length, int count)
{
    // The decoder sees only this BMP's bytes, so it cannot read into the mask or past the end.
    TVLMacClippedStream window(data, at, length);
    TBitmap bitmap;
    bitmap.LoadFromStream(window);
    if (bitmap.GetWidth() == list.Fcx) {
        copyInto(strip, bitmap, { 0, 0, bitmap.GetWidth(), bitmap.GetHeight() }, 0, 0);
        return;
    }
    // Tiles per row of the source; a bitmap narrower than one image yields no tile and leaves the
    // strip as it was.
    const int columns = bitmap.GetWidth() / list.Fcx;
    if (columns < 1)
        return;
    // Both bitmaps are mapped once for all the tiles (each map converts every pixel).
    bitmap.ScanLineDone();
    strip.ScanLineDone();
    fmx::TBitmap& source = bitmap.FMXBitmap();
    fmx::TBitmap& target = strip.FMXBitmap();
    fmx::TBitmapData in;
    if (!source.Map(fmx::TMapAccess::Read, in))
        return;
    fmx::TBitmapData out;
    if (!target.Map(fmx::TMapAccess::Write, out)) {
        source.Unmap(in);
        return;
    }
    // Each tile row is Fcx pixels of 4 bytes, limited to the target's width.
    const int width = std::min(list.Fcx, out.Width);
    for (int i = 0; i < count; ++i) {
        // Tile i lies at column i % columns and row i / columns: with 4 columns, i 5 is at left
        // Fcx and top Fcy.
        const int left = (i % columns) * list.Fcx;
        const int top = (i / columns) * list.Fcy;
        if (top >= in.Height)
            break;   // the bitmap holds no more tiles
        const int64_t dstTop = int64_t(i) * list.Fcy;
        // Rows are limited to one tile, to what the source has left from top and to what the
        // target has left from dstTop.
        const int64_t rows = std::min<int64_t>({ list.Fcy, int64_t(in.Height) - top, int64_t(out.Height) - dstTop });
        for (int64_t y = 0; y < rows; ++y)
            std::memcpy(out.Data + size_t(dstTop + y) * size_t(out.Pitch),
                in.Data + size_t(top + y) * size_t(in.Pitch) + size_t(left) * 4, size_t(width) * 4);
    }
    target.Unmap(out);
    source.Unmap(in);
}

}

HIMAGELIST ImageList_Read(IStream* pstm)
{
    // A null stream gives no list rather than a failed call.
    if (!pstm)
        return 0;
    STATSTG stat;
    if (pstm->Stat(&stat, STATFLAG_NONAME) != S_OK)
        return 0;
    const ULONG size = ULONG(stat.cbSize);
    std::string data(size, '\0');
    ULONG read = 0;
    if (size > 0 && pstm->Read(data.data(), size, &read) != S_OK)
        return 0;
    // The buffer is trimmed to the bytes actually read, so every later length check uses real
    // data.
    data.resize(read);

    // Fewer than 28 bytes or other fixed words in the first two fields means the stream is not
    // read.
    if (data.size() < kHeaderSize || rtl::ReadLE16(data, 0) != 0x4C49 || rtl::ReadLE16(data, 2) != 0x0101)
        return 0;
    // Count and grow are unsigned 16-bit values, 0..65535; the sizes below are signed, so values
    // above 32767 turn negative and are refused.
    const int count = rtl::ReadLE16(data, 4);
    const int grow = rtl::ReadLE16(data, 8);
    const int cx = int16_t(rtl::ReadLE16(data, 10));
    const int cy = int16_t(rtl::ReadLE16(data, 12));
    // The flags word says whether a mask follows (ILC_MASK); it is also the list's flags.
    const UINT flags = rtl::ReadLE16(data, 18);
    if (cx < 1 || cy < 1)
        return 0;
    // The image BMP starts right after the header; one that does not measure means no list.
    const int64_t imageLength = measureBitmap(data, kHeaderSize, cx);
    if (imageLength == 0)
        return 0;
    // The same rounding as EnsureCapacity, checked before construction: count 10 with grow 4 gives
    // 10 + 4 - 2 = 12.
    const int64_t capacity = count + std::clamp(grow, 1, 128) - (count % std::clamp(grow, 1, 128));
    if (!ImageListStripFits(cx, cy, capacity))
        return 0;

    // Owned here until the handle is made, so every early return and exception frees the list.
    std::unique_ptr<TImageListImpl> list;
    try {
        list = std::make_unique<TImageListImpl>(cx, cy, flags, count, grow);
        // The constructor's capacity already exceeds count, so setting it directly leaves every
        // counted image with a tile.
        list->FCount = count;
        rtl::TMemoryStream stream(data);
        readStrip(*list, *list->FImages, stream, kHeaderSize, imageLength, count);
        if (flags & ILC_MASK) {
            // The mask BMP follows the image BMP directly.
            const size_t maskAt = size_t(kHeaderSize + imageLength);
            const int64_t maskLength = measureBitmap(data, maskAt, cx);
            if (maskLength == 0)
                return 0;
            list->MaskNeeded();
            readStrip(*list, *list->FMask, stream, int64_t(maskAt), maskLength, count);
        }
    } catch (const rtl::Exception&) {
        // A bitmap the decoders refuse: no list.
        return 0;
    }
    // From here on the handle owns the list, and ImageList_Destroy frees it.
    return CreateWinInternalHandle(list.release());
}

}
