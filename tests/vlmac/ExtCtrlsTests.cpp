// The shape, paint box, image, bevel and splitter.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Adds Save to the shared control-test fixture; it writes a screenshot as a PNG under the
// LYRIMAX_TEST_OUTPUT directory, so a failing drawing can be looked at.
class ExtCtrls : public testsupport::ControlsUnitTest {
protected:
    static void Save(fmx::TBitmap& bitmap, const char* name)
    {
        bitmap.SaveToFile(rtl::FromUtf8(std::string(LYRIMAX_TEST_OUTPUT "/") + name));
    }
};

// Counts what a notify event reports.
struct TEventCounter : rtl::TObject {
    int Count = 0;
    void Fire(rtl::TObject*) { ++Count; }
    // Binds Fire to this object, so the counter must outlive any control that holds the event; the
    // Splitter fixture keeps one as a member next to the form for this reason.
    rtl::TNotifyEvent Event() { return rtl::TNotifyEvent(this, &TEventCounter::Fire); }
};

constexpr TColor Background = 0x00FF00;   // the form's green, told apart from every drawn colour

// The first and last column of row y, and the first and last row of column x, that are
// not the background.
struct TExtent {
    // -1 means that no drawn pixel was found in that row or column.
    int Left = -1, Right = -1, Top = -1, Bottom = -1;
};

// Scans row y over `width` columns and column x over `height` rows of the area whose top-left is
// (originX, originY), and gives positions relative to that origin. For the circle test, row 30 of
// the shape at (10, 10) yields Left 20 and Right 79.
TExtent ExtentThrough(const fmx::TBitmap& bitmap, int originX, int originY, int x, int y, int width, int height)
{
    TExtent e;
    const auto drawn = [&](int px, int py) {
        const fmx::TAlphaColor c = bitmap.GetPixel(originX + px, originY + py);
        // Only the low 24 bits are compared, so the pixel's alpha does not count; the value
        // matches Background and the 0xFF00FF00 fill that the tests set on the form.
        return (c & 0xFFFFFF) != 0x00FF00;
    };
    for (int px = 0; px < width; ++px)
        if (drawn(px, y)) {
            // The first hit fixes Left and every later hit moves Right, so a gap between two drawn
            // runs is not reported.
            if (e.Left < 0)
                e.Left = px;
            e.Right = px;
        }
    for (int py = 0; py < height; ++py)
        if (drawn(x, py)) {
            if (e.Top < 0)
                e.Top = py;
            e.Bottom = py;
        }
    return e;
}

TEST_F(ExtCtrls, ACircleIsTheCentredSquareWhateverThePenWidth)
{
    auto form = ShowTestForm(100, 100, 360, 100);
    // Green fill in alpha-colour form, so that every undrawn pixel compares equal to Background.
    form->SetFill(0xFF00FF00);
    // A 100 x 60 circle is Ellipse(20, 0, 80, 60) at pen widths 0 and 1, and (21, 1, 79, 59)
    // at width 3, whose wide pen reaches the same outer edge.
    const int widths[] = { 0, 1, 3 };
    TShape* shapes[3] {};
    for (int i = 0; i < 3; ++i) {
        // The shapes sit at x = 10, 120 and 230, 10 pixels apart, so each scan below stays inside
        // its own shape.
        shapes[i] = Add<TShape>(*form, 10 + 110 * i, 10, 100, 60);
        shapes[i]->SetShape(TShapeType::stCircle);
        shapes[i]->GetPen()->SetWidth(widths[i]);
        shapes[i]->GetBrush()->SetColor(0x0000FF);
    }
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    Save(*snapshot, "shape-circles.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(widths[i]);
        // Scans the middle row (30) and the middle column (50) of each 100 x 60 shape; for every
        // pen width the result must be the centred 60 x 60 square, columns 20 to 79 and rows 0 to
        // 59.
        const TExtent e = ExtentThrough(*snapshot, 10 + 110 * i, 10, 50, 30, 100, 60);
        EXPECT_EQ(e.Left, 20);
        EXPECT_EQ(e.Right, 79);
        EXPECT_EQ(e.Top, 0);
        EXPECT_EQ(e.Bottom, 59);
        // The centre of the shape, at form point (60, 40), must show the brush, so the pen has not
        // covered the interior.
        EXPECT_EQ(ColorAt(*snapshot, 10 + 110 * i + 50, 10 + 30), TColor(0x0000FF));
    }
}

