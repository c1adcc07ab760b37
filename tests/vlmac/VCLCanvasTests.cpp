// The VCL-style canvas on a device-context handle: context supply, selection of its
// font, pen and brush, giving a context up, text options, locking and the canvas list.
#include "tests/vlmac/BitmapDCTest.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vlmac;
using testsupport::raised;

namespace {

// COLORREF keeps red in the low byte and blue in the third, so kRed is 0x0000FF and kBlue
// 0xFF0000; Pixel returns values in this same order.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class VCLCanvas : public testsupport::BitmapDCTest { };

// A canvas that takes its context from a bitmap the test opened, as a control canvas
// takes one from its control.
class TSuppliedCanvas : public TVCLCanvas {
public:
    // The constructor only stores the context; the canvas gets it as its handle when it calls
    // CreateHandle.
    explicit TSuppliedCanvas(HDC dc) : FDC(dc) { }
    // Counts CreateHandle calls, so a test can check that the canvas asks for a context once and
    // then keeps it.
    int Requests = 0;

protected:
    // The canvas calls this when it needs a context and has none; SetHandle here installs the
    // test's bitmap context.
    void CreateHandle() override
    {
        ++Requests;
        SetHandle(FDC);
    }

private:
    HDC FDC;
};

}

TEST_F(VCLCanvas, WithoutAContextDrawingRaisesAndADescendantSuppliesOne)
{
    TVCLCanvas bare;
    // With no context and no override to supply one, drawing raises EInvalidOperation, and the
    // canvas is still without a handle afterwards.
    EXPECT_EQ(raised<rtl::EInvalidOperation>([&] { bare.Rectangle(0, 0, 4, 4); }), u"Canvas does not allow drawing");
    EXPECT_FALSE(bare.HandleAllocated());

    const HDC dc = Open(8, 8);
    TSuppliedCanvas canvas(dc);
    canvas.Brush().SetColor(TColor(kRed));
    // The first drawing call asks CreateHandle for the context; the later GetHandle finds it
    // already set, so Requests stays 1.
    canvas.FillRect({ 1, 1, 5, 5 });
    EXPECT_EQ(canvas.Requests, 1);
    EXPECT_EQ(canvas.GetHandle(), dc);
    EXPECT_EQ(canvas.Requests, 1);
    // FillRect excludes the right and bottom edges: {1,1,5,5} paints pixels 1 through 4, which
    // leaves (5,5) white.
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(4, 4), kRed);
    EXPECT_EQ(Pixel(5, 5), kWhite);
    // After one fill, the font and pen are flagged valid as well as the brush.
    EXPECT_EQ(canvas.GetState(), csHandleValid | csFontValid | csPenValid | csBrushValid);
}

TEST_F(VCLCanvas, AChangedAttributeGoesBackToStockAndIsSelectedAgainWhenNeeded)
{
    const HDC dc = Open(40, 20);
    TVCLCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font().SetColor(TColor(kRed));
    // TextOut selects the canvas font into the context and takes the text colour from the font.
    canvas.TextOut(1, 1, u"x");
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas.Font().GetHandle());
    EXPECT_EQ(FCanvas->GetTextColor(), kRed);

    // A font change clears csFontValid and puts the stock font back into the context at once; only
    // the next text call selects the canvas font again.
    canvas.Font().SetColor(TColor(kBlue));
    EXPECT_EQ(canvas.GetState() & csFontValid, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), StockFont);
    canvas.TextOut(1, 1, u"x");
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), canvas.Font().GetHandle());
    EXPECT_EQ(FCanvas->GetTextColor(), kBlue);

    // The pen and brush handlers do the same with the stock pen and brush.
    canvas.Rectangle(0, 0, 2, 2);
    canvas.Pen().SetWidth(3);
    canvas.Brush().SetColor(TColor(kRed));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), StockPen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), StockBrush);
    EXPECT_EQ(canvas.GetState(), csHandleValid | csFontValid);
}

TEST_F(VCLCanvas, BrushStyleDecidesBackgroundModeAndOpaqueText)
{
    const HDC dc = Open(40, 20);
    TVCLCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font().SetName(u"Liberation Sans");

    // Solid: the background colour and OPAQUE; TextRect fills its rectangle.
    canvas.Brush().SetColor(TColor(kRed));
    // Even with empty text, a solid brush fills {0,0,20,20} from pixel 0 to 19, while column 20
    // stays white.
    canvas.TextRect({ 0, 0, 20, 20 }, 2, 2, u"");
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(FCanvas->GetBkColor(), kRed);
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(19, 19), kRed);
    EXPECT_EQ(Pixel(20, 10), kWhite);

    // Clear: options 4 without 2 (nothing filled), TRANSPARENT and the complement of
    // the brush's white as background colour.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextRect({ 20, 0, 40, 20 }, 22, 2, u"");
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // ~kWhite is 0xFF000000, the complement of the white brush colour across all 32 bits.
    EXPECT_EQ(FCanvas->GetBkColor(), ~kWhite);
    EXPECT_EQ(Pixel(30, 10), kWhite);
}

