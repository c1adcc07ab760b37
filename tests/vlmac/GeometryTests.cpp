/*
 * Tests the Windows-style window calls of the vlmac layer against FMX forms and controls:
 * SetWindowPos and deferred batches, visibility, enabling and painting, window and client
 * rectangles, window-from-point and focus, scroll information, and ScrollWindowEx. Each test shows
 * a form through the VlmacTest fixture, adds test controls and checks both what the calls return
 * and what they change, often in case tables whose name is streamed into each failure. Many tests
 * also pass the handle of a plain TComponent to pin down the failure each call gives for an object
 * that is not a windowed control.
 */
#include "tests/vlmac/GdkProbe.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/WinInternal.Cursors.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"

#include <gtest/gtest.h>

using namespace vlmac;
using namespace testsupport;
using native::TInputKind;

namespace {

// Written into the last error before a call, so the test can tell whether that call set the error
// itself.
constexpr DWORD Sentinel = 0xDEADBEEF;

class Geometry : public VlmacTest {
protected:
    static fmx::TCommonCustomForm& platformForm(TTestForm& form) { return form; }
    static native::TNativeWindow& windowOf(TTestForm& form)
    {
        // Goes through the FMX base's GetHandle to reach the native window behind the form, which
        // the test form's own GetHandle does not return.
        return form.fmx::TCommonCustomForm::GetHandle()->Wnd();
    }
};

RECT rectOf(const rtl::TRect& r)
{
    return { r.Left, r.Top, r.Right, r.Bottom };
}

// The colour of a pixel of a form's picture, 0xAARRGGBB.
fmx::TAlphaColor pixelOf(fmx::TCommonCustomForm& form, int x, int y)
{
    // A new screenshot is taken on each call, so the pixel reflects what the form paints at that
    // moment.
    std::unique_ptr<fmx::TBitmap> picture = form.MakeScreenshot();
    return picture->GetPixel(x, y);
}

// A control that paints itself in one colour.
class TColouredControl : public TTestWinControl {
    RTL_CLASS(TColouredControl, TTestWinControl)
public:
    using TTestWinControl::TTestWinControl;
    fmx::TAlphaColor Colour = fmx::TAlphaColors::Red;

protected:
    void PaintBackground(fmx::TCanvas& canvas) override
    {
        canvas.Fill().Kind = fmx::TBrushKind::Solid;
        canvas.Fill().Color = Colour;
        // Fills the whole local rectangle, so any pixel inside the control reads as Colour.
        canvas.FillRect(LocalRect());
    }
};

// What another test's window on the same display would change: these run on a display
// of their own.
class GeometryOnScreen : public VlmacTest { };

}

// ---- Positioning ----------------------------------------------------------------------

TEST_F(Geometry, SetWindowPosFlags)
{
    auto form = ShowTestForm(10, 10, 300, 200);
    struct Case {
        const char* what;
        UINT flags;
        bool visibleBefore;
        rtl::TRect expected;
        bool visibleAfter;
    };
    // This is the window rectangle AddControl(10, 20, 50, 30) gives, which shows that AddControl
    // takes a width and a height. Like every rectangle here, it is relative to the form and not
    // offset by the form's 10,10 position.
    const rtl::TRect start { 10, 20, 60, 50 };
    // The call asks for position 1,2 and size 30x40. SWP_NOSIZE keeps 50x30, giving {1,2,51,32}.
    // SWP_NOMOVE keeps 10,20, giving {10,20,40,60}. The Z-order, activation and frame flags leave
    // the geometry as a plain move and size.
    const Case cases[] = {
        { "move and size", 0, true, { 1, 2, 31, 42 }, true },
        { "only move", SWP_NOSIZE, true, { 1, 2, 51, 32 }, true },
        { "only size", SWP_NOMOVE, true, { 10, 20, 40, 60 }, true },
        { "neither, but shown", SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, false, start, true },
        { "hidden", SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW, true, start, false },
        { "Z order ignored", SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, true, { 1, 2, 31, 42 }, true },
    };
    for (const Case& c : cases) {
        // Each case gets a fresh control that is freed at the end of the case, so no state carries
        // over between cases.
        TTestWinControl* control = AddControl(*form, 10, 20, 50, 30);
        control->fmx::TControl::PlatformSetVisible(c.visibleBefore);
        EXPECT_EQ(SetWindowPos(control->GetHandle(), 0, 1, 2, 30, 40, c.flags), TRUE) << c.what;
        RECT r;
        GetWindowRect(control->GetHandle(), &r);
        EXPECT_EQ(r, rectOf(c.expected)) << c.what;
        EXPECT_EQ(control->fmx::TControl::GetVisible(), c.visibleAfter) << c.what;
        rtl::Free(control);
    }
    // Owners that are no windowed control.
    auto component = Make<rtl::TComponent>(nullptr);
    EXPECT_EQ(SetWindowPos(ObjectToHWND(component.get()), 0, 0, 0, 1, 1, 0), FALSE);
}

