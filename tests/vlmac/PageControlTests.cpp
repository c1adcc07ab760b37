// The page control and its tab sheets: the strip, the tab order, dots, the active page,
// the slide from one page to the next, and the look.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/ComCtrls.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Fixture on the shared controls unit-test base. AddTab makes a tab with no owner, and setting the
// page control as its parent is what puts the tab into the control's tab order. Tabs therefore
// line up in the order AddTab is called, as the layout and FindNextPage tests rely on.
class PageControls : public testsupport::ControlsUnitTest {
protected:
    // A tab with the caption on the page control.
    static TTabSheet* AddTab(TPageControl& pages, const rtl::String& caption)
    {
        auto* tab = rtl::New<TTabSheet>(nullptr);
        tab->SetParent(&pages);
        tab->SetCaption(caption);
        return tab;
    }
};

// Bound to the page control's OnChange as a notify event on this object. Count counts the calls,
// so a test can tell a real page change from a repeated one.
struct TChangeCounter : rtl::TObject {
    void Changed(rtl::TObject*) { ++Count; }
    int Count = 0;
};

TEST_F(PageControls, TheStripIsAsHighAsTheTallestTabAndAtLeastFive)
{
    auto pages = Make<TPageControl>(nullptr);
    pages->Realign();
    // With no tabs the strip collapses to height 0, so the 5-pixel minimum checked below only
    // applies once a tab exists.
    EXPECT_EQ(pages->Strip()->PlatformGetHeight(), 0) << "no tabs";

    TTabSheet* general = AddTab(*pages, u"Allgemein");
    // Truncated because the strip takes whole pixels while the measured text height may be
    // fractional; the strip must equal this truncated value.
    const float textTab = std::trunc(general->AutoHeight());
    EXPECT_GT(textTab, 5);
    EXPECT_EQ(pages->Strip()->PlatformGetHeight(), textTab);
    // No SetBounds was called, so the control keeps its default width of 200, and the strip spans
    // all of it.
    EXPECT_EQ(pages->Strip()->PlatformGetWidth(), 200);

    // A tab sized by hand to 2 pixels: the strip keeps 5.
    general->SetAutoSize(false);
    general->PlatformSetHeight(2);
    pages->Realign();
    EXPECT_EQ(pages->Strip()->PlatformGetHeight(), 5);

    // A fixed TabHeight takes effect at once, with no Realign, and overrides the 2-pixel tab.
    pages->SetTabHeight(30);
    EXPECT_EQ(pages->Strip()->PlatformGetHeight(), 30);

    // Hidden tabs count for nothing.
    general->SetTabVisible(false);
    pages->Realign();
    // The strip drops to 0 even though TabHeight is still 30. Hidden tabs are removed before
    // either the fixed height or the 5-pixel minimum is applied.
    EXPECT_EQ(pages->Strip()->PlatformGetHeight(), 0);
}

TEST_F(PageControls, TabsSitSideBySideAtTheirMeasuredWidths)
{
    auto pages = Make<TPageControl>(nullptr);
    TTabSheet* first = AddTab(*pages, u"Eins");
    TTabSheet* second = AddTab(*pages, u"Zwei und drei");
    pages->Realign();
    // Tabs run left to right. Each one starts where the previous tab's AutoWidth ends, and each
    // takes its own AutoWidth.
    EXPECT_EQ(first->GetPosition().X, 0);
    EXPECT_FLOAT_EQ(first->PlatformGetWidth(), first->AutoWidth());
    EXPECT_FLOAT_EQ(second->GetPosition().X, first->AutoWidth());
    // The longer caption gives the wider tab, which shows that widths come from measuring the
    // text.
    EXPECT_GT(second->AutoWidth(), first->AutoWidth());

    // Sharing the whole strip: 100 pixels each.
    pages->SetFullSize(true);
    // FullSize splits the 200-pixel strip evenly between the two visible tabs (200 / 2 = 100),
    // each as high as the strip. No Realign is needed.
    EXPECT_EQ(first->GetBoundsRect(), (fmx::TRectF { 0, 0, 100, pages->Strip()->PlatformGetHeight() }));
    EXPECT_EQ(second->GetBoundsRect().Left, 100);

    // A tab that does not fit whole goes out of sight.
    pages->SetFullSize(false);
    // The control is made only 10 pixels wider than the first tab, so the second tab cannot fit
    // whole.
    pages->SetBounds(0, 0, int(first->AutoWidth()) + 10, 100);
    pages->Realign();
    EXPECT_EQ(first->GetPosition().X, 0);
    // The tab that does not fit is moved to X 65535 rather than made invisible.
    EXPECT_EQ(second->GetPosition().X, 65535);
}

