#include "platform/quartz/BitmapContext.h"
#include "vlmac/ActiveX.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <cstring>
#include <set>
#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// Each test starts and ends the units, so stock objects never outlive their table.
class DrawingObjects : public testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

std::unique_ptr<TBitmapImpl2> bitmap32(int32_t width, int32_t height)
{
    return TBitmapImpl2::CreateBitmap({ width, height, width * 4, 1, 32, 1, nullptr });
}

tagBITMAPINFO info32(int32_t width, int32_t height)
{
    tagBITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(tagBITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return info;
}

}

TEST(BitmapObject, BitmapStrideCountsTwentyFourBitsAsThirtyTwo)
{
    struct Case {
        int64_t width;
        int32_t bits;
        int32_t alignment;
        int64_t stride;
    };
    static const Case cases[] = {
        { 3, 24, 32, 12 },   // 24 bits count as 32
        { 10, 1, 32, 4 },    // 10 bits padded to 32
        { 10, 1, 16, 2 },
        { 33, 1, 32, 8 },
        { 5, 32, 32, 20 },
        { 0, 32, 32, 0 },
        { 0x40000000, 32, 32, 0x100000000 },   // 64 bits: no wrap-round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(BitmapStride(c.width, c.bits, c.alignment), c.stride);
    }
}

TEST(BitmapObject, BitmapSizesBelowOneMakeAOneByOneBitmap)
{
    struct Case {
        int32_t width;
        int32_t height;
        int32_t expectedWidth;
        int32_t expectedHeight;
    };
    static const Case cases[] = {
        { 0, 10, 1, 1 },
        { 10, 0, 1, 1 },
        { -5, -5, 1, 1 },   // a positive product must not let two negative sizes through
        { -1, 3, 1, 1 },
        { 3, 2, 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto bitmap = TBitmapImpl2::CreateBitmap({ c.width, c.height, 16, 1, 32, 1, nullptr });
        EXPECT_EQ(bitmap->GetWidth(), c.expectedWidth);
        EXPECT_EQ(bitmap->GetHeight(), c.expectedHeight);
        auto dib = TBitmapImpl2::CreateDIBSection({ c.width, c.height, 0, 1, 32, 1, nullptr }, DIB_RGB_COLORS,
            nullptr, 0, 0);
        EXPECT_EQ(dib->GetWidth(), c.expectedWidth);
        EXPECT_EQ(dib->GetHeight(), c.expectedHeight);
    }
}

TEST(BitmapObject, BitmapCreationRefusesWhatItCannotHold)
{
    EXPECT_THROW(TBitmapImpl2::CreateBitmap({ 4, 4, 16, 1, 16, 1, nullptr }), rtl::ENotImplemented);
    EXPECT_THROW(TBitmapImpl2::CreateBitmap({ 4, 4, 15, 1, 32, 1, nullptr }), rtl::EAssertionFailed);   // rows too short
    EXPECT_THROW(TBitmapImpl2::CreateBitmap({ 40000, 1, 160000, 1, 32, 1, nullptr }), rtl::EOutOfMemory);
    EXPECT_THROW(TBitmapImpl2::CreateDIBSection({ 4, 4, 0, 1, 32, 1, nullptr }, 1, nullptr, 0, 0),
        rtl::ENotImplemented);   // palette usage
    EXPECT_THROW(TBitmapImpl2::CreateDIBSection({ 4, 4, 0, 1, 32, 1, nullptr }, 0, nullptr, 7, 0),
        rtl::ENotImplemented);   // a section
    EXPECT_THROW(TBitmapImpl2::CreateDIBSection({ 4, 4, 0, 1, 8, 1, nullptr }, 0, nullptr, 0, 0),
        rtl::ENotImplemented);
}

TEST(BitmapObject, PixelsSpeakTColorAndStayInsideTheBitmap)
{
    auto bitmap = bitmap32(3, 2);
    EXPECT_EQ(bitmap->GetPixel(0, 0), 0);   // a new bitmap is black
    bitmap->SetPixel(2, 1, 0x00336699);
    EXPECT_EQ(bitmap->GetPixel(2, 1), 0x00336699);
    // The bytes behind Data are the drawing library's: blue, green, red, unused.
    const uint8_t* pixel = bitmap->Data() + 1 * bitmap->Context().BytesPerRow() + 2 * 4;
    EXPECT_EQ(pixel[0], 0x33);
    EXPECT_EQ(pixel[1], 0x66);
    EXPECT_EQ(pixel[2], 0x99);

    struct Point {
        int32_t x;
        int32_t y;
    };
    static const Point outside[] = { { -1, 0 }, { 3, 0 }, { 0, -1 }, { 0, 2 }, { INT32_MAX, INT32_MAX }, { INT32_MIN, 0 } };
    for (const Point& p : outside) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(bitmap->GetPixel(p.x, p.y), TColor(CLR_INVALID));
        bitmap->SetPixel(p.x, p.y, 0xFFFFFF);   // changes nothing, touches nothing
    }
    EXPECT_EQ(bitmap->GetPixel(0, 0), 0);

    // A one-bit bitmap (as the stock one) still has 32-bit pixels, addressed as such.
    auto oneBit = TBitmapImpl2::CreateBitmap({ 1, 2, 1, 1, 1, 1, nullptr });
    oneBit->SetPixel(0, 1, 0x0000FF);
    EXPECT_EQ(oneBit->GetPixel(0, 1), 0x0000FF);
    EXPECT_EQ(oneBit->GetPixel(0, 0), 0);
    EXPECT_EQ(oneBit->GetPixel(1, 0), TColor(CLR_INVALID));
}