TEST_F(ExtCtrls, TheRoundedRectangleHasCornersOfAQuarterSide)
{
    auto form = ShowTestForm(100, 100, 240, 100);
    form->SetFill(0xFF00FF00);
    auto* shape = Add<TShape>(*form, 10, 10, 100, 60);
    shape->SetShape(TShapeType::stRoundRect);
    shape->GetBrush()->SetColor(0x0000FF);
    auto* square = Add<TShape>(*form, 120, 10, 100, 60);
    square->SetShape(TShapeType::stSquare);
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    Save(*snapshot, "shape-roundrect.png");
    // Corner size 15 (60 div 4): the very corner is outside, (4, 4) inside; a corner of
    // 30 would leave (4, 4) outside too.
    EXPECT_EQ(ColorAt(*snapshot, 10 + 1, 10 + 1), Background);
    EXPECT_EQ(ColorAt(*snapshot, 10 + 4, 10 + 4), TColor(0x0000FF));
    // (60, 10) is the middle of the top side and (10, 40) the middle of the left side, both on
    // straight parts of the outline, so they show the default black pen.
    EXPECT_EQ(ColorAt(*snapshot, 10 + 50, 10), clBlack);
    EXPECT_EQ(ColorAt(*snapshot, 10, 10 + 30), clBlack);
    // A square on 100 x 60 is 60 x 60, centred: columns 20 to 79.
    const TExtent e = ExtentThrough(*snapshot, 120, 10, 50, 30, 100, 60);
    EXPECT_EQ(e.Left, 20);
    EXPECT_EQ(e.Right, 79);
    // The second shape's brush is never set, so its centre shows the default white fill.
    EXPECT_EQ(ColorAt(*snapshot, 120 + 50, 10 + 30), clWhite);
}

TEST_F(ExtCtrls, TheImagePlacesItsPicture)
{
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        bool stretch, proportional, center;
        rtl::TRect expected;
    };
    // Each expected rectangle follows from a 100 x 100 image. For example, "proportional, centred,
    // tall" scales 50 x 200 by 0.5 to 25 x 100 and centres it at (100 - 25) / 2 = 37, giving
    // columns 37 to 62. A small picture stays at its own size under Proportional alone and is
    // enlarged only when Stretch is also set: 40 x 20 becomes 100 x 50.
    const Case cases[] = {
        { "proportional, centred, wide", 200, 100, false, true, true, { 0, 25, 100, 75 } },
        { "proportional, wide", 200, 100, false, true, false, { 0, 0, 100, 50 } },
        { "proportional, centred, tall", 50, 200, false, true, true, { 37, 0, 62, 100 } },
        { "proportional, small: own size", 40, 20, false, true, false, { 0, 0, 40, 20 } },
        { "own size", 200, 100, false, false, false, { 0, 0, 200, 100 } },
        { "own size, centred", 40, 20, false, false, true, { 30, 40, 70, 60 } },
        { "stretched", 40, 20, true, false, false, { 0, 0, 100, 100 } },
        { "stretched in proportion", 40, 20, true, true, false, { 0, 0, 100, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh image with no parent; DestRect needs only the bounds and the
        // picture.
        auto image = Make<TImage>(nullptr);
        image->SetBounds(0, 0, 100, 100);
        auto bitmap = Make<TBitmap>();
        bitmap->SetSize(c.pictureWidth, c.pictureHeight);
        image->GetPicture()->SetGraphic(bitmap.get());
        image->SetStretch(c.stretch);
        image->SetProportional(c.proportional);
        image->SetCenter(c.center);
        EXPECT_EQ(image->DestRect(), c.expected);
    }
}

TEST_F(ExtCtrls, AnImageCoveringItselfIsOpaqueAndAutoSizesToItsPicture)
{
    auto image = Make<TImage>(nullptr);
    image->SetBounds(5, 6, 100, 100);
    auto bitmap = Make<TBitmap>();
    bitmap->SetSize(100, 100);
    image->GetPicture()->SetGraphic(bitmap.get());
    // A 100 x 100 picture in a 100 x 100 image covers it entirely, so the image reports itself as
    // opaque.
    EXPECT_TRUE(image->GetControlStyle() & csOpaque);
    image->SetTransparent(true);
    EXPECT_FALSE(image->GetControlStyle() & csOpaque);
    image->SetTransparent(false);
    image->SetCenter(true);
    // The same bitmap is resized and assigned again, so the image sees the new 40 x 30 size;
    // centred in 100 x 100, it leaves a border uncovered.
    bitmap->SetSize(40, 30);
    image->GetPicture()->SetGraphic(bitmap.get());
    EXPECT_FALSE(image->GetControlStyle() & csOpaque);
    image->SetAutoSize(true);
    image->GetPicture()->SetGraphic(bitmap.get());
    // With AutoSize on, the image keeps its top-left at (5, 6) and takes the picture's 40 x 30
    // size.
    EXPECT_EQ(image->GetBoundsRect(), (rtl::TRect { 5, 6, 45, 36 }));
    image->GetPicture()->SetGraphic(nullptr);
    EXPECT_FALSE(image->GetControlStyle() & csOpaque);
}

TEST_F(ExtCtrls, TheImageCanvasIsABitmapsCanvas)
{
    auto image = Make<TImage>(nullptr);
    image->SetBounds(0, 0, 30, 20);
    // Without a picture the image gets a bitmap of its own size.
    image->GetCanvas();
    auto* bitmap = dynamic_cast<TBitmap*>(image->GetPicture()->GetGraphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 30);
    EXPECT_EQ(bitmap->Height(), 20);

    // Once the picture holds a metafile, asking for the canvas must fail with this exact message
    // rather than replace the graphic with a bitmap.
    auto metafile = Make<TMetafile>();
    image->GetPicture()->SetGraphic(metafile.get());
    try {
        image->GetCanvas();
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"Can only modify an image if it contains a bitmap");
    }
}

