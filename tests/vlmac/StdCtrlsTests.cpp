// The scroll bar, the panel, the label and the buttons.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Observers.h"
#include "vlmac/ActnList.h"
#include "vlmac/Buttons.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "tests/rtl/RecordingObservers.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Fixture for the standard control tests.
class StdCtrls : public testsupport::ControlsUnitTest { };

// Counts the changes and scroll messages a scroll bar reports.
class TBarParent : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Records every horizontal or vertical scroll message, then passes it on so that normal
    // handling still takes place.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL)
            Scrolls.push_back(Message);
        TWinControl::Dispatch(Message);
    }
    std::vector<TMessage> Scrolls;
};

TEST_F(StdCtrls, TheScrollBarKeepsItsRangeAndReportsChanges)
{
    auto parent = Make<TBarParent>(nullptr);
    auto* bar = rtl::New<TScrollBar>(parent.get());
    bar->SetParent(parent.get());
    // The default is a horizontal bar, 121 wide and as high as the system's scroll bar. Changing
    // to vertical swaps the two sizes.
    EXPECT_EQ(bar->GetWidth(), 121);
    EXPECT_EQ(bar->GetHeight(), GetSystemMetrics(SM_CYHSCROLL));
    bar->SetKind(TScrollBarKind::sbVertical);
    EXPECT_EQ(bar->GetWidth(), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(bar->GetHeight(), 121);
    bar->SetKind(TScrollBarKind::sbVertical);   // the same kind: nothing
    EXPECT_EQ(bar->GetHeight(), 121);

    // SetMax(-1) must throw EInvalidOperation; ADD_FAILURE runs only if nothing was thrown. Any
    // other exception type escapes and fails the test.
    try {
        bar->SetMax(-1);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"Scrollbar property out of range");
    }
    int changes = 0;
    // The counter writes through a pointer into the local count.
    struct TCounter : rtl::TObject {
        int* count;
        void Changed(rtl::TObject*) { ++*count; }
    } counter;
    counter.count = &changes;
    bar->SetOnChange(rtl::TNotifyEvent(&counter, &TCounter::Changed));
    // 500 is clamped to 100, the bar's upper limit here. The change fires OnChange once.
    bar->SetPosition(500);
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_EQ(changes, 1);
    // Setting the position the bar already has fires no OnChange.
    bar->SetPosition(100);
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(parent->Scrolls.empty());
    EXPECT_EQ(parent->Scrolls.back().Msg, WM_VSCROLL);
    // The bar is vertical by now, so it reports WM_VSCROLL, with the position 100 in the high word
    // of WParam.
    EXPECT_EQ(parent->Scrolls.back().WParam >> 16, 100u);

    // From 99, a line down reaches 100. A second line down stays at the maximum, and SB_TOP goes
    // to 0.
    bar->SetPosition(99);
    bar->Perform(CN_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->Perform(CN_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->Perform(CN_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(bar->GetPosition(), 0);

    // A position of 150 beyond nMax 100 is clamped. The message returns the resulting 100, and
    // reading back shows 100 for both the position and the track position.
    TScrollInfoMessage info {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 100;
    info.nPos = 150;
    EXPECT_EQ(bar->Perform(SBM_SETSCROLLINFO, 1, &info), 100);
    TScrollInfoMessage read {};
    read.cbSize = sizeof(read);
    read.fMask = SIF_ALL;
    bar->Perform(SBM_GETSCROLLINFO, 0, &read);
    EXPECT_EQ(read.nPos, 100);
    EXPECT_EQ(read.nTrackPos, 100);
    // Clears the handler, so the bar is not left bound to the counter, which is destroyed before
    // the parent and the bar.
    bar->SetOnChange({});
}

// The client inset adds up to 2 (outer bevel) + 3 (border) + 2 (inner bevel) = 7 on each side, so
// 100 by 60 becomes {7, 7, 93, 53}.
TEST_F(StdCtrls, ThePanelFramesItsBevelsAndInsetsItsClientArea)
{
    auto form = ShowTestForm(100, 100, 220, 120);
    auto* panel = Add<TPanel>(*form, 10, 10, 100, 60);
    panel->SetBevelOuter(TBevelCut::bvRaised);
    panel->SetBevelInner(TBevelCut::bvLowered);
    panel->SetBevelWidth(2);
    panel->SetBorderWidth(3);
    panel->SetParentBackground(false);
    panel->SetColor(0x00C0FF);   // orange, to tell the border from the frames
    // The border width shows up as the padding.
    EXPECT_EQ(panel->GetPadding()->GetLeft(), 3);
    rtl::TRect client { 0, 0, 100, 60 };
    panel->AdjustClientRect(client);
    EXPECT_EQ(client, (rtl::TRect { 7, 7, 93, 53 }));
    // The captioned panel is only there for the saved screenshot.
    auto* caption = Add<TPanel>(*form, 120, 10, 90, 40);
    caption->SetText(u"Panel");
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    const TColor shadow = ColorToRGB(clBtnShadow);
    // From the left edge inwards: 2 pixels raised (white), 3 of panel colour, 2 lowered
    // (shadow on the top-left), then the face.
    struct Probe {
        int x;
        TColor expected;
    };
    // Sampled along the middle row (y = 30), columns 0 to 7 from the left edge, in the order the
    // comment above gives.
    const Probe probes[] = { { 0, clWhite }, { 1, clWhite }, { 2, 0x00C0FF }, { 4, 0x00C0FF }, { 5, shadow },
        { 6, shadow }, { 7, 0x00C0FF } };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(ColorToRGB(ColorAt(*snapshot, 10 + p.x, 10 + 30)), p.expected);
    }
    // The right edge of the raised frame is the shadow.
    EXPECT_EQ(ColorToRGB(ColorAt(*snapshot, 10 + 99, 10 + 30)), shadow);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/panel.png"));
}

TEST_F(StdCtrls, LabelsSizeToTheirText)
{
    auto form = ShowTestForm(100, 100, 300, 120);
    auto* label = Add<TLabel>(*form, 10, 10, 65, 17);
    auto fresh = Make<TLabel>(nullptr);
    // A fresh label starts at 65 by 17 and is transparent.
    EXPECT_EQ(fresh->GetWidth(), 65);
    EXPECT_EQ(fresh->GetHeight(), 17);
    EXPECT_TRUE(fresh->GetTransparent());
    // An empty caption and "&" measure as one blank line.
    label->SetText(u"Output folder");
    const int lineHeight = label->GetHeight();
    label->SetText(u"");
    EXPECT_EQ(label->GetHeight(), lineHeight);
    const int blankWidth = label->GetWidth();
    label->SetText(u"&");
    EXPECT_EQ(label->GetHeight(), lineHeight);
    EXPECT_EQ(label->GetWidth(), blankWidth);
    // Right-aligned: the right edge stays.
    auto* right = Add<TLabel>(*form, 100, 40, 65, 17);
    right->SetAlignment(TAlignment::taRightJustify);
    right->SetText(u"x");
    const int edge = right->GetLeft() + right->GetWidth();
    right->SetText(u"a much longer caption");
    EXPECT_EQ(right->GetLeft() + right->GetWidth(), edge);
    // The ellipsis switches AutoSize off; AutoSize switches the ellipsis off again.
    right->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);
    EXPECT_FALSE(right->GetLabelAutoSize());
    right->SetAutoSize(true);
    EXPECT_EQ(right->GetEllipsisPosition(), TEllipsisPosition::epNone);
    EXPECT_TRUE(right->GetLabelAutoSize());
}

TEST_F(StdCtrls, AWordEllipsisDropsWholeWords)
{
    auto form = ShowTestForm(100, 100, 300, 120);
    auto* label = Add<TLabel>(*form, 10, 10, 65, 17);
    label->SetWordWrap(true);
    label->SetEllipsisPosition(TEllipsisPosition::epWordEllipsis);
    // 90 by 17 leaves room for one line, so the wrapped caption has to be cut.
    label->SetBounds(10, 10, 90, 17);
    label->SetText(u"Amazing grace how sweet the sound");
    std::vector<rtl::String> drawn;
    // Wraps the label's DrawText, recording only real drawing calls and not the DT_CALCRECT
    // measuring passes, and still draws through DefaultDrawText, so what is painted does not
    // change.
    struct TRecorder : rtl::TObject {
        std::vector<rtl::String>* texts;
        TCustomLabel* label;
        int Draw(HDC DC, const rtl::String& Text, rtl::TRect& Rect, UINT Flags)
        {
            if (!(Flags & DT_CALCRECT))
                texts->push_back(Text);
            return label->DefaultDrawText(DC, Text, Rect, Flags);
        }
    } recorder;
    recorder.texts = &drawn;
    recorder.label = label;
    label->SetDrawTextProc(TFNDrawText(&recorder, &TRecorder::Draw));
    // The screenshot forces a paint, which fills the record.
    form->MakeScreenshot();
    ASSERT_FALSE(drawn.empty());
    const rtl::String& shown = drawn.back();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), u"...");
    // What is kept ends with a whole word of the caption.
    const rtl::String kept = shown.substr(0, shown.size() - 3);
    // kept + " " found at 0 means kept is a prefix of the caption that ends at a word boundary,
    // for example "Amazing grace" followed by a space.
    EXPECT_EQ(rtl::String(u"Amazing grace how sweet the sound").find(kept + u" "), 0u);
    // Restores the default proc before the recorder goes out of scope.
    label->SetDrawTextProc(TFNDrawText(label, &TCustomLabel::DefaultDrawText));
}

