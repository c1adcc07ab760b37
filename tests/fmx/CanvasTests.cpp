#include "platform/fmx/Bitmap.h"
#include "tests/fmx/PlatformTest.h"

using namespace fmx;

TEST(Bitmap, CanvasDrawsFillsAndFramesOnThePixels)
{
    TBitmap bitmap(10, 8);
    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Null);
    TCanvas& canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Fill().Color = TAlphaColors::Red;
    canvas.FillRect(RectF(2, 2, 6, 6));
    canvas.Stroke().Color = TAlphaColors::Blue;
    canvas.DrawRect(RectF(0, 0, 10, 8));
    canvas.Fill().Color = 0x80FFFFFF;   // half-transparent white
    canvas.FillRect(RectF(7, 5, 8, 6));
    canvas.EndScene();

    EXPECT_EQ(bitmap.GetPixel(0, 0), TAlphaColors::Blue);   // the 1-pixel frame lies inside
    EXPECT_EQ(bitmap.GetPixel(9, 7), TAlphaColors::Blue);
    EXPECT_EQ(bitmap.GetPixel(1, 1), TAlphaColors::Null);
    EXPECT_EQ(bitmap.GetPixel(2, 2), TAlphaColors::Red);
    EXPECT_EQ(bitmap.GetPixel(5, 5), TAlphaColors::Red);
    EXPECT_EQ(bitmap.GetPixel(6, 6), TAlphaColors::Null);
    EXPECT_EQ(bitmap.GetPixel(7, 5), 0x80FFFFFFu);          // read back unpremultiplied
    EXPECT_EQ(bitmap.GetPixel(10, 0), TAlphaColors::Null);  // outside
    EXPECT_EQ(bitmap.GetPixel(-1, 0), TAlphaColors::Null);
}

TEST(Bitmap, StateScopesUndoClipTransformAndBrushes)
{
    TBitmap bitmap(10, 10);
    TCanvas& canvas = bitmap.Canvas();
    canvas.BeginScene();
    canvas.Fill().Color = TAlphaColors::Red;
    {
        TCanvasStateScope scope(canvas);
        canvas.Translate(5, 5);
        canvas.IntersectClipRect(RectF(0, 0, 2, 2));
        canvas.Fill().Color = TAlphaColors::Blue;
        canvas.FillRect(RectF(0, 0, 5, 5));
    }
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
    EXPECT_FALSE(empty.Canvas().BeginScene());
    EXPECT_THROW(empty.SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/empty.png")), rtl::EFCreateError);
}

namespace {

int canvasesMade = 0;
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
    auto previous = TCanvasManager::SetDefaultCanvasClass(makeCountedCanvas);
    canvasesMade = 0;
    TBitmap bitmap(3, 3);
    EXPECT_NE(dynamic_cast<TCountedCanvas*>(&bitmap.Canvas()), nullptr);
    auto form = testsupport::Make<TForm>(nullptr);
    form->HandleNeeded();
    EXPECT_NE(dynamic_cast<TCountedCanvas*>(form->GetSceneCanvas()), nullptr);
    EXPECT_EQ(canvasesMade, 2);
    TCanvasManager::SetDefaultCanvasClass(previous);
}
