/*
 * Keeps a metafile as PDF data in a reference-counted TMetafileImage shared between TMetafile
 * objects, and records new metafiles through TMetafileCanvas. Readers create the image on demand
 * and parse a document from the bytes to get size, page count or drawing. Writers call UniqueImage
 * first, so a shared image is copied before it changes. The recording canvas draws into a PDF
 * context over fresh data, and when it finishes it hands that data to the metafile through
 * SetHandle. SetHandle clears the pending sizes and the cached page count.
 */
#include "vlmac/MacOS/Graphics.Metafile.h"

#include "Units/KWMath.h"
#include "platform/rtl/Streams.h"

#include <cairo.h>

#include <cmath>
#include <limits>
#include <utility>

namespace vlmac {

namespace {

// A page side as a whole number of pixels; sides no 32-bit value holds are cut to one.
int32_t roundedSide(double value)
{
    // A non-finite side gives 0. Finite sides are clamped to the int32 range before rounding so
    // the cast cannot overflow; for example, 1e12 becomes 2147483647.
    if (!std::isfinite(value))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rtl::Round(std::fmin(std::fmax(value, lowest), highest)));
}

std::unique_ptr<quartz::TPDFDocument> openDocument(const quartz::TMutableData* data)
{
    // With no data there is no document, and callers treat null as nothing to measure or draw.
    if (!data)
        return nullptr;
    return quartz::TPDFDocument::CreateWithData(data->data(), data->size());
}

}

// ---- TMetafile -------------------------------------------------------------------------

TMetafile::TMetafile()
{
    // Assign(nullptr) creates a fresh image, sets FEnhanced and notifies.
    Assign(nullptr);
}

TMetafile::~TMetafile()
{
    // FImage is cleared as it is released, so it never points at a released image.
    TSharedImage::Release(std::exchange(FImage, nullptr));
}

void TMetafile::NewImage()
{
    auto* image = rtl::New<TMetafileImage>();
    image->Reference();
    // The new image is referenced before the old one is released, and every new image starts on
    // page 1.
    TSharedImage::Release(std::exchange(FImage, image));
    FCurrentPage = 1;
}

void TMetafile::UniqueImage()
{
    if (!FImage) {
        NewImage();
        return;
    }
    // An image that no one else shares is changed in place.
    if (FImage->RefCount() <= 1)
        return;
    // Copy-on-write: the copy takes the data bytes, the sizes and the inch value. The palette and
    // the page count are not copied.
    auto* copy = rtl::New<TMetafileImage>();
    if (FImage->FHandle)
        copy->FHandle = std::make_unique<quartz::TMutableData>(*FImage->FHandle);
    copy->FWidth = FImage->FWidth;
    copy->FHeight = FImage->FHeight;
    copy->FInch = FImage->FInch;
    copy->FTempWidth = FImage->FTempWidth;
    copy->FTempHeight = FImage->FTempHeight;
    copy->Reference();
    TSharedImage::Release(std::exchange(FImage, copy));
}

void TMetafile::Assign(rtl::TPersistent* Source)
{
    // Sources that are not metafiles go to the base class; null and metafile sources are handled
    // here.
    if (Source && !dynamic_cast<TMetafile*>(Source)) {
        TGraphic::Assign(Source);
        return;
    }
    if (auto* metafile = static_cast<TMetafile*>(Source)) {
        if (metafile->FImage != FImage) {
            if (metafile->FImage)
                metafile->FImage->Reference();
            // Takes the source's reference first, then releases the old image, so this metafile
            // now shares the source's data.
            TSharedImage::Release(std::exchange(FImage, metafile->FImage));
        }
        FEnhanced = metafile->FEnhanced;
    } else {
        NewImage();
        // A null source gives a fresh, empty, enhanced image.
        FEnhanced = true;
    }
    SetPaletteModified(false);
    Changed(this);
}

bool TMetafile::pageBox(quartz::TPDFBox& box)
{
    if (!FImage)
        NewImage();
    auto document = openDocument(FImage->FHandle.get());
    // The document is parsed anew on each call. The result is false when there is no data, the
    // data cannot be parsed, or the current page has no crop box.
    return document && document->CropBox(FCurrentPage, box);
}

int32_t TMetafile::GetWidth()
{
    if (!FImage)
        NewImage();
    // Without data, the width last set through SetWidth is reported; with data, the current page's
    // crop box width is rounded.
    if (!FImage->FHandle)
        return FImage->FTempWidth;
    quartz::TPDFBox box;
    return pageBox(box) ? roundedSide(box.Width) : 0;
}