TEST_F(StdCtrls, ADisabledLabelIsDrawnTwice)
{
    auto form = ShowTestForm(100, 100, 200, 80);
    auto* label = Add<TLabel>(*form, 10, 10, 65, 17);
    // A large font with vertical strokes gives shadow pixels whose neighbour one down and right
    // lies outside the shadow copy.
    label->GetFont()->SetSize(20);
    label->SetText(u"IIII");
    label->SetEnabled(false);
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/label_disabled.png"));
    const TColor shadow = ColorToRGB(clBtnShadow);
    bool sawShadow = false, sawWhiteBesideShadow = false;
    for (int y = 10; y < 10 + label->GetHeight(); ++y)
        for (int x = 10; x < 10 + label->GetWidth(); ++x) {
            if (ColorToRGB(ColorAt(*snapshot, x, y)) == shadow) {
                sawShadow = true;
                // The white copy lies one pixel down and right; where the shadow copy
                // does not cover it, it shows.
                sawWhiteBesideShadow |= ColorToRGB(ColorAt(*snapshot, x + 1, y + 1)) == clWhite;
            }
        }
    EXPECT_TRUE(sawShadow);
    EXPECT_TRUE(sawWhiteBesideShadow);
}

// A push button that records the order of what it was told.
class TRecButton : public TButton {
public:
    using TButton::TButton;
    // Null means nothing is logged.
    std::vector<int>* Log = nullptr;
    fmx::TCommonCustomForm* Form = nullptr;
    // Logs after the base Click has run, so the entry is the modal result the form holds by then,
    // or -1 with no form set.
    void Click() override
    {
        TButton::Click();
        if (Log)
            Log->push_back(Form ? Form->GetModalResult() : -1);
    }
};