TEST_F(ExtCtrls, BevelsDrawTheirShapes)
{
    // clBtnShadow is a system colour; ColorToRGB turns it into the RGB value that a pixel can be
    // compared with.
    const TColor shadow = ColorToRGB(clBtnShadow);
    // C1 and C2 are the two line colours of a bevel; Bg marks a probe where nothing may be drawn.
    enum Pen { C1, C2, Bg };
    struct Probe {
        int x, y;
        Pen pen;
    };
    struct Case {
        TBevelShape shape;
        TBevelStyle style;
        std::vector<Probe> probes;
    };
    // A 50 x 50 bevel; lowered: C1 is the shadow, C2 white; raised the other way round.
    const Case cases[] = {
        { TBevelShape::bsBox, TBevelStyle::bsLowered, { { 0, 25, C1 }, { 25, 0, C1 }, { 49, 25, C2 }, { 25, 49, C2 }, { 1, 25, Bg } } },
        { TBevelShape::bsBox, TBevelStyle::bsRaised, { { 0, 25, C1 }, { 25, 0, C1 }, { 49, 25, C2 }, { 25, 49, C2 } } },
        { TBevelShape::bsFrame, TBevelStyle::bsLowered,
            { { 0, 25, C1 }, { 1, 25, C2 }, { 48, 25, C1 }, { 49, 25, C2 }, { 25, 0, C1 }, { 25, 1, C2 }, { 2, 25, Bg } } },
        { TBevelShape::bsTopLine, TBevelStyle::bsLowered, { { 25, 0, C1 }, { 25, 1, C2 }, { 25, 2, Bg }, { 25, 49, Bg } } },
        { TBevelShape::bsBottomLine, TBevelStyle::bsLowered, { { 25, 48, C1 }, { 25, 49, C2 }, { 25, 47, Bg } } },
        { TBevelShape::bsLeftLine, TBevelStyle::bsLowered, { { 0, 25, C1 }, { 1, 25, C2 }, { 2, 25, Bg } } },
        { TBevelShape::bsRightLine, TBevelStyle::bsLowered, { { 48, 25, C1 }, { 49, 25, C2 }, { 47, 25, Bg } } },
        { TBevelShape::bsSpacer, TBevelStyle::bsLowered, { { 0, 25, Bg }, { 25, 0, Bg }, { 49, 25, Bg } } },
    };
    // Leaves room for eight 50-wide bevels placed 60 apart from x = 10.
    auto form = ShowTestForm(100, 100, 8 * 60 + 10, 70);
    form->SetFill(0xFF00FF00);
    int x = 10;
    for (const Case& c : cases) {
        auto* bevel = Add<TBevel>(*form, x, 10, 50, 50);
        bevel->SetShape(c.shape);
        bevel->SetStyle(c.style);
        x += 60;
    }
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    Save(*snapshot, "bevels.png");
    x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        SCOPED_TRACE(int(c.style));
        const bool raised = c.style == TBevelStyle::bsRaised;
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            // C1 is the shadow when lowered and white when raised, and C2 is the opposite. Raised
            // with C1: (true != true) is false, so white is expected.
            const TColor expected = p.pen == Bg ? Background : ((p.pen == C1) != raised ? shadow : clWhite);
            EXPECT_EQ(ColorAt(*snapshot, x + p.x, 10 + p.y), expected);
        }
        x += 60;
    }
}