namespace {

// A parent that counts its update brackets and what it realigned meanwhile.
class TCountingParent : public TTestWinControl {
    RTL_CLASS(TCountingParent, TTestWinControl)
public:
    using TTestWinControl::TTestWinControl;
    int Realigns = 0;
    int RealignsWhileUpdating = 0;
    // Counts a realign in one of two counters, depending on whether an update bracket is open, so
    // the test can see the deferred batch hold realigns back until the bracket closes.
    void Realign() override
    {
        if (IsUpdating())
            ++RealignsWhileUpdating;
        else
            ++Realigns;
        TTestWinControl::Realign();
    }
};

}

TEST_F(Geometry, DeferredBatchesBalanceTheParentsUpdates)
{
    auto form = ShowTestForm(10, 10, 300, 200);
    auto* parent = AddControl<TCountingParent>(*form, 0, 0, 200, 150);
    TTestWinControl* a = AddControl(*parent, 0, 0, 10, 10);
    TTestWinControl* b = AddControl(*parent, 20, 0, 10, 10);
    b->SetAlign(fmx::TAlignLayout::Bottom);
    // Reset here because adding the children and aligning b have already realigned the parent.
    parent->Realigns = 0;

    HDWP batch = BeginDeferWindowPos(2);
    EXPECT_EQ(DeferWindowPos(batch, a->GetHandle(), 0, 5, 6, 20, 20, 0), batch);
    EXPECT_EQ(DeferWindowPos(batch, b->GetHandle(), 0, 0, 0, 200, 30, SWP_NOMOVE), batch);
    EXPECT_TRUE(parent->GetHandle());
    EXPECT_EQ(EndDeferWindowPos(batch), TRUE);
    EXPECT_FALSE(parent->IsUpdating());
    // Two children moved, but the parent realigns only once, after its last EndUpdate.
    EXPECT_EQ(parent->Realigns, 1) << "one realign when the last update ended";
    RECT r;
    GetWindowRect(a->GetHandle(), &r);
    // a was moved to 5,6 with size 20x20.
    EXPECT_EQ(r, (RECT { 5, 6, 25, 26 }));

    // An item that raises (a window destroyed meanwhile): the parent still gets its
    // EndUpdate and the list is freed before the exception goes on.
    batch = BeginDeferWindowPos(2);
    DeferWindowPos(batch, a->GetHandle(), 0, 1, 1, 5, 5, 0);
    TTestWinControl* doomed = AddControl(*parent, 50, 50, 10, 10);
    const HWND stale = doomed->GetHandle();
    // The handle is queued while the control is alive; freeing the control afterwards makes that
    // queued item fail when the batch runs.
    DeferWindowPos(batch, stale, 0, 1, 1, 5, 5, 0);
    rtl::Free(doomed);
    // Even though ending the batch throws, the parent's update bracket is closed and the list is
    // freed. That is why ending the same handle a second time fails with ERROR_INVALID_DWP_HANDLE.
    EXPECT_ANY_THROW(EndDeferWindowPos(batch));
    EXPECT_FALSE(parent->IsUpdating());
    SetLastError(Sentinel);
    EXPECT_EQ(EndDeferWindowPos(batch), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DWP_HANDLE);
}

