// The Windows-style caret's shape: it blinks by inverting the pixels under it.
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Caret.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Cursors.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// SetUp starts the units and TearDown stops them, so each test starts without caret or canvas
// state left over from the one before.
class CaretShape : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

}

TEST_F(CaretShape, InvertsItsRoundedRectangleInTheShownHalfOfTheBlink)
{
    TBitmap bitmap(8, 8);
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    // Every pixel read and write below happens inside this one scene, which EndScene closes at the
    // end; the assertion stops the test if the scene cannot begin.
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Clear(0xFFFFFFFF);
    // Reads drop the top byte: the white cleared as 0xFFFFFFFF reads back as 0xFFFFFF, and this
    // pixel reads back as 0x302010.
    canvas.SetPixel(3, 3, 0x00302010);

    TWinCaret caret(nullptr);
    // Rounds to the rectangle (2, 2)-(4, 5).
    caret.SetPos({ 1.6f, 2.4f });
    caret.SetSize({ 2, 3 });
    fmx::TCaretRectangle& flasher = caret.Flasher();
    // Checks that the flasher is the inverting rectangle, so the paints below exercise its shape
    // rather than a plain caret.
    ASSERT_NE(dynamic_cast<TWinCaretRectangle*>(&flasher), nullptr);

    auto pixel = [&](int x, int y) { return uint32_t(canvas.GetPixel(x, y)); };
    // These values are taken before any paint and are compared at the end to show that two
    // inversions cancel out.
    const uint32_t before[] = { pixel(2, 2), pixel(3, 3), pixel(3, 4), pixel(4, 4), pixel(1, 2), pixel(2, 5) };

    // In the hidden half of the blink the paint leaves every pixel alone: (2,2) stays white and
    // (3,3) keeps 0x302010.
    flasher.SetOpacity(0.5f);
    flasher.Paint(canvas);
    EXPECT_EQ(pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(3, 3), 0x302010u);

    flasher.SetOpacity(1);
    // At full opacity each byte inside the rectangle becomes 0xFF minus itself: white turns to
    // 0x000000, and 0x302010 turns to 0xCFDFEF (0xFF-0x30=0xCF, 0xFF-0x20=0xDF, 0xFF-0x10=0xEF).
    flasher.Paint(canvas);
    EXPECT_EQ(pixel(2, 2), 0x000000u);
    EXPECT_EQ(pixel(3, 3), 0xCFDFEFu);
    EXPECT_EQ(pixel(3, 4), 0x000000u);
    // Outside the rectangle: untouched.
    EXPECT_EQ(pixel(4, 4), 0xFFFFFFu);
    // (1,2) lies one column left of the rectangle, (4,4) one column right of it and (2,5) one row
    // below it, which pins the left, right and bottom edges.
    EXPECT_EQ(pixel(1, 2), 0xFFFFFFu);
    EXPECT_EQ(pixel(2, 5), 0xFFFFFFu);

    // A second paint at full opacity inverts the same pixels again, so every value recorded in
    // before comes back.
    flasher.Paint(canvas);
    const uint32_t after[] = { pixel(2, 2), pixel(3, 3), pixel(3, 4), pixel(4, 4), pixel(1, 2), pixel(2, 5) };
    for (size_t i = 0; i < std::size(before); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
    canvas.EndScene();
}

// Halves round to the even integer: (0.5, 0.5)-(2.5, 2.5) inverts (0, 0)-(2, 2).
TEST_F(CaretShape, HalvesRoundToEven)
{
    TBitmap bitmap(4, 4);
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Clear(0xFFFFFFFF);
    TWinCaret caret(nullptr);
    caret.SetPos({ 0.5f, 0.5f });
    caret.SetSize({ 2, 2 });
    fmx::TCaretRectangle& flasher = caret.Flasher();
    flasher.SetOpacity(1);
    flasher.Paint(canvas);
    EXPECT_EQ(uint32_t(canvas.GetPixel(0, 0)), 0x000000u);
    EXPECT_EQ(uint32_t(canvas.GetPixel(1, 1)), 0x000000u);
    // Rounding halves up would have given (1,1)-(3,3), inverting (2,2) and leaving (0,0) white.
    EXPECT_EQ(uint32_t(canvas.GetPixel(2, 2)), 0xFFFFFFu);
    canvas.EndScene();
}
