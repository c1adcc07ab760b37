/*
 * Checks that a bitmap's canvas draws fills, frames and translucent colours onto the bitmap's
 * pixels, and that saved state brings back the clip, transform, brushes and font. It also covers
 * how dashes, caps, joins and bitmap brushes shape what is drawn. The bitmap tests show that the
 * bitmap's own canvas and the extra canvases made on it survive resizing and copying, and lose
 * their target when the bitmap is destroyed. The last tests cover the factory registered with
 * TCanvasManager, which builds the canvases of bitmaps and forms, and the shared measure canvas,
 * which UnInitialize discards.
 */
#include "platform/fmx/Bitmap.h"
#include "tests/fmx/PlatformTest.h"

using namespace fmx;

TEST(Bitmap, CanvasDrawsFillsAndFramesOnThePixels)
{
    TBitmap bitmap(10, 8);
    // A new bitmap reads as transparent Null before anything is drawn.
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Null);
    TCanvas& canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Fill().Color = TAlphaColors::Red;
    canvas.FillRect(RectF(2, 2, 6, 6));
    canvas.Stroke().Color = TAlphaColors::Blue;
    // The frame is drawn inside the rectangle, so its pixels are column 0, column 9, row 0 and row
    // 7.
    canvas.DrawRect(RectF(0, 0, 10, 8));
    canvas.Fill().Color = 0x80FFFFFF;   // half-transparent white
    canvas.FillRect(RectF(7, 5, 8, 6));
    canvas.EndScene();

    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Blue);   // the 1-pixel frame lies inside
    EXPECT_EQ(bitmap.GetPixel(9, 7), TAlphaColors::Blue);
    EXPECT_EQ(bitmap.GetPixel(1, 1), TAlphaColors::Null);
    EXPECT_EQ(bitmap.GetPixel(2, 2), TAlphaColors::Red);
    EXPECT_EQ(bitmap.GetPixel(5, 5), TAlphaColors::Red);
    // FillRect's right and bottom are exclusive: the rectangle 2..6 covers pixels 2..5, so (6,6)
    // stays empty.
    EXPECT_EQ(bitmap.GetPixel(6, 6), TAlphaColors::Null);
    EXPECT_EQ(bitmap.GetPixel(7, 5), 0x80FFFFFFu);          // read back unpremultiplied
    EXPECT_EQ(bitmap.GetPixel(10, 0), TAlphaColors::Null);  // outside
    // Coordinates outside the bitmap, negative ones included, read as Null and do not fail.
    EXPECT_EQ(bitmap.GetPixel(-1, 0), TAlphaColors::Null);
}

TEST(Bitmap, StateScopesUndoClipTransformAndBrushes)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.BeginScene();
    canvas.Fill().Color = TAlphaColors::Red;
    {
        // The scope saves the canvas state on construction and restores it at the end of this
        // block.
        TCanvasStateScope scope(canvas);
        canvas.Translate(5, 5);
        // The clip is given in translated coordinates, so it covers pixels 5..6. The 5 x 5 blue
        // fill is cut to that area, and (7,7) stays empty.
        canvas.IntersectClipRect(RectF(0, 0, 2, 2));
        canvas.Fill().Color = TAlphaColors::Blue;
        canvas.FillRect(RectF(0, 0, 5, 5));
    }
    // The translation, clip and blue brush are gone after the scope, so this red pixel lands at
    // the origin.
    canvas.FillRect(RectF(0, 0, 1, 1));
    canvas.EndScene();
    EXPECT_EQ(bitmap.GetPixel(5, 5), TAlphaColors::Blue);
    EXPECT_EQ(bitmap.GetPixel(7, 7), TAlphaColors::Null);   // clipped
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Red);    // brush restored
}