TEST_F(Geometry, BadOrTwiceEndedDeferredHandles)
{
    int notAList = 0;
    // Null, an arbitrary number, and the address of an int: none of them came from
    // BeginDeferWindowPos.
    const HDWP values[] = { 0, 0x1234, reinterpret_cast<HDWP>(&notAList) };
    for (HDWP value : values) {
        SetLastError(Sentinel);
        EXPECT_EQ(DeferWindowPos(value, 0, 0, 0, 0, 0, 0, 0), 0u);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DWP_HANDLE);
        SetLastError(Sentinel);
        EXPECT_EQ(EndDeferWindowPos(value), FALSE);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DWP_HANDLE);
    }
    // An empty batch ends successfully once; the second End fails because the first one freed the
    // list.
    HDWP batch = BeginDeferWindowPos(0);
    EXPECT_EQ(EndDeferWindowPos(batch), TRUE);
    SetLastError(Sentinel);
    EXPECT_EQ(EndDeferWindowPos(batch), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DWP_HANDLE);
}

// ---- Visibility, enabling, painting ----------------------------------------------------

TEST_F(Geometry, VisibilityWalksTheParents)
{
    auto form = ShowTestForm(10, 10, 300, 200);
    TTestWinControl* parent = AddControl(*form, 0, 0, 100, 100);
    TTestWinControl* child = AddControl(*parent, 0, 0, 10, 10);
    EXPECT_EQ(IsWindowVisible(child->GetHandle()), TRUE);
    parent->fmx::TControl::PlatformSetVisible(false);
    // IsWindowVisible checks each parent as well, so hiding the parent makes the child report
    // FALSE even though the child's own flag is unchanged.
    EXPECT_EQ(IsWindowVisible(child->GetHandle()), FALSE);
    auto component = Make<rtl::TComponent>(nullptr);
    // A plain component is reported as visible, not as an error.
    EXPECT_EQ(IsWindowVisible(ObjectToHWND(component.get())), TRUE);
}

TEST_F(Geometry, OnlyTheModalFormIsEnabled)
{
    auto main = ShowTestForm(10, 10, 200, 100);
    auto dialog = ShowTestForm(50, 50, 150, 80);
    dialog->Hide();
    fmx::TWindowHandle* mainHandle = main->fmx::TCommonCustomForm::GetHandle();
    EXPECT_EQ(IsWindowEnabled(mainHandle), TRUE);

    // -2 is neither TRUE nor FALSE, so an idle handler that never ran shows up in the checks.
    BOOL mainDuringModal = -2, dialogDuringModal = -2;
    fmx::Application().SetOnIdle(rtl::TEvent<void(rtl::TObject*, bool&)>());
    struct TProbe : rtl::TObject {
        TTestForm* Dialog;
        fmx::TWindowHandle* Main;
        BOOL* MainResult;
        BOOL* DialogResult;
        void Idle(rtl::TObject*, bool& done)
        {
            // Idle also runs outside the modal loop, so it waits until the dialog is the modal
            // form. It then records both enabled states and ends ShowModal by setting mrOk.
            if (fmx::Application().GetModalForm() != Dialog)
                return;
            *MainResult = IsWindowEnabled(Main);
            *DialogResult = IsWindowEnabled(Dialog->fmx::TCommonCustomForm::GetHandle());
            Dialog->SetModalResult(fmx::mrOk);
            done = true;
        }
    } probe;
    probe.Dialog = dialog.get();
    probe.Main = mainHandle;
    probe.MainResult = &mainDuringModal;
    probe.DialogResult = &dialogDuringModal;
    fmx::Application().SetOnIdle(fmx::TIdleEvent(&probe, &TProbe::Idle));
    EXPECT_EQ(dialog->ShowModal(), fmx::mrOk);
    // Cleared before probe goes out of scope, because the event points at this stack object.
    fmx::Application().SetOnIdle({});
    EXPECT_EQ(mainDuringModal, FALSE);
    EXPECT_EQ(dialogDuringModal, TRUE);
    EXPECT_EQ(IsWindowEnabled(mainHandle), TRUE);
    EXPECT_FALSE(dialog->GetVisible());
}