TEST_F(ExtCtrls, ThePaintBoxPaintsThroughItsEvent)
{
    // OnPaint calls Paint on this object, which is why it must live for the whole test; Paint
    // fills the box's top-left 10 x 10 with the canvas's current brush.
    struct TPainter : rtl::TObject {
        TPaintBox* Box = nullptr;
        void Paint(rtl::TObject*)
        {
            fmx::TCanvas* canvas = Box->GetCanvas();
            TCanvasCHelper::FillRect(*canvas, rtl::TRect { 0, 0, 10, 10 });
        }
    } painter;
    auto form = ShowTestForm(100, 100, 140, 140);
    form->SetFill(0xFF00FF00);
    auto* box = Add<TPaintBox>(*form, 10, 10, 105, 105);
    auto fresh = Make<TPaintBox>(nullptr);
    // A box made without a parent defaults to 105 x 105, the same size that the placed box is
    // given explicitly.
    EXPECT_EQ(fresh->GetWidth(), 105);
    EXPECT_EQ(fresh->GetHeight(), 105);
    box->SetColor(0x0000FF);
    painter.Box = box;
    box->SetOnPaint(rtl::TNotifyEvent(&painter, &TPainter::Paint));
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    // The box's colour is the brush OnPaint starts with; nothing else is drawn.
    EXPECT_EQ(ColorAt(*snapshot, 15, 15), TColor(0x0000FF));
    EXPECT_EQ(ColorAt(*snapshot, 30, 30), Background);
}

// ---- Splitter ----

class Splitter : public ExtCtrls {
protected:
    // The form goes while the units still run.
    void TearDown() override
    {
        Form.reset();
        ExtCtrls::TearDown();
    }
    // A 600 x 100 panel without padding holding a panel aligned `side`, `size` pixels
    // wide (or high), and a splitter beside it.
    void Build(TAlignLayout side, int size)
    {
        Form = ShowTestForm(100, 100, 700, 200);
        Host = Add<TPanel>(*Form, 0, 0, 600, 100);
        Host->SetBevelOuter(TBevelCut::bvNone);
        Neighbour = rtl::New<TPanel>(nullptr);
        Neighbour->SetParent(Host);
        // For a left or right neighbour, `size` is its width and it fills the host's height; for a
        // top or bottom neighbour, `size` is its height and it spans the full 600 width.
        const bool across = side == TAlignLayout::Left || side == TAlignLayout::Right;
        Neighbour->SetBounds(0, 0, across ? size : 600, across ? 100 : size);
        // Calls the fmx::TControl setter by its qualified name, so that version runs rather than
        // any one declared on TPanel.
        Neighbour->fmx::TControl::SetAlign(side);
        Split = rtl::New<TSplitter>(nullptr);
        Split->SetParent(Host);
        Split->fmx::TControl::SetAlign(side);
        // A horizontal splitter is set to a height of 2; a vertical one keeps its default width,
        // which the maximum-size checks in the tests take as 2.
        if (!across)
            Split->SetHeight(2);
        Split->SetOnMoved(Moved.Event());
    }
    TOwned<testsupport::TTestForm> Form;
    TPanel* Host = nullptr;
    TPanel* Neighbour = nullptr;
    TSplitter* Split = nullptr;
    TEventCounter Moved;
};

TEST_F(Splitter, ADragResizesTheLeftNeighbourWithinItsLimits)
{
    Build(TAlignLayout::Left, 200);
    ASSERT_EQ(Split->FindControl(), Neighbour);
    // The control size of a left splitter is its neighbour's width.
    EXPECT_EQ(Split->GetControlSize(), 200);
    // 50 pixels to the right: 250 wide.
    Split->MouseDown(TMouseButton::mbLeft, 0, 1, 10);
    // The maximum is the host's 600 less the 30 minimum, the neighbour's 200 and the splitter's 2,
    // plus the neighbour's current 200: 568.
    EXPECT_EQ(Split->GetMaxSize(), 600 - 30 - 200 - 2 + 200);
    Split->MouseMove(0, 51, 10);
    EXPECT_EQ(Neighbour->GetWidth(), 250);
    Split->MouseUp(TMouseButton::mbLeft, 0, 51, 10);
    // 300 pixels to the left: stops at the minimum, 30.
    Split->MouseDown(TMouseButton::mbLeft, 0, 1, 10);
    // From 1 to -299 is -300, which would make the width -50; it is clamped to the 30 minimum.
    Split->MouseMove(0, -299, 10);
    EXPECT_EQ(Neighbour->GetWidth(), 30);
    Split->MouseUp(TMouseButton::mbLeft, 0, -299, 10);
    // Far to the right: stops at the maximum.
    Split->MouseDown(TMouseButton::mbLeft, 0, 1, 10);
    // The maximum is read after the press, just as the first drag checks it.
    const int maxSize = Split->GetMaxSize();
    Split->MouseMove(0, 2000, 10);
    EXPECT_EQ(Neighbour->GetWidth(), maxSize);
    Split->MouseUp(TMouseButton::mbLeft, 0, 2000, 10);
}