TEST_F(PageControls, FindNextPageWrapsAndSkipsHiddenTabs)
{
    auto empty = Make<TPageControl>(nullptr);
    // An empty control gives nullptr whatever the start page and flags.
    EXPECT_EQ(empty->FindNextPage(nullptr, true, true), nullptr);

    auto pages = Make<TPageControl>(nullptr);
    TTabSheet* a = AddTab(*pages, u"A");
    TTabSheet* b = AddTab(*pages, u"B");
    TTabSheet* c = AddTab(*pages, u"C");
    TTabSheet* d = AddTab(*pages, u"D");
    // Hiding c is what lets the cases below show skipping, and show that checkVisible = false
    // turns the skipping off.
    c->SetTabVisible(false);
    struct Case {
        TTabSheet* from;
        bool forward, checkVisible;
        TTabSheet* expected;
    };
    const Case cases[] = {
        { nullptr, true, true, a },    // no page: forward starts at the first
        { nullptr, false, true, d },   // and backward at the last
        { b, true, true, d },          // the hidden tab is passed over
        { b, true, false, c },         // unless visibility does not count
        { d, true, true, a },          // after the last comes the first
        { a, false, true, d },         // before the first comes the last
        { d, false, true, b },
    };
    for (const Case& t : cases) {
        // Labels each failure with the start tab's caption, or "nil", plus both flags.
        SCOPED_TRACE(testing::Message() << (t.from ? rtl::ToUtf8(t.from->GetText()) : "nil") << " "
                                        << t.forward << " " << t.checkVisible);
        EXPECT_EQ(pages->FindNextPage(t.from, t.forward, t.checkVisible), t.expected);
    }
    // Every tab hidden: one full round ends where it started.
    a->SetTabVisible(false);
    b->SetTabVisible(false);
    d->SetTabVisible(false);
    // With all four tabs hidden, a round from b wraps all the way and returns b itself.
    EXPECT_EQ(pages->FindNextPage(b, true, true), b);
    // With no start page the round begins before the first tab, so a fruitless forward round ends
    // on the last tab, d.
    EXPECT_EQ(pages->FindNextPage(nullptr, true, true), d);
}

TEST_F(PageControls, DotsLieCentredNearTheBottom)
{
    auto pages = Make<TPageControl>(nullptr);
    // A fixed 300 x 200 size makes the dot positions computable.
    pages->SetBounds(0, 0, 300, 200);
    std::vector<TTabSheet*> tabs;
    for (const char16_t* caption : { u"1", u"2", u"3", u"4", u"5" })
        tabs.push_back(AddTab(*pages, caption));
    pages->SetTabPosition(TTabPosition::tpDots);
    // In dot mode the strip collapses to an empty rectangle, and the aside area for loose controls
    // is hidden.
    EXPECT_EQ(pages->Strip()->GetBoundsRect(), (fmx::TRectF { 0, 0, 0, 0 }));
    EXPECT_FALSE(pages->NoItemsContent()->GetVisible());
    for (size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs[i]->GetStyleLookup(), u"tabdotstyle");
        // Five 8-pixel dots 2 pixels apart span 5 * 8 + 4 * 2 = 48 pixels. Centred in 300, they
        // start at (300 - 48) / 2 = 126, and each next dot sits 10 further right. Tops lie 19
        // pixels above the bottom edge at 200.
        const float x = 126 + 10 * float(i);
        EXPECT_EQ(tabs[i]->GetBoundsRect(), (fmx::TRectF { x, 200 - 19, x + 8, 200 - 19 + 8 }));
    }
    // Back to tabs: the tabs' own style again.
    pages->SetTabPosition(TTabPosition::tpTop);
    // Returning to tpTop clears the style lookup to empty, so the tab falls back to its default
    // style, and it moves back to row 0.
    EXPECT_EQ(tabs[0]->GetStyleLookup(), u"");
    EXPECT_EQ(tabs[0]->GetPosition().Y, 0);
}

