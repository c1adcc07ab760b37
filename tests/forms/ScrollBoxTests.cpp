// The scroll box: its children in a content control under the viewport, the style's bars
// and size grip, the wheel, the pan gesture, the pixel grid of the viewport's position,
// the VCL scroll-bar objects, older form texts and the stored tab order of its controls.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "platform/fmx/StdCtrls.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// A block of content painted in four quarters of its own size: red, green (top right),
// blue (bottom left), yellow.
class TQuarterBlock : public TGraphicControl {
    RTL_CLASS(TQuarterBlock, TGraphicControl)
public:
    using TGraphicControl::TGraphicControl;
    static constexpr fmx::TAlphaColor Colours[4] = { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00 };
    void Paint() override
    {
        fmx::TCanvas* canvas = GetCanvas();
        if (!canvas)
            return;
        const float w = PlatformGetWidth() / 2;
        const float h = PlatformGetHeight() / 2;
        canvas->Fill().Kind = fmx::TBrushKind::Solid;
        for (int i = 0; i < 4; ++i) {
            canvas->Fill().Color = Colours[i];
            const float x = float(i % 2) * w;
            const float y = float(i / 2) * h;
            canvas->FillRect({ x, y, x + w, y + h });
        }
    }

protected:
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TQuarterBlock>); }
};

// The scroll box with its wheel step open to the tests and the calculator's
// auto-showing chosen by them (this platform's behaviours have none).
class TProbeScrollBox : public TScrollBox {
    RTL_CLASS(TProbeScrollBox, TScrollBox)
public:
    using TScrollBox::TScrollBox;
    using TScrollBox::PlatformMouseWheel;
    bool AutoShowing = false;
    void DoUpdateAniCalculations(TScrollCalculations* Calculations) override
    {
        TScrollBox::DoUpdateAniCalculations(Calculations);
        Calculations->SetAutoShowing(AutoShowing);
    }
};

// A form whose scene has a scale of the test's choosing and that records what the
// scroll boxes tell it about scrolling.
class TScaledForm : public TForm {
    RTL_CLASS(TScaledForm, TForm)
public:
    using TForm::TForm;
    float Scale = 1;
    std::vector<std::pair<fmx::TControl*, bool>> ScrollingStates;
    float GetSceneScale() const override { return Scale; }
    void ChangeScrollingState(fmx::TControl* control, bool active) override
    {
        ScrollingStates.emplace_back(control, active);
    }
};

// A scroll-box style with a viewport filling the box and no bars.
fmx::TControl* makeBarlessStyle()
{
    auto* root = rtl::New<fmx::TControl>(nullptr);
    auto* content = rtl::New<fmx::TControl>(root);
    content->SetStyleName(u"content");
    content->SetParent(root);
    content->SetAlign(TAlignLayout::Client);
    return root;
}

class ScrollBox : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        rtl::RegisterClass(TQuarterBlock::StaticClassType());
        FForm = Make<TScaledForm>(nullptr, fmx::TCreateNew {});
        FForm->SetBounds(60, 60, 320, 240);
    }
    void TearDown() override
    {
        FForm.reset();
        PlatformTest::TearDown();
    }

    // A 200 x 150 box at (10, 10) with its style: a viewport of 198 x 148 inside the
    // frame, 184 wide beside the vertical bar and 134 high above the horizontal one.
    TProbeScrollBox* AddBox()
    {
        auto* box = rtl::New<TProbeScrollBox>(nullptr);
        box->SetParent(FForm.get());
        box->SetBounds(10, 10, 200, 150);
        box->ApplyStyleLookup();
        return box;
    }
    static TQuarterBlock* AddBlock(TScrollBox* box, int x, int y, int w, int h)
    {
        auto* block = rtl::New<TQuarterBlock>(nullptr);
        block->SetParent(box);
        block->SetBounds(x, y, w, h);
        return block;
    }
    static bool Shown(fmx::TControl* part) { return part && part->GetVisible(); }

    TOwned<TScaledForm> FForm;
};