TEST(Bitmap, SavingToAnUnwritablePlaceOrFromAnEmptyBitmapRaises)
{
    TBitmap bitmap(2, 2);
    EXPECT_THROW(bitmap.SaveToFile(u"/nonexistent-folder/x.png"), rtl::EFCreateError);
    TBitmap empty(0, 0);
    EXPECT_TRUE(empty.IsEmpty());
    // An empty bitmap has no surface, so a scene cannot begin on it.
    EXPECT_FALSE(empty.Canvas().BeginScene());
    // The folder exists here, so the failure comes from the bitmap being empty, not from the path.
    EXPECT_THROW(empty.SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/empty.png")), rtl::EFCreateError);
}

namespace {

// The number of canvases the registered factory has made. The test resets it to zero before it
// counts.
int canvasesMade = 0;
// The subclass only lets dynamic_cast tell the factory's canvases apart from others.
class TCountedCanvas : public TCanvas {
public:
    using TCanvas::TCanvas;
};
std::unique_ptr<TCanvas> makeCountedCanvas(int width, int height)
{
    ++canvasesMade;
    return std::make_unique<TCountedCanvas>(width, height);
}

}

TEST(CanvasManager, TheRegisteredCanvasClassStandsBehindBitmapsAndForms)
{
    ASSERT_TRUE(testsupport::OpenTestDisplay());
    // SetDefaultCanvasClass returns the factory it replaces, and the last line puts that one back
    // so later tests get the usual canvases.
    auto previous = TCanvasManager::SetDefaultCanvasClass(makeCountedCanvas);
    canvasesMade = 0;
    TBitmap bitmap(3, 3);
    EXPECT_NE(dynamic_cast<TCountedCanvas*>(&bitmap.Canvas()), nullptr);
    auto form = testsupport::Make<TForm>(nullptr);
    // HandleNeeded creates the form's handle, which brings its scene canvas.
    form->HandleNeeded();
    EXPECT_NE(dynamic_cast<TCountedCanvas*>(form->GetSceneCanvas()), nullptr);
    // One canvas for the bitmap and one for the form; any other canvas made through the factory
    // would raise the count.
    EXPECT_EQ(canvasesMade, 2);
    TCanvasManager::SetDefaultCanvasClass(previous);
}

namespace {

// Pixels of a row as '#' (opaque) and '.' (anything else), for dash patterns.
std::string rowPattern(const TBitmap& bitmap, int y, int from, int to)
{
    std::string s;
    for (int x = from; x < to; ++x)
        s += (bitmap.GetPixel(x, y) >> 24) == 0xFF ? '#' : '.';
    return s;
}

}

TEST(Canvas, DashesAreInUnitsOfTheThicknessAndCustomOnesTakeAnOffset)
{
    struct Case {
        TStrokeDash dash;
        std::vector<float> custom;
        float offset;
        const char* expected;   // x 0..11 of a 1-pixel line through row 1
    };
    // At the default thickness of 1, Dash is three pixels on and one off, and Dot is one on and
    // one off. An offset of 1 starts the custom pattern one pixel into its first dash.
    const Case cases[] = {
        { TStrokeDash::Solid, {}, 0, "############" },
        { TStrokeDash::Dash, {}, 0, "###.###.###." },
        { TStrokeDash::Dot, {}, 0, "#.#.#.#.#.#." },
        { TStrokeDash::DashDot, {}, 0, "###.#.###.#." },
        { TStrokeDash::DashDotDot, {}, 0, "###.#.#.###." },
        { TStrokeDash::Custom, { 2, 2 }, 0, "##..##..##.." },
        { TStrokeDash::Custom, { 2, 2 }, 1, "#..##..##..#" },
        // A pattern cairo cannot take strokes solid.
        { TStrokeDash::Custom, { 0, 0 }, 0, "############" },
    };
    for (const Case& c : cases) {
        TBitmap bitmap(12, 3);
        TCanvas& canvas = bitmap.Canvas();
        ASSERT_TRUE(canvas.BeginScene());
        if (c.dash == TStrokeDash::Custom)
            canvas.Stroke().SetCustomDash(c.custom, c.offset);
        else
            canvas.Stroke().Dash = c.dash;
        // The line runs along y 1.5, the centre of row 1, so a 1-pixel stroke covers that row
        // exactly.
        canvas.DrawLine({ 0, 1.5f }, { 12, 1.5f });
        canvas.EndScene();
        EXPECT_EQ(rowPattern(bitmap, 1, 0, 12), c.expected) << int(c.dash) << " offset " << c.offset;
    }

    // Twice the thickness, twice the lengths.
    TBitmap wide(12, 4);
    wide.Canvas().BeginScene();
    wide.Canvas().Stroke().Thickness = 2;
    wide.Canvas().Stroke().Dash = TStrokeDash::Dot;
    // A 2-pixel line along y 2 covers rows 1 and 2, and Dot becomes two pixels on and two off.
    wide.Canvas().DrawLine({ 0, 2 }, { 12, 2 });
    wide.Canvas().EndScene();
    EXPECT_EQ(rowPattern(wide, 1, 0, 12), "##..##..##..");
}

TEST(Canvas, CapsAndJoinsShapeTheLineEnds)
{
    // A round cap reaches half the thickness past the end; a flat one stops there.
    for (TStrokeCap cap : { TStrokeCap::Flat, TStrokeCap::Round }) {
        TBitmap bitmap(20, 10);
        TCanvas& canvas = bitmap.Canvas();
        canvas.BeginScene();
        canvas.Stroke().Thickness = 6;
        canvas.Stroke().Cap = cap;
        // With thickness 6, a round cap reaches 3 past x 5 to x 2, so pixel 3 is covered. A flat
        // cap stops at x 5.
        canvas.DrawLine({ 5, 5 }, { 15, 5 });
        canvas.EndScene();
        EXPECT_EQ(bitmap.GetPixel(3, 5) >> 24, cap == TStrokeCap::Round ? 0xFFu : 0u);
        EXPECT_EQ(bitmap.GetPixel(10, 5) >> 24, 0xFFu);
    }
    // A miter join fills the outer corner of a frame; a bevel cuts it.
    for (TStrokeJoin join : { TStrokeJoin::Miter, TStrokeJoin::Bevel, TStrokeJoin::Round }) {
        TBitmap bitmap(20, 20);
        TCanvas& canvas = bitmap.Canvas();
        canvas.BeginScene();
        canvas.Stroke().Thickness = 8;
        canvas.Stroke().Join = join;
        // With thickness 8 the frame reaches 4 outside the rectangle, to x and y 1. Pixel (1,1) is
        // inside a miter corner, outside the bevel's cut line x + y = 6, and about 4.95 from the
        // round join's centre (5,5), beyond its radius of 4.
        canvas.DrawRectOutline(RectF(5, 5, 15, 15), canvas.Stroke());
        canvas.EndScene();
        EXPECT_EQ(bitmap.GetPixel(1, 1) >> 24, join == TStrokeJoin::Miter ? 0xFFu : 0u) << int(join);
    }
}

TEST(Canvas, BitmapFillTilesAndFollowsNoLaterChangeOfItsSource)
{
    TBitmap tile(2, 1);
    tile.Canvas().BeginScene();
    tile.Canvas().Fill().Color = TAlphaColors::Red;
    tile.Canvas().FillRect(RectF(0, 0, 1, 1));
    tile.Canvas().Fill().Color = TAlphaColors::Blue;
    tile.Canvas().FillRect(RectF(1, 0, 2, 1));
    tile.Canvas().EndScene();

    TBitmap bitmap(6, 2);
    TCanvas& canvas = bitmap.Canvas();
    canvas.BeginScene();
    canvas.Fill().Kind = TBrushKind::Bitmap;
    canvas.Fill().SetBitmap(&tile);
    tile.Clear(TAlphaColors::Lime);   // the brush took a copy
    canvas.FillRect(RectF(1, 0, 6, 2));
    canvas.EndScene();
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Null);
    // Tiling starts at the canvas origin, not at the fill rectangle: x 1 takes tile column 1
    // (blue), x 2 takes column 0 (red), and x 5 takes column 1 (blue).
    EXPECT_EQ(bitmap.GetPixel(1, 0), TAlphaColors::Blue);   // tiled from the origin
    EXPECT_EQ(bitmap.GetPixel(2, 1), TAlphaColors::Red);
    EXPECT_EQ(bitmap.GetPixel(5, 1), TAlphaColors::Blue);

    // Without a bitmap the bitmap brush paints nothing (a scene starts with the
    // default brushes again).
    canvas.BeginScene();
    canvas.Fill().Kind = TBrushKind::Bitmap;
    canvas.FillRect(RectF(0, 0, 6, 2));
    canvas.EndScene();
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Null);
}

