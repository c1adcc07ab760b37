// VLMac.Graphics, metafiles: TMetafile holds a PDF document in memory instead of a
// Windows metafile, and TMetafileCanvas records drawing into one. Drawing a metafile
// renders one of its pages into a rectangle of a canvas.
#pragma once

#include "platform/quartz/PDF.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include <memory>

namespace vlmac {

// The PDF bytes and sizes of one or more metafiles.
class TMetafileImage : public TSharedImage {
    RTL_CLASS(TMetafileImage)
public:
    std::unique_ptr<quartz::TMutableData> FHandle;   // the PDF bytes; null: no document
    int32_t FWidth = 0;        // behind MMWidth
    int32_t FHeight = 0;       // behind MMHeight
    HPALETTE FPalette = 0;     // cleared when a document is set; nothing else uses it
    int16_t FInch = 0;         // copied with the image; nothing sets it
    int32_t FTempWidth = 0;    // the width wished before there is a document
    int32_t FTempHeight = 0;
    int32_t FPageCount = 0;    // 0: not counted yet

protected:
    void FreeHandle() override { }
};

class TMetafile : public TGraphic {
    RTL_CLASS(TMetafile, TGraphic)
public:
    // Enhanced, page 1, an empty image.
    TMetafile();
    ~TMetafile() override;

    // Null gives a new empty image; another metafile's image is shared (its Enhanced is
    // copied, its CurrentPage not); anything else goes to the base class.
    void Assign(rtl::TPersistent* Source) override;
    // Renders page CurrentPage into the rectangle of the canvas (a TCanvasQuartzEx; other
    // classes raise the invalid-cast error): the crop box fills the rectangle, the top
    // of the page at its top, clipped to the crop box. Data without such a page draws
    // nothing.
    void Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect) override;
    // With a document: the crop box of page CurrentPage, rounded (0 for a page the
    // document lacks); without: the size wished.
    int32_t GetHeight() override;
    int32_t GetWidth() override;
    // Stored as the wish while there is no document; no effect with one.
    void SetHeight(int32_t Value) override;
    void SetWidth(int32_t Value) override;
    // The rest of the stream becomes the PDF data, unchecked.
    void LoadFromStream(rtl::TStream& Stream) override;
    // The PDF bytes; nothing without a document.
    void SaveToStream(rtl::TStream& Stream) override;
    // GetEmpty, LoadFromClipboardFormat and SaveToClipboardFormat stay abstract.

    bool GetEnhanced() const { return FEnhanced; }
    void SetEnhanced(bool Value) { FEnhanced = Value; }
    // The PDF bytes (owned by the metafile), null without a document.
    quartz::TMutableData* GetHandle() const { return FImage ? FImage->FHandle.get() : nullptr; }
    // The metafile takes the bytes over; the palette and the wished size are cleared and
    // the pages are counted again.
    void SetHandle(std::unique_ptr<quartz::TMutableData> Value);
    // Hands the PDF bytes to the caller; the image keeps no document. No change
    // notification.
    std::unique_ptr<quartz::TMutableData> ReleaseHandle();
    int32_t GetMMWidth();
    int32_t GetMMHeight();
    void SetMMWidth(int32_t Value);
    void SetMMHeight(int32_t Value);
    int32_t GetCurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(int32_t Value) { FCurrentPage = Value; }
    // A new empty image.
    void Clear();
    // The pages of the document, counted once per image (0 without one, or for data the
    // reader does not take as a PDF document).
    int32_t PageCount();
    TMetafileImage* Image() const { return FImage; }

private:
    void NewImage();
    // A copy of a shared image before it changes.
    void UniqueImage();
    // MMWidth or MMHeight: clears the wish, stores the side.
    void setMMSide(int32_t TMetafileImage::*side, int32_t TMetafileImage::*wish, int32_t Value);
    // The crop box of page CurrentPage; false without a document or such a page.
    bool pageBox(quartz::TPDFBox& box);

    TMetafileImage* FImage = nullptr;   // one reference held
    bool FEnhanced = true;
    int32_t FCurrentPage = 1;
};

// Records drawing into a metafile as a PDF document of the metafile's Width x Height
// (one point per pixel); the metafile gets the document when the canvas is freed.
class TMetafileCanvas : public TCanvasQuartzEx {
    RTL_CLASS(TMetafileCanvas)
public:
    // ReferenceDevice is not used. MMWidth and MMHeight of the metafile become its Width
    // and Height where they are 0. The first page is begun, and a drawing scene on it.
    TMetafileCanvas(TMetafile& AMetafile, HDC ReferenceDevice);
    // Hands the recording over (when BeforeDestruction did not).
    ~TMetafileCanvas() override;
    // Ends the scene and the page, closes the document and hands it to the metafile.
    void BeforeDestruction() override;
    // Another page of the same size, with its own scene.
    void NewPage();

private:
    void finish();
    std::unique_ptr<quartz::TMutableData> Fdata;
    std::unique_ptr<quartz::TDataConsumer> Fconsumer;
    std::unique_ptr<quartz::TPDFContext> FContext;
    TMetafile* FMetafile;   // not owned
    bool FFinished = false;
};

}