TEST_F(ScrollBox, ChildrenLiveInTheContentUnderTheViewport)
{
    TProbeScrollBox* box = AddBox();
    ASSERT_NE(box->Content(), nullptr);
    EXPECT_EQ(box->Content()->GetParent(), box);
    ASSERT_NE(box->ContentLayout(), nullptr);
    EXPECT_EQ(box->GetClientWidth(), 198);
    EXPECT_EQ(box->GetClientHeight(), 148);

    TQuarterBlock* block = AddBlock(box, 4, 6, 100, 80);
    EXPECT_EQ(block->GetParent(), box->Content());
    // The bounds reach from the content's origin: the block keeps its place in the
    // viewport, whose corner is inside the box's one-pixel frame.
    EXPECT_EQ(box->ContentBounds(), (fmx::TRectF { 0, 0, 104, 86 }));
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 0, 0 }));
    EXPECT_EQ(box->Content()->GetPosition(), (fmx::TPointF { 1, 1 }));
    // A second child widens the bounds, also up and to the left.
    TQuarterBlock* wide = AddBlock(box, -20, 90, 50, 300);
    EXPECT_EQ(box->ContentBounds(), (fmx::TRectF { -20, 0, 104, 390 }));
    box->SetViewportPosition({ -50, 0 });
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { -20, 0 }));
    EXPECT_EQ(box->Content()->GetPosition(), (fmx::TPointF { 21, 1 }));
    // One aligned to the top spans the viewport.
    wide->SetAlign(TAlignLayout::Top);
    EXPECT_FLOAT_EQ(box->ContentBounds().Right, float(box->GetClientWidth()));
    // Freed, it leaves the bounds.
    rtl::Free(wide);
    EXPECT_EQ(box->ContentBounds(), (fmx::TRectF { 0, 0, 104, 86 }));

    // Sorting reorders the content's children.
    TQuarterBlock* first = AddBlock(box, 0, 0, 10, 10);
    first->SetName(u"A");
    block->SetName(u"B");
    box->Sort([](fmx::TFmxObject* a, fmx::TFmxObject* b) { return a->GetName().compare(b->GetName()); });
    EXPECT_EQ(box->Content()->Children(0), first);
    EXPECT_EQ(box->Content()->Children(1), block);
}

