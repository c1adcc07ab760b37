/*
 * Drives the platform form layer through real windows: most tests show a form, inject native input
 * events through the native dispatcher and check what the form routed to its controls, what it
 * painted, and how it tracks focus, activation, closing and layout. ShowFormWithControls builds
 * the shared scene, a white 200x150 form with a blue rectangle and a focusable probe, and waits
 * for the first paint so styles and layout are in place. SetUp registers the probe's style after
 * the base fixture's setup, and TearDown removes it before the base teardown runs, so no test sees
 * another test's registration.
 */
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Objects.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/fmx/ProbeControl.h"

using namespace fmx;
using namespace testsupport;
using native::TInputKind;

namespace {

// The probe's look: a red square with a green part named "mark" in its corner.
TControl* makeProbeStyle()
{
    // With Stroke set to None no outline paints over the edge pixels, so the screenshot checks
    // read pure fill colours at the borders.
    auto* body = rtl::New<TRectangle>(nullptr);
    body->Fill().Color = TAlphaColors::Red;
    body->Stroke().Kind = TBrushKind::None;
    auto* mark = rtl::New<TRectangle>(nullptr);
    // This name is what FindStyleResource looks up; the screenshot test finds it as "MARK", so the
    // lookup does not depend on case.
    mark->SetStyleName(u"mark");
    // The mark covers style pixels 0..4 in both directions; with the probe at form (100,30) that
    // is form pixels 100..104 by 30..34, read back at (101,31).
    mark->PlatformSetBounds(0, 0, 5, 5);
    mark->Fill().Color = TAlphaColors::Lime;
    mark->Stroke().Kind = TBrushKind::None;
    mark->SetParent(body);
    return body;
}

class Forms : public PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        // The probe's red and lime pixels and its StylesApplied count of 1 depend on this factory
        // being found for TProbeControl.
        TStyleManager::RegisterStyle(u"probecontrolstyle", makeProbeStyle);
    }
    void TearDown() override
    {
        TStyleManager::UnregisterStyle(u"probecontrolstyle");
        PlatformTest::TearDown();
    }

    // A form with a blue rectangle and a probe, shown and painted once.
    void ShowFormWithControls()
    {
        // Bounds are left, top, width, height. Control bounds below are in the form's client
        // coordinates, not screen ones.
        FForm = ShowForm(30, 40, 200, 150);
        // Attached before any control is added, so FPaints counts every paint, including the first
        // one this method waits for.
        FForm->SetOnPaint(TOnPaintEvent(this, &Forms::countPaint));
        FBlue = rtl::New<TRectangle>(FForm.get());
        // Covers x 20..79 and y 30..69: 20+60 = 80 and 30+40 = 70 are the first pixels outside it.
        FBlue->PlatformSetBounds(20, 30, 60, 40);
        FBlue->Fill().Color = TAlphaColors::Blue;
        FBlue->Stroke().Kind = TBrushKind::None;
        FBlue->SetParent(FForm.get());
        FProbe = rtl::New<TProbeControl>(FForm.get());
        // Covers x 100..149 and y 30..79, so form point (110,35) is probe-local (10,5).
        FProbe->PlatformSetBounds(100, 30, 50, 50);
        // Being focusable is what lets a mouse press give the probe focus, which it logs as
        // "enter".
        FProbe->SetCanFocus(true);
        FProbe->SetParent(FForm.get());
        // Waiting for a paint means layout and styling have run before a test reads pixels or
        // injects input.
        ASSERT_TRUE(RunLoopUntil([&] { return FPaints > 0; }));
    }

    void countPaint(rtl::TObject*, TCanvas&, const TRectF&) { ++FPaints; }
    // Goes through the same native entry a real window event takes, so the
    // window-to-form-to-control routing is exercised.
    void Inject(const native::TInputEvent& event) { native::DispatchInput(event); }

    // The controls are owned by this form, so the raw pointers below are only valid while FForm
    // lives.
    TOwned<TForm> FForm;
    TRectangle* FBlue = nullptr;
    TProbeControl* FProbe = nullptr;
    int FPaints = 0;
};

}