TEST_F(StdCtrls, DefaultCancelAndModalResult)
{
    auto form = ShowTestForm(100, 100, 300, 120);
    std::vector<int> okLog, cancelLog, otherLog;
    auto* ok = Add<TRecButton>(*form, 10, 10, 75, 25);
    auto* cancel = Add<TRecButton>(*form, 90, 10, 75, 25);
    auto* other = Add<TRecButton>(*form, 170, 10, 75, 25);
    // A scroll bar stands in for a focused control that is not a button.
    auto* box = Add<TScrollBar>(*form, 10, 50, 121, 8);
    ok->Log = &okLog;
    cancel->Log = &cancelLog;
    other->Log = &otherLog;
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ok->SetModalResult(1);
    ok->Form = form.get();
    // CM_DIALOGKEY goes to all three buttons, and each one decides whether to react.
    auto dialogKey = [&](WORD key) {
        for (TRecButton* b : { ok, cancel, other })
            b->Perform(CM_DIALOGKEY, key, 0);
    };
    struct Case {
        const char* name;
        fmx::TControl* focused;
        WORD key;
        uint32_t modifiers;
        size_t ok, cancel, other;
    };
    // The logs are never cleared, so the counts are running totals: after the second case, ok has
    // 1 and other has 1. Keys 13 and 27 are Return and Escape, as the case names say.
    const Case cases[] = {
        { "Return with a non-button focused: the default", box, 13, 0, 1, 0, 0 },
        { "Return with another button focused: that one", other, 13, 0, 1, 0, 1 },
        { "Escape: the cancel button", box, 27, 0, 1, 1, 1 },
        { "Shift held: none", box, 13, native::modShift, 1, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->SetFocused(c.focused);
        // The shift state is read from the current event.
        native::DispatchInput(Key(*form, native::TInputKind::KeyUp, 0xffe1, u"", c.modifiers));
        dialogKey(c.key);
        EXPECT_EQ(okLog.size(), c.ok);
        EXPECT_EQ(cancelLog.size(), c.cancel);
        EXPECT_EQ(otherLog.size(), c.other);
    }
    // The modal result reached the form before OnClick ran.
    ASSERT_FALSE(okLog.empty());
    // The first entry is 1, the modal result given to ok.
    EXPECT_EQ(okLog.front(), 1);
}

TEST_F(StdCtrls, CheckBoxesCycleAndRadioButtonsExcludeEachOther)
{
    auto form = ShowTestForm(100, 100, 320, 160);
    auto* check = Add<TCheckBox>(*form, 10, 10, 97, 17);
    // With AllowGrayed, each click moves the state on: unchecked, then grayed, then checked, then
    // back to unchecked.
    EXPECT_EQ(check->GetState(), TCheckBoxState::cbUnchecked);
    check->SetAllowGrayed(true);
    const TCheckBoxState expected[] = { TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked };
    for (TCheckBoxState state : expected) {
        check->Perform(CN_COMMAND, 0, 0);
        EXPECT_EQ(check->GetState(), state);
    }
    // Pressed, released outside: it still toggles.
    const fmx::TPointF p = check->LocalToAbsolute({ 5, 8 });
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, p.X, p.Y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, p.X + 200, p.Y + 100));
    // From unchecked, the press released 200 pixels away still moves the state on, to grayed.
    EXPECT_EQ(check->GetState(), TCheckBoxState::cbGrayed);

    // Radio buttons exclude the others of their parent only: a panel's are a choice of
    // their own.
    auto* left = Add<TPanel>(*form, 10, 40, 140, 100);
    auto* right = Add<TPanel>(*form, 160, 40, 140, 100);
    auto* a = Add<TRadioButton>(*left, 5, 5, 113, 17);
    auto* a2 = Add<TRadioButton>(*left, 5, 30, 113, 17);
    auto* b = Add<TRadioButton>(*right, 5, 5, 113, 17);
    a->SetText(u"&Alpha");
    a2->SetText(u"Al&pha 2");
    b->SetText(u"&Beta");
    // a and b sit in different panels, so both stay checked. Checking a2 unchecks only a.
    a->SetChecked(true);
    b->SetChecked(true);
    EXPECT_TRUE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    a2->SetChecked(true);
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    // Released outside, a radio button stays as it was.
    const fmx::TPointF q = a->LocalToAbsolute({ 5, 8 });
    // A release 250 pixels away leaves a unchecked. A release in place checks it and unchecks a2,
    // while b stays as it was.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, q.X, q.Y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, q.X + 250, q.Y));
    EXPECT_FALSE(a->GetChecked());
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, q.X, q.Y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, q.X, q.Y));
    EXPECT_TRUE(a->GetChecked());
    EXPECT_FALSE(a2->GetChecked());
    EXPECT_TRUE(b->GetChecked());

    // The push button and the check box caption are only for the saved screenshot.
    auto* button = Add<TButton>(*form, 200, 10, 75, 25);
    button->SetText(u"&Browse...");
    check->SetText(u"Overwrite");
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/buttons.png"));
}