TEST_F(ScrollBox, TheBarsShowForContentLargerThanTheViewport)
{
    struct Case {
        const char* name;
        bool showScrollBars;
        bool autoHide;
        bool autoShowing;
        int contentWidth;
        int contentHeight;
        bool vVisible;
        bool vEnabled;
        bool hVisible;
        bool hEnabled;
    };
    const Case cases[] = {
        { "smaller content", true, true, false, 100, 100, false, false, false, false },
        { "smaller content, bars kept", true, false, false, 100, 100, true, false, true, false },
        { "taller content", true, true, false, 100, 400, true, true, false, false },
        { "taller content, bars off", false, true, false, 100, 400, false, true, false, false },
        { "larger both ways", true, true, false, 400, 400, true, true, true, true },
        // Only as wide as the viewport once the vertical bar takes its room.
        { "taller and a little wide", true, true, false, 190, 400, true, true, true, true },
        { "auto-showing, smaller content", true, true, true, 100, 100, false, true, false, true },
        { "auto-showing, bars kept", true, false, true, 100, 100, true, true, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeScrollBox* box = AddBox();
        box->AutoShowing = c.autoShowing;
        box->UpdateAniCalculations();
        box->SetShowScrollBars(c.showScrollBars);
        box->SetAutoHide(c.autoHide);
        AddBlock(box, 0, 0, c.contentWidth, c.contentHeight);
        const int inUse = c.autoShowing ? 1 : 0;
        ASSERT_EQ(box->VScrollBar(), box->VScrollInfo(inUse).Scroll);
        ASSERT_EQ(box->HScrollBar(), box->HScrollInfo(inUse).Scroll);
        // The other pair stays hidden.
        EXPECT_FALSE(Shown(box->VScrollInfo(1 - inUse).Scroll));
        EXPECT_FALSE(Shown(box->HScrollInfo(1 - inUse).Scroll));
        EXPECT_EQ(box->VScrollBar()->GetVisible(), c.vVisible);
        EXPECT_EQ(box->VScrollBar()->GetEnabled(), c.vEnabled);
        EXPECT_EQ(box->HScrollBar()->GetVisible(), c.hVisible);
        EXPECT_EQ(box->HScrollBar()->GetEnabled(), c.hEnabled);
        // Auto-showing bars take no presses and show only while scrolling.
        EXPECT_EQ(box->VScrollBar()->GetHitTest(), !c.autoShowing);
        EXPECT_FLOAT_EQ(box->VScrollBar()->GetOpacity(), c.autoShowing ? 0.0f : 1.0f);
        rtl::Free(box);
    }
}

TEST_F(ScrollBox, TheWheelMovesByHalfALineInTheDirectionThatHasRoom)
{
    struct Case {
        const char* name;
        int contentWidth;
        int contentHeight;
        fmx::TShiftState shift;
        int delta;
        bool disabled;
        bool handled;
        fmx::TPointF position;
    };
    const Case cases[] = {
        { "down on taller content", 100, 400, 0, -120, false, true, { 0, 5 } },
        { "two notches", 100, 400, 0, -240, false, true, { 0, 10 } },
        { "up at the top stays", 100, 400, 0, 120, false, true, { 0, 0 } },
        { "sideways on taller content", 100, 400, fmx::ssHorizontal, -120, false, false, { 0, 0 } },
        { "sideways on wider content", 400, 100, fmx::ssHorizontal, -120, false, true, { 5, 0 } },
        { "down on wider content goes sideways", 400, 100, 0, -120, false, true, { 5, 0 } },
        { "smaller content", 100, 100, 0, -120, false, false, { 0, 0 } },
        { "wheel disabled", 100, 400, 0, -120, true, false, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeScrollBox* box = AddBox();
        AddBlock(box, 0, 0, c.contentWidth, c.contentHeight);
        box->SetDisableMouseWheel(c.disabled);
        box->VScrollBar()->SetSmallChange(10);
        box->HScrollBar()->SetSmallChange(10);
        bool handled = false;
        box->PlatformMouseWheel(c.shift, c.delta, handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(box->GetViewportPosition(), c.position);
        // The content and the bar follow the viewport.
        EXPECT_EQ(box->Content()->GetPosition(), (fmx::TPointF { 1 - c.position.X, 1 - c.position.Y }));
        EXPECT_FLOAT_EQ(box->VScrollBar()->GetValue(), c.position.Y);
        rtl::Free(box);
    }
    // With a style without bars the step is a fifth of the viewport (150 / 5).
    fmx::TStyleManager::RegisterStyle(u"barlessboxstyle", makeBarlessStyle);
    TProbeScrollBox* bare = AddBox();
    bare->SetStyleLookup(u"barlessboxstyle");
    bare->ApplyStyleLookup();
    AddBlock(bare, 0, 0, 100, 400);
    EXPECT_EQ(bare->VScrollBar(), nullptr);
    bool handled = false;
    bare->PlatformMouseWheel(0, -120, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(bare->GetViewportPosition(), (fmx::TPointF { 0, 15 }));
    // Without a viewport nothing scrolls.
    bare->NeedStyleLookup();
    handled = false;
    bare->PlatformMouseWheel(0, -120, handled);
    EXPECT_FALSE(handled);
    fmx::TStyleManager::UnregisterStyle(u"barlessboxstyle");
}

TEST_F(ScrollBox, APanScrollsBothWaysOnlyNearTheDiagonal)
{
    struct Case {
        const char* name;
        float degrees;
        bool horizontal;
        bool vertical;
    };
    const Case cases[] = {
        { "40 degrees", 40, true, true },
        { "10 degrees", 10, true, false },
        { "80 degrees", 80, false, true },
        { "60 degrees", 60, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeScrollBox* box = AddBox();
        AddBlock(box, 0, 0, 600, 600);
        fmx::TGestureEventInfo pan;
        pan.GestureID = fmx::igiPan;
        pan.Location = { 150, 120 };
        pan.Flags = fmx::gfBegin;
        bool handled = true;
        box->PlatformGesture(pan, handled);
        EXPECT_TRUE(box->AniCalculations()->GetDown());
        // The finger moves 30 pixels up and to the left at the angle: the content follows.
        const float radians = c.degrees * std::numbers::pi_v<float> / 180;
        pan.Location = { 150 - 30 * std::cos(radians), 120 - 30 * std::sin(radians) };
        pan.Flags = 0;
        box->PlatformGesture(pan, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(box->HScrollBar()->GetValue() > 0, c.horizontal);
        EXPECT_EQ(box->VScrollBar()->GetValue() > 0, c.vertical);
        if (c.horizontal) {
            EXPECT_NEAR(box->GetViewportPosition().X, 30 * std::cos(radians), 0.5f);
        }
        // The direction stays decided: a later move straight down scrolls no more sideways.
        const float x = box->HScrollBar()->GetValue();
        pan.Location.Y -= 10;
        pan.Flags = fmx::gfEnd;
        box->PlatformGesture(pan, handled);
        EXPECT_FLOAT_EQ(box->HScrollBar()->GetValue(), x);
        EXPECT_FALSE(box->AniCalculations()->GetDown());
        rtl::Free(box);
    }
    // Another gesture is not the scroll box's.
    TProbeScrollBox* box = AddBox();
    fmx::TGestureEventInfo zoom;
    zoom.GestureID = fmx::igiZoom;
    bool handled = false;
    box->PlatformGesture(zoom, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(box->GetInteractiveGestures(), fmx::igPan);
}

TEST_F(ScrollBox, ViewportPositionsLieOnTheDevicePixelGrid)
{
    struct Case {
        float scale;
        float asked;
        float expected;
    };
    const Case cases[] = {
        { 2, 10.3f, 10.5f },
        { 2, 10.2f, 10 },
        { 1, 10.3f, 10 },
        { 1, 10.5f, 10 },   // halves go to the even neighbour
        { 1, 11.5f, 12 },
        { 3, 10.3f, 31.0f / 3 },
        { 0, 10.3f, 10 },    // no usable scale: whole pixels
        { -2, 10.7f, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        FForm->Scale = c.scale;
        TProbeScrollBox* box = AddBox();
        AddBlock(box, 0, 0, 400, 400);
        box->SetViewportPosition({ 0, c.asked });
        EXPECT_FLOAT_EQ(box->GetViewportPosition().Y, c.expected);
        EXPECT_FLOAT_EQ(box->AniCalculations()->GetViewportPosition().Y, c.expected);
        EXPECT_FLOAT_EQ(box->Content()->GetPosition().Y, 1 - c.expected);
        rtl::Free(box);
    }
}

TEST_F(ScrollBox, TheCornerAndTheSizeGripFollowTheBars)
{
    struct Case {
        const char* name;
        int contentWidth;
        int contentHeight;
        bool showGrip;
        TAlignLayout align;
        bool cornerShown;
        fmx::TRectF hMargins;
        fmx::TRectF vMargins;
        bool gripVisible;
        bool gripEnabled;
    };
    const fmx::TRectF none {};
    const Case cases[] = {
        { "both bars", 400, 400, false, TAlignLayout::None, true, { 0, 0, 14, 0 }, none, false, false },
        { "both bars and the grip", 400, 400, true, TAlignLayout::None, true, { 0, 0, 14, 0 }, none, true, false },
        { "the grip of a client box", 400, 400, true, TAlignLayout::Client, true, { 0, 0, 14, 0 }, none, true, true },
        { "the vertical bar alone", 100, 400, false, TAlignLayout::None, false, none, none, false, false },
        { "the vertical bar and the grip", 100, 400, true, TAlignLayout::Contents, true, none, { 0, 0, 0, 14 }, true,
            true },
        { "no bar, no grip", 100, 100, true, TAlignLayout::None, false, none, none, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProbeScrollBox* box = AddBox();
        box->SetAlign(c.align);
        box->SetShowSizeGrip(c.showGrip);
        AddBlock(box, 0, 0, c.contentWidth, c.contentHeight);
        ASSERT_NE(box->SizeGrip(), nullptr);
        ASSERT_NE(box->SizeGripParent(), nullptr);
        ASSERT_NE(box->SizeGripContent(), nullptr);
        EXPECT_EQ(box->SizeGripContent()->GetVisible(), c.cornerShown);
        EXPECT_EQ(box->HScrollBar()->GetMargins(), c.hMargins);
        EXPECT_EQ(box->VScrollBar()->GetMargins(), c.vMargins);
        EXPECT_EQ(box->SizeGrip()->GetVisible(), c.gripVisible);
        if (c.gripVisible) {
            EXPECT_EQ(box->SizeGrip()->GetEnabled(), c.gripEnabled);
            // In the bottom-right corner, inside the frame, beside and below the bars.
            const fmx::TPointF at = box->SizeGrip()->LocalToAbsolute({ 0, 0 });
            const fmx::TRectF grip { at.X, at.Y, at.X + box->SizeGrip()->PlatformGetWidth(),
                at.Y + box->SizeGrip()->PlatformGetHeight() };
            const float w = box->PlatformGetWidth();
            const float h = box->PlatformGetHeight();
            EXPECT_EQ(grip, (fmx::TRectF { w - 15, h - 15, w - 1, h - 1 }));
        }
        // The bars and the corner never overlap.
        const fmx::TScrollBar* v = box->VScrollBar();
        if (v->GetVisible() && c.cornerShown) {
            EXPECT_LE(v->LocalToAbsolute({ 0, v->PlatformGetHeight() }).Y, box->PlatformGetHeight() - 15);
        }
        rtl::Free(box);
    }
}

TEST_F(ScrollBox, TheVclScrollBarObjectsReadAndMoveThePlatformBars)
{
    auto* box = rtl::New<TProbeScrollBox>(nullptr);
    box->SetParent(FForm.get());
    box->SetBounds(10, 10, 200, 150);
    TQuarterBlock* block = AddBlock(box, 0, 0, 400, 400);
    // Before the style there is no platform bar: a position written is kept and read
    // back, and the viewport stays until the bar comes.
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 0);
    box->GetVertScrollBar()->SetPosition(40);
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 40);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 0, 0 }));

    box->ApplyStyleLookup();
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 0, 40 }));
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 40);
    EXPECT_EQ(box->GetHorzScrollBar()->GetPosition(), 0);
    int vertical = 0;
    struct TCount {
        int* Count;
        void Changed(rtl::TObject*) { ++*Count; }
    } count { &vertical };
    box->SetOnVScrollChange(rtl::TNotifyEvent(&count, &TCount::Changed));
    box->GetVertScrollBar()->SetPosition(60);
    box->GetHorzScrollBar()->SetPosition(30);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 30, 60 }));
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 60);
    EXPECT_EQ(box->GetHorzScrollBar()->GetPosition(), 30);
    EXPECT_EQ(vertical, 1);
    // Past the end the position stops at the content's last viewport.
    box->GetVertScrollBar()->SetPosition(1000);
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 400 - 134);
    box->ScrollBy(10, 16);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 20, 400 - 134 - 16 }));
    box->Center();
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { (400 - 184) / 2, (400 - 134) / 2 }));
    // Content that shrinks brings the viewport back inside it, and the content with it.
    block->SetBounds(0, 0, 400, 200);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { (400 - 184) / 2, 200 - 134 }));
    EXPECT_EQ(box->Content()->GetPosition(), (fmx::TPointF { 1 - (400 - 184) / 2, 1 - (200 - 134) }));
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 200 - 134);
    // A scroll-bar object's "ParentColor" still resets its colour.
    box->GetVertScrollBar()->SetColor(0x0000FF);
    box->GetVertScrollBar()->SetParentColor(false);
    box->GetVertScrollBar()->SetParentColor(true);
    EXPECT_EQ(box->GetVertScrollBar()->GetColor(), TColor(0xFFFFFF));
}

