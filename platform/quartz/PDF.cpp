/*
 * Writes PDF through cairo's PDF surface, which streams the bytes to a TDataConsumer, and reads
 * PDF through poppler to give page counts, crop boxes and page drawing. TPDFContext tracks two
 * flags: BeginPage sizes a page, EndPage emits it and counts it, and Close finishes the surface so
 * the rest of the document is written. The destructor calls Close, so a context that is never
 * closed still completes its output. TPDFDocument wraps the caller's bytes without copying them,
 * and TPageRef holds a page reference for one scope.
 */
#include "platform/quartz/PDF.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <cmath>
#include <utility>

namespace quartz {

namespace {

// cairo calls this for each chunk of output, passing the consumer given at creation as the
// closure. It always reports success, so a write can never abort the document.
cairo_status_t writeToConsumer(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<TDataConsumer*>(closure)->Put(data, length);
    return CAIRO_STATUS_SUCCESS;
}

// The page at the number (from 1), with a reference the caller drops; null outside.
PopplerPage* pageAt(PopplerDocument* document, int pageNumber)
{
    // Page numbers count from 1 while poppler's indexes count from 0, so page 1 is index 0.
    if (!document || pageNumber < 1 || pageNumber > poppler_document_get_n_pages(document))
        return nullptr;
    return poppler_document_get_page(document, pageNumber - 1);
}

// Releases the page reference on every path out of the scope, early returns included.
class TPageRef {
public:
    TPageRef(PopplerDocument* document, int pageNumber) : FPage(pageAt(document, pageNumber)) { }
    ~TPageRef()
    {
        if (FPage)
            g_object_unref(FPage);
    }
    TPageRef(const TPageRef&) = delete;
    TPageRef& operator=(const TPageRef&) = delete;
    PopplerPage* get() const { return FPage; }

private:
    PopplerPage* FPage;
};

}

// ---- TPDFContext -----------------------------------------------------------------------

std::unique_ptr<TPDFContext> TPDFContext::Create(TDataConsumer& consumer, const TPDFBox& mediaBox)
{
    // isfinite rejects NaN and infinities, which the size comparisons alone would let through or
    // treat inconsistently.
    if (!std::isfinite(mediaBox.Width) || !std::isfinite(mediaBox.Height) || mediaBox.Width <= 0
        || mediaBox.Height <= 0)
        return nullptr;
    std::unique_ptr<TPDFContext> result(new TPDFContext);
    result->FMediaBox = mediaBox;
    result->FSurface = cairo_pdf_surface_create_for_stream(writeToConsumer, &consumer, mediaBox.Width, mediaBox.Height);
    // Returning null destroys result, whose destructor releases whatever was created so far.
    if (cairo_surface_status(result->FSurface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    result->FContext = cairo_create(result->FSurface);
    if (cairo_status(result->FContext) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return result;
}

TPDFContext::~TPDFContext()
{
    // Close comes first, so the end of the document reaches the consumer while the surface still
    // exists. The consumer must therefore outlive the context.
    Close();
    if (FContext)
        cairo_destroy(FContext);
    if (FSurface)
        cairo_surface_destroy(FSurface);
}

void TPDFContext::BeginPage()
{
    if (FClosed)
        return;
    // Every page takes the media box size, set before anything is drawn on it.
    cairo_pdf_surface_set_size(FSurface, FMediaBox.Width, FMediaBox.Height);
    FPageOpen = true;
}

void TPDFContext::EndPage()
{
    if (FClosed || !FPageOpen)
        return;
    // cairo writes a page at show_page whether or not anything was drawn on it; the
    // page it starts afterwards is written at the end only when something is drawn on
    // it, or when it is the only one.
    cairo_show_page(FContext);
    FPageOpen = false;
    ++FPagesEnded;
}

void TPDFContext::Close()
{
    // FClosed makes repeated calls harmless, including the call from the destructor after an
    // explicit Close.
    if (FClosed || !FSurface)
        return;
    FClosed = true;
    cairo_surface_finish(FSurface);
}

// ---- TPDFDocument ----------------------------------------------------------------------

std::unique_ptr<TPDFDocument> TPDFDocument::CreateWithData(const uint8_t* data, size_t size)
{
    std::unique_ptr<TPDFDocument> result(new TPDFDocument);
    // The bytes are wrapped, not copied. An empty buffer passes null instead of the given pointer.
    result->FBytes = g_bytes_new_static(size ? data : nullptr, size);
    GError* error = nullptr;
    // No password is given. Success is judged only by whether a document came back, and the error
    // is merely freed.
    result->FDocument = poppler_document_new_from_bytes(result->FBytes, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!result->FDocument)
        return nullptr;
    return result;
}

TPDFDocument::~TPDFDocument()
{
    if (FDocument)
        g_object_unref(FDocument);
    if (FBytes)
        g_bytes_unref(FBytes);
}

int TPDFDocument::PageCount() const
{
    // FDocument is never null here, because CreateWithData returns null before any object exists
    // without one.
    return poppler_document_get_n_pages(FDocument);
}

bool TPDFDocument::HasPage(int pageNumber) const
{
    return pageNumber >= 1 && pageNumber <= PageCount();
}

bool TPDFDocument::CropBox(int pageNumber, TPDFBox& box) const
{
    TPageRef page(FDocument, pageNumber);
    if (!page.get())
        return false;
    // Poppler's corners may come in either order; taking min and abs normalises them. For example,
    // x1 = 612 and x2 = 0 give X 0 and Width 612.
    PopplerRectangle rect {};
    poppler_page_get_crop_box(page.get(), &rect);
    box.X = std::fmin(rect.x1, rect.x2);
    box.Y = std::fmin(rect.y1, rect.y2);
    box.Width = std::fabs(rect.x2 - rect.x1);
    box.Height = std::fabs(rect.y2 - rect.y1);
    return true;
}

void TPDFDocument::DrawPage(cairo_t* context, int pageNumber) const
{
    TPageRef page(FDocument, pageNumber);
    TPDFBox box;
    // A null context or a page outside the document draws nothing.
    if (!context || !page.get() || !CropBox(pageNumber, box))
        return;
    // The reader draws the crop box's top-left corner at the origin with y growing
    // downwards; this puts its drawing back into the page's own space.
    cairo_save(context);
    // A reader point (u, v) maps to page point (X + u, Y + H - v). The crop box's top-left, reader
    // (0, 0), lands at (X, Y + H), which is the top of the page in its y-up space.
    cairo_translate(context, box.X, box.Y + box.Height);
    cairo_scale(context, 1, -1);
    poppler_page_render(page.get(), context);
    cairo_restore(context);
}

}