TEST_F(PageControls, TheCaptionShowsWithoutItsAcceleratorMarks)
{
    const struct {
        const char16_t* caption;
        const char16_t* shown;
    } cases[] = {
        { u"&Options", u"Options" },
        { u"Lieder && Noten", u"Lieder & Noten" },
        { u"Ohne", u"Ohne" },
    };
    auto pages = Make<TPageControl>(nullptr);
    for (const auto& c : cases) {
        TTabSheet* tab = AddTab(*pages, c.caption);
        // Both GetText and GetCaption return the stripped text: a single & is dropped, and &&
        // becomes one &. The caption as set is not given back.
        EXPECT_EQ(tab->GetText(), c.shown);
        EXPECT_EQ(tab->GetCaption(), c.shown);
        // The style is applied so that the tab has a text object whose rendered text can be read.
        tab->ApplyStyleLookup();
        ASSERT_NE(tab->GetTextObject(), nullptr);
        EXPECT_EQ(tab->GetTextObject()->GetText(), c.shown);
    }
}

TEST_F(PageControls, OnlyADifferentTabIndexChangesThePage)
{
    auto pages = Make<TPageControl>(nullptr);
    TTabSheet* first = AddTab(*pages, u"Erste");
    TTabSheet* second = AddTab(*pages, u"Zweite");
    auto* onFirst = rtl::New<fmx::TRectangle>(nullptr);
    onFirst->SetParent(first);
    // A child parented to a tab is moved into the tab's Content, not onto the tab itself.
    EXPECT_EQ(onFirst->GetParent(), first->Content());
    // Adding tabs does not activate one: the active page stays nil and the index stays -1 until
    // something is chosen.
    EXPECT_EQ(pages->GetActivePage(), nullptr);
    EXPECT_EQ(pages->GetActivePageIndex(), -1);
    TChangeCounter changes;
    pages->SetOnChange(rtl::TNotifyEvent(&changes, &TChangeCounter::Changed));

    pages->SetTabIndex(0);
    EXPECT_EQ(changes.Count, 1);
    // Setting the same index a second time must not fire OnChange again.
    pages->SetTabIndex(0);
    EXPECT_EQ(changes.Count, 1) << "the same index fires nothing";
    EXPECT_EQ(pages->GetActivePage(), first);
    EXPECT_TRUE(first->GetIsSelected());
    EXPECT_TRUE(first->Content()->GetVisible());
    EXPECT_FALSE(second->Content()->GetVisible());
    // The page lies below the strip.
    EXPECT_EQ(first->Content()->GetBoundsRect().Top, pages->Strip()->PlatformGetHeight());

    // SetActivePage takes the same change path as SetTabIndex: one more OnChange, and the
    // selection moves.
    pages->SetActivePage(second);
    EXPECT_EQ(changes.Count, 2);
    EXPECT_FALSE(first->GetIsSelected());
    EXPECT_TRUE(second->GetIsSelected());
    EXPECT_FALSE(first->Content()->GetVisible());

    // An index outside the pages leaves none active.
    pages->SetActivePageIndex(7);
    EXPECT_EQ(pages->GetActivePage(), nullptr);
    EXPECT_EQ(pages->GetTabIndex(), -1);
    EXPECT_EQ(changes.Count, 3);
    EXPECT_FALSE(second->Content()->GetVisible());

    // Controls put on the page control go to the active page, or aside without one.
    auto* loose = rtl::New<fmx::TRectangle>(nullptr);
    loose->SetParent(pages.get());
    // With no active page, a control put on the page control goes to NoItemsContent.
    EXPECT_EQ(loose->GetParent(), pages->NoItemsContent());
    pages->SetActivePageIndex(1);
    auto* onSecond = rtl::New<fmx::TRectangle>(nullptr);
    onSecond->SetParent(pages.get());
    EXPECT_EQ(onSecond->GetParent(), second->Content());

    // Hiding the active tab leaves none active; removing a tab keeps the active one.
    pages->SetActivePage(first);
    // Moving second to index 0 pushes first to index 1, and first stays the active page.
    second->SetPageIndex(0);
    EXPECT_EQ(pages->GetActivePage(), first);
    EXPECT_EQ(first->GetPageIndex(), 1);
    // Hiding the active tab clears the active page and the tab's selected state.
    first->SetTabVisible(false);
    EXPECT_EQ(pages->GetActivePage(), nullptr);
    EXPECT_FALSE(first->GetIsSelected());
}

