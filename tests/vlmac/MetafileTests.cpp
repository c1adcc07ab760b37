// Metafiles: PDF documents recorded through a metafile canvas, their sizes and pages,
// sharing and copying of the image, and drawing a page into a rectangle.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlmac;

namespace {

class Metafiles : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

std::string Bytes(const TMetafile& metafile)
{
    const quartz::TMutableData* data = metafile.GetHandle();
    return data ? std::string(data->begin(), data->end()) : std::string();
}

// Records a page of the metafile's size with a red rectangle over (0, 0, 100, 50), and
// `newPages` more pages.
void RecordRedRectangle(TMetafile& metafile, int newPages = 0)
{
    auto* canvas = rtl::New<TMetafileCanvas>(metafile, 0);
    canvas->Fill().Kind = fmx::TBrushKind::Solid;
    canvas->Fill().Color = fmx::TAlphaColors::Red;
    canvas->FillRect(fmx::RectF(0, 0, 100, 50));
    for (int i = 0; i < newPages; ++i)
        canvas->NewPage();
    rtl::Free(canvas);
}

// A white bitmap of the size.
std::unique_ptr<TBitmap> WhiteBitmap(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Canvas().Clear(fmx::TAlphaColors::White);
    return bitmap;
}

struct TChangeCounter {
    int Count = 0;
    void Changed(rtl::TObject*) { ++Count; }
};

TAlphaColor PixelAt(TBitmap& bitmap, int x, int y)
{
    return bitmap.FMXBitmap().GetPixel(x, y);
}

}

TEST_F(Metafiles, ANewMetafileHasNoDocument)
{
    TMetafile metafile;
    EXPECT_EQ(0, metafile.Width());
    EXPECT_EQ(0, metafile.Height());
    EXPECT_EQ(nullptr, metafile.GetHandle());
    EXPECT_EQ(1, metafile.GetCurrentPage());
    EXPECT_TRUE(metafile.GetEnhanced());
    EXPECT_EQ(0, metafile.PageCount());
    EXPECT_THROW(metafile.Empty(), rtl::EAbstractError);
    uint16_t format = 0;
    HANDLE data = 0;
    HPALETTE palette = 0;
    EXPECT_THROW(metafile.SaveToClipboardFormat(format, data, palette), rtl::EAbstractError);
    rtl::TMemoryStream stream;
    metafile.SaveToStream(stream);
    EXPECT_EQ(0, stream.GetSize());
}

TEST_F(Metafiles, PicturesReadClipboardFormatsThreeAndFourteenAsMetafiles)
{
    // The metafile is registered for both formats, and it reads neither: the picture
    // keeps what it had.
    TPicture picture;
    TBitmap* bitmap = picture.GetBitmap();
    for (uint16_t format : { uint16_t(3), uint16_t(14) }) {
        EXPECT_TRUE(TPicture::SupportsClipboardFormat(format)) << format;
        EXPECT_THROW(picture.LoadFromClipboardFormat(format, 0, 0), rtl::EAbstractError) << format;
        EXPECT_EQ(bitmap, picture.GetGraphic());
    }
    TPicture::UnregisterGraphicClass(GraphicClassOf<TMetafile>());
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(3));
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(14));
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(2));
}

TEST_F(Metafiles, RecordsPagesOfTheWishedSize)
{
    TMetafile metafile;
    metafile.SetWidth(200);
    metafile.SetHeight(100);
    EXPECT_EQ(200, metafile.Width());
    RecordRedRectangle(metafile);

    const std::string pdf = Bytes(metafile);
    ASSERT_EQ(0u, pdf.rfind("%PDF-", 0));
    EXPECT_NE(std::string::npos, pdf.find("/MediaBox [ 0 0 200 100 ]")) << pdf.substr(0, 2000);
    EXPECT_EQ(1, metafile.PageCount());
    EXPECT_EQ(200, metafile.Width());
    EXPECT_EQ(100, metafile.Height());
    EXPECT_EQ(200, metafile.GetMMWidth());
    EXPECT_EQ(100, metafile.GetMMHeight());

    // Two new pages give three, each of the same size; the count is taken again for the
    // new document.
    RecordRedRectangle(metafile, 2);
    EXPECT_EQ(3, metafile.PageCount());
    for (int page = 1; page <= 3; ++page) {
        metafile.SetCurrentPage(page);
        EXPECT_EQ(200, metafile.Width()) << page;
        EXPECT_EQ(100, metafile.Height()) << page;
    }
    // A page the document lacks has no size.
    metafile.SetCurrentPage(4);
    EXPECT_EQ(0, metafile.Width());
    EXPECT_EQ(0, metafile.Height());
}