TEST_F(ScrollBox, TheCalculatorTellsTheSceneWhenADragScrolls)
{
    TProbeScrollBox* box = AddBox();
    AddBlock(box, 0, 0, 400, 400);
    TScrollCalculations* calc = box->AniCalculations();
    // Linux offers no touch tracking: a press scrolls nothing and tells nobody.
    box->MouseDown(TMouseButton::mbLeft, 0, 100, 100);
    box->MouseMove(0, 60, 40);
    box->MouseUp(TMouseButton::mbLeft, 0, 60, 40);
    EXPECT_TRUE(FForm->ScrollingStates.empty());
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 0, 0 }));
    // With touch tracking the content follows the drag, and the scene hears of it.
    calc->SetTouchTracking(fmx::ttVertical | fmx::ttHorizontal);
    box->MouseDown(TMouseButton::mbLeft, 0, 100, 100);
    box->MouseMove(0, 60, 40);
    EXPECT_TRUE(calc->GetMoved());
    box->MouseUp(TMouseButton::mbLeft, 0, 60, 40);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 40, 60 }));
    const std::vector<std::pair<fmx::TControl*, bool>> expected { { box, true }, { nullptr, false } };
    EXPECT_EQ(FForm->ScrollingStates, expected);
    // Only a scroll box can own the calculator.
    auto other = Make<TFrame>(nullptr);
    EXPECT_THROW(rtl::New<TScrollCalculations>(other.get()), rtl::EArgumentException);
}