TEST_F(StdCtrls, FocusedAndDisabledControlsLookTheirState)
{
    // Each kind twice, one above the other: the upper one stays plain, the lower one is
    // disabled, then focused; its pixels must differ from the plain one's.
    auto form = ShowTestForm(100, 100, 540, 110);
    // make creates one control at a given position. width and height bound the area compared
    // between the two rows.
    struct Kind {
        const char* name;
        std::function<TWinControl*(int x, int y)> make;
        int width, height;
    };
    const Kind kinds[] = {
        { "push button", [&](int x, int y) { auto* b = Add<TButton>(*form, x, y, 90, 25); b->SetText(u"Browse..."); return b; }, 90, 25 },
        { "check box", [&](int x, int y) { auto* c = Add<TCheckBox>(*form, x, y, 90, 17); c->SetText(u"Overwrite"); return c; }, 90, 17 },
        { "radio button", [&](int x, int y) { auto* r = Add<TRadioButton>(*form, x, y, 90, 17); r->SetText(u"German"); r->SetTabStop(true); return r; }, 90, 17 },
        { "edit", [&](int x, int y) { auto* e = Add<TEdit>(*form, x, y, 90, 22); e->SetText(u"Lieder"); return e; }, 90, 22 },
        { "bit button", [&](int x, int y) { auto* b = Add<TBitBtn>(*form, x, y, 90, 30); b->SetText(u"Import"); return b; }, 90, 30 },
    };
    struct Pair {
        TWinControl* plain;
        TWinControl* other;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        // Columns are 105 pixels apart; the plain copy sits at y = 10 and the other at y = 60.
        const int x = 10 + int(i) * 105;
        pairs.push_back({ kinds[i].make(x, 10), kinds[i].make(x, 60) });
    }
    // Pixels of the lower control that differ from the upper one's.
    auto differing = [&](const fmx::TBitmap& shot, size_t i) {
        int n = 0;
        const int x = 10 + int(i) * 105;
        for (int py = 0; py < kinds[i].height; ++py)
            for (int px = 0; px < kinds[i].width; ++px)
                n += shot.GetPixel(x + px, 10 + py) != shot.GetPixel(x + px, 60 + py);
        return n;
    };
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    // Before any change the two rows must match exactly, so any later difference comes from the
    // changed state.
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(differing(*shot, i), 0) << kinds[i].name << " twice alike";

    for (const Pair& p : pairs)
        p.other->SetEnabled(false);
    shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/disabled-controls.png"));
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_GT(differing(*shot, i), 20) << "disabled " << kinds[i].name;
    // A disabled caption is grey, not black.
    int black = 0;
    // This area (x 10 to 99, y 60 to 84) is the lower push button, 90 by 25 at (10, 60).
    for (int py = 60; py < 85; ++py)
        for (int px = 10; px < 100; ++px)
            black += ColorToRGB(ColorAt(*shot, px, py)) == clBlack;
    EXPECT_EQ(black, 0) << "the disabled push button's caption";
    // Re-enabled before the focus checks, since each lower control must take the focus.
    for (const Pair& p : pairs)
        p.other->SetEnabled(true);

    for (size_t i = 0; i < pairs.size(); ++i) {
        // Focus moves on each round, so only the control under test looks focused when its row is
        // compared.
        pairs[i].other->SetFocus();
        shot = form->MakeScreenshot();
        ASSERT_TRUE(shot);
        if (i == 0)
            shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/focused-push-button.png"));
        EXPECT_GT(differing(*shot, i), 20) << "focused " << kinds[i].name;
    }
}