TEST_F(Metafiles, AMetafileCanvasNeedsASize)
{
    TMetafile metafile;
    EXPECT_THROW(rtl::New<TMetafileCanvas>(metafile, 0), EInvalidGraphicOperation);
    EXPECT_EQ(nullptr, metafile.GetHandle());
}

TEST_F(Metafiles, DrawingStretchesTheCropBoxOverTheRectangle)
{
    TMetafile metafile;
    metafile.SetSize(200, 100);
    RecordRedRectangle(metafile);

    // A 200 x 100 page into 400 x 400: twice as wide, four times as high, the top of
    // the page at the top, so the rectangle covers (0, 0) - (200, 200).
    auto target = WhiteBitmap(420, 420);
    metafile.Draw(target->Canvas(), rtl::TRect { 0, 0, 400, 400 });
    struct Probe {
        int X, Y;
        TAlphaColor Expected;
    } probes[] = {
        { 2, 2, fmx::TAlphaColors::Red },
        { 197, 2, fmx::TAlphaColors::Red },
        { 2, 197, fmx::TAlphaColors::Red },
        { 197, 197, fmx::TAlphaColors::Red },
        { 100, 100, fmx::TAlphaColors::Red },
        { 203, 100, fmx::TAlphaColors::White },
        { 100, 203, fmx::TAlphaColors::White },
        { 300, 300, fmx::TAlphaColors::White },
        // Outside the rectangle nothing is drawn: the page is clipped to it.
        { 410, 410, fmx::TAlphaColors::White },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.Expected, PixelAt(*target, p.X, p.Y)) << p.X << ", " << p.Y;

    // Moved: the page's top-left corner at the rectangle's.
    auto moved = WhiteBitmap(100, 100);
    metafile.Draw(moved->Canvas(), rtl::TRect { 10, 20, 50, 40 });
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*moved, 9, 25));
    EXPECT_EQ(fmx::TAlphaColors::Red, PixelAt(*moved, 11, 21));
    EXPECT_EQ(fmx::TAlphaColors::Red, PixelAt(*moved, 28, 28));
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*moved, 32, 25));
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*moved, 20, 32));
}

TEST_F(Metafiles, DrawingNeedsAPageAndAnArea)
{
    TMetafile metafile;
    metafile.SetSize(200, 100);
    RecordRedRectangle(metafile);
    auto target = WhiteBitmap(50, 50);

    // An empty rectangle draws nothing and leaves the canvas able to draw.
    metafile.Draw(target->Canvas(), rtl::TRect { 10, 10, 10, 40 });
    metafile.Draw(target->Canvas(), rtl::TRect { 10, 10, 40, 10 });
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*target, 10, 10));
    metafile.Draw(target->Canvas(), rtl::TRect { 0, 0, 40, 40 });
    EXPECT_EQ(fmx::TAlphaColors::Red, PixelAt(*target, 5, 5));

    // A page the document lacks, and data that is no PDF document, draw nothing.
    auto other = WhiteBitmap(50, 50);
    metafile.SetCurrentPage(2);
    metafile.Draw(other->Canvas(), rtl::TRect { 0, 0, 40, 40 });
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*other, 5, 5));
    rtl::TMemoryStream junk(std::string("%PDF-1.4 nothing else"));
    metafile.LoadFromStream(junk);
    EXPECT_EQ(1, metafile.GetCurrentPage());
    EXPECT_EQ(0, metafile.PageCount());
    EXPECT_EQ(0, metafile.Width());
    metafile.Draw(other->Canvas(), rtl::TRect { 0, 0, 40, 40 });
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*other, 5, 5));

    // Only the library's canvases draw metafiles.
    fmx::TCanvas plain(10, 10);
    EXPECT_THROW(metafile.Draw(plain, rtl::TRect { 0, 0, 10, 10 }), rtl::EInvalidCast);
}

