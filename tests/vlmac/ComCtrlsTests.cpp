// The tool window and tool bar, the progress bar and the status bar.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// The base fixture supplies ShowTestForm for the tests that need a real window.
class ComCtrls : public testsupport::ControlsUnitTest { };

// Counts the times its window is made again.
class TCountingToolBar : public TToolBar {
public:
    using TToolBar::TToolBar;
    void Dispatch(TMessage& Message) override
    {
        // CM_RECREATEWND is counted and then passed on, so remaking the window is observed without
        // changing the bar's behaviour.
        if (Message.Msg == CM_RECREATEWND)
            ++Recreated;
        TToolBar::Dispatch(Message);
    }
    int Recreated = 0;
};

TEST_F(ComCtrls, TheToolWindowKeepsRoomForItsEdges)
{
    struct Case {
        TEdgeStyle inner, outer;
        TEdgeBorders borders;
        int borderWidth;
        RECT expected;
    };
    // Every case starts from { 0, 0, 100, 50 }. For ebTop with border width 1, the width takes 1
    // from every side and the two edge styles add 2 more at the top, giving { 1, 3, 99, 49 }.
    const Case cases[] = {
        // Both edges: 2 pixels on every named side.
        { TEdgeStyle::esRaised, TEdgeStyle::esLowered, ebLeft | ebTop | ebRight | ebBottom, 0, { 2, 2, 98, 48 } },
        // No edge style: the edges take no room, whatever the sides.
        { TEdgeStyle::esNone, TEdgeStyle::esNone, ebLeft | ebTop | ebRight | ebBottom, 3, { 3, 3, 97, 47 } },
        // Only the top, on top of a border width that counts once on every side.
        { TEdgeStyle::esRaised, TEdgeStyle::esLowered, ebTop, 1, { 1, 3, 99, 49 } },
        // One edge style: 1 pixel.
        { TEdgeStyle::esRaised, TEdgeStyle::esNone, ebLeft | ebBottom, 0, { 1, 0, 100, 49 } },
        { TEdgeStyle::esNone, TEdgeStyle::esLowered, ebRight, 2, { 2, 2, 97, 48 } },
        { TEdgeStyle::esRaised, TEdgeStyle::esLowered, 0, 0, { 0, 0, 100, 50 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.inner) << " " << int(c.outer) << " " << int(c.borders) << " "
                                        << c.borderWidth);
        auto bar = Make<TToolBar>(nullptr);
        bar->SetEdgeInner(c.inner);
        bar->SetEdgeOuter(c.outer);
        bar->SetEdgeBorders(c.borders);
        bar->SetBorderWidth(c.borderWidth);
        NCCALCSIZE_PARAMS params {};
        params.rgrc[0] = { 0, 0, 100, 50 };
        // WM_NCCALCSIZE shrinks rgrc[0] in place to the client area, which is what the checks read
        // back.
        bar->Perform(WM_NCCALCSIZE, 0, &params);
        EXPECT_EQ(params.rgrc[0].left, c.expected.left);
        EXPECT_EQ(params.rgrc[0].top, c.expected.top);
        EXPECT_EQ(params.rgrc[0].right, c.expected.right);
        EXPECT_EQ(params.rgrc[0].bottom, c.expected.bottom);
    }
}

TEST_F(ComCtrls, OnlyAChangedEdgeSettingRemakesTheWindow)
{
    auto fresh = Make<TToolBar>(nullptr);
    // The defaults are all four sides, a raised inner edge, a lowered outer edge, no window yet,
    // and the pannable style.
    EXPECT_EQ(fresh->GetEdgeBorders(), ebLeft | ebTop | ebRight | ebBottom);
    EXPECT_EQ(fresh->GetEdgeInner(), TEdgeStyle::esRaised);
    EXPECT_EQ(fresh->GetEdgeOuter(), TEdgeStyle::esLowered);
    EXPECT_FALSE(fresh->HandleAllocated());
    EXPECT_TRUE(fresh->GetControlStyle() & csPannable);

    // Without a window a change is only stored.
    auto alone = Make<TCountingToolBar>(nullptr);
    alone->SetEdgeOuter(TEdgeStyle::esRaised);
    EXPECT_EQ(alone->GetEdgeOuter(), TEdgeStyle::esRaised);
    EXPECT_FALSE(alone->HandleAllocated());
    EXPECT_EQ(alone->Recreated, 0);

    auto form = ShowTestForm(100, 100, 200, 100);
    auto* bar = rtl::New<TCountingToolBar>(nullptr);
    bar->SetParent(form.get());
    bar->HandleNeeded();
    bar->SetEdgeOuter(TEdgeStyle::esRaised);
    // The first change after HandleNeeded may remake the window, so the counter is reset; setting
    // the same three values again must then remake nothing.
    bar->Recreated = 0;
    bar->SetEdgeOuter(TEdgeStyle::esRaised);
    bar->SetEdgeInner(TEdgeStyle::esRaised);
    bar->SetEdgeBorders(ebLeft | ebTop | ebRight | ebBottom);
    EXPECT_EQ(bar->Recreated, 0);
    bar->SetEdgeOuter(TEdgeStyle::esLowered);
    bar->SetEdgeInner(TEdgeStyle::esNone);
    bar->SetEdgeBorders(ebTop);
    // Three real changes cause three remakes, one for each setter.
    EXPECT_EQ(bar->Recreated, 3);
    // A 3-D change remakes the window only while some edge is named.
    bar->Perform(CM_CTL3DCHANGED, 0, 0);
    // Borders are ebTop at this point, so the 3-D change remakes the window once.
    EXPECT_EQ(bar->Recreated, 4);
    bar->SetEdgeBorders(0);
    bar->Recreated = 0;
    // With SetEdgeBorders(0) no edge is named, so the same message now remakes nothing.
    bar->Perform(CM_CTL3DCHANGED, 0, 0);
    EXPECT_EQ(bar->Recreated, 0);
    // A border change remakes it before the windowed control's own handling.
    bar->Perform(CM_BORDERCHANGED, 0, 0);
    // Only at least one remake is checked, because the windowed control's own handling follows.
    EXPECT_GE(bar->Recreated, 1);
}

}