TEST_F(Geometry, UpdateWindowPaintsWhatIsPendingNow)
{
    auto form = ShowTestForm(10, 10, 200, 100);
    TTestWinControl* control = AddControl(*form, 10, 10, 50, 20);
    native::TNativeWindow& window = windowOf(*form);
    // Waits for the first paint to finish, so that NeedsDisplay starts out false.
    ASSERT_TRUE(RunLoopUntil([&] { return !window.NeedsDisplay(); }));
    EXPECT_EQ(InvalidateRect(control->GetHandle(), nullptr, TRUE), TRUE);
    EXPECT_TRUE(window.NeedsDisplay());
    // UpdateWindow paints at once, clearing the pending flag without running the loop.
    EXPECT_EQ(UpdateWindow(control->GetHandle()), TRUE);
    EXPECT_FALSE(window.NeedsDisplay());

    RECT part { 1, 1, 5, 5 };
    EXPECT_EQ(InvalidateRect(control->GetHandle(), &part, FALSE), TRUE);
    EXPECT_TRUE(window.NeedsDisplay());
    // Updating the form also paints the control's pending part, since both draw through the form's
    // native window.
    EXPECT_EQ(UpdateWindow(form->GetHandle()), TRUE);
    EXPECT_FALSE(window.NeedsDisplay());

    auto component = Make<rtl::TComponent>(nullptr);
    EXPECT_EQ(InvalidateRect(ObjectToHWND(component.get()), nullptr, TRUE), FALSE);
    EXPECT_EQ(UpdateWindow(ObjectToHWND(component.get())), FALSE);
    auto orphan = Make<TTestWinControl>(nullptr);
    // A control without a parent has no window to update.
    EXPECT_EQ(UpdateWindow(orphan->GetHandle()), FALSE);
}

// ---- Rectangles -----------------------------------------------------------------------

TEST_F(Geometry, ClientRectIsWhatNcCalcSizeLeft)
{
    auto form = ShowTestForm(10, 10, 300, 200);
    TTestWinControl* control = AddControl(*form, 10, 20, 100, 60);
    // With these margins the client is 100-2-4 = 94 wide and 60-3-5 = 52 high, so the order is
    // left, top, right, bottom.
    control->NonClient = { 2, 3, 4, 5 };
    RECT window, client;
    EXPECT_EQ(GetWindowRect(control->GetHandle(), &window), TRUE);
    EXPECT_EQ(window, (RECT { 10, 20, 110, 80 }));
    MessageLog().clear();
    EXPECT_EQ(GetClientRect(control->GetHandle(), &client), TRUE);
    EXPECT_EQ(client, (RECT { 0, 0, 94, 52 }));
    // GetClientRect sends exactly one WM_NCCALCSIZE, with wParam 0, and uses what it leaves.
    ASSERT_EQ(MessageLog().size(), 1u);
    EXPECT_EQ(MessageLog()[0].Msg, WM_NCCALCSIZE);
    EXPECT_EQ(MessageLog()[0].WParam, 0u);

    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop, rectOf(fmx::Screen().WorkAreaRect()));

    POINT p { 5, 6 };
    EXPECT_EQ(ClientToScreen(control->GetHandle(), &p), TRUE);
    // Screen point = form 10 + control 10 + 5, and form 10 + control 20 + 6; the non-client
    // margins do not shift it.
    EXPECT_EQ(p, (POINT { 10 + 10 + 5, 10 + 20 + 6 }));
    p = { 5, 6 };
    ClientToScreen(GetDesktopWindow(), &p);
    EXPECT_EQ(p, (POINT { 5, 6 }));

    auto component = Make<rtl::TComponent>(nullptr);
    // Unlike most calls here, this one throws rather than returning FALSE for a non-control.
    EXPECT_THROW(GetWindowRect(ObjectToHWND(component.get()), &window), rtl::EInvalidCast);
}

