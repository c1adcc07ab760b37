// PDF documents: the stand-ins for a PDF graphics context writing through a data consumer
// into a mutable data object (cairo's PDF surface) and for a PDF document read from data
// with its pages (poppler).
//
// Page boxes are in the page's own space: PDF user units with the origin at the bottom
// left and y growing upwards. DrawPage draws a page in that space, so a caller places it
// with its own transform (flipping y for the top-left-origin contexts of this layer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PopplerDocument PopplerDocument;
typedef struct _GBytes GBytes;

namespace quartz {

// A growable byte buffer (the stand-in for a mutable data object).
using TMutableData = std::vector<uint8_t>;

// A rectangle of a page: origin and size.
struct TPDFBox {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
    friend bool operator==(const TPDFBox&, const TPDFBox&) = default;
};

// Writes what a PDF context produces at the end of a data object (not owned: it must
// outlive the consumer and the context using it).
class TDataConsumer {
public:
    explicit TDataConsumer(TMutableData& data) : FData(data) { }
    void Put(const uint8_t* bytes, size_t count) { FData.insert(FData.end(), bytes, bytes + count); }

private:
    TMutableData& FData;
};

// Records drawing as a PDF document. Pages have the size of the media box given at
// creation (one unit per pixel); Context() draws on the current page with the origin at
// the top left, as every context of this layer.
class TPDFContext {
public:
    // Null when the box has no finite positive size or no surface can be made.
    static std::unique_ptr<TPDFContext> Create(TDataConsumer& consumer, const TPDFBox& mediaBox);
    ~TPDFContext();
    TPDFContext(const TPDFContext&) = delete;
    TPDFContext& operator=(const TPDFContext&) = delete;

    cairo_t* Context() const { return FContext; }
    const TPDFBox& MediaBox() const { return FMediaBox; }
    // A page of the media box's size; drawing before the first BeginPage goes on the
    // first page.
    void BeginPage();
    // Ends the current page; it is written even when nothing was drawn on it.
    void EndPage();
    // Writes the rest of the document to the consumer. Drawing afterwards has no effect.
    void Close();
    int PagesEnded() const { return FPagesEnded; }

private:
    TPDFContext() = default;
    TPDFBox FMediaBox;
    cairo_surface_t* FSurface = nullptr;   // one reference held
    cairo_t* FContext = nullptr;           // one reference held
    bool FPageOpen = false;
    bool FClosed = false;
    int FPagesEnded = 0;
};

// A PDF document read from bytes. The bytes are read where they are: they must stay
// unchanged while the document exists.
class TPDFDocument {
public:
    // Null when the bytes hold no PDF document the reader accepts.
    static std::unique_ptr<TPDFDocument> CreateWithData(const uint8_t* data, size_t size);
    ~TPDFDocument();
    TPDFDocument(const TPDFDocument&) = delete;
    TPDFDocument& operator=(const TPDFDocument&) = delete;

    int PageCount() const;
    // Page numbers count from 1; false (box untouched) for a number outside the document.
    bool HasPage(int pageNumber) const;
    // The crop box of the page (the media box where the document sets none), within
    // the media box.
    bool CropBox(int pageNumber, TPDFBox& box) const;
    // Draws the page in its own space into the context's current transform: the page
    // point (x, y) lands on the context point (x, y). The reader clips to the crop box.
    // A page with a /Rotate entry is drawn turned by it.
    void DrawPage(cairo_t* context, int pageNumber) const;

private:
    TPDFDocument() = default;
    GBytes* FBytes = nullptr;                // one reference held
    PopplerDocument* FDocument = nullptr;    // one reference held
};

}