TEST_F(Forms, ScreenshotShowsWhatTheControlsPainted)
{
    ShowFormWithControls();
    std::unique_ptr<TBitmap> shot = FForm->MakeScreenshot();
    ASSERT_EQ(shot->Width(), 200);
    ASSERT_EQ(shot->Height(), 150);
    // Written only for inspection; the assertions read the bitmap in memory.
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/form_screenshot.png"));

    struct Probe {
        int x, y;
        TAlphaColor expected;
    };
    static const Probe probes[] = {
        { 5, 5, TAlphaColors::White },       // the form's fill
        { 20, 30, TAlphaColors::Blue },      // the rectangle's first pixel
        { 79, 69, TAlphaColors::Blue },      // and its last
        { 80, 70, TAlphaColors::White },     // just outside it
        { 125, 55, TAlphaColors::Red },      // the probe's style body
        { 101, 31, TAlphaColors::Lime },     // the style's "mark" part
        { 150, 30, TAlphaColors::White },    // right of the probe
    };
    for (const Probe& p : probes) {
        // Labels any failure with the probe's coordinates, since all pixels share one EXPECT.
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_EQ(shot->GetPixel(p.x, p.y), p.expected);
    }
    EXPECT_EQ(FProbe->StylesApplied, 1);
    EXPECT_NE(FProbe->FindStyleResource(u"MARK"), nullptr);
}

TEST_F(Forms, MouseAndKeysInjectedIntoTheWindowReachTheControl)
{
    ShowFormWithControls();
    // Form (110,35) minus the probe's origin (100,30) gives the logged local point 10,5, with no
    // shift flags.
    Inject(Mouse(*FForm, TInputKind::MouseMove, 110, 35));
    Inject(Mouse(*FForm, TInputKind::MouseDown, 110, 40, 1, native::modShift));
    // Mouse capture was taken on the press, so a point left of and above the probe still reaches
    // it as local (-10,-10), and modButton1 shows as Left.
    Inject(Mouse(*FForm, TInputKind::MouseMove, 90, 20, 0, native::modButton1));   // outside, still captured
    // The release names button L, but its shift text is "-": the held-button modifier does not
    // appear in MouseUp's shift state. Being inside the probe, it also yields "click".
    Inject(Mouse(*FForm, TInputKind::MouseUp, 120, 50, 1, native::modButton1));
    // Key value 'a' is logged as key 65 and char 97.
    Inject(Key(*FForm, TInputKind::KeyDown, 'a', u"a", native::modControl));
    // Key value 0xff0d with text "\r" arrives as key 13 and char 13.
    Inject(Key(*FForm, TInputKind::KeyUp, 0xff0d, u"\r", native::modSuper));

    static const char* const expected[] = {
        "move - 10,5",
        "enter",                        // the press focuses a focusable control
        "down L Shift+Left 10,10",
        "move Left -10,-10",            // local coordinates of the captured control
        "up L - 20,20",
        "click",
        "keydown 65 97 Command",        // Linux Ctrl plays the Command key
        "keyup 13 13 Ctrl",             // Super plays the Control key
    };
    EXPECT_EQ(FProbe->Log, std::vector<std::string>(std::begin(expected), std::end(expected)));
    EXPECT_TRUE(FProbe->IsFocused());
    // The last injected event stays current after dispatch, with its key code already translated.
    EXPECT_EQ(native::CurrentEvent().KeyCode, 0x0D);
    EXPECT_EQ(native::CurrentEvent().Window, &FForm->GetHandle()->Wnd());
}