TEST_F(Metafiles, TextIsRecordedWithItsGlyphs)
{
    TMetafile metafile;
    metafile.SetSize(120, 40);
    {
        auto* canvas = rtl::New<TMetafileCanvas>(metafile, 0);
        canvas->SetTextColor(0);
        canvas->TextOut(4, 4, u"Hallo Welt");
        rtl::Free(canvas);
    }
    // The font goes into the document, so the page draws the same anywhere.
    EXPECT_NE(std::string::npos, Bytes(metafile).find("/FontFile"));
    auto target = WhiteBitmap(120, 40);
    metafile.Draw(target->Canvas(), rtl::TRect { 0, 0, 120, 40 });
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if ((PixelAt(*target, x, y) & 0xFF) < 0x80)
                ++dark;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(fmx::TAlphaColors::White, PixelAt(*target, 110, 36));
}

TEST_F(Metafiles, AssignSharesAndAChangeCopies)
{
    TMetafile first;
    first.SetSize(200, 100);
    RecordRedRectangle(first);
    first.SetCurrentPage(1);
    first.SetEnhanced(false);

    TMetafile second;
    second.SetCurrentPage(5);
    second.Assign(&first);
    EXPECT_EQ(first.Image(), second.Image());
    EXPECT_EQ(2, first.Image()->RefCount());
    EXPECT_FALSE(second.GetEnhanced());
    EXPECT_EQ(5, second.GetCurrentPage());

    second.SetMMWidth(50);
    EXPECT_NE(first.Image(), second.Image());
    EXPECT_EQ(200, first.GetMMWidth());
    EXPECT_EQ(50, second.GetMMWidth());
    EXPECT_EQ(Bytes(first), Bytes(second));
    EXPECT_NE(first.GetHandle(), second.GetHandle());

    // A wished size is the metafile's own too.
    TMetafile wish;
    wish.SetSize(30, 20);
    TMetafile copy;
    copy.Assign(&wish);
    copy.SetWidth(70);
    copy.SetMMHeight(9);
    EXPECT_EQ(30, wish.Width());
    EXPECT_EQ(20, wish.Height());
    EXPECT_EQ(70, copy.Width());

    // Nil gives a new empty image.
    second.Assign(nullptr);
    EXPECT_EQ(nullptr, second.GetHandle());
    EXPECT_TRUE(second.GetEnhanced());
    EXPECT_EQ(1, first.Image()->RefCount());
    TBitmap bitmap;
    EXPECT_THROW(second.Assign(&bitmap), rtl::EConvertError);
}

TEST_F(Metafiles, LoadThenSaveGivesTheSameBytes)
{
    TMetafile recorded;
    recorded.SetSize(64, 32);
    RecordRedRectangle(recorded, 1);
    const std::string pdf = Bytes(recorded);

    rtl::TMemoryStream source(std::string("xx") + pdf);
    source.SetPosition(2);
    TMetafile metafile;
    TChangeCounter changes;
    metafile.OnChange = rtl::TNotifyEvent(&changes, &TChangeCounter::Changed);
    metafile.LoadFromStream(source);
    EXPECT_EQ(1, changes.Count);
    EXPECT_EQ(2, metafile.PageCount());
    EXPECT_EQ(64, metafile.Width());
    rtl::TMemoryStream saved;
    metafile.SaveToStream(saved);
    EXPECT_EQ(pdf, saved.Bytes());

    // The handle goes to the caller; the metafile keeps no document.
    std::unique_ptr<quartz::TMutableData> taken = metafile.ReleaseHandle();
    ASSERT_NE(nullptr, taken);
    EXPECT_EQ(pdf, std::string(taken->begin(), taken->end()));
    EXPECT_EQ(nullptr, metafile.GetHandle());
    EXPECT_EQ(0, metafile.PageCount());
    metafile.SetHandle(std::move(taken));
    EXPECT_EQ(2, metafile.PageCount());
}

TEST_F(Metafiles, APictureHoldsAMetafile)
{
    TMetafile metafile;
    metafile.SetSize(40, 30);
    RecordRedRectangle(metafile);
    TPicture picture;
    picture.SetGraphic(&metafile);
    ASSERT_NE(nullptr, dynamic_cast<TMetafile*>(picture.GetGraphic()));
    EXPECT_EQ(metafile.Image(), picture.GetMetafile()->Image());
    EXPECT_EQ(40, picture.GetWidth());
    // Forcing a metafile into a picture of a bitmap replaces it with an empty one.
    TPicture other;
    other.GetBitmap();
    EXPECT_EQ(nullptr, other.GetMetafile()->GetHandle());
}