int32_t TMetafile::GetHeight()
{
    if (!FImage)
        NewImage();
    if (!FImage->FHandle)
        return FImage->FTempHeight;
    quartz::TPDFBox box;
    return pageBox(box) ? roundedSide(box.Height) : 0;
}

void TMetafile::SetWidth(int32_t Value)
{
    UniqueImage();
    // The size setters take effect only while there is no data, and they fire no OnChange.
    if (!FImage->FHandle)
        FImage->FTempWidth = Value;
}

void TMetafile::SetHeight(int32_t Value)
{
    UniqueImage();
    if (!FImage->FHandle)
        FImage->FTempHeight = Value;
}

int32_t TMetafile::GetMMWidth()
{
    if (!FImage)
        NewImage();
    return FImage->FWidth;
}

int32_t TMetafile::GetMMHeight()
{
    if (!FImage)
        NewImage();
    return FImage->FHeight;
}

void TMetafile::setMMSide(int32_t TMetafileImage::*side, int32_t TMetafileImage::*wish, int32_t Value)
{
    // The wish is cleared in this metafile's own image, not in one it shares.
    if (!FImage || FImage->*wish != 0 || FImage->*side != Value)
        UniqueImage();
    // Setting a side clears its pending wish, so without data GetWidth or GetHeight then returns
    // 0.
    FImage->*wish = 0;
    // Changed fires only when the side's value differs; clearing a wish alone notifies nobody.
    if (FImage->*side == Value)
        return;
    FImage->*side = Value;
    Changed(this);
}

void TMetafile::SetMMWidth(int32_t Value)
{
    setMMSide(&TMetafileImage::FWidth, &TMetafileImage::FTempWidth, Value);
}

void TMetafile::SetMMHeight(int32_t Value)
{
    setMMSide(&TMetafileImage::FHeight, &TMetafileImage::FTempHeight, Value);
}

void TMetafile::SetHandle(std::unique_ptr<quartz::TMutableData> Value)
{
    UniqueImage();
    FImage->FHandle = std::move(Value);
    FImage->FPalette = 0;
    FImage->FTempWidth = 0;
    FImage->FTempHeight = 0;
    // New data, new pages: a count kept from the old data would be wrong.
    FImage->FPageCount = 0;
    SetPaletteModified(false);
    Changed(this);
}

std::unique_ptr<quartz::TMutableData> TMetafile::ReleaseHandle()
{
    UniqueImage();
    FImage->FPageCount = 0;
    // The caller now owns the data, and the image is left without any.
    return std::move(FImage->FHandle);
}

void TMetafile::Clear()
{
    // Releases this metafile's reference to the old image and resets to page 1, without firing
    // OnChange.
    NewImage();
}

int32_t TMetafile::PageCount()
{
    if (!FImage)
        NewImage();
    // A count of 0 also means not counted yet, so data with no pages is parsed again on every
    // call.
    if (FImage->FPageCount == 0) {
        auto document = openDocument(FImage->FHandle.get());
        FImage->FPageCount = document ? document->PageCount() : 0;
    }
    return FImage->FPageCount;
}

void TMetafile::LoadFromStream(rtl::TStream& Stream)
{
    // Reads everything from the stream's position to its end.
    const int64_t count = std::max<int64_t>(0, Stream.GetSize() - Stream.GetPosition());
    auto data = std::make_unique<quartz::TMutableData>(static_cast<size_t>(count));
    if (count > 0)
        Stream.ReadBuffer(data->data(), count);
    NewImage();
    FImage->FHandle = std::move(data);
    Changed(this);
}

void TMetafile::SaveToStream(rtl::TStream& Stream)
{
    const quartz::TMutableData* data = GetHandle();
    // An empty metafile writes nothing.
    if (data && !data->empty())
        Stream.WriteBuffer(data->data(), static_cast<int64_t>(data->size()));
}