TEST_F(Forms, ReleaseOutsideTheControlIsNoClickAndOtherButtonsAreNone)
{
    ShowFormWithControls();
    Inject(Mouse(*FForm, TInputKind::MouseDown, 110, 40));
    // Released at form (5,5), which is probe-local (5-100, 5-30) = (-95,-25); being outside the
    // probe, no "click" follows.
    Inject(Mouse(*FForm, TInputKind::MouseUp, 5, 5));
    // Button 3 maps to the right button: logged as R with the Right flag.
    Inject(Mouse(*FForm, TInputKind::MouseDown, 110, 40, 3));
    Inject(Mouse(*FForm, TInputKind::MouseUp, 110, 40, 3));
    native::TInputEvent second = Mouse(*FForm, TInputKind::MouseDown, 110, 40);
    // A click count of 2 adds the Double flag to the press.
    second.ClickCount = 2;
    Inject(second);
    static const char* const expected[] = {
        "enter", "down L Left 10,10", "up L - -95,-25",
        "down R Right 10,10", "up R - 10,10",
        "down L Left+Double 10,10",
    };
    EXPECT_EQ(FProbe->Log, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST_F(Forms, WheelGoesToTheControlUnderTheMouseThenItsParents)
{
    ShowFormWithControls();
    auto* inner = rtl::New<TProbeControl>(FForm.get());
    // Probe-local (10,10) size 20 puts inner at form 110..129 by 40..59, so the wheel point
    // (115,45) hits inner first.
    inner->PlatformSetBounds(10, 10, 20, 20);
    inner->SetParent(FProbe);
    // Reporting the wheel as unhandled is what lets it go on to the parent probe.
    inner->HandleWheel = false;
    native::TInputEvent wheel = Mouse(*FForm, TInputKind::MouseWheel, 115, 45);
    // One step down on the vertical axis arrives as delta -120.
    wheel.WheelY = 1;   // one step down
    Inject(wheel);
    EXPECT_EQ(inner->Log, std::vector<std::string> { "wheel - -120" });
    EXPECT_EQ(FProbe->Log, std::vector<std::string> { "wheel - -120" });
    wheel.WheelY = 0;
    // A horizontal step of -1 arrives as delta +120 with the Horizontal flag.
    wheel.WheelX = -1;
    Inject(wheel);
    EXPECT_EQ(inner->Log.back(), "wheel Horizontal 120");
}

TEST_F(Forms, KeysWithoutAFocusedControlGoToTheForm)
{
    ShowFormWithControls();
    std::vector<uint16_t> keys;
    struct TKeySink : rtl::TObject {
        std::vector<uint16_t>* Keys;
        void KeyDown(rtl::TObject*, uint16_t& key, char16_t&, TShiftState) { Keys->push_back(key); }
    } sink;
    sink.Keys = &keys;
    FForm->SetOnKeyDown(TKeyEvent(&sink, &TKeySink::KeyDown));
    // No control has focus yet, so this Escape goes to the form's OnKeyDown.
    Inject(Key(*FForm, TInputKind::KeyDown, 0xff1b, u"\x1b"));
    FProbe->PlatformSetFocus();
    // With the probe focused, this second Escape reaches the probe and not the form handler, which
    // is why keys holds one entry.
    Inject(Key(*FForm, TInputKind::KeyDown, 0xff1b, u"\x1b"));
    EXPECT_EQ(keys, std::vector<uint16_t> { 0x1B });
    EXPECT_EQ(FProbe->Log.back(), "keydown 27 27 -");
}

TEST_F(Forms, FocusFollowsVisibilityEnabledStateAndLife)
{
    ShowFormWithControls();
    auto* other = rtl::New<TProbeControl>(FForm.get());
    // No SetCanFocus call, so this control starts out refusing focus.
    other->SetParent(FForm.get());
    FProbe->PlatformSetFocus();
    other->PlatformSetFocus();   // cannot take the focus
    EXPECT_TRUE(FProbe->IsFocused());
    other->SetCanFocus(true);
    other->PlatformSetFocus();
    EXPECT_EQ(FProbe->Log, (std::vector<std::string> { "enter", "exit" }));
    EXPECT_EQ(FForm->GetFocused(), other);

    // Hiding the focused control clears the form's focus and sends the control its exit.
    other->PlatformSetVisible(false);
    EXPECT_EQ(FForm->GetFocused(), nullptr);
    EXPECT_EQ(other->Log.back(), "exit");
    FProbe->PlatformSetEnabled(false);
    // A disabled control ignores the focus request.
    FProbe->PlatformSetFocus();
    EXPECT_EQ(FForm->GetFocused(), nullptr);
    FProbe->PlatformSetEnabled(true);
    FProbe->PlatformSetFocus();
    // Freeing the focused control clears the form's focus. The pointer is nulled so the fixture
    // holds no freed control.
    rtl::Free(FProbe);
    FProbe = nullptr;
    EXPECT_EQ(FForm->GetFocused(), nullptr);
}

TEST_F(Forms, FocusInAndOutActivateTheForm)
{
    ShowFormWithControls();
    int activations = 0;
    struct TSink : rtl::TObject {
        int* Count;
        void Activated(rtl::TObject*) { ++*Count; }
    } sink;
    sink.Count = &activations;
    FForm->SetOnActivate(rtl::TNotifyEvent(&sink, &TSink::Activated));
    // FocusIn makes the form active and the screen's active form; FocusOut deactivates it, but
    // OnActivate counts only the activation.
    Inject(Input(*FForm, TInputKind::FocusIn));
    EXPECT_TRUE(FForm->GetActive());
    EXPECT_EQ(Screen().GetActiveForm(), FForm.get());
    Inject(Input(*FForm, TInputKind::FocusOut));
    EXPECT_FALSE(FForm->GetActive());
    EXPECT_EQ(activations, 1);
}

TEST_F(Forms, AnExceptionFromAnInputHandlerIsShownAndTheLoopGoesOn)
{
    ShowFormWithControls();
    struct TThrower : rtl::TObject {
        void MouseDown(rtl::TObject*, TMouseButton, TShiftState, float, float) { throw rtl::EConvertError(u"bad input"); }
    } thrower;
    FProbe->SetOnMouseDown(TMouseEvent(&thrower, &TThrower::MouseDown));
    // The handler's exception is caught and passed to the exception display the fixture records
    // into, instead of leaving the dispatch.
    Inject(Mouse(*FForm, TInputKind::MouseDown, 110, 40));
    EXPECT_EQ(Shown(), std::vector<rtl::String> { u"bad input" });
    // The release still arrives: the press's handling was not cut short by unwinding.
    Inject(Mouse(*FForm, TInputKind::MouseUp, 110, 40));
    EXPECT_EQ(FProbe->Log.back(), "click");
    // A width change forces a repaint; a new paint proves the event loop still runs after the
    // exception.
    FBlue->PlatformSetWidth(61);
    const int before = FPaints;
    EXPECT_TRUE(RunLoopUntil([&] { return FPaints > before; }));
}

TEST_F(Forms, CloseAsksThenHidesOrFreesAsTheHandlersSay)
{
    struct TCloser : rtl::TObject {
        bool Allow = false;
        TCloseAction Action = TCloseAction::caHide;
        void Query(rtl::TObject*, bool& canClose) { canClose = Allow; }
        void Closing(rtl::TObject*, TCloseAction& action) { action = Action; }
    } closer;
    // Held raw, not owned: with caFree the form frees itself.
    TForm* form = rtl::New<TForm>(nullptr);
    form->SetOnCloseQuery(TCloseQueryEvent(&closer, &TCloser::Query));
    form->SetOnClose(TCloseEvent(&closer, &TCloser::Closing));
    form->Show();
    // The query handler refuses, so the form stays visible.
    form->Close();
    EXPECT_TRUE(form->GetVisible());
    closer.Allow = true;
    // Allowed, with the caHide action, so the form is only hidden.
    form->Close();
    EXPECT_FALSE(form->GetVisible());
    form->Show();
    closer.Action = TCloseAction::caFree;
    const int forms = Screen().FormCount();
    // caFree defers the free: the form count is unchanged right away and drops by one only after
    // the loop has run.
    form->Close();   // freed once the application is idle
    EXPECT_EQ(Screen().FormCount(), forms);
    ASSERT_TRUE(RunLoopUntil([&] { return Screen().FormCount() == forms - 1; }));
}

TEST_F(Forms, WindowCloseButtonClosesTheForm)
{
    auto form = ShowForm(0, 0, 50, 50);
    // Stands in for the window manager's close button; it goes through the same close path, which
    // here hides the form.
    form->GetHandle()->Wnd().Client().WindowCloseRequest();
    EXPECT_FALSE(form->GetVisible());
}

TEST_F(Forms, ResizingTheFormRealignsItsControls)
{
    auto form = ShowForm(0, 0, 100, 80);
    auto* top = rtl::New<TControl>(form.get());
    top->PlatformSetHeight(10);
    top->SetAlign(TAlignLayout::Top);
    top->SetParent(form.get());
    auto* corner = rtl::New<TControl>(form.get());
    corner->PlatformSetBounds(70, 60, 20, 10);
    corner->SetAnchors(akRight | akBottom);
    corner->SetParent(form.get());
    // Top is stretched to the new width. Corner keeps its right and bottom margins of 10 (100-90
    // and 80-70): left = 150-10-20 = 120, top = 100-10-10 = 80. RectF here takes left, top, right,
    // bottom.
    form->SetBounds(0, 0, 150, 100);
    EXPECT_EQ(top->GetBoundsRect(), RectF(0, 0, 150, 10));
    EXPECT_EQ(corner->GetBoundsRect(), RectF(120, 80, 140, 90));
    // A size the window system gives (the user dragging the frame) does the same.
    form->GetHandle()->Wnd().Client().WindowResized(120, 100);
    EXPECT_EQ(form->GetWidth(), 120);
    EXPECT_EQ(top->GetBoundsRect(), RectF(0, 0, 120, 10));
    // At width 120: left = 120-10-20 = 90, and the height is unchanged.
    EXPECT_EQ(corner->GetBoundsRect(), RectF(90, 80, 110, 90));
}

TEST_F(Forms, ScreenKnowsTheFormsAndTheWorkArea)
{
    // Creating the form is enough for the screen to list it; it is never shown.
    auto form = Make<TForm>(nullptr);
    bool listed = false;
    for (int i = 0; i < Screen().FormCount(); ++i)
        listed = listed || Screen().Forms(i) == form.get();
    EXPECT_TRUE(listed);
    ASSERT_GE(Screen().DisplayCount(), 1);
    EXPECT_TRUE(Screen().PrimaryDisplay().Primary);
    EXPECT_GT(Screen().WorkAreaRect().Width(), 0);
    EXPECT_GT(Screen().WorkAreaRect().Height(), 0);
}