// Records where it lies in the form each time it or a parent moves.
class TPlaceRecorder : public fmx::TControl {
public:
    using TControl::TControl;
    // Each entry is the recorder's left edge in form coordinates, appended in the order the moves
    // are reported.
    std::vector<float> Lefts;

protected:
    // AbsoluteRect is used because the recorder never moves itself. Only its parent page slides,
    // and only the absolute position shows that.
    void DoAbsoluteChanged() override { Lefts.push_back(AbsoluteRect().Left); }
};

TEST_F(PageControls, ASlideBringsTheNewPageInAndReturnsWhenItIsInPlace)
{
    // The same checks run for both directions, each on a freshly shown form.
    for (const auto direction : { TTabTransitionDirection::tdNormal, TTabTransitionDirection::tdReversed }) {
        SCOPED_TRACE(int(direction));
        auto form = ShowTestForm(100, 100, 300, 200);
        auto* pages = Add<TPageControl>(*form, 0, 0, 300, 200);
        TTabSheet* first = AddTab(*pages, u"Erste");
        TTabSheet* second = AddTab(*pages, u"Zweite");
        pages->SetActivePage(first);
        auto* recorder = rtl::New<TPlaceRecorder>(nullptr);
        // On the second page, the recorder's absolute left follows that page's content throughout
        // the slide.
        recorder->SetParent(second);
        const float x0 = first->Content()->GetPosition().X;
        const float w = first->Content()->PlatformGetWidth();
        ASSERT_EQ(w, 300);
        // Cleared so that only moves made by the slide are checked, not those from parenting and
        // layout.
        recorder->Lefts.clear();

        const auto start = std::chrono::steady_clock::now();
        // Timed with steady_clock because the call is expected to block until the slide has ended.
        pages->SetActiveTabWithTransition(second, TTabTransition::ttSlide, direction);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        EXPECT_GE(seconds, 0.5) << "the call returns only when the slide has ended";
        EXPECT_FALSE(pages->TransitionRunning());
        EXPECT_EQ(pages->GetActivePage(), second);
        EXPECT_EQ(second->Content()->GetPosition().X, x0);
        EXPECT_TRUE(second->Content()->GetVisible());
        EXPECT_FALSE(first->Content()->GetVisible());
        // At least three entries: the entry point, one step or more in between, and the final
        // place.
        ASSERT_GE(recorder->Lefts.size(), 3u) << "the page moved in steps";
        // It enters from the right with tdNormal, from the left with tdReversed, and
        // moves one way only.
        const float entered = recorder->Lefts.front();
        // With tdNormal the page must first appear more than half a page width (w = 300) right of
        // its home x0. With tdReversed it must appear more than half a page to the left.
        if (direction == TTabTransitionDirection::tdNormal)
            EXPECT_GT(entered, x0 + w / 2);
        else
            EXPECT_LT(entered, x0 - w / 2);
        // The left edge must never move back: it only falls with tdNormal and only rises with
        // tdReversed.
        for (size_t i = 1; i < recorder->Lefts.size(); ++i) {
            if (direction == TTabTransitionDirection::tdNormal)
                EXPECT_LE(recorder->Lefts[i], recorder->Lefts[i - 1]);
            else
                EXPECT_GE(recorder->Lefts[i], recorder->Lefts[i - 1]);
        }
        // The slide ends exactly at the first page's resting X.
        EXPECT_EQ(recorder->Lefts.back(), x0);
    }
}

TEST_F(PageControls, TheActivePageIsDrawnUnderItsSelectedTab)
{
    auto form = ShowTestForm(100, 100, 220, 160);
    // The page control is placed at (10, 10) in the form, so every pixel probe below adds 10 to
    // both coordinates.
    auto* pages = Add<TPageControl>(*form, 10, 10, 200, 140);
    TTabSheet* first = AddTab(*pages, u"Lieder");
    TTabSheet* second = AddTab(*pages, u"Noten");
    auto* red = rtl::New<fmx::TRectangle>(nullptr);
    red->SetParent(first);
    red->SetAlign(fmx::TAlignLayout::Client);
    // Fill and stroke share the same colour, so the whole client area reads as one colour.
    red->Fill().Color = 0xFFE02020;
    red->Stroke().Color = 0xFFE02020;
    pages->SetActivePage(first);
    const float strip = pages->Strip()->PlatformGetHeight();
    // The centre of the second tab, in page-control coordinates.
    const float secondTab = second->GetPosition().X + second->PlatformGetWidth() / 2;

    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    // Written to the test output folder so the picture can be inspected after a run.
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/pagecontrol.png"));
    // A point 100 across and 40 below the strip falls inside the page area, where the red
    // client-aligned rectangle lies.
    EXPECT_EQ(snapshot->GetPixel(10 + 100, 10 + int(strip) + 40), 0xFFE02020u) << "the page";
    EXPECT_EQ(snapshot->GetPixel(10 + 3, 10 + 2), 0xFFFFFFFFu) << "the selected tab";
    EXPECT_EQ(snapshot->GetPixel(10 + int(secondTab), 10 + 2), 0xFFE4E4E4u) << "the other tab";

    pages->SetActivePage(second);
    snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    // Once the second page is active, the first page's content is hidden, so the same point shows
    // the second page's empty white background.
    EXPECT_EQ(snapshot->GetPixel(10 + 100, 10 + int(strip) + 40), 0xFFFFFFFFu) << "the empty page";
    EXPECT_EQ(snapshot->GetPixel(10 + 3, 10 + 2), 0xFFE4E4E4u);
}