TEST_F(VCLCanvas, GivingTheContextUpPutsStockObjectsBackAndKeepsThePenPosition)
{
    const HDC first = Open(20, 20);
    TVCLCanvas canvas;
    canvas.SetHandle(first);
    // LineTo leaves the pen at (7,6) and selects the canvas pen into the context.
    canvas.MoveTo(5, 6);
    canvas.LineTo(7, 6);
    const HPEN pen = canvas.Pen().GetHandle();
    EXPECT_EQ(GetCurrentObject(first, OBJ_PEN), pen);

    // The same context again changes nothing.
    canvas.SetHandle(first);
    EXPECT_EQ(canvas.GetState() & csPenValid, csPenValid);

    // Giving the context up clears every state flag and puts the stock pen, brush and font back
    // into it.
    canvas.SetHandle(0);
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_EQ(canvas.GetState(), 0);
    EXPECT_EQ(GetCurrentObject(first, OBJ_PEN), StockPen);
    EXPECT_EQ(GetCurrentObject(first, OBJ_BRUSH), StockBrush);
    EXPECT_EQ(GetCurrentObject(first, OBJ_FONT), StockFont);

    const HDC second = CreateCompatibleDC(first);
    // The canvas carries its pen position, (7,6), over to the new context.
    canvas.SetHandle(second);
    EXPECT_EQ(canvas.GetPenPos(), (rtl::TPoint { 7, 6 }));
    canvas.SetHandle(0);
    DeleteDC(second);
}

TEST_F(VCLCanvas, TextRectWithAFormat)
{
    const HDC dc = Open(60, 30);
    TVCLCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font().SetName(u"Liberation Sans");

    rtl::TRect rect { 0, 0, 60, 30 };
    rtl::String text = u"Ab";
    EXPECT_EQ(raised<rtl::EInvalidOperation>([&] { canvas.TextRect(rect, text, { tfComposited }); }),
        u"Text format flag 'tfComposited' not supported");

    // The five-unit string has a zero after "Ab". With tfModifyString, the text comes back cut at
    // that zero, and tfCalcRect shrinks the rectangle to the text's measured size.
    text = rtl::String(u"Ab\0cd", 5);
    canvas.TextRect(rect, text, { tfCalcRect, tfModifyString });
    EXPECT_EQ(text, u"Ab");
    EXPECT_EQ(rect.Left, 0);
    EXPECT_GT(rect.Right, 0);
    EXPECT_LT(rect.Right, 60);
    EXPECT_EQ(rect.Bottom, canvas.TextHeight(u"Ab"));
}

TEST_F(VCLCanvas, CopyRectStretchesTheOtherCanvasWithCopyMode)
{
    const HDC dc = Open(10, 10);
    vlmac::TBitmap source(2, 2);
    TVCLCanvas from;
    // This second canvas draws on the source bitmap's context, so that bitmap's scene is open
    // around the fill.
    from.SetHandle(TCanvasCHelper::Handle(source.Canvas()));
    source.Canvas().BeginScene();
    from.Brush().SetColor(TColor(kBlue));
    from.FillRect({ 0, 0, 2, 2 });
    source.Canvas().EndScene();

    TVCLCanvas to;
    to.SetHandle(dc);
    // The 2×2 source is stretched over {2,2,6,6}: pixels 2 to 5 turn blue and (6,6) stays white.
    to.CopyRect({ 2, 2, 6, 6 }, from, { 0, 0, 2, 2 });
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(5, 5), kBlue);
    EXPECT_EQ(Pixel(6, 6), kWhite);

    // BLACKNESS ignores the source, so the destination pixel becomes 0 even though the source is
    // blue.
    to.SetCopyMode(BLACKNESS);
    to.CopyRect({ 0, 0, 1, 1 }, from, { 0, 0, 2, 2 });
    EXPECT_EQ(Pixel(0, 0), 0u);
    from.SetHandle(0);
}

