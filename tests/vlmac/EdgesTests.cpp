// Edges, frame controls and arrows on canvas device contexts, and a gallery of them
// saved as a picture (vlmac_gallery.png in the test build folder).
#include "platform/fmx/Bitmap.h"
#include "tests/vlmac/BitmapDCTest.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/GraphUtil.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Patterns.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vlmac;
using testsupport::raised;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

class Edges : public testsupport::BitmapDCTest { };

}

TEST_F(Edges, EdgeColoursByRowAndColumn)
{
    // Probes in the middle of each side of the outer and the inner border.
    const struct Case {
        UINT edge;
        COLORREF outerLeft, outerRight, innerLeft, innerRight;
    } cases[] = {
        { EDGE_RAISED, 0xE3E3E3, 0x696969, 0xFFFFFF, 0xA0A0A0 },
        { EDGE_SUNKEN, 0xA0A0A0, 0xFFFFFF, 0x696969, 0xE3E3E3 },
        { EDGE_ETCHED, 0xA0A0A0, 0xFFFFFF, 0xFFFFFF, 0xA0A0A0 },
        { EDGE_BUMP, 0xE3E3E3, 0x696969, 0x696969, 0xE3E3E3 },
    };
    for (const Case& c : cases) {
        const HDC dc = Open(20, 20);
        RECT r { 0, 0, 20, 20 };
        EXPECT_EQ(DrawEdge(dc, &r, c.edge, BF_RECT), TRUE);
        EXPECT_EQ(r, (RECT { 0, 0, 20, 20 }));
        EXPECT_EQ(Pixel(0, 10), c.outerLeft) << c.edge;     // left
        EXPECT_EQ(Pixel(10, 0), c.outerLeft) << c.edge;     // top
        EXPECT_EQ(Pixel(19, 10), c.outerRight) << c.edge;   // right
        EXPECT_EQ(Pixel(10, 19), c.outerRight) << c.edge;   // bottom
        EXPECT_EQ(Pixel(1, 10), c.innerLeft) << c.edge;
        EXPECT_EQ(Pixel(10, 1), c.innerLeft) << c.edge;
        EXPECT_EQ(Pixel(18, 10), c.innerRight) << c.edge;
        EXPECT_EQ(Pixel(10, 18), c.innerRight) << c.edge;
        EXPECT_EQ(Pixel(10, 10), kWhite) << c.edge;
        TearDown();
        SetUp();
    }
}

TEST_F(Edges, SidesFlagsMiddleAndRefusals)
{
    const HDC dc = Open(20, 20);
    RECT r { 0, 0, 20, 20 };
    EXPECT_EQ(DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_LEFT | BF_BOTTOM), TRUE);
    EXPECT_EQ(Pixel(0, 10), 0xE3E3E3u);
    EXPECT_EQ(Pixel(10, 19), 0x696969u);
    EXPECT_EQ(Pixel(10, 0), kWhite);
    EXPECT_EQ(Pixel(19, 10), kWhite);
    // Both outer or both inner bits draw nothing.
    RECT other { 0, 0, 10, 10 };
    FCanvas->Clear(0xFFFFFFFF);
    EXPECT_EQ(DrawEdge(dc, &other, 3, BF_RECT), FALSE);
    EXPECT_EQ(DrawEdge(dc, &other, 0xC, BF_RECT), FALSE);
    EXPECT_EQ(Pixel(0, 5), kWhite);
    // BF_MIDDLE fills the inside with the DC's brush.
    const HBRUSH red = CreateBrushIndirect({ 0, 0x0000FF, 0 });
    const HGDIOBJ old = SelectObject(dc, red);
    EXPECT_EQ(DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE), TRUE);
    EXPECT_EQ(Pixel(10, 10), 0x0000FFu);
    EXPECT_EQ(Pixel(2, 2), 0x0000FFu);
    EXPECT_EQ(Pixel(1, 10), 0xFFFFFFu);
    SelectObject(dc, old);
    DeleteObject(red);
    EXPECT_EQ(raised<rtl::EAssertionFailed>([&] { DrawEdge(dc, &r, EDGE_RAISED, 0x10); }),
        u"DrawEdge does not yet implement this flag.");
}

TEST_F(Edges, FrameControlsDrawButtonsAndArrowsAndAdjustTheRectangle)
{
    const HDC dc = Open(40, 20);
    RECT push { 0, 0, 20, 20 };
    EXPECT_EQ(DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT), TRUE);
    EXPECT_EQ(push, (RECT { 2, 2, 18, 18 }));
    EXPECT_EQ(Pixel(0, 10), 0xE3E3E3u);   // a raised edge
    EXPECT_EQ(Pixel(19, 10), 0x696969u);
    // A scroll arrow pointing down: its wide side on top, its tip below.
    RECT scroll { 20, 0, 40, 20 };
    EXPECT_EQ(DrawFrameControl(dc, scroll, DFC_SCROLL, DFCS_SCROLLDOWN), TRUE);
    // cx = 26, cy = 6, size 6: the triangle (26, 6), (32, 12), (38, 6).
    EXPECT_EQ(Pixel(32, 7), 0u);
    EXPECT_EQ(Pixel(32, 10), 0u);   // the tip's own pixel is partly covered
    EXPECT_EQ(Pixel(27, 10), kWhite);
    EXPECT_EQ(Pixel(32, 14), kWhite);
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { DrawFrameControl(dc, scroll, DFC_SCROLL, 7); }),
        u"DrawFrameControl (DFC_SCROLL)");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { DrawFrameControl(dc, scroll, DFC_BUTTON, DFCS_PUSHED); }),
        u"DrawFrameControl");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { DrawFrameControl(dc, scroll, 1, 0); }), u"DrawFrameControl");
}