namespace {

// ---- Progress bar ----

// The indicator's length and visibility after the bar's layout.
struct TIndicator {
    // Length is -1 and Visible false when the style has no part of that name.
    int Length;
    bool Visible;
};

TIndicator IndicatorOf(TProgressBar& bar, const char16_t* name)
{
    auto* part = dynamic_cast<fmx::TControl*>(bar.FindStyleResource(name));
    if (!part)
        return { -1, false };
    const fmx::TRectF r = part->GetBoundsRect();
    // A name starting with 'h' measures the horizontal indicator by width, and any other name
    // measures by height.
    return { int(name[0] == u'h' ? r.Width() : r.Height()), part->GetVisible() };
}

TEST_F(ComCtrls, TheProgressIndicatorShowsPositionOverMax)
{
    struct Case {
        const char* name;
        int min, max, position;
        int expected;   // in a track of 150 - 2 (its padding) pixels
        bool visible;
    };
    // The track is 148 pixels. Half: 50/100 of 148 is 74. With Min 50, Max 100 and position 75,
    // the fraction is 75/100, not 25/50, giving 111. An indicator of 2 pixels is hidden and one of
    // 3 is shown.
    const Case cases[] = {
        { "half", 0, 100, 50, 74, true },
        { "past Max: full", 0, 100, 150, 148, true },
        { "below 0: empty", 0, 100, -10, 0, false },
        { "Min left out of the fraction", 50, 100, 75, 111, true },
        { "Max 0: empty", -10, 0, 5, 0, false },
        { "2 pixels: hidden", 0, 148, 2, 2, false },
        { "3 pixels: shown", 0, 148, 3, 3, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = Make<TProgressBar>(nullptr);
        bar->SetMax(c.max);
        bar->SetMin(c.min);
        bar->SetPosition(c.position);
        bar->Realign();
        const TIndicator i = IndicatorOf(*bar, u"hindicator");
        EXPECT_EQ(i.Length, c.expected);
        EXPECT_EQ(i.Visible, c.visible);
    }
    // Min at or above Max leaves the indicator as it was.
    auto bar = Make<TProgressBar>(nullptr);
    bar->SetPosition(50);
    bar->SetMin(100);
    bar->SetPosition(100);
    // With the defaults, position 50 gives the same 74 as the half case; once Min reaches Max,
    // setting position 100 leaves the 74 in place.
    EXPECT_EQ(IndicatorOf(*bar, u"hindicator").Length, 74);
}

TEST_F(ComCtrls, TheProgressBarStepsWithoutLimitAndTurns)
{
    auto bar = Make<TProgressBar>(nullptr);
    EXPECT_EQ(bar->GetWidth(), 150);
    EXPECT_EQ(bar->GetHeight(), 17);
    EXPECT_EQ(bar->GetStep(), 10);
    bar->SetPosition(95);
    // Steps are not clamped: StepIt moves 95 to 105 past Max, and StepBy(-200) moves it to -95.
    bar->StepIt();
    EXPECT_EQ(bar->GetPosition(), 105);
    bar->StepBy(-200);
    EXPECT_EQ(bar->GetPosition(), -95);

    bar->SetPosition(50);
    // Turning the bar vertical swaps 150x17 to 17x150; the vertical indicator then carries the
    // length and the horizontal parts are hidden.
    bar->SetOrientation(TProgressBarOrientation::pbVertical);
    EXPECT_EQ(bar->GetWidth(), 17);
    EXPECT_EQ(bar->GetHeight(), 150);
    bar->Realign();
    EXPECT_FALSE(IndicatorOf(*bar, u"hindicator").Visible);
    const TIndicator v = IndicatorOf(*bar, u"vindicator");
    EXPECT_EQ(v.Length, 74);
    EXPECT_TRUE(v.Visible);
    auto* htrack = dynamic_cast<fmx::TControl*>(bar->FindStyleResource(u"htrack"));
    ASSERT_NE(htrack, nullptr);
    EXPECT_FALSE(htrack->GetVisible());
}

TEST_F(ComCtrls, TheProgressBarIsDrawnByItsStyle)
{
    auto form = ShowTestForm(100, 100, 200, 60);
    auto* bar = rtl::New<TProgressBar>(nullptr);
    bar->SetParent(form.get());
    bar->SetBounds(10, 10, 150, 17);
    bar->SetPosition(50);
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/progressbar.png"));
    // The indicator's blue in the left half of the track, the track's grey in the right.
    const fmx::TAlphaColor filled = snapshot->GetPixel(10 + 30, 10 + 8);
    const fmx::TAlphaColor empty = snapshot->GetPixel(10 + 120, 10 + 8);
    // Reading the pixel as 0xAARRGGBB, the low byte is blue and bits 16 to 23 are red: the filled
    // pixel must be bluer than red, and the empty one grey, with red equal to blue.
    EXPECT_GT(filled & 0xFF, (filled >> 16) & 0xFF);
    EXPECT_EQ((empty >> 16) & 0xFF, empty & 0xFF);
}

// ---- Status bar ----

// A panel class of its own, for OnCreatePanelClass.
class TOwnPanel : public TStatusPanel {
    RTL_CLASS(TOwnPanel, TStatusPanel)
public:
    using TStatusPanel::TStatusPanel;

protected:
    // The factory lets the panel collection create a TOwnPanel when it is given this class.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::CollectionItemFactory<TOwnPanel>); }
};

struct TPanelClassChooser : rtl::TObject {
    // The chooser ignores the bar and always picks TOwnPanel.
    void Choose(TCustomStatusBar*, TStatusPanelClass& PanelClass) { PanelClass = TOwnPanel::StaticClassType(); }
};

TEST_F(ComCtrls, AStatusBarKeepsItsPanelsInOrder)
{
    auto bar = Make<TStatusBar>(nullptr);
    EXPECT_EQ(bar->GetHeight(), 22);
    EXPECT_EQ(bar->fmx::TControl::GetAlign(), TAlignLayout::Bottom);
    EXPECT_TRUE(bar->GetSizeGrip());
    EXPECT_EQ(bar->GetPanels()->Count(), 0);
    EXPECT_EQ(bar->GetPanels()->ItemClass(), TStatusPanel::StaticClassType());
    EXPECT_FALSE(bar->GetCanFocus());

    TStatusPanel* first = bar->GetPanels()->Add();
    // Insert(-1) appends; Insert(0) then shifts the first panel to 1 and the appended one to 2.
    TStatusPanel* appended = bar->GetPanels()->Insert(-1);
    EXPECT_EQ(appended->Index(), 1);
    TStatusPanel* front = bar->GetPanels()->Insert(0);
    EXPECT_EQ(front->Index(), 0);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(bar->GetPanels()->Items(2), appended);

    TPanelClassChooser chooser;
    bar->SetOnCreatePanelClass(TSBCreatePanelClassEvent(&chooser, &TPanelClassChooser::Choose));
    // Once the event is set, Insert makes the chosen class and still places it at the requested
    // index.
    TStatusPanel* own = bar->GetPanels()->Insert(1);
    EXPECT_EQ(own->ClassName(), u"TOwnPanel");
    EXPECT_EQ(own->Index(), 1);
}

TEST_F(ComCtrls, SizeGripFalseHidesTheGrip)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* bar = rtl::New<TStatusBar>(nullptr);
    bar->SetParent(form.get());
    // ApplyStyleLookup builds the style's parts so that FindStyleResource can find the grip.
    bar->ApplyStyleLookup();
    auto* grip = dynamic_cast<fmx::TControl*>(bar->FindStyleResource(u"sizegrip"));
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->GetVisible());
    bar->SetSizeGrip(false);
    grip = dynamic_cast<fmx::TControl*>(bar->FindStyleResource(u"sizegrip"));
    ASSERT_NE(grip, nullptr);
    EXPECT_FALSE(grip->GetVisible());
    // A style without the grip is taken all the same.
    bar->SetStyleLookup(u"progressbarstyle");
    bar->SetSizeGrip(true);
    EXPECT_EQ(bar->FindStyleResource(u"sizegrip"), nullptr);
    bar->SetStyleLookup(u"");
    form->Realign();
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/statusbar.png"));
    // Back on its default style, the bar is aligned to the bottom with height 22, so in a client
    // 100 high its top is 78.
    EXPECT_EQ(bar->GetTop(), 100 - 22);
}

}