TEST_F(ScrollBox, AFormTextWithOlderVclSettingsLoadsAndTheyChangeNothing)
{
    const char* const withSettings = R"(object Box: TScrollBox
  Left = 0
  Top = 0
  Width = 200
  Height = 150
  AutoHide = False
  UseSmallScrollBars = True
  MouseTracking = True
  object Verse: TQuarterBlock
    Left = 8
    Top = 12
    Width = 300
    Height = 90
  end
end
)";
    std::string plain = withSettings;
    for (const char* line : { "  UseSmallScrollBars = True\n", "  MouseTracking = True\n" })
        plain.erase(plain.find(line), std::string(line).size());
    TOwned<rtl::TComponent> loaded = testsupport::ReadTextForm(withSettings);
    TOwned<rtl::TComponent> reference = testsupport::ReadTextForm(plain);
    auto* box = dynamic_cast<TScrollBox*>(loaded.get());
    auto* other = dynamic_cast<TScrollBox*>(reference.get());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(other, nullptr);
    for (TScrollBox* b : { box, other })
        b->ApplyStyleLookup();
    auto* verse = dynamic_cast<TQuarterBlock*>(box->FindComponent(u"Verse"));
    ASSERT_NE(verse, nullptr);
    EXPECT_EQ(verse->GetParent(), box->Content());
    EXPECT_FALSE(box->GetAutoHide());
    EXPECT_EQ(box->ContentBounds(), other->ContentBounds());
    EXPECT_EQ(box->ContentBounds(), (fmx::TRectF { 0, 0, 308, 102 }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Shown(box->VScrollInfo(i).Scroll), Shown(other->VScrollInfo(i).Scroll));
        EXPECT_EQ(Shown(box->HScrollInfo(i).Scroll), Shown(other->HScrollInfo(i).Scroll));
    }
    EXPECT_EQ(box->VScrollBar(), box->VScrollInfo(0).Scroll);
    EXPECT_FALSE(box->AniCalculations()->GetAutoShowing());
    EXPECT_EQ(box->GetShowScrollBars(), other->GetShowScrollBars());
    EXPECT_EQ(box->GetDisableMouseWheel(), other->GetDisableMouseWheel());
}