// ---- Windows and focus ----------------------------------------------------------------

TEST_F(GeometryOnScreen, WindowFromPointFindsTheTopFormOfOurs)
{
    auto lower = ShowTestForm(100, 100, 200, 150);
    auto upper = ShowTestForm(150, 150, 200, 150);
    // Waits until upper is stacked above lower where they overlap, which may take the window
    // manager a few passes.
    ASSERT_TRUE(RunLoopUntil([&] { return WindowFromPoint({ 160, 160 }) == upper->GetHandle(); }));
    // 110,110 lies only in lower; 320,280 only in upper (150..350, 150..300); 5,5 and 1200,1000
    // lie in neither.
    EXPECT_EQ(WindowFromPoint({ 110, 110 }), lower->GetHandle());
    EXPECT_EQ(WindowFromPoint({ 320, 280 }), upper->GetHandle());
    EXPECT_EQ(WindowFromPoint({ 5, 5 }), 0u);
    EXPECT_EQ(WindowFromPoint({ 1200, 1000 }), 0u);

    // Another program's window over ours: none of ours is at the point.
    const unsigned long foreign = MapForeignWindow(140, 140, 40, 40);
    EXPECT_EQ(WindowFromPoint({ 160, 160 }), 0u);
    EXPECT_EQ(WindowFromPoint({ 200, 200 }), upper->GetHandle());
    DestroyForeignWindow(foreign);
    EXPECT_EQ(WindowFromPoint({ 160, 160 }), upper->GetHandle());
}

TEST_F(Geometry, FocusAndTheActiveWindow)
{
    auto form = ShowTestForm(10, 10, 200, 100);
    TTestWinControl* first = AddControl(*form, 0, 0, 50, 20);
    TTestWinControl* second = AddControl(*form, 0, 30, 50, 20);
    first->SetCanFocus(true);
    second->SetCanFocus(true);
    // A FocusIn makes the form active before SetFocus is used.
    native::DispatchInput(Input(*form, TInputKind::FocusIn));
    // SetFocus returns the previously focused handle, which is 0 the first time.
    EXPECT_EQ(SetFocus(first->GetHandle()), 0u);
    EXPECT_EQ(GetFocus(), first->GetHandle());
    EXPECT_EQ(SetFocus(second->GetHandle()), first->GetHandle());
    EXPECT_EQ(GetFocus(), second->GetHandle());

    auto other = ShowTestForm(300, 10, 100, 100);
    native::DispatchInput(Mouse(*other, TInputKind::MouseMove, 3, 3));
    EXPECT_EQ(GetActiveWindow(), other->GetHandle());
    native::DispatchInput(Mouse(*form, TInputKind::MouseMove, 3, 3));
    EXPECT_EQ(GetActiveWindow(), form->GetHandle());
    // An empty input event leaves no active window.
    native::DispatchInput(native::TInputEvent {});
    EXPECT_EQ(GetActiveWindow(), 0u);
}

// ---- Scroll information ---------------------------------------------------------------