// Counts the executions of the actions it handles.
struct TExecutions : rtl::TObject {
    // Number of times the action's OnExecute handler has run.
    int Count = 0;
    void Executed(rtl::TObject*) { ++Count; }
};

TEST_F(StdCtrls, ARadioButtonUncheckedByAnotherUnchecksItsAutoCheckAction)
{
    auto form = ShowTestForm(100, 100, 200, 120);
    TExecutions executions;
    struct TLinked {
        TRadioButton* Radio;
        TOwned<TAction> Action;
    };
    // Each action is owned through TOwned in the returned pair. Its radio button belongs to the
    // form.
    const auto linked = [&](int top, bool autoCheck) {
        auto action = Make<TAction>(nullptr);
        action->SetAutoCheck(autoCheck);
        action->SetOnExecute(rtl::TNotifyEvent(&executions, &TExecutions::Executed));
        auto* radio = Add<TRadioButton>(*form, 10, top, 113, 17);
        radio->SetAction(action.get());
        return TLinked { radio, std::move(action) };
    };
    TLinked first = linked(10, true);
    TLinked second = linked(35, true);
    TLinked manual = linked(60, false);
    // CN_COMMAND stands in for a click on the button.
    const auto click = [](TRadioButton& radio) { radio.Perform(CN_COMMAND, 0, 0); };

    click(*first.Radio);
    EXPECT_TRUE(first.Action->GetChecked()) << "executed, an auto-check action checks itself";
    click(*second.Radio);
    EXPECT_FALSE(first.Radio->GetChecked());
    EXPECT_FALSE(first.Action->GetChecked()) << "unchecked with its button";
    EXPECT_TRUE(second.Action->GetChecked());
    // Clicked again, the first button checks its action again instead of toggling it off.
    click(*first.Radio);
    EXPECT_TRUE(first.Radio->GetChecked());
    EXPECT_TRUE(first.Action->GetChecked());
    EXPECT_FALSE(second.Action->GetChecked());
    // An action without AutoCheck keeps the state its code gave it.
    manual.Action->SetChecked(true);
    click(*second.Radio);
    EXPECT_FALSE(manual.Radio->GetChecked());
    EXPECT_TRUE(manual.Action->GetChecked());
    // Four clicks (first, second, first, second), each of which executed its action once.
    EXPECT_EQ(executions.Count, 4);
}