TEST_F(ScrollBox, FormTextsCreateScrollBoxesAndFramesByTheirClassNames)
{
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object Songs: TScrollBox
  Left = 0
  Top = 0
  Width = 200
  Height = 150
  AutoHide = False
  object Chorus: TFrame
    Left = 8
    Top = 12
    Width = 150
    Height = 300
    AutoScroll = True
  end
end
)");
    auto* box = dynamic_cast<TScrollBox*>(root.get());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetAutoHide());
    EXPECT_EQ(box->GetWidth(), 200);
    auto* frame = dynamic_cast<TFrame*>(box->FindComponent(u"Chorus"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ClassType(), TFrame::StaticClassType());
    EXPECT_EQ(frame->GetParent(), box->Content());
    EXPECT_EQ(frame->GetBoundsRect(), (rtl::TRect { 8, 12, 158, 312 })) << "read over the plain frame's 320 x 240";
    EXPECT_TRUE(frame->GetAutoScroll());
}

TEST_F(ScrollBox, AScrolledBoxShowsItsContentAtTheViewportUnderTheBars)
{
    FForm->SetFill(fmx::TAlphaColors::White);
    FForm->Show();
    TProbeScrollBox* box = AddBox();
    AddBlock(box, 0, 0, 400, 400);
    box->GetHorzScrollBar()->SetPosition(150);
    box->GetVertScrollBar()->SetPosition(160);
    auto snapshot = FForm->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/scrollbox-scrolled.png"));
    // The box's viewport starts at (11, 11) on the form; the block's quarters meet at
    // its (200, 200), shown at (11 + 200 - 150, 11 + 200 - 160) = (61, 51).
    const fmx::TAlphaColor* quarter = TQuarterBlock::Colours;
    EXPECT_EQ(snapshot->GetPixel(56, 46), quarter[0]);
    EXPECT_EQ(snapshot->GetPixel(66, 46), quarter[1]);
    EXPECT_EQ(snapshot->GetPixel(56, 56), quarter[2]);
    EXPECT_EQ(snapshot->GetPixel(66, 56), quarter[3]);
    // Nothing of the content shows outside the viewport: the frame stays.
    EXPECT_NE(snapshot->GetPixel(10, 30), quarter[0]);
    EXPECT_NE(snapshot->GetPixel(30, 10), quarter[0]);
    // The bars lie above the content, the corner between them shows the box's face.
    for (const auto& [x, y] : { std::pair { 202, 40 }, std::pair { 40, 152 } }) {
        SCOPED_TRACE(x);
        const fmx::TAlphaColor p = snapshot->GetPixel(x, y);
        for (fmx::TAlphaColor colour : TQuarterBlock::Colours)
            EXPECT_NE(p, colour);
        EXPECT_NE(p, fmx::TAlphaColors::White);
    }
    EXPECT_EQ(snapshot->GetPixel(203, 153), fmx::TAlphaColors::White);
    // A shown size grip marks the corner with grey dots, the last at its bottom right.
    box->SetShowSizeGrip(true);
    auto withGrip = FForm->MakeScreenshot();
    ASSERT_TRUE(withGrip);
    withGrip->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/scrollbox-grip.png"));
    EXPECT_EQ(withGrip->GetPixel(205, 155), 0xFF8E9192u);
    EXPECT_EQ(withGrip->GetPixel(56, 46), quarter[0]);
}