TEST_F(VCLCanvas, ChangeEventsAroundDrawing)
{
    const HDC dc = Open(4, 4);
    TVCLCanvas canvas;
    canvas.SetHandle(dc);
    struct TRecorder {
        rtl::String Log;
        void Changing(rtl::TObject*) { Log += u"<"; }
        void Changed(rtl::TObject*) { Log += u">"; }
    } recorder;
    canvas.OnChanging = rtl::TNotifyEvent(&recorder, &TRecorder::Changing);
    canvas.OnChange = rtl::TNotifyEvent(&recorder, &TRecorder::Changed);
    // Only FillRect counts as drawing and logs one "<>" pair; MoveTo and TextExtent add nothing.
    canvas.FillRect({ 0, 0, 1, 1 });
    canvas.MoveTo(1, 1);
    canvas.TextExtent(u"a");
    EXPECT_EQ(recorder.Log, u"<>");
    // GetHandle fires OnChanging without a matching OnChange.
    canvas.GetHandle();
    EXPECT_EQ(recorder.Log, u"<><");
}

TEST_F(VCLCanvas, TryLockTakesOnlyAFreeCanvas)
{
    TVCLCanvas canvas;
    ASSERT_TRUE(canvas.TryLock());
    EXPECT_EQ(canvas.LockCount(), 1);
    // TryLock does not nest: a second attempt on the thread that already holds the lock fails.
    EXPECT_FALSE(canvas.TryLock());

    // Another thread neither waits nor gets it.
    std::atomic<int> answer { -1 };
    // join finishes before answer is read; a value of -1 would mean the thread never stored its
    // result.
    std::thread([&] { answer = canvas.TryLock() ? 1 : 0; }).join();
    EXPECT_EQ(answer, 0);

    canvas.Unlock();
    EXPECT_EQ(canvas.LockCount(), 0);
    std::thread([&] {
        answer = canvas.TryLock() ? 1 : 0;
        // The thread unlocks only when it took the lock, so the count goes back to 0.
        if (answer == 1)
            canvas.Unlock();
    }).join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(canvas.LockCount(), 0);
}

TEST_F(VCLCanvas, EveryCanvasIsListedWhileItLives)
{
    // Counts are compared with before rather than zero, so canvases already listed do not affect
    // the test.
    const int32_t before = CanvasListCount();
    {
        TVCLCanvas one;
        auto two = std::make_unique<TVCLCanvas>();
        EXPECT_EQ(CanvasListCount(), before + 2);
        EXPECT_TRUE(CanvasListContains(two.get()));
        two.reset();
        EXPECT_EQ(CanvasListCount(), before + 1);
        EXPECT_TRUE(CanvasListContains(&one));
    }
    EXPECT_EQ(CanvasListCount(), before);
}

TEST_F(VCLCanvas, TheBareCanvasInterfaceIsAbstract)
{
    TCustomCanvas canvas;
    // Drawing, measuring and pixel reads on the bare interface all raise EAbstractError.
    EXPECT_THROW(canvas.Rectangle(0, 0, 1, 1), rtl::EAbstractError);
    EXPECT_THROW(canvas.TextWidth(u"a"), rtl::EAbstractError);
    EXPECT_THROW(canvas.GetPixel(0, 0), rtl::EAbstractError);
    // The change events are not abstract.
    canvas.Changing();
    canvas.Changed();
}

TEST_F(VCLCanvas, DrawAndStretchDrawPrepareTheContextOnly)
{
    const HDC dc = Open(4, 4);
    TVCLCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Brush().SetColor(TColor(kRed));
    canvas.Font().SetColor(TColor(kBlue));
    vlmac::TBitmap picture(2, 2);
    // Draw copies the brush colour to the background colour and the font colour to the text
    // colour, and (0,0) stays white.
    canvas.Draw(0, 0, &picture);
    EXPECT_EQ(FCanvas->GetBkColor(), kRed);
    EXPECT_EQ(FCanvas->GetTextColor(), kBlue);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    canvas.StretchDraw({ 0, 0, 4, 4 }, &picture);
    EXPECT_EQ(canvas.GetState(), csHandleValid | csFontValid | csPenValid | csBrushValid);
    EXPECT_EQ(Pixel(1, 1), kWhite);
    canvas.Brush().SetStyle(bsClear);
    // With bsClear, BrushCopy raises EVLMACNotImplemented, and the message names that case.
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { canvas.BrushCopy({ 0, 0, 2, 2 }, &picture, { 0, 0, 2, 2 }, 0); }),
        u"BrushCopy (Brush.Style = bsClear)");
}