TEST_F(Geometry, ScrollInformation)
{
    auto form = ShowTestForm(10, 10, 200, 100);
    TTestWinControl* control = AddControl(*form, 0, 0, 100, 80);
    const HWND h = control->GetHandle();
    auto info = [](UINT mask, int nMin, int nMax, UINT page, int pos) {
        SCROLLINFO si {};
        si.cbSize = sizeof si;
        si.fMask = mask;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = page;
        si.nPos = pos;
        return si;
    };
    struct Case {
        const char* what;
        SCROLLINFO set;
        int nMin, nMax;
        UINT page;
        int pos;
    };
    // The cases share one bar, so each case starts from the previous case's state. A position is
    // clamped to nMax - page + 1, for example 100-10+1 = 91. A page is clamped to the range size,
    // 101 for 0..100 and 11 for 10..20. A crossed range gives page 0 and position nMin. In the
    // extreme case, INT32_MAX - 0xFFFFFFFF + 1 = INT32_MIN+1.
    const Case cases[] = {
        { "whole record", info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 5), 0, 100, 10, 5 },
        { "200 on 0..100, page 10", info(SIF_POS, 0, 0, 0, 200), 0, 100, 10, 91 },
        { "below the minimum", info(SIF_POS, 0, 0, 0, -5), 0, 100, 10, 0 },
        { "page 0 allows nMax", info(SIF_PAGE | SIF_POS, 0, 0, 0, 100), 0, 100, 0, 100 },
        { "page over the range", info(SIF_PAGE, 0, 0, 500, 0), 0, 100, 101, 0 },
        { "range from the mask, page and position kept", info(SIF_RANGE, 10, 20, 0, 0), 10, 20, 11, 10 },
        { "a crossed range", info(SIF_RANGE | SIF_PAGE | SIF_POS, 50, -50, 10, 7), 50, -50, 0, 50 },
        { "extreme range", info(SIF_RANGE | SIF_PAGE | SIF_POS, INT32_MIN, INT32_MAX, 0xFFFFFFFF, INT32_MAX), INT32_MIN,
          INT32_MAX, 0xFFFFFFFF, INT32_MIN + 1 },
    };
    for (const Case& c : cases) {
        SetScrollInfo(h, SB_VERT, &c.set, TRUE);
        // Filled with -1 so that fields the call does not write would show up.
        SCROLLINFO got = info(SIF_ALL, -1, -1, 0, -1);
        got.nTrackPos = -1;
        EXPECT_EQ(GetScrollInfo(h, SB_VERT, &got), TRUE) << c.what;
        EXPECT_EQ(got.cbSize, 28u) << c.what;
        EXPECT_EQ(got.nMin, c.nMin) << c.what;
        EXPECT_EQ(got.nMax, c.nMax) << c.what;
        EXPECT_EQ(got.nPage, c.page) << c.what;
        EXPECT_EQ(got.nPos, c.pos) << c.what;
    }

    // The record the control sees: 36 bytes, the bar, and WParam = bRedraw.
    MessageLog().clear();
    SetScrollInfo(h, SB_HORZ, &cases[0].set, FALSE);
    ASSERT_FALSE(MessageLog().empty());
    EXPECT_EQ(MessageLog().back().Msg, SBM_SETSCROLLINFO);
    // wParam carries bRedraw, which is FALSE here.
    EXPECT_EQ(MessageLog().back().WParam, 0u);

    EXPECT_EQ(SetScrollRange(h, SB_HORZ, 0, 50, TRUE), TRUE);
    // Returns the old position, 5, which cases[0] set on SB_HORZ above; SetScrollRange left it
    // unchanged.
    EXPECT_EQ(SetScrollPos(h, SB_HORZ, 30, TRUE), 5);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 30);

    EXPECT_EQ(ShowScrollBar(h, SB_HORZ, TRUE), TRUE);
    EXPECT_TRUE(control->ScrollBars.Bars[SB_HORZ].bVisible);
    EXPECT_EQ(ShowScrollBar(h, SB_HORZ, FALSE), TRUE);
    EXPECT_FALSE(control->ScrollBars.Bars[SB_HORZ].bVisible);

    auto component = Make<rtl::TComponent>(nullptr);
    const HWND plain = ObjectToHWND(component.get());
    SCROLLINFO si = info(SIF_ALL, 0, 0, 0, 0);
    EXPECT_EQ(GetScrollInfo(plain, SB_VERT, &si), FALSE);
    // SetScrollInfo returns 0 for a non-control, where the other calls return FALSE.
    EXPECT_EQ(SetScrollInfo(plain, SB_VERT, &si, TRUE), 0);
    EXPECT_EQ(ShowScrollBar(plain, SB_VERT, TRUE), FALSE);
}