// A 200 x 150 box at (10, 10), as Delphi writes it, holding a 400 x 400 block; the
// bars' positions are the lines given.
TOwned<TScrollBox> readBox(const std::string& positions)
{
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm("object Songs: TScrollBox\n"
                                                             "  Left = 10\n"
                                                             "  Top = 10\n"
                                                             "  Width = 200\n"
                                                             "  Height = 150\n"
        + positions
        + "  TabOrder = 0\n"
          "  object Verse: TQuarterBlock\n"
          "    Left = 0\n"
          "    Top = 0\n"
          "    Width = 400\n"
          "    Height = 400\n"
          "  end\n"
          "end\n");
    auto* box = dynamic_cast<TScrollBox*>(root.get());
    if (box)
        root.release();
    return TOwned<TScrollBox>(box);
}

TEST_F(ScrollBox, AFormTextsPositionsShowOnceTheBoxHasItsBars)
{
    // Read before the box has bars or a place on a form: the positions are kept, and
    // shown once the box is on the shown form.
    TOwned<TScrollBox> box = readBox("  HorzScrollBar.Position = 150\n  VertScrollBar.Position = 160\n");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetHorzScrollBar()->GetPosition(), 150);
    EXPECT_EQ(box->GetVertScrollBar()->GetPosition(), 160);
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 0, 0 }));
    FForm->SetFill(fmx::TAlphaColors::White);
    box->SetParent(FForm.get());
    FForm->Show();
    auto snapshot = FForm->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/scrollbox-read-positions.png"));
    EXPECT_EQ(box->GetViewportPosition(), (fmx::TPointF { 150, 160 }));
    // As when the bars are moved by hand: the quarters meet at (61, 51) on the form.
    const fmx::TAlphaColor* quarter = TQuarterBlock::Colours;
    EXPECT_EQ(snapshot->GetPixel(56, 46), quarter[0]);
    EXPECT_EQ(snapshot->GetPixel(66, 46), quarter[1]);
    EXPECT_EQ(snapshot->GetPixel(56, 56), quarter[2]);
    EXPECT_EQ(snapshot->GetPixel(66, 56), quarter[3]);
    box->SetParent(nullptr);
    // Past the content's end a kept position stops at the last viewport, as any does.
    TOwned<TScrollBox> far = readBox("  VertScrollBar.Position = 1000\n");
    ASSERT_NE(far, nullptr);
    far->SetParent(FForm.get());
    far->ApplyStyleLookup();
    EXPECT_EQ(far->GetVertScrollBar()->GetPosition(), 400 - 134);
    far->SetParent(nullptr);
}

}