// Whether some pixel of the rectangle is mostly the colour's channel (red or blue ink).
bool HasInk(const fmx::TBitmap& bitmap, const rtl::TRect& r, bool red)
{
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const fmx::TAlphaColor c = bitmap.GetPixel(x, y);
            // The pixel is ARGB, so red sits in bits 16 to 23 and blue in the low byte.
            const int R = (c >> 16) & 0xFF, G = (c >> 8) & 0xFF, B = c & 0xFF;
            const int main = red ? R : B, other = red ? B : R;
            // The chosen channel must be above 150 and the other two below 110. Pure red,
            // 0xFFFF0000, passes as red ink.
            if (main > 150 && G < 110 && other < 110)
                return true;
        }
    return false;
}

TEST_F(StdCtrls, ACheckBoxDrawsItsCaptionWithItsFontAndTextSettings)
{
    // TColor keeps blue in the high byte, so 0x0000FF is red and 0xFF0000 is blue.
    constexpr TColor clRed = 0x0000FF;
    constexpr TColor clBlue = 0xFF0000;
    auto form = ShowTestForm(100, 100, 320, 80);
    auto* check = Add<TCheckBox>(*form, 10, 10, 200, 17);
    check->SetText(u"\u00DC&berschreiben");
    check->GetFont()->SetColor(clRed);
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    // These are the text settings the style actually draws with, so the checks read what is drawn,
    // not the control's own copy.
    fmx::TTextSettings* drawn = StyleTextSettings(check->TextObject());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->GetFontColor(), ColorToAlphaColor(clRed));
    EXPECT_EQ(drawn->GetHorzAlign(), TTextAlign::Leading);
    EXPECT_FALSE(drawn->GetWordWrap());
    EXPECT_EQ(drawn->GetFont().Family, check->GetFont()->GetName());
    // The caption area leaves out the first 18 columns of the control.
    const rtl::TRect caption { 10 + 18, 10, 10 + 200, 10 + 17 };
    EXPECT_TRUE(HasInk(*snapshot, caption, true));
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/checkbox-font.png"));

    // A change of the Font, of WordWrap or of the settings reaches the drawn text.
    check->GetFont()->SetColor(clBlue);
    check->SetWordWrap(true);
    EXPECT_EQ(drawn->GetFontColor(), ColorToAlphaColor(clBlue));
    EXPECT_TRUE(drawn->GetWordWrap());
    check->GetTextSettings()->SetVertAlign(TTextAlign::Leading);
    EXPECT_EQ(drawn->GetVertAlign(), TTextAlign::Leading);
    snapshot = form->MakeScreenshot();
    // After the changes there is blue ink and no red ink left.
    EXPECT_TRUE(HasInk(*snapshot, caption, false));
    EXPECT_FALSE(HasInk(*snapshot, caption, true));
}

}