// ---- Scrolling ------------------------------------------------------------------------

TEST_F(Geometry, ScrollWindowExMovesWindowedChildrenAndRepaints)
{
    auto form = ShowTestForm(10, 10, 300, 200);
    TTestWinControl* panel = AddControl(*form, 0, 0, 300, 200);
    auto* child = AddControl<TColouredControl>(*panel, 10, 10, 40, 30);
    auto* bar = AddControl<TTestScrollBar>(*panel, 280, 0, 20, 200);
    auto* caret = new TWinCaret(panel);
    panel->ReplaceCaret(caret);
    caret->Show();

    // 20,20 lies inside the child (10..50, 10..40), so it shows red before the scroll.
    EXPECT_EQ(pixelOf(*form, 20, 20), fmx::TAlphaColors::Red);
    EXPECT_EQ(ScrollWindowEx(panel->GetHandle(), 30, 40, nullptr, nullptr, 0, nullptr, SW_SCROLLCHILDREN), TRUE);
    RECT r;
    GetWindowRect(child->GetHandle(), &r);
    // The child moves by 30,40, while the scroll bar keeps its place.
    EXPECT_EQ(r, (RECT { 40, 50, 80, 80 }));
    GetWindowRect(bar->GetHandle(), &r);
    EXPECT_EQ(r, (RECT { 280, 0, 300, 200 }));
    // The caret is hidden once and shown once around the scroll, and ends up visible.
    EXPECT_EQ(panel->CaretHides, 1);
    EXPECT_EQ(panel->CaretShows, 1);
    EXPECT_TRUE(caret->GetVisible());
    // The old spot is repainted without the child; 50,60 now lies inside the moved child.
    EXPECT_NE(pixelOf(*form, 20, 20), fmx::TAlphaColors::Red);
    EXPECT_EQ(pixelOf(*form, 50, 60), fmx::TAlphaColors::Red);
    form->MakeScreenshot()->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/scroll-window.png"));

    // Without SW_SCROLLCHILDREN nothing moves; ScrollWindow with a rectangle is that.
    EXPECT_EQ(ScrollWindow(panel->GetHandle(), 5, 5, &r, nullptr), TRUE);
    GetWindowRect(child->GetHandle(), &r);
    EXPECT_EQ(r, (RECT { 40, 50, 80, 80 }));

    // A form's own window has no view to scroll: 0, nothing moves, the caret comes back.
    EXPECT_EQ(ScrollWindowEx(form->GetHandle(), 10, 10, nullptr, nullptr, 0, nullptr, SW_SCROLLCHILDREN), FALSE);
    auto orphan = Make<TTestWinControl>(nullptr);
    auto* orphanCaret = new TWinCaret(orphan.get());
    orphan->ReplaceCaret(orphanCaret);
    orphanCaret->Show();
    // A control with no parent returns FALSE but still hides and shows its caret once each.
    EXPECT_EQ(ScrollWindowEx(orphan->GetHandle(), 10, 10, nullptr, nullptr, 0, nullptr, 0), FALSE);
    EXPECT_EQ(orphan->CaretHides, 1);
    EXPECT_EQ(orphan->CaretShows, 1);
    auto component = Make<rtl::TComponent>(nullptr);
    // A plain component throws EVLMACNotImplemented here rather than returning FALSE.
    EXPECT_THROW(ScrollWindowEx(ObjectToHWND(component.get()), 1, 1, nullptr, nullptr, 0, nullptr, 0),
                 EVLMACNotImplemented);
}