// A form text, as Delphi writes it, with two edits whose stored TabOrder differs from their
// order in the text, in a scroll box and in a panel: the stored order is read back, Tab
// pressed in the window walks it, and writing the form keeps it.
TEST_F(ScrollBox, TheControlsOfAFormTextTakeTheirStoredTabOrder)
{
    struct TCase {
        const char* Name;
        const char* ContainerClass;
    };
    const TCase cases[] = {
        { "in a scroll box", "TScrollBox" },
        { "in a panel", "TPanel" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOwned<rtl::TComponent> root = testsupport::ReadTextForm(std::string("object Liedblatt: TPanel\n"
                                                                             "  Left = 0\n"
                                                                             "  Top = 0\n"
                                                                             "  Width = 300\n"
                                                                             "  Height = 200\n"
                                                                             "  TabOrder = 0\n"
                                                                             "  object Strophen: ")
            + c.ContainerClass
            + "\n"
              "    Left = 8\n"
              "    Top = 8\n"
              "    Width = 250\n"
              "    Height = 150\n"
              "    TabOrder = 0\n"
              "    object edTitel: TEdit\n"
              "      Left = 8\n"
              "      Top = 8\n"
              "      Width = 121\n"
              "      Height = 21\n"
              "      TabOrder = 1\n"
              "      Text = 'Gro'#223'er Gott, wir loben dich'\n"
              "    end\n"
              "    object edDatei: TEdit\n"
              "      Left = 8\n"
              "      Top = 40\n"
              "      Width = 121\n"
              "      Height = 21\n"
              "      TabOrder = 0\n"
              "      Text = 'Lieder/Gro'#223'er Gott.sng'\n"
              "    end\n"
              "  end\n"
              "end\n");
        auto* sheet = dynamic_cast<TWinControl*>(root.get());
        ASSERT_NE(sheet, nullptr);
        auto* title = dynamic_cast<TEdit*>(sheet->FindComponent(u"edTitel"));
        auto* file = dynamic_cast<TEdit*>(sheet->FindComponent(u"edDatei"));
        ASSERT_TRUE(title && file);
        EXPECT_EQ(title->GetTabOrder(), 1);
        EXPECT_EQ(file->GetTabOrder(), 0);

        // Tab in the window goes from the first in the stored order to the second.
        sheet->SetParent(FForm.get());
        FForm->Show();
        file->SetFocus();
        ASSERT_EQ(FForm->GetFocused(), file);
        auto* window = static_cast<GtkWidget*>(FForm->fmx::TForm::GetHandle()->Wnd().GtkHandle());
        testsupport::PressGtkKey(window, GDK_KEY_Tab);
        EXPECT_EQ(FForm->GetFocused(), title);
        testsupport::PressGtkKey(window, GDK_KEY_Tab);
        EXPECT_EQ(FForm->GetFocused(), file);
        sheet->SetParent(nullptr);

        TOwned<rtl::TComponent> again = testsupport::WrittenAndRead(*root);
        auto* titleAgain = dynamic_cast<TEdit*>(again->FindComponent(u"edTitel"));
        auto* fileAgain = dynamic_cast<TEdit*>(again->FindComponent(u"edDatei"));
        ASSERT_TRUE(titleAgain && fileAgain);
        EXPECT_EQ(titleAgain->GetTabOrder(), 1);
        EXPECT_EQ(fileAgain->GetTabOrder(), 0);
        EXPECT_EQ(titleAgain->GetText(), u"Gro\u00DFer Gott, wir loben dich");
    }
}