void TMetafile::Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect)
{
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(ACanvas);
    auto document = openDocument(GetHandle());
    quartz::TPDFBox box;
    // Nothing is drawn without data or without a crop box for the current page.
    if (!document || !document->CropBox(FCurrentPage, box))
        return;
    cairo_t* context = canvas.Context();
    if (!context || !(box.Width > 0) || !(box.Height > 0))
        return;

    // Page space (y up, origin at the bottom left) to the rectangle: flip, put the crop
    // box's top-left corner at the origin, stretch the box over the rectangle (the
    // aspect is not kept) and move it to the rectangle.
    using namespace dutil;
    // Worked example: a box of (0, 0, 100, 200) drawn into Rect (10, 20, 60, 120). The page's
    // top-left point (0, 200) flips to (0, -200), shifts to (0, 0), scales by 0.5 in both
    // directions and lands at (10, 20).
    T2DMatrix m = MultiplyMatrix(ScalingMatrix(1, -1), TranslationMatrix(-box.X, box.Y + box.Height));
    m = MultiplyMatrix(m, ScalingMatrix(double(Rect.Right - Rect.Left) / box.Width,
                              double(Rect.Bottom - Rect.Top) / box.Height));
    m = MultiplyMatrix(m, TranslationMatrix(double(Rect.Left), double(Rect.Top)));
    const CGAffineTransform t = MatrixToCGAffine(m);
    cairo_matrix_t transform;
    cairo_matrix_init(&transform, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // An empty rectangle gives a transform without inverse, which would leave the
    // context unusable: nothing to draw then.
    cairo_matrix_t inverse = transform;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS)
        return;

    // The page is clipped to the crop box in page space. The save and restore stop the transform
    // and clip from leaking into the canvas.
    cairo_save(context);
    cairo_transform(context, &transform);
    cairo_rectangle(context, box.X, box.Y, box.Width, box.Height);
    cairo_clip(context);
    document->DrawPage(context, FCurrentPage);
    cairo_restore(context);
}

// ---- TMetafileCanvas -------------------------------------------------------------------

TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, HDC) : TCanvasQuartzEx(0, 0), FMetafile(&AMetafile)
{
    const int32_t width = AMetafile.GetWidth();
    const int32_t height = AMetafile.GetHeight();
    // Empty sides are filled from the pixel size here, before recording starts.
    if (AMetafile.GetMMWidth() == 0)
        AMetafile.SetMMWidth(width);
    if (AMetafile.GetMMHeight() == 0)
        AMetafile.SetMMHeight(height);
    Fdata = std::make_unique<quartz::TMutableData>();
    Fconsumer = std::make_unique<quartz::TDataConsumer>(*Fdata);
    // The page is width × height, using the values read before the sides were filled.
    FContext = quartz::TPDFContext::Create(*Fconsumer, { 0, 0, double(width), double(height) });
    if (!FContext)
        throw EInvalidGraphicOperation(rtl::Format(u"Cannot record a metafile of %d x %d", { width, height }));
    FContext->BeginPage();
    ReplaceContext(FContext->Context(), width, height);
    // From here on, drawing goes into the PDF page, and finish must run once to end it.
    BeginScene();
}

TMetafileCanvas::~TMetafileCanvas()
{
    try {
        finish();
    } catch (...) {
        // Freed without BeforeDestruction and the metafile's change handler raised:
        // a destructor lets nothing through.
    }
}

void TMetafileCanvas::BeforeDestruction()
{
    // The recording is ended before the base canvas's own teardown.
    finish();
    TCanvasQuartzEx::BeforeDestruction();
}

void TMetafileCanvas::finish()
{
    // finish runs only once: after BeforeDestruction, the destructor finds FFinished already set.
    if (FFinished)
        return;
    FFinished = true;
    // Closes every open scene, including the one the constructor began.
    while (BeginSceneCount() > 0)
        EndScene();
    FContext->EndPage();
    FContext->Close();
    // The canvas draws on nothing from here on.
    SetContext(nullptr);
    FContext.reset();
    Fconsumer.reset();
    // This is the last step. SetHandle fires the metafile's OnChange, which may raise.
    FMetafile->SetHandle(std::move(Fdata));
}

void TMetafileCanvas::NewPage()
{
    if (FFinished)
        return;
    // Each page gets one scene: it is closed before the page ends and reopened after the next page
    // begins.
    EndScene();
    FContext->EndPage();
    // Sides still empty take the metafile's current width and height before the next page begins.
    if (FMetafile->GetMMWidth() == 0)
        FMetafile->SetMMWidth(FMetafile->GetWidth());
    if (FMetafile->GetMMHeight() == 0)
        FMetafile->SetMMHeight(FMetafile->GetHeight());
    FContext->BeginPage();
    BeginScene();
}

}