TEST(BitmapObject, SetDIBitsCopiesRowsFromTheFirstLineOn)
{
    // Source rows hold their row number in every byte.
    std::vector<uint8_t> rows(5 * 4 * 4);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t(i / 16 + 1);
    struct Case {
        int32_t first;
        int32_t count;
        int32_t set;          // lines reported
        int32_t firstFilled;  // rows first..first+set-1 hold source rows of the same number
    };
    static const Case cases[] = {
        { 2, 3, 3, 2 },
        { 2, 10, 3, 2 },     // clamped to the bitmap
        { 0, 5, 5, 0 },
        { 5, 1, 0, 5 },      // first line below the bitmap: nothing
        { -1, 3, 0, 0 },     // first line above it: nothing
        { 1, -4, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " + " << c.count);
        auto bitmap = bitmap32(4, 5);
        EXPECT_EQ(bitmap->SetDIBits(c.first, c.count, rows.data(), info32(4, 5), DIB_RGB_COLORS), c.set);
        for (int32_t y = 0; y < 5; ++y) {
            const bool filled = y >= c.firstFilled && y < c.firstFilled + c.set;
            EXPECT_EQ(bitmap->Data()[y * 16 + 3], filled ? uint8_t(y + 1) : 0) << "row " << y;
        }
    }
    // A narrower source copies each row's shorter length.
    auto bitmap = bitmap32(4, 5);
    EXPECT_EQ(bitmap->SetDIBits(0, 5, rows.data(), info32(2, 5), DIB_RGB_COLORS), 5);
    EXPECT_EQ(bitmap->Data()[16 + 7], 1);    // row 1 took the second 8 bytes of the source
    EXPECT_EQ(bitmap->Data()[16 + 8], 0);
    tagBITMAPINFO other = info32(4, 5);
    other.bmiHeader.biBitCount = 24;
    EXPECT_THROW(bitmap->SetDIBits(0, 1, rows.data(), other, DIB_RGB_COLORS), rtl::EAssertionFailed);
    EXPECT_THROW(bitmap->SetDIBits(0, 1, rows.data(), info32(4, 5), 1), rtl::EAssertionFailed);
}

TEST(BitmapObject, ADIBSectionHandsOutItsBitsAndTakesInitialOnes)
{
    const uint32_t pixels[] = { 0x00112233, 0x00445566 };
    void* bits = nullptr;
    auto dib = TBitmapImpl2::CreateDIBSection({ 2, 1, 0, 1, 32, 1, pixels }, DIB_RGB_COLORS, &bits, 0, 0);
    EXPECT_EQ(bits, dib->Data());
    EXPECT_EQ(dib->GetPixel(1, 0), 0x00665544);   // DIB bytes are blue, green, red
}