TEST_F(PageControls, AControlOnAPageTakesThePageControlsFontAndColour)
{
    // The nearest library control above the child gives the font and colour, past the
    // platform objects between (a page's content, a plain layer).
    enum class TKind { Page, Panel, LayerInPanel };
    // The same checks run with the page, a plain panel and a layer inside a panel between the
    // library control and the child.
    for (TKind kind : { TKind::Page, TKind::Panel, TKind::LayerInPanel }) {
        SCOPED_TRACE(int(kind));
        auto form = ShowTestForm(100, 100, 220, 160);
        // owner is the library control whose font and colour are changed; parent is what the child
        // is added to.
        TWinControl* owner = nullptr;
        fmx::TFmxObject* parent = nullptr;
        if (kind == TKind::Page) {
            auto* pages = Add<TPageControl>(*form, 10, 10, 200, 140);
            TTabSheet* page = AddTab(*pages, u"Lieder");
            pages->SetActivePage(page);
            owner = pages;
            // The child goes on the tab, which moves it into the tab's content, a platform object
            // between child and owner.
            parent = page;
        } else {
            owner = Add<TWinControl>(*form, 10, 10, 200, 140);
            parent = owner;
            if (kind == TKind::LayerInPanel) {
                // A plain platform control with no font or colour of its own, placed between the
                // panel and the child.
                auto* layer = rtl::New<fmx::TControl>(nullptr);
                layer->SetParent(owner);
                parent = layer;
            }
        }
        // Set before the child exists, so the first checks cover taking the values on joining.
        owner->GetFont()->SetSize(14);
        owner->SetColor(TColor(0x00FF00));
        auto* child = Add<TWinControl>(*parent, 5, 5, 50, 20);
        EXPECT_EQ(child->GetFont()->GetSize(), 14) << "on joining";
        EXPECT_EQ(child->GetColor(), TColor(0x00FF00)) << "on joining";
        // Changed after the child joined: the child must follow without being re-added.
        owner->GetFont()->SetSize(20);
        owner->SetColor(TColor(0xFF0000));
        EXPECT_EQ(child->GetFont()->GetSize(), 20) << "after a change";
        EXPECT_EQ(child->GetColor(), TColor(0xFF0000)) << "after a change";
        // Taking the owner's values leaves the ParentFont and ParentColor flags set.
        EXPECT_TRUE(child->GetParentFont());
        EXPECT_TRUE(child->GetParentColor());
    }
}

TEST_F(PageControls, ACustomIconReachesTheTabsIconElement)
{
    auto pages = Make<TPageControl>(nullptr);
    TTabSheet* tab = AddTab(*pages, u"Bild");
    // The style is applied first so that an "icon" style resource exists to be found.
    tab->ApplyStyleLookup();
    fmx::TBitmap picture(8, 8);
    picture.Clear(0xFF2060C0);
    // The icon is set after the style was applied and must still reach the style's image.
    tab->CustomIcon().SetBitmap(1.0f, picture);
    auto* icon = dynamic_cast<fmx::TImage*>(tab->FindStyleResource(u"icon"));
    ASSERT_NE(icon, nullptr);
    // The bitmap is read at the same 1.0 scale it was stored at.
    const fmx::TBitmap* shown = icon->GetMultiResBitmap().BitmapOfScale(1.0f);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 8);
    EXPECT_EQ(shown->GetPixel(4, 4), 0xFF2060C0u);
    // The icon element takes a nonzero width once it holds a bitmap.
    EXPECT_GT(icon->PlatformGetWidth(), 0);
}

}
