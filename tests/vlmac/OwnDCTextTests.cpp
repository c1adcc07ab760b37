// Text on the own device context: hotkey prefixes, measuring, alignment, the current
// position, outline metrics and the system font on a fresh device context.
#include "tests/vlmac/OwnDCTestSupport.h"
#include "vlmac/FMXCanvasEx.h"

#include <cstring>
#include <vector>

using namespace vlmac;

namespace {

// Fixture built on the own device context test base, with helpers that select a font, measure a
// string and find where dark pixels landed in a bitmap.
class OwnDCText : public testsupport::OwnDCTest {
protected:
    // A font of the face at the pixel size, selected into the device context.
    void SelectFont(HDC hdc, const char16_t* face, int pixels)
    {
        tagLOGFONTW lf {};
        // A negative height asks for a character height of that many pixels, not a cell height.
        lf.lfHeight = -pixels;
        // Only the characters are copied; the value-initialized struct supplies the terminator, so
        // a face name must leave room for it in lfFaceName.
        std::char_traits<char16_t>::copy(lf.lfFaceName, face, std::char_traits<char16_t>::length(face));
        SelectObject(hdc, Track(CreateFontIndirectW(lf)));
    }
    static int Width(HDC hdc, rtl::StringView text)
    {
        rtl::TSize size;
        // Only the extent's width is returned; its height is ignored.
        DC(hdc).GetTextExtentPoint32(text, size);
        return size.cx;
    }
    // The leftmost and rightmost columns with a dark pixel; (-1, -1) when none.
    static std::pair<int, int> InkColumns(HDC hdc, int width, int height)
    {
        // Columns are scanned left to right: the first inky column sets first, each later one
        // moves last, and the break skips the rest of a column once it has ink.
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (IsDark(Pixel(hdc, x, y), 0x90)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return { first, last };
    }
};

}

// Each case measures with DT_CALCRECT and expects the width of the string after prefix handling. A
// single & is dropped and && becomes one &, unless DT_NOPREFIX is set or DrawTextEx is used.
// DT_SINGLELINE joins the lines.
TEST_F(OwnDCText, HotkeyPrefixes)
{
    const HDC hdc = OpenBitmap(100, 30);
    SelectFont(hdc, u"Liberation Sans", 15);
    const struct {
        const char16_t* text;
        UINT format;
        bool ex;
        const char16_t* measuredAs;
    } cases[] = {
        { u"&File", 0, false, u"File" },
        { u"&File", DT_NOPREFIX, false, u"&File" },
        { u"a&&b", 0, false, u"a&b" },
        { u"&File", 0, true, u"&File" },   // DrawTextEx keeps ampersands
        { u"ab\ncd", DT_SINGLELINE, false, u"abcd" },
    };
    for (const auto& c : cases) {
        // The rectangle is reset each pass because DT_CALCRECT rewrites it.
        RECT r { 0, 0, 1000, 100 };
        const int height = c.ex ? DrawTextExW(hdc, c.text, -1, &r, c.format | DT_CALCRECT, nullptr)
                                : DrawTextW(hdc, c.text, -1, &r, c.format | DT_CALCRECT);
        // The streamed length tells which case failed.
        EXPECT_EQ(r.right - r.left, Width(hdc, c.measuredAs)) << rtl::String(c.text).size();
        EXPECT_EQ(height, r.bottom - r.top);
        EXPECT_GT(height, 0);
    }
}

TEST_F(OwnDCText, DrawTextMeasuresAndDraws)
{
    const HDC hdc = OpenBitmap(120, 60);
    SelectFont(hdc, u"Liberation Sans", 15);
    // Word wrap narrows the rectangle to the wrapped lines; nothing is drawn.
    RECT r { 0, 0, 60, 0 };
    const int height = DrawTextW(hdc, u"one two three four", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    RECT single { 0, 0, 1000, 0 };
    const int line = DrawTextW(hdc, u"one", -1, &single, DT_CALCRECT);
    // If "one" measures 17 pixels high, the wrapped text must be at least 34.
    EXPECT_GE(height, 2 * line);
    EXPECT_LE(r.right, 60);
    EXPECT_EQ(InkColumns(hdc, 120, 60).first, -1) << "measuring draws nothing";
    // Drawing leaves the rectangle and answers the text's height.
    RECT box { 10, 10, 110, 50 };
    // Without DT_CALCRECT the box is left alone, and the returned height matches the single line
    // measured earlier.
    EXPECT_EQ(DrawTextW(hdc, u"Hello", -1, &box, 0), line);
    EXPECT_EQ(box, (RECT { 10, 10, 110, 50 }));
    const auto [first, last] = InkColumns(hdc, 120, 60);
    EXPECT_GE(first, 10);
    // Ink may start a few columns right of the left edge at 10, which leaves room for the glyph's
    // side bearing.
    EXPECT_LT(first, 14);
    EXPECT_LE(last, 10 + Width(hdc, u"Hello"));
}

TEST_F(OwnDCText, TextOutRightAlignedEndsAtX)
{
    const HDC hdc = OpenBitmap(120, 30);
    SelectFont(hdc, u"Liberation Sans", 15);
    TDCImpl& dc = DC(hdc);
    // TA_RIGHT makes x = 80 the right end of the string.
    dc.SetTextAlign(TA_RIGHT);
    dc.SetBkMode(1);
    const rtl::String text = u"WWW";
    EXPECT_EQ(dc.TextOutW(80, 5, text.c_str(), 3), TRUE);
    const auto [first, last] = InkColumns(hdc, 120, 30);
    // The ink must end within the four columns just left of 80.
    EXPECT_LT(last, 80);
    EXPECT_GE(last, 76);
    EXPECT_GE(first, 80 - Width(hdc, text) - 1);
    // Without TA_UPDATECP the current position stays at the origin.
    EXPECT_EQ(dc.GetLastPoint(), (rtl::TPoint {})) << "TA_UPDATECP is not read here";
}

TEST_F(OwnDCText, ExtTextOutUpdatesThePosition)
{
    const HDC hdc = OpenBitmap(120, 30);
    SelectFont(hdc, u"Liberation Sans", 15);
    TDCImpl& dc = DC(hdc);
    // With TA_UPDATECP the x and y arguments are ignored, and drawing starts at the position set
    // by MoveToEx.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveToEx(5, 5, nullptr);
    const rtl::String text = u"abc";
    EXPECT_EQ(dc.ExtTextOutW(0, 0, 0, nullptr, text.c_str(), 3, nullptr), TRUE);
    EXPECT_EQ(dc.GetLastPoint(), (rtl::TPoint { 5 + Width(hdc, text), 5 }));
    dc.SetTextAlign(TA_UPDATECP | TA_RIGHT);
    dc.ExtTextOutW(0, 0, 0, nullptr, text.c_str(), 3, nullptr);
    // The position was 5 + w. Right-aligned text ends there and moves the position left by w, so
    // it returns to 5.
    EXPECT_EQ(dc.GetLastPoint(), (rtl::TPoint { 5, 5 }));
    // Count 0 with ETO_OPAQUE only fills the rectangle with the brush.
    SelectObject(hdc, TDCImpl::GetStockObject(BLACK_BRUSH));
    const rtl::TRect r { 100, 20, 110, 30 };
    // A count of 0 draws no glyphs, and ETO_OPAQUE fills r with the selected black brush.
    EXPECT_EQ(dc.ExtTextOutW(0, 0, ETO_OPAQUE, &r, text.c_str(), 0, nullptr), TRUE);
    EXPECT_EQ(Pixel(hdc, 105, 25), 0u);
    // Column 99 lies just outside the rectangle's left edge of 100.
    EXPECT_EQ(Pixel(hdc, 99, 25), 0xFFFFFFu);
}

TEST_F(OwnDCText, OutlineMetricsCarryTheNamesAfterTheFixedPart)
{
    const HDC hdc = NewOwnDC();
    SelectFont(hdc, u"Liberation Sans", 20);
    TDCImpl& dc = DC(hdc);
    // A null buffer asks for the needed size, which must exceed 240 so that the names fit after
    // the fixed part.
    const UINT size = dc.GetOutlineTextMetrics(0, nullptr);
    ASSERT_GT(size, 240u);
    // Because of the non-zero fill, every name terminator has to be written by the call itself.
    std::vector<uint8_t> buffer(size, 0xEE);
    EXPECT_EQ(dc.GetOutlineTextMetrics(size, buffer.data()), size);
    _OUTLINETEXTMETRICW otm;
    std::memcpy(&otm, buffer.data(), sizeof otm);
    // Name offsets count bytes from the buffer start, and the family name follows the 232-byte
    // fixed part.
    EXPECT_EQ(otm.otmpFamilyName, 232u);
    const auto nameAt = [&](UINT_PTR offset) {
        return rtl::String(reinterpret_cast<const char16_t*>(buffer.data() + offset));
    };
    const rtl::String family = nameAt(otm.otmpFamilyName);
    const rtl::String face = nameAt(otm.otmpFaceName);
    const rtl::String style = nameAt(otm.otmpStyleName);
    const rtl::String full = nameAt(otm.otmpFullName);
    // Each name is UTF-16 with a terminator, so a 15-character family puts the face name at 232 +
    // 30 + 2 = 264.
    EXPECT_EQ(otm.otmpFaceName, 232 + 2 * family.size() + 2);
    // The 8 covers the four 2-byte terminators.
    EXPECT_EQ(size, 232 + 2 * (family.size() + face.size() + style.size() + full.size()) + 8);
    EXPECT_FALSE(family.empty());
    EXPECT_EQ(otm.otmSize, 0u);
    EXPECT_GT(otm.otmTextMetrics.tmAscent, 0);
    EXPECT_EQ(otm.otmAscent, float(otm.otmTextMetrics.tmAscent));
    // A short buffer: its bytes without names; bufsize up to the fixed part, else 0.
    std::vector<uint8_t> small(100);
    EXPECT_EQ(dc.GetOutlineTextMetrics(100, small.data()), 100u);
    std::vector<uint8_t> middle(240);
    // A 240-byte buffer is larger than the 232-byte fixed part but too short for the names, so the
    // call returns 0.
    EXPECT_EQ(dc.GetOutlineTextMetrics(240, middle.data()), 0u);
}

TEST_F(OwnDCText, FreshDeviceContextWritesInTheSystemFont)
{
    const HDC hdc = OpenBitmap(80, 30);
    // A fresh device context reports no font object yet still draws text.
    EXPECT_EQ(DC(hdc).GetCurrentObject(OBJ_FONT), 0u);
    RECT r { 2, 2, 78, 28 };
    EXPECT_GT(DrawTextW(hdc, u"Hi", -1, &r, 0), 0);
    EXPECT_NE(InkColumns(hdc, 80, 30).first, -1);
    tagTEXTMETRICW tm {};
    EXPECT_EQ(DC(hdc).GetTextMetrics(tm), TRUE);
    // The system font's height is its ascent plus descent, and its break character is a space.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmBreakChar, u' ');
    // Drawing and reading metrics leave no font object selected.
    EXPECT_EQ(DC(hdc).GetCurrentObject(OBJ_FONT), 0u);
}