TEST_F(DrawingObjects, StockObjectsAreMadeOnceAndSurviveDeletion)
{
    struct Case {
        int id;
        int32_t type;
    };
    static const Case cases[] = {
        { WHITE_BRUSH, otBrush }, { BLACK_BRUSH, otBrush }, { NULL_BRUSH, otBrush }, { BLACK_PEN, otPen },
        { SYSTEM_FONT, otFont },  { DEFAULT_GUI_FONT, otFont }, { STOCK_BITMAP, otBitmap2 },
    };
    // Start-up has made some of them already (which depends on the units started); once
    // every id has been asked for, asking again or deleting makes and frees nothing.
    std::set<HGDIOBJ> handles;
    for (const Case& c : cases)
        handles.insert(GetStockObject(c.id));
    EXPECT_EQ(handles.size(), std::size(cases));   // each id its own object
    const int made = GdiTable().HandleCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HGDIOBJ h = GetStockObject(c.id);
        EXPECT_EQ(GetStockObject(c.id), h);
        EXPECT_EQ(GdiTable().GetType(DWORD(h)), c.type);
        EXPECT_TRUE(GdiTable().IsStockObject(DWORD(h)));
        EXPECT_EQ(DeleteObject(h), TRUE);
        EXPECT_TRUE(GdiTable().IsHandleValid(DWORD(h)));
        EXPECT_EQ(GetStockObject(c.id), h);
    }
    EXPECT_EQ(GdiTable().HandleCount(), made);
    EXPECT_NE(GetStockObject(SYSTEM_FONT), GetStockObject(DEFAULT_GUI_FONT));

    TBrushImpl* white = GdiTable().GetBrush(DWORD(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(white->GetColor(), 0xFFFFFF);
    TBrushImpl* null = GdiTable().GetBrush(DWORD(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(null->GetColor(), 0xFF00FF);
    EXPECT_EQ(null->GetlbStyle(), BS_NULL);
    TBrushImpl* pen = GdiTable().GetPen(DWORD(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(pen->GetAttrs(), 0xA00u);
    EXPECT_EQ(pen->GetPenWidth(), 1u);
    TFontImpl* font = GdiTable().GetFont(DWORD(GetStockObject(SYSTEM_FONT)));
    EXPECT_EQ(font->GetFaceName(), u"Helvetica");
    EXPECT_EQ(font->GetHeight(), 11);
    EXPECT_EQ(font->GetCharSet(), 1);
    TBitmapImpl2* bitmap = GdiTable().GetBitmap2(DWORD(GetStockObject(STOCK_BITMAP)));
    EXPECT_EQ(bitmap->GetWidth(), 1);
    EXPECT_EQ(bitmap->GetBitsPerPixel(), 1);

    for (int id : { 1, 2, 3, 6, 8, 9, 10, 18, 20, 22, -1 }) {
        SCOPED_TRACE(id);
        try {
            GetStockObject(id);
            ADD_FAILURE() << "no exception";
        } catch (const EVLMacWinDCNotImplemented& e) {
            EXPECT_EQ(e.Message(), u"GetStockObject: " + rtl::IntToStr(id));
        }
    }
    EXPECT_EQ(GdiTable().HandleCount(), made);
}

TEST_F(DrawingObjects, StockBrushesIgnoreWritesAndMadeOnesTakeThem)
{
    TBrushImpl* stock = GdiTable().GetBrush(DWORD(GetStockObject(BLACK_BRUSH)));
    stock->SetColor(0x123456);
    stock->SetlbStyle(BS_HATCHED);
    stock->SetAttrs(0);   // not even the stock bit can be cleared
    stock->SetStyles({ 1, 2 });
    EXPECT_EQ(stock->GetColor(), 0);
    EXPECT_EQ(stock->GetlbStyle(), BS_SOLID);
    EXPECT_EQ(stock->GetAttrs(), BRUSH_ATTR_STOCK);
    EXPECT_TRUE(stock->GetStyles().empty());

    HBRUSH made = CreateBrushIndirect({ BS_SOLID, 0x00FF00, 0 });
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(made));
    EXPECT_EQ(brush->GetColor(), 0x00FF00);
    EXPECT_EQ(brush->GetAlpha(), 255);
    brush->SetColor(0x123456);
    EXPECT_EQ(brush->GetColor(), 0x123456);
    EXPECT_EQ(DeleteObject(made), TRUE);
}

TEST_F(DrawingObjects, CreationFunctionsFillTheirObjectsAndDeleteObjectFreesThem)
{
    const int before = GdiTable().HandleCount();
    HPEN pen = CreatePen(PS_DASH | PS_ENDCAP_FLAT, 3, 0x0000FF);
    HPEN indirect = CreatePenIndirect({ PS_DOT, { 5, 9 }, 0x00FF00 });
    HBRUSH hatched = CreateBrushIndirect({ BS_HATCHED, 0xFF0000, HS_CROSS });
    tagLOGFONTW lf {};
    lf.lfHeight = -20;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfCharSet = 1;
    lf.lfOrientation = 450;
    for (int i = 0; i < LF_FACESIZE; ++i)   // 32 characters and no zero: no over-read
        lf.lfFaceName[i] = u'A' + char16_t(i % 26);
    HFONT font = CreateFontIndirectW(lf);
    EXPECT_EQ(GdiTable().HandleCount(), before + 4);

    TBrushImpl* p = GdiTable().GetPen(DWORD(pen));
    EXPECT_EQ(p->GetPenStyle(), PS_DASH | PS_ENDCAP_FLAT);
    EXPECT_EQ(p->GetPenWidth(), 3u);
    EXPECT_EQ(p->GetColor(), 0x0000FF);
    EXPECT_EQ(p->GetAttrs(), BRUSH_ATTR_PEN);
    EXPECT_EQ(GdiTable().GetPen(DWORD(indirect))->GetPenWidth(), 5u);   // lopnWidth.x only
    EXPECT_EQ(GdiTable().GetBrush(DWORD(hatched))->GetlbHatch(), HS_CROSS);
    TFontImpl* f = GdiTable().GetFont(DWORD(font));
    EXPECT_EQ(f->GetHeight(), -20);
    EXPECT_EQ(f->GetWeight(), 700);
    EXPECT_EQ(f->GetItalic(), 1);
    EXPECT_EQ(f->GetOrientation(), 450);
    EXPECT_EQ(f->GetFaceName().size(), 32u);
    EXPECT_EQ(UnrealizeObject(hatched), TRUE);

    // The typed getters insist on their type.
    EXPECT_THROW(GdiTable().GetBrush(DWORD(pen)), rtl::EAssertionFailed);
    EXPECT_THROW(GdiTable().GetFont(DWORD(pen)), rtl::EAssertionFailed);

    for (HGDIOBJ h : { pen, indirect, hatched, font })
        EXPECT_EQ(DeleteObject(h), TRUE);
    EXPECT_EQ(GdiTable().HandleCount(), before);
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(DeleteObject(pen), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(DrawingObjects, APatternBrushDeletesItsPatternBitmap)
{
    // The pattern is entered as a bitmap object here; the brush owns its handle.
    auto brush = std::make_unique<TBrushImpl>();
    const DWORD pattern = GdiTable().CreateHandle(otBitmap2, bitmap32(8, 8), nullptr, false);
    brush->SetlbStyle(BS_PATTERN);
    brush->SetlbHatch(INT_PTR(pattern));
    const DWORD handle = GdiTable().CreateHandle(otBrush, std::move(brush), nullptr, false);
    EXPECT_EQ(DeleteObject(handle), TRUE);
    EXPECT_FALSE(GdiTable().IsHandleValid(pattern));
}

TEST_F(DrawingObjects, ReleaseStgMediumDeletesAGdiMediumThroughDeleteObject)
{
    STGMEDIUM medium;
    medium.tymed = TYMED_GDI;
    medium.hBitmap = CreatePen(PS_SOLID, 1, 0);
    const HGDIOBJ pen = medium.hBitmap;
    ReleaseStgMedium(medium);
    EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(pen)));
    EXPECT_EQ(medium.tymed, TYMED_NULL);
}

TEST(MapToPreComposedString, FoldsCountsAndWritesExactly)
{
    struct Case {
        DWORD flags;
        std::u16string source;
        int sourceCount;
        int destCount;
        int result;
        DWORD error;                // last error after the call, 0 when untouched
        std::u16string written;     // the destination's content, sentinel 0xFFFF where unwritten
    };
    constexpr char16_t x = 0xFFFF;
    const Case cases[] = {
        // Precomposition: e + combining acute is one character.
        { MAP_PRECOMPOSED, u"e\u0301", -1, 0, 2, 0, { x, x, x, x } },   // size query: the zero counts
        { MAP_PRECOMPOSED, u"e\u0301", -1, 2, 2, 0, { u'\u00E9', 0, x, x } },
        { MAP_PRECOMPOSED, u"e\u0301", 2, 1, 1, 0, { u'\u00E9', x, x, x } },   // exactly the count: no zero past it
        { MAP_PRECOMPOSED, u"e\u0301", 2, 4, 1, 0, { u'\u00E9', 0, x, x } },
        { MAP_PRECOMPOSED, u"e\u0301", -1, 1, 0, ERROR_INSUFFICIENT_BUFFER, { x, x, x, x } },
        { MAP_PRECOMPOSED | MAP_COMPOSITE, u"e", -1, 4, 0, ERROR_INVALID_FLAGS, { x, x, x, x } },
        { MAP_EXPAND_LIGATURES | MAP_COMPOSITE, u"e", -1, 4, 0, ERROR_INVALID_FLAGS, { x, x, x, x } },
        // Compatibility forms: the ligature fi and the superscript two.
        { MAP_FOLDCZONE | MAP_PRECOMPOSED, u"\uFB01\u00B2", 2, 4, 3, 0, { u'f', u'i', u'2', 0 } },
        { MAP_FOLDCZONE, u"\uFB01", 1, 4, 1, 0, { u'\uFB01', 0, x, x } },   // neither form asked for
        { MAP_FOLDCZONE | MAP_COMPOSITE, u"\u00E9", 1, 4, 2, 0, { u'e', u'\u0301', 0, x } },
        { MAP_COMPOSITE, u"\u00E9", 1, 4, 1, 0, { u'\u00E9', 0, x, x } },   // composite alone: unchanged
        // Digits of other scripts become ASCII digits.
        { MAP_FOLDDIGITS, u"\u0661\u0662", -1, 4, 3, 0, { u'1', u'2', 0, x } },
        { MAP_FOLDDIGITS | MAP_PRECOMPOSED, u"\u0967e\u0301", 3, 4, 2, 0, { u'1', u'\u00E9', 0, x } },
        // A count shorter than the text; a zero within the count ends it.
        { MAP_PRECOMPOSED, u"abc", 2, 4, 2, 0, { u'a', u'b', 0, x } },
        { MAP_PRECOMPOSED, std::u16string(u"a\0bc", 4), 4, 4, 1, 0, { u'a', 0, x, x } },
        { MAP_PRECOMPOSED, u"", -1, 4, 1, 0, { 0, x, x, x } },
        // Only -1 reads up to the zero: another negative count takes no characters, and
        // the zero still counts.
        { MAP_PRECOMPOSED, u"abc", -2, 4, 1, 0, { 0, x, x, x } },
        { MAP_PRECOMPOSED, u"abc", -2, 0, 1, 0, { x, x, x, x } },
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        char16_t dest[4] = { x, x, x, x };
        SetLastError(0);
        EXPECT_EQ(MapToPreComposedString(c.flags, c.source.c_str(), c.sourceCount, dest, c.destCount), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(std::u16string(dest, 4), c.written);
    }
}