TEST_F(Edges, ArrowsPointTheirWayInThePenColour)
{
    const HDC dc = Open(40, 40);
    // A red pen two pixels wide and a white brush: the arrow comes in red, one wide.
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 2, 0x0000FF));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    FCanvas->RequiredState(csPenValid | csBrushValid);
    const fmx::TAlphaColor fill = FCanvas->Fill().Color;
    DrawArrow(FCanvas, TScrollDirection::sdDown, { 10, 20 }, 3);
    // (10, 20), (13, 23), (16, 20): rows 20 to 22 filled, the tip's pixel partly.
    EXPECT_EQ(Pixel(13, 20), 0x0000FFu);
    EXPECT_EQ(Pixel(13, 21), 0x0000FFu);
    EXPECT_EQ(Pixel(13, 25), kWhite);
    EXPECT_EQ(Pixel(13, 18), kWhite);
    EXPECT_EQ(Pixel(7, 20), kWhite);   // left of the corner and its mitre
    // The canvas's fill and line width are as before.
    EXPECT_EQ(FCanvas->Fill().Color, fill);
    EXPECT_EQ(FCanvas->Stroke().Thickness, 2.0f);
    DrawArrow(FCanvas, TScrollDirection::sdRight, { 20, 0 }, 4);
    EXPECT_EQ(Pixel(21, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(22, 4), 0x0000FFu);
    EXPECT_EQ(Pixel(26, 4), kWhite);
    SelectObject(dc, oldBrush);
    DeleteObject(SelectObject(dc, oldPen));
    DrawArrow(nullptr, TScrollDirection::sdUp, { 0, 0 }, 3);
}

TEST_F(Edges, GalleryPicture)
{
    const HDC dc = Open(360, 200);
    // Edges.
    const UINT edges[] = { EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP, BDR_RAISEDOUTER, BDR_SUNKENINNER };
    int x = 10;
    for (UINT edge : edges) {
        RECT r { x, 10, x + 40, 40 };
        DrawEdge(dc, &r, edge, BF_RECT);
        x += 50;
    }
    // Frame controls in every supported state.
    const struct {
        UINT type, state;
    } controls[] = {
        { DFC_BUTTON, DFCS_BUTTONCHECK }, { DFC_BUTTON, DFCS_BUTTONPUSH },
        { DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED }, { DFC_SCROLL, DFCS_SCROLLUP },
        { DFC_SCROLL, DFCS_SCROLLDOWN }, { DFC_SCROLL, DFCS_SCROLLLEFT }, { DFC_SCROLL, DFCS_SCROLLRIGHT },
    };
    x = 10;
    for (const auto& c : controls) {
        RECT r { x, 50, x + 30, 80 };
        DrawFrameControl(dc, &r, c.type, c.state);
        x += 40;
    }
    // A focus rectangle, a pattern fill and the four arrows.
    RECT focus { 290, 50, 350, 80 };
    DrawFocusRect(dc, &focus);
    fmx::TBrush pattern(fmx::TBrushKind::Bitmap, 0);
    pattern.SetBitmap(&AllocPatternBitmap(clWhite, 0x808080)->FMXBitmap());
    FCanvas->FillRect({ 10, 90, 110, 120 }, pattern, 1);
    int ax = 130;
    for (auto direction : { TScrollDirection::sdLeft, TScrollDirection::sdRight, TScrollDirection::sdUp,
             TScrollDirection::sdDown }) {
        DrawArrow(FCanvas, direction, { ax, 95 }, 8);
        ax += 30;
    }
    // Text in each alignment.
    tagLOGFONTW lf {};
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    std::u16string_view(u"Arial").copy(lf.lfFaceName, 5);
    const HFONT font = CreateFontIndirectW(lf);
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const struct {
        UINT format;
        const char16_t* text;
    } texts[] = {
        { DT_LEFT | DT_TOP, u"&Left top" }, { DT_CENTER | DT_VCENTER | DT_SINGLELINE, u"Centre" },
        { DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, u"Right bottom" },
    };
    x = 10;
    for (const auto& t : texts) {
        RECT r { x, 130, x + 110, 190 };
        const HBRUSH frame = CreateBrushIndirect({ 0, 0xC0C0C0, 0 });
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
        DrawTextW(dc, t.text, -1, &r, t.format);
        x += 115;
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    FCanvas->EndScene();
    const rtl::String file = rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/vlmac_gallery.png");
    FBitmap->FMXBitmap().SaveToFile(file);
    FCanvas->BeginScene();
    // The picture holds what was drawn: the raised edge's light grey, the text's ink.
    EXPECT_EQ(Pixel(10, 20), 0xE3E3E3u);
    bool ink = false;
    for (int y = 131; y < 150 && !ink; ++y)
        for (int i = 11; i < 60 && !ink; ++i)
            ink = (Pixel(i, y) & 0xFF) < 0x80;
    EXPECT_TRUE(ink);
}