TEST(Canvas, TheFontRecordIsPartOfTheSavedState)
{
    TBitmap bitmap(2, 2);
    TCanvas& canvas = bitmap.Canvas();
    canvas.BeginScene();
    canvas.Font() = { u"Arial", 20, uint8_t(TFontStyle::Bold) };
    {
        TCanvasStateScope scope(canvas);
        canvas.Font().Size = 8;
        canvas.Font().Style = 0;
    }
    // The whole font record comes back after the scope: name, size and style.
    EXPECT_EQ(canvas.Font(), (TFont { u"Arial", 20, uint8_t(TFontStyle::Bold) }));
    EXPECT_TRUE(HasStyle(canvas.Font().Style, TFontStyle::Bold));
    canvas.EndScene();
}

TEST(Bitmap, SetSizeKeepsItsCanvasesWithTheirScenesAndCopiesTakeSizeAndPixels)
{
    TBitmap bitmap(2, 2);
    TCanvas& canvas = bitmap.Canvas();
    // A second canvas on the same bitmap, separate from the bitmap's own canvas.
    std::unique_ptr<TCanvas> other = TCanvasManager::CreateCanvasForBitmap(bitmap);
    EXPECT_NE(other.get(), &canvas);
    EXPECT_EQ(other->Bitmap(), &bitmap);
    ASSERT_TRUE(canvas.BeginScene());
    // Scenes nest: two BeginScene calls need two EndScene calls, and the count survives SetSize.
    ASSERT_TRUE(canvas.BeginScene());

    // Resizing keeps the same canvas objects and gives both of them the new size.
    bitmap.SetSize(5, 4);
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(canvas.BeginSceneCount(), 2);
    EXPECT_EQ(canvas.Width(), 5);
    EXPECT_EQ(other->Height(), 4);
    canvas.Fill().Color = TAlphaColors::Red;
    canvas.FillRect(RectF(4, 3, 5, 4));   // drawn on the new pixels
    canvas.EndScene();
    canvas.EndScene();
    EXPECT_EQ(bitmap.GetPixel(4, 3), TAlphaColors::Red);
    other->BeginScene();
    other->Fill().Color = TAlphaColors::Blue;
    other->FillRect(RectF(0, 0, 1, 1));
    other->EndScene();
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Blue);

    // A canvas on another canvas's context draws where that one does.
    {
        // This canvas draws through the other canvas's context and has no bitmap of its own.
        TCanvas onContext(canvas.Context(), canvas.Width(), canvas.Height());
        EXPECT_EQ(onContext.Bitmap(), nullptr);
        onContext.BeginScene();
        onContext.Fill().Color = TAlphaColors::Lime;
        onContext.FillRect(RectF(1, 0, 2, 1));
        onContext.EndScene();
    }
    EXPECT_EQ(bitmap.GetPixel(1, 0), TAlphaColors::Lime);

    TBitmap copy(1, 1);
    TCanvas& copyCanvas = copy.Canvas();
    // CopyFrom takes the source's size and pixels but keeps the copy's own canvas object.
    copy.CopyFrom(bitmap);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 4);
    EXPECT_EQ(copy.GetPixel(4, 3), TAlphaColors::Red);
    EXPECT_EQ(&copy.Canvas(), &copyCanvas);

    // A bitmap gone leaves the canvases made on it without target, not dangling.
    auto doomed = std::make_unique<TBitmap>(3, 3);
    std::unique_ptr<TCanvas> orphan = TCanvasManager::CreateCanvasForBitmap(*doomed);
    // Destroying the bitmap leaves this canvas with no bitmap and no context, and a scene can no
    // longer begin on it.
    doomed.reset();
    EXPECT_EQ(orphan->Bitmap(), nullptr);
    EXPECT_EQ(orphan->Context(), nullptr);
    EXPECT_FALSE(orphan->BeginScene());
}

TEST(CanvasManager, TheMeasureCanvasIsSharedUntilUnInitialize)
{
    TCanvas& first = TCanvasManager::MeasureCanvas();
    // Each call returns the same shared canvas until UnInitialize.
    EXPECT_EQ(&TCanvasManager::MeasureCanvas(), &first);
    EXPECT_TRUE(first.BeginScene());
    first.EndScene();
    TCanvasManager::UnInitialize();
    // The first call after UnInitialize creates a new measure canvas, and the last call discards
    // it again so that none is left behind.
    TCanvasManager::MeasureCanvas();   // made again
    TCanvasManager::UnInitialize();
}