TEST_F(Splitter, ARightSplitterKeepsTheNeighboursRightEdge)
{
    Build(TAlignLayout::Right, 200);
    ASSERT_EQ(Split->FindControl(), Neighbour);
    const int right = Neighbour->GetLeft() + Neighbour->GetWidth();
    Split->MouseDown(TMouseButton::mbLeft, 0, 1, 10);
    Split->MouseMove(0, 51, 10);
    // For a right neighbour, a drag of 50 to the right shrinks it from 200 to 150 while its right
    // edge stays where it was.
    EXPECT_EQ(Neighbour->GetWidth(), 150);
    EXPECT_EQ(Neighbour->GetLeft() + Neighbour->GetWidth(), right);
    Split->MouseUp(TMouseButton::mbLeft, 0, 51, 10);
}

TEST_F(Splitter, MostTopAndMostBottomFindNoControl)
{
    for (TAlignLayout side : { TAlignLayout::MostTop, TAlignLayout::MostBottom }) {
        Build(side, 40);
        EXPECT_EQ(Split->FindControl(), nullptr);
        EXPECT_EQ(Split->GetControlSize(), 0);
        // With no control found, setting a size has no effect and the neighbour keeps its height
        // of 40.
        Split->SetControlSize(80);
        EXPECT_EQ(Neighbour->GetHeight(), 40);
    }
}

TEST_F(Splitter, OnlyTheReleaseFiresOnMoved)
{
    Build(TAlignLayout::Top, 40);
    ASSERT_EQ(Split->FindControl(), Neighbour);
    // Setting the size in code changes the neighbour but does not fire OnMoved.
    Split->SetControlSize(70);
    EXPECT_EQ(Neighbour->GetHeight(), 70);
    EXPECT_EQ(Moved.Count, 0);
    // A press and release without a move still reports the end of the sizing.
    Split->MouseDown(TMouseButton::mbLeft, 0, 0, 1);
    Split->MouseUp(TMouseButton::mbLeft, 0, 0, 1);
    EXPECT_EQ(Moved.Count, 1);
    // A drag reports each change and the release.
    Split->MouseDown(TMouseButton::mbLeft, 0, 0, 1);
    // 100 high, less the 30 minimum and the 2-pixel splitter, less and then plus the current 70:
    // 68.
    EXPECT_EQ(Split->GetMaxSize(), 100 - 30 - 2 - 70 + 70);
    // From y = 1 to y = -9 is a drag of -10, so the height goes from 70 to 60; the count then
    // rises by 2, one for the move and one for the release.
    Split->MouseMove(0, 0, -9);
    EXPECT_EQ(Neighbour->GetHeight(), 60);
    Split->MouseUp(TMouseButton::mbLeft, 0, 0, -9);
    EXPECT_EQ(Moved.Count, 3);
    Split->SetControlSize(10);   // raised to the minimum
    EXPECT_EQ(Neighbour->GetHeight(), 30);
    // The clamped SetControlSize still fires nothing, so the count stays at 3.
    EXPECT_EQ(Moved.Count, 3);
}

TEST_F(Splitter, PaintsTwoVerticalLines)
{
    Build(TAlignLayout::Left, 200);
    Split->SetColor(0x0000FF);
    auto snapshot = Form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    const int x = Split->GetLeft();
    // The splitter's first column shows its own colour and the next one shows 0xB8B8B8, at row 50
    // halfway down the 100-high host.
    EXPECT_EQ(ColorAt(*snapshot, x, 50), TColor(0x0000FF));
    EXPECT_EQ(ColorAt(*snapshot, x + 1, 50), TColor(0xB8B8B8));
}

}