// ---- Press tracking and data binding ------------------------------------------------------

// Each button kind shows "pressed" while a held left press is over it, not while the
// held pointer is outside, and no longer after the release.
TEST_F(StdCtrls, AHeldPressShowsPressedOnlyOverTheButton)
{
    auto form = ShowTestForm(100, 100, 320, 160);
    struct Case {
        const char* name;
        TButtonControl* control;
    };
    const Case cases[] = {
        { "push button", Add<TButton>(*form, 10, 10, 75, 25) },
        { "check box", Add<TCheckBox>(*form, 10, 50, 97, 17) },
        { "radio button", Add<TRadioButton>(*form, 10, 80, 113, 17) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fmx::TPointF p = c.control->LocalToAbsolute({ 5, 8 });
        struct Step {
            native::TInputKind kind;
            double dx;
            uint32_t modifiers;
            bool pressed;
        };
        // The steps: a move with no button held, a press, a held move 250 pixels away, a held move
        // back to 2 pixels, a release, and a move after the release.
        const Step steps[] = {
            { native::TInputKind::MouseMove, 0, 0, false },   // over it, no button held
            { native::TInputKind::MouseDown, 0, 0, true },
            { native::TInputKind::MouseMove, 250, native::modButton1, false },
            { native::TInputKind::MouseMove, 2, native::modButton1, true },
            { native::TInputKind::MouseUp, 2, native::modButton1, false },
            { native::TInputKind::MouseMove, 2, 0, false },
        };
        for (const Step& step : steps) {
            // The modifiers carry the held left button during the moves.
            native::DispatchInput(Mouse(*form, step.kind, p.X + step.dx, p.Y, 1, step.modifiers));
            EXPECT_EQ(c.control->GetIsPressed(), step.pressed);
        }
    }
    // After the sequence, the push button's own button state is back to bsUp.
    auto* button = static_cast<TCustomButton*>(cases[0].control);
    EXPECT_EQ(button->GetButtonState(), TButtonState::bsUp);
}

TEST_F(StdCtrls, TheScrollBarsLinksFollowItsScrolls)
{
    // Declared first: the observers write into it until the bar goes.
    testsupport::TObserverLog log;
    auto parent = Make<TBarParent>(nullptr);
    auto* bar = rtl::New<TScrollBar>(parent.get());
    bar->SetParent(parent.get());
    auto link = std::make_shared<testsupport::TTestEditLink>(log);
    auto position = std::make_shared<testsupport::TTestPositionLink>(log);
    bar->Observers().AddObserver(rtl::TObserverMapping::EditLinkID, link);
    bar->Observers().AddObserver(rtl::TObserverMapping::PositionLinkID, position);
    // A scroll bar refuses a control-value observer and throws EObserverException.
    EXPECT_THROW(bar->Observers().AddObserver(rtl::TObserverMapping::ControlValueID,
                     std::make_shared<testsupport::TTestValueObserver>(log)),
        rtl::EObserverException);
    struct Case {
        const char* name;
        bool allowEdit;
        UINT message;
        WPARAM code;
        int position;
        testsupport::TObserverLog expected;
    };
    // Even when the link refuses to edit, the bar still moves (here to 2), but the link is told
    // only Edit and nothing of the change.
    const Case cases[] = {
        { "a line down", true, CN_HSCROLL, SB_LINEDOWN, 1, { "link.Edit", "link.Modified", "link.Update", "pos.PosChanged" } },
        { "a page down the link refuses", false, CN_HSCROLL, SB_PAGEDOWN, 2, { "link.Edit", "pos.PosChanged" } },
        { "to the top", true, CN_VSCROLL, SB_TOP, 0, { "link.Edit", "link.Modified", "link.Update", "pos.PosChanged" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The test link's AllowEdit decides whether it agrees to edit.
        link->AllowEdit = c.allowEdit;
        bar->Perform(c.message, c.code, 0);
        EXPECT_EQ(bar->GetPosition(), c.position);
        EXPECT_EQ(log, c.expected);
    }
}

// A check box whose key presses a test can send.
class TKeyCheckBox : public TCheckBox {
public:
    using TCheckBox::TCheckBox;
    using TCheckBox::KeyPress;
};

TEST_F(StdCtrls, ACheckBoxAsksItsLinkBeforeItToggles)
{
    testsupport::TObserverLog log;
    auto form = ShowTestForm(100, 100, 320, 160);
    auto* check = Add<TKeyCheckBox>(*form, 10, 10, 97, 17);
    // A check box offers no control-value observing.
    EXPECT_FALSE(check->Observers().CanObserve(rtl::TObserverMapping::ControlValueID));
    auto link = std::make_shared<testsupport::TTestEditLink>(log);
    check->Observers().AddObserver(rtl::TObserverMapping::EditLinkID, link);
    struct Case {
        const char* name;
        bool readOnly;
        bool allowEdit;
        TCheckBoxState after;
        testsupport::TObserverLog expected;
    };
    // The state carries over from one case to the next: the editing link lets it toggle to
    // checked; read-only keeps it checked and asks nothing; the non-editing link lets it toggle
    // back to unchecked.
    const Case cases[] = {
        { "an editing link", false, true, TCheckBoxState::cbChecked, { "link.Edit", "link.Modified", "link.Update" } },
        { "a read-only link stops it", true, true, TCheckBoxState::cbChecked, {} },
        // Not read-only, not editing: the box changes, the link is not told.
        { "a link that does not edit", false, false, TCheckBoxState::cbUnchecked, { "link.Edit" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        link->ReadOnly = c.readOnly;
        link->AllowEdit = c.allowEdit;
        check->Perform(CN_COMMAND, 0, 0);
        EXPECT_EQ(check->GetState(), c.after);
        EXPECT_EQ(log, c.expected);
    }
    // Space and Backspace: a read-only link drops them, another is asked.
    struct Key {
        const char* name;
        char16_t key;
        bool readOnly;
        char16_t after;
        testsupport::TObserverLog expected;
    };
    // A key set to 0 is dropped. Space and Backspace are dropped with a read-only link; other
    // letters pass untouched, and the link is not asked.
    const Key keys[] = {
        { "Space, read-only", u' ', true, 0, {} },
        { "Backspace, read-only", u'\b', true, 0, {} },
        { "Space", u' ', false, u' ', { "link.Edit", "link.Modified" } },
        { "a letter", u'x', true, u'x', {} },
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        log.clear();
        link->ReadOnly = k.readOnly;
        link->AllowEdit = true;
        char16_t key = k.key;
        // KeyPress may change the key in place, which is why a copy is passed and then compared.
        check->KeyPress(key);
        EXPECT_EQ(key, k.after);
        EXPECT_EQ(log, k.expected);
    }
}
