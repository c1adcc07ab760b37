// The VCL-style control core: message records, the input bridge, the handlers, the
// control base, the windowed control, painting, and the unit's helpers.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/ClassRegistry.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// What a test control's Dispatch saw.
struct TSeen {
    const void* Control;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
};
// One log shared by every recording control in every test. It is a function-local static, so it
// exists before any control is built. The fixture empties it in SetUp and TearDown so that
// messages from one test never reach another test's expectations.
std::vector<TSeen>& Seen()
{
    static std::vector<TSeen> seen;
    return seen;
}
std::vector<UINT> seenMessages(const void* control = nullptr)
{
    // Keeps the log's order, so tests can compare whole sequences. A null control, the default,
    // takes every entry; otherwise entries are matched by address only and the pointer is never
    // dereferenced.
    std::vector<UINT> result;
    for (const TSeen& s : Seen())
        if (!control || s.Control == control)
            result.push_back(s.Msg);
    return result;
}
// Only the key messages.
std::vector<UINT> seenKeys(const void* control)
{
    // Narrows seenMessages to key-down, key-up and character messages, in the order they arrived.
    // Mouse, focus and notification traffic to the same control is dropped, so key tests compare
    // only what the keyboard produced.
    std::vector<UINT> result;
    for (UINT msg : seenMessages(control))
        if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR)
            result.push_back(msg);
    return result;
}

// Records every message and the dynamic methods' calls, then does what the class does.
template <class Base>
class TRecording : public Base {
public:
    using Base::Base;
    // Logs first, so a message is recorded even when the base handler consumes it or throws. For
    // WM_GETDLGCODE the preset DlgCode goes into Result before the base handles the message, which
    // lets a test make a control ask for Tab.
    void Dispatch(TMessage& Message) override
    {
        Seen().push_back({ this, Message.Msg, Message.WParam, Message.LParam });
        if (Message.Msg == WM_GETDLGCODE)
            Message.Result = DlgCode;
        Base::Dispatch(Message);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        // Each override appends its name and then calls the base, so Calls lists the dynamic
        // methods in the order the base invokes them. A click inside the control, for example,
        // gives MouseDown, Click, MouseUp.
        Calls.push_back(u"MouseDown");
        Base::MouseDown(Button, Shift, X, Y);
    }
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Calls.push_back(u"MouseUp");
        Base::MouseUp(Button, Shift, X, Y);
    }
    void MouseMove(TShiftState Shift, int X, int Y) override
    {
        // The coordinates are part of the entry, so a test can check which position the base
        // derived, for example "MouseMove(7,7)" against the cursor-based position used for very
        // wide controls.
        Calls.push_back(u"MouseMove(" + rtl::IntToStr(X) + u"," + rtl::IntToStr(Y) + u")");
        Base::MouseMove(Shift, X, Y);
    }
    void Click() override
    {
        Calls.push_back(u"Click");
        Base::Click();
    }
    bool DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos) override
    {
        // Returns the base's answer unchanged, so recording does not alter whether a wheel step
        // counts as handled.
        Calls.push_back(u"WheelUp");
        return Base::DoMouseWheelUp(Shift, MousePos);
    }
    bool DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos) override
    {
        Calls.push_back(u"WheelDown");
        return Base::DoMouseWheelDown(Shift, MousePos);
    }
    void KeyDown(WORD& Key, TShiftState Shift) override
    {
        // With ClearKeyDown set, Key is zeroed before the base sees it, as a KeyDown handler that
        // swallows the key would do. This lets a test check that the character message still
        // follows.
        if (ClearKeyDown)
            Key = 0;
        Base::KeyDown(Key, Shift);
    }
    // Names of the dynamic-method calls, cleared by tests between phases.
    std::vector<rtl::String> Calls;
    // Answer to WM_GETDLGCODE; 0 asks for no special keys, DLGC_WANTTAB makes the control keep
    // Tab.
    LRESULT DlgCode = 0;
    bool ClearKeyDown = false;
};

using TRecControl = TRecording<TVclControl>;
using TRecWinControl = TRecording<TWinControl>;
using TRecGraphic = TRecording<TGraphicControl>;
using TRecCustom = TRecording<TCustomControl>;

// A scroll bar of the test tree: answers SBM_SETSCROLLINFO and SBM_GETSCROLLINFO for
// SB_CTL, as the standard controls' scroll bar will.
class TTestBar : public TWinControl {
public:
    using TWinControl::TWinControl;
    // Serves as the scroll bar a windowed control creates for its own scroll bars, installed by
    // the fixture through SetScrollBarClass. The scroll information arrives as a
    // TScrollInfoMessage pointer in LParam. Both scroll-info messages end here and never reach
    // TWinControl::Dispatch.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == SBM_SETSCROLLINFO || Message.Msg == SBM_GETSCROLLINFO) {
            auto* info = reinterpret_cast<TScrollInfoMessage*>(Message.LParam);
            // Once the control forwards to a separate bar control, it must address that bar as
            // SB_CTL, not as SB_VERT or SB_HORZ.
            EXPECT_EQ(info->nBar, SB_CTL);
            if (Message.Msg == SBM_SETSCROLLINFO) {
                // Only the parts named in fMask are stored. A call with SIF_RANGE | SIF_PAGE
                // therefore leaves nPos as it was.
                if (info->fMask & SIF_RANGE) {
                    Info.nMin = info->nMin;
                    Info.nMax = info->nMax;
                }
                if (info->fMask & SIF_PAGE)
                    Info.nPage = info->nPage;
                if (info->fMask & SIF_POS)
                    Info.nPos = info->nPos;
            } else {
                // A get fills every part whatever fMask asks. This differs from the control's own
                // reply for a bar that does not exist, which clears only the requested parts.
                info->nMin = Info.nMin;
                info->nMax = Info.nMax;
                info->nPage = Info.nPage;
                info->nPos = Info.nPos;
            }
            return;
        }
        TWinControl::Dispatch(Message);
    }
    // Lets the windowed control tell its scroll-bar children apart from ordinary ones.
    bool IsScrollBar() const override { return true; }
    // Zero-initialised, so a bar that was never set reports range 0..0, page 0 and position 0.
    TScrollInfoMessage Info {};
};

// Factory handed to SetScrollBarClass. The bar is owned and parented by the control it scrolls. A
// vertical bar is 15 wide and aligned right; a horizontal one is 15 high and aligned bottom. The
// scroll test expects the owner's client width to shrink by exactly the bar's width.
TWinControl* makeTestBar(TWinControl* owner, bool vertical)
{
    auto* bar = rtl::New<TTestBar>(owner);
    // Not a tab stop, so Tab never lands on a scroll bar.
    bar->SetTabStop(false);
    bar->SetBounds(0, 0, vertical ? 15 : 100, vertical ? 100 : 15);
    bar->SetParent(owner);
    bar->SetAlign(vertical ? TAlignLayout::Right : TAlignLayout::Bottom);
    return bar;
}

// Fixture for every test below. Each test runs with the test scroll-bar factory and an empty
// message log. TearDown restores the previous factory and releases mouse capture, because both are
// process-wide and would otherwise carry into the next test.
class Controls : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        Seen().clear();
        // SetScrollBarClass returns the factory it replaced; it is kept so TearDown can put it
        // back.
        FPreviousBar = SetScrollBarClass(makeTestBar);
    }
    void TearDown() override
    {
        SetScrollBarClass(FPreviousBar);
        // Capture is global. Clearing it keeps one test's capture control from steering the next
        // test's mouse messages.
        SetCaptureControl(nullptr);
        Seen().clear();
        ControlsUnitTest::TearDown();
    }
    // A control of T (owned by nothing) on the parent at the bounds.
    template <class T>
    static T* Add(fmx::TFmxObject* parent, int x, int y, int w, int h)
    {
        // Created with no owner: tests either leave the control with its parent or free it
        // themselves with rtl::Free. Bounds are set before parenting, so the control joins the
        // parent already at its final place.
        T* control = rtl::New<T>(nullptr);
        control->SetBounds(x, y, w, h);
        if (parent)
            control->SetParent(parent);
        return control;
    }
    // Builds the key event with the fixture's Key helper, then sets the hardware key code. The
    // bridge needs that code where the text alone does not name the key. For example, a shifted
    // "/" on code 16 must become virtual key 0x37.
    static native::TInputEvent KeyAt(fmx::TCommonCustomForm& form, native::TInputKind kind, uint32_t keyValue,
        uint16_t hardwareCode, rtl::String text, uint32_t modifiers = 0)
    {
        native::TInputEvent e = Key(form, kind, keyValue, std::move(text), modifiers);
        e.HardwareCode = hardwareCode;
        return e;
    }

private:
    // Null until SetUp stores the replaced factory; TearDown writes it back whatever it holds.
    TScrollBarFactory FPreviousBar = nullptr;
};

}

// ---- Message records ---------------------------------------------------------------------

TEST(MessageRecords, ViewsReadAndWriteTheirHalves)
{
    // Coordinates are packed as WORDs and read back signed. WORD(-5) is 0xFFFB and XPos gives -5
    // again; -32768 checks that the lowest 16-bit value survives the sign extension.
    TMessage mouse { WM_MOUSEMOVE, MK_LBUTTON, LPARAM(MakeLParam(WORD(-5), WORD(-32768))), 0 };
    EXPECT_EQ(TWMMouse(mouse).XPos(), -5);
    EXPECT_EQ(TWMMouse(mouse).YPos(), -32768);
    // WParam carries the character code 0x41 in its low word and 0x0007 in its high word; LParam
    // carries the bit that KeyData is tested for below.
    TMessage key { WM_KEYDOWN, 0x00070041, 0x20000001, 0 };
    TWMKey view(key);
    EXPECT_EQ(view.CharCode(), 0x41);
    // SetCharCode rewrites only the low word, which is why the next line expects 0x00070042 and
    // not 0x42.
    view.SetCharCode(0x42);
    EXPECT_EQ(key.WParam, WPARAM(0x00070042));   // the high word stays
    EXPECT_TRUE(view.KeyData() & 0x20000000);
    // The thumb position is a signed value in the high word: -3 is stored as 0xFFFD and must come
    // back negative. The low word holds the scroll code.
    TMessage scroll { WM_VSCROLL, WPARAM(4) | (WPARAM(WORD(-3)) << 16), 0, 0 };   // SB_THUMBPOSITION
    EXPECT_EQ(TWMScroll(scroll).Pos(), -3);
    EXPECT_EQ(TWMScroll(scroll).ScrollCode(), 4);
}

// ---- Input bridge ----------------------------------------------------------------------------

TEST_F(Controls, MouseEventsBecomeButtonMessages)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* windowed = Add<TRecWinControl>(form.get(), 10, 10, 100, 80);
    auto* plain = Add<TRecControl>(form.get(), 150, 10, 100, 80);
    // The window is created before any input, so the windowed case runs with its own window
    // already in place.
    windowed->GetHandle();
    struct Case {
        const char* name;
        TVclControl* control;
        double x;
        std::vector<UINT> expected;
        WORD secondKeys;
    };
    // Each row gives the control, the form x that lands in it, the expected button messages, and
    // the key-state word expected on the second press. x = 20 falls in the windowed control
    // (10..110); x = 160 falls in the plain one (150..250).
    const Case cases[] = {
        // The window class has CS_DBLCLKS: the second click is a double-click message.
        { "windowed", windowed, 20, { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP }, MK_LBUTTON | 0x200 },
        // A control without window gets a second button-down carrying 0x0200.
        { "plain", plain, 160, { WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP }, MK_LBUTTON | 0x200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen().clear();
        // Four events per case: press, release, a second press with ClickCount 2, then release.
        // All use form coordinates with y = 20.
        native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, c.x, 20));
        native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, c.x, 20));
        auto second = Mouse(*form, native::TInputKind::MouseDown, c.x, 20);
        second.ClickCount = 2;
        native::DispatchInput(second);
        native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, c.x, 20));
        std::vector<UINT> buttons;
        std::vector<WORD> keys;
        for (const TSeen& s : Seen())
            if (s.Control == c.control && s.Msg >= WM_LBUTTONDOWN && s.Msg <= WM_MBUTTONDBLCLK) {
                buttons.push_back(s.Msg);
                keys.push_back(WORD(s.WParam));
            }
        EXPECT_EQ(buttons, c.expected);
        // ASSERT rather than EXPECT, because the index reads below would run past the end with
        // fewer than four messages.
        ASSERT_EQ(keys.size(), 4u);
        EXPECT_EQ(keys[2], c.secondKeys);
        // On the final release MK_LBUTTON must already be clear, so the key state is taken after
        // the button went up.
        EXPECT_EQ(keys[3] & MK_LBUTTON, 0);   // the released button is not held
    }
    // The left button released while the right one is held.
    Seen().clear();
    // Button 1 is pressed, then released with modButton3 held. The test expects the up message to
    // report MK_RBUTTON held and MK_LBUTTON no longer down.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 20, 1));
    auto up = Mouse(*form, native::TInputKind::MouseUp, 20, 20, 1, native::modButton3);
    native::DispatchInput(up);
    // If no WM_LBUTTONUP arrives, this loop checks nothing; the cases above already require its
    // arrival.
    for (const TSeen& s : Seen())
        if (s.Msg == WM_LBUTTONUP) {
            EXPECT_EQ(WORD(s.WParam) & MK_RBUTTON, MK_RBUTTON);
            EXPECT_EQ(WORD(s.WParam) & MK_LBUTTON, 0);
        }
}

TEST_F(Controls, KeyEventsBecomeKeyMessages)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TRecWinControl>(form.get(), 10, 10, 100, 80);
    control->SetTabStop(true);
    control->SetFocus();
    // Key messages go only to the focused control, so every case below depends on this.
    ASSERT_TRUE(control->IsFocused());
    struct Case {
        const char* name;
        native::TInputKind kind;
        uint32_t keyValue;
        uint16_t hardwareCode;   // X key code
        const char16_t* text;
        uint32_t modifiers;
        std::vector<std::pair<UINT, WORD>> expected;
        bool alt;
    };
    // Each row holds the platform key value, hardware code, text and modifiers, the expected
    // (message, low word of WParam) pairs, and whether the key messages should carry the bit the
    // test reads at 0x20000000.
    const Case cases[] = {
        // Super plays the Ctrl of {ssCtrl}: the letter's control character follows.
        { "Ctrl+A", native::TInputKind::KeyDown, 'a', 38, u"a", native::modSuper, { { WM_KEYDOWN, 0x41 }, { WM_CHAR, 0x01 } }, false },
        // Backspace with Ctrl: 0x7F is no control character, so WM_CHAR only with a
        // character from the platform.
        { "Ctrl+BackSpace", native::TInputKind::KeyDown, 0xff08, 22, u"", native::modSuper, { { WM_KEYDOWN, 0x08 } }, false },
        { "Ctrl+BackSpace typed", native::TInputKind::KeyDown, 0xff08, 22, u"\x7f", native::modSuper, { { WM_KEYDOWN, 0x08 }, { WM_CHAR, 0x7F } }, false },
        { "Escape", native::TInputKind::KeyDown, 0xff1b, 9, u"\x1b", 0, { { WM_KEYDOWN, 0x1B }, { WM_CHAR, 0x1B } }, false },
        { "Alt+F down", native::TInputKind::KeyDown, 'f', 41, u"f", native::modAlt, { { WM_KEYDOWN, 0x46 }, { WM_CHAR, u'f' } }, true },
        { "key up", native::TInputKind::KeyUp, 'f', 41, u"f", native::modAlt, { { WM_KEYUP, 0x46 } }, true },
        // German layout: the key typing z sits where US has Y; the ß key where US has -.
        { "German z", native::TInputKind::KeyDown, 'z', 29, u"z", 0, { { WM_KEYDOWN, 'Z' }, { WM_CHAR, u'z' } }, false },
        { "German sharp s", native::TInputKind::KeyDown, 0x00df, 20, u"\u00df", 0, { { WM_KEYDOWN, 0xBD }, { WM_CHAR, 0xDF } }, false },
        { "German shifted 7", native::TInputKind::KeyDown, '/', 16, u"/", native::modShift, { { WM_KEYDOWN, 0x37 }, { WM_CHAR, u'/' } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen().clear();
        // One event per case. The log is cleared just before it, so the expectation covers exactly
        // what that event produced.
        native::DispatchInput(KeyAt(*form, c.kind, c.keyValue, c.hardwareCode, c.text, c.modifiers));
        std::vector<std::pair<UINT, WORD>> got;
        for (const TSeen& s : Seen())
            if (s.Control == control && (s.Msg == WM_KEYDOWN || s.Msg == WM_KEYUP || s.Msg == WM_CHAR)) {
                got.push_back({ s.Msg, WORD(s.WParam) });
                // The test requires this bit on key-down and key-up only when Alt was held, and
                // never on WM_CHAR, even with Alt.
                const bool altBit = (s.LParam & 0x20000000) != 0;
                EXPECT_EQ(altBit, c.alt && s.Msg != WM_CHAR) << s.Msg;
            }
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(Controls, AClearedCharCodeStillGetsItsCharAndNoKeyEventMeansNoVirtualKey)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TRecWinControl>(form.get(), 10, 10, 100, 80);
    // KeyDown will zero the key. WM_CHAR must still arrive afterwards, so the character has to
    // come from the event and not from the cleared key.
    control->ClearKeyDown = true;
    control->SetTabStop(true);
    control->SetFocus();
    Seen().clear();
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 'q', 24, u"q"));
    EXPECT_EQ(seenKeys(control), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR }));

    // A key from the platform with no key event current: virtual key 0, the character kept.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 250, 150));
    char16_t newChar = 0;
    // Preset to 0xFFFF, so a result of 0 shows that the function wrote it.
    WORD vk = 0xFFFF;
    MapFMXKeyToVirtualKey(0, u'x', fmx::ssCommand, newChar, vk);
    EXPECT_EQ(vk, 0);
    EXPECT_EQ(newChar, u'x');
    TMessage message;
    // A key value of 0 with the character 'x' and no modifiers. A plain letter becomes its
    // upper-case virtual key, 'X'.
    KeyEventToWMKey(0, u'x', 0, message);
    EXPECT_EQ(message.Msg, WM_KEYDOWN);
    EXPECT_EQ(message.WParam, WPARAM('X'));   // a letter without modifiers names its key
}

// ---- Handlers ----------------------------------------------------------------------------

TEST_F(Controls, WheelDeltasAccumulateIntoSteps)
{
    struct Case {
        std::vector<int> deltas;
        std::vector<rtl::String> steps;
        int left;
    };
    // Each row gives the deltas, the wheel calls expected, and what stays in the accumulator. 40 +
    // 40 + 40 reaches 120: one step, 0 left. 250 gives two steps of 120 and leaves 10. -130 gives
    // one down step and leaves -10.
    const Case cases[] = {
        { { 40, 40, 40 }, { u"WheelUp" }, 0 },
        { { 250 }, { u"WheelUp", u"WheelUp" }, 10 },
        { { -130 }, { u"WheelDown" }, -10 },
    };
    for (const Case& c : cases) {
        auto control = Make<TRecControl>(nullptr);
        std::vector<size_t> stepsAfter;
        for (int delta : c.deltas) {
            // The delta goes into the high word of WParam as a signed 16-bit value, so negative
            // deltas survive the packing.
            control->Perform(CM_MOUSEWHEEL, WPARAM(WORD(int16_t(delta))) << 16, 0);
            stepsAfter.push_back(control->Calls.size());
        }
        EXPECT_EQ(control->Calls, c.steps);
        EXPECT_EQ(control->WheelAccumulator(), c.left);
        // Only the first row has three deltas. Its first two stay below 120 and call nothing, so
        // the step comes on the third event.
        if (c.deltas.size() == 3) {
            EXPECT_EQ(stepsAfter, (std::vector<size_t> { 0, 0, 1 }));   // on the third event
        }
    }
}

TEST_F(Controls, AnUnhandledWheelTravelsToTheTopParentAndEndsWithResultZero)
{
    auto top = Make<TRecWinControl>(nullptr);
    auto* middle = Add<TRecWinControl>(top.get(), 0, 0, 50, 50);
    auto* bottom = Add<TRecControl>(middle, 0, 0, 20, 20);
    Seen().clear();
    // Delta 120 in the high word, sent straight to the bottom control's Dispatch, so the input
    // bridge plays no part.
    TMessage wheel { WM_MOUSEWHEEL, WPARAM(120) << 16, 0, 0 };
    bottom->Dispatch(wheel);
    // Result 0 after the chain ended at the top control with no one handling it.
    EXPECT_EQ(wheel.Result, 0);
    std::vector<const void*> reached;
    // Every control in the chain is a recording one, so the list shows each hop from the bottom
    // control up to the parentless top.
    for (const TSeen& s : Seen())
        if (s.Msg == CM_MOUSEWHEEL)
            reached.push_back(s.Control);
    EXPECT_EQ(reached, (std::vector<const void*> { bottom, middle, top.get() }));
}

TEST_F(Controls, ContextClicksRightPressesAndReleasesOutside)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TRecControl>(form.get(), 10, 10, 100, 80);
    // Super+left click ({ssCtrl, ssLeft}): only the context menu.
    Seen().clear();
    // Button 1 with Super, which the bridge treats as Ctrl. WM_LBUTTONDOWN still reaches the
    // control, but MouseDown is not called and WM_CONTEXTMENU follows. The control does not take
    // mouse capture.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 20, 1, native::modSuper));
    EXPECT_EQ(control->Calls, std::vector<rtl::String> {});
    EXPECT_EQ(seenMessages(control), (std::vector<UINT> { WM_LBUTTONDOWN, WM_CONTEXTMENU }));
    EXPECT_FALSE(control->GetMouseCapture());
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 20, 20, 1, native::modSuper));
    // The release still calls MouseUp; Click is left out because the press was a context click.
    EXPECT_EQ(control->Calls, (std::vector<rtl::String> { u"MouseUp" }));   // no Click

    // A right press: MouseDown first, then the context menu.
    control->Calls.clear();
    Seen().clear();
    // Button 3 here is a right press. Unlike the Ctrl case, MouseDown runs, and then
    // WM_CONTEXTMENU follows.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 20, 3));
    EXPECT_EQ(control->Calls, (std::vector<rtl::String> { u"MouseDown" }));
    EXPECT_EQ(seenMessages(control), (std::vector<UINT> { WM_RBUTTONDOWN, WM_CONTEXTMENU }));
    // Releases button 3, so the next phase starts with no button down.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 20, 20, 3));

    // A left press inside and release outside: MouseUp, no Click.
    control->Calls.clear();
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 20));
    // (250,150) lies outside the control's 10..110 by 10..90 area. The release still reaches the
    // control that got the press, but without a Click.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 250, 150));
    EXPECT_EQ(control->Calls, (std::vector<rtl::String> { u"MouseDown", u"MouseUp" }));
    // ... and inside: Click before MouseUp.
    control->Calls.clear();
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 20, 20));
    // (30,30) lies inside the control, so Click comes between MouseDown and MouseUp.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 30, 30));
    EXPECT_EQ(control->Calls, (std::vector<rtl::String> { u"MouseDown", u"Click", u"MouseUp" }));
}

TEST_F(Controls, NoStdEventsAndHugeControlsTakePositionsFromTheCursor)
{
    auto control = Make<TRecControl>(nullptr);
    // With csNoStdEvents, MouseDown, MouseUp and MouseMove are not called. A press and release on
    // the same point still produce Click.
    control->SetControlStyle(control->GetControlStyle() | csNoStdEvents);
    control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    control->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    control->Perform(WM_MOUSEMOVE, 0, MakeLParam(5, 5));
    EXPECT_EQ(control->Calls, (std::vector<rtl::String> { u"Click" }));   // no VCL-style mouse events

    auto wide = Make<TRecControl>(nullptr);
    // 40000 is wider than a signed 16-bit LParam coordinate can hold. For such a control the move
    // takes its position from the cursor, in client coordinates, instead of from (7,7).
    wide->SetBounds(0, 0, 40000, 20);
    POINT cursor {};
    // Read before the message; the test assumes the pointer stays put in between.
    GetCursorPos(&cursor);
    const rtl::TPoint expected = wide->ScreenToClient({ cursor.x, cursor.y });
    wide->Perform(WM_MOUSEMOVE, 0, MakeLParam(7, 7));
    ASSERT_EQ(wide->Calls.size(), 1u);
    EXPECT_EQ(wide->Calls[0], u"MouseMove(" + rtl::IntToStr(expected.X) + u"," + rtl::IntToStr(expected.Y) + u")");
}

// ---- Base ------------------------------------------------------------------------------

TEST_F(Controls, EachSetterAnnouncesARealChangeOnce)
{
    struct Case {
        const char* name;
        UINT msg;
        void (*change)(TVclControl&);
        void (*same)(TVclControl&);
    };
    // Each row pairs a notification with two setters. "change" sets a new value. "same" repeats
    // the value a fresh control already has, as the zero count after it shows.
    static const Case cases[] = {
        { "Enabled", CM_ENABLEDCHANGED, [](TVclControl& c) { c.SetEnabled(false); }, [](TVclControl& c) { c.SetEnabled(true); } },
        { "Visible", CM_VISIBLECHANGED, [](TVclControl& c) { c.SetVisible(false); }, [](TVclControl& c) { c.SetVisible(true); } },
        { "Color", CM_COLORCHANGED, [](TVclControl& c) { c.SetColor(0x123456); }, [](TVclControl& c) { c.SetColor(0xFFFFFF); } },
        { "Text", CM_TEXTCHANGED, [](TVclControl& c) { c.SetText(u"x"); }, [](TVclControl& c) { c.SetText(u""); } },
        { "ShowHint", CM_SHOWHINTCHANGED, [](TVclControl& c) { c.SetShowHint(true); }, [](TVclControl& c) { c.SetShowHint(false); } },
        { "BiDiMode", CM_BIDIMODECHANGED, [](TVclControl& c) { c.SetBiDiMode(TBiDiMode::bdRightToLeft); },
            [](TVclControl& c) { c.SetBiDiMode(TBiDiMode::bdLeftToRight); } },
        { "ParentFont", CM_PARENTFONTCHANGED, [](TVclControl& c) { c.SetParentFont(false); }, [](TVclControl& c) { c.SetParentFont(true); } },
        { "ParentColor", CM_PARENTCOLORCHANGED, [](TVclControl& c) { c.SetParentColor(false); }, [](TVclControl& c) { c.SetParentColor(true); } },
        { "ParentShowHint", CM_PARENTSHOWHINTCHANGED, [](TVclControl& c) { c.SetParentShowHint(false); },
            [](TVclControl& c) { c.SetParentShowHint(true); } },
        { "Font", CM_FONTCHANGED, [](TVclControl& c) { c.GetFont()->SetSize(20); }, [](TVclControl& c) { c.GetFont()->SetColor(0); } },
    };
    // Each control gets a parent, so the Parent* settings have a parent to take values from.
    auto parent = Make<TRecControl>(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh control per row, so one row's change never becomes the next row's starting
        // value.
        auto* control = Add<TRecControl>(parent.get(), 0, 0, 10, 10);
        Seen().clear();
        c.same(*control);
        auto count = [&] {
            // Counts only this row's notification for this control; other messages it gets, such
            // as repaints, do not matter here.
            return std::count_if(Seen().begin(), Seen().end(), [&](const TSeen& s) { return s.Control == control && s.Msg == c.msg; });
        };
        EXPECT_EQ(count(), 0);
        c.change(*control);
        EXPECT_EQ(count(), 1);
        Seen().clear();
        // Setting the new value again must stay silent: each setter compares before it announces.
        c.change(*control);
        EXPECT_EQ(count(), 0);
        // Freed here because Add gave it no owner.
        rtl::Free(control);
    }
}

TEST_F(Controls, BoundsClientSizeCursorAndTextBuffer)
{
    auto parent = Make<TRecControl>(nullptr);
    auto* control = Add<TRecControl>(parent.get(), 5, 6, 70, 80);
    Seen().clear();
    // The same bounds again: no position message and no align request.
    control->SetBounds(5, 6, 70, 80);
    EXPECT_EQ(seenMessages(control), std::vector<UINT> {});   // no WM_WINDOWPOSCHANGED, no align request
    // One pixel wider: first WM_WINDOWPOSCHANGED, then CM_REQUESTALIGN, in that order.
    control->SetBounds(5, 6, 71, 80);
    EXPECT_EQ(seenMessages(control), (std::vector<UINT> { WM_WINDOWPOSCHANGED, CM_REQUESTALIGN }));

    // A zero-sized control still reports a client area of 1 by 1.
    control->SetBounds(0, 0, 0, 0);
    EXPECT_EQ(control->GetClientWidth(), 1);
    EXPECT_EQ(control->GetClientHeight(), 1);

    control->SetCursor(fmx::crHandPoint);
    // After SetCursor(-1), GetCursor still reports crHandPoint.
    control->SetCursor(-1);
    EXPECT_EQ(control->GetCursor(), fmx::crHandPoint);

    control->SetText(u"Hello");
    // Eight slots filled with '#', so any write outside the requested range shows up.
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Size 1 leaves room only for the terminator: 0 characters are copied, buffer[1] becomes 0,
    // and buffer[0] is untouched.
    EXPECT_EQ(control->GetTextBuf(buffer + 1, 1), 0);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[0], u'#');
    buffer[1] = u'#';
    // Nothing fits: nothing is written, not even before the buffer.
    EXPECT_EQ(control->GetTextBuf(buffer + 1, 0), 0);
    // A negative size is treated like 0: nothing is written and 0 is returned.
    EXPECT_EQ(control->GetTextBuf(buffer + 1, -1), 0);
    EXPECT_EQ(buffer[0], u'#');
    EXPECT_EQ(buffer[1], u'#');
    // Size 4 holds three characters plus the terminator, so "Hello" is cut to "Hel" and 3 is
    // returned.
    EXPECT_EQ(control->GetTextBuf(buffer, 4), 3);
    EXPECT_EQ(rtl::String(buffer), u"Hel");
}

TEST_F(Controls, BiDiFlagsInARightToLeftLocale)
{
    // The locale flag is process-wide. Its previous value is kept and restored at the end.
    const bool before = rtl::SetSysLocaleMiddleEast(true);
    auto control = Make<TVclControl>(nullptr);
    struct Case {
        TBiDiMode mode;
        UINT in;
        UINT out;
    };
    // With bdRightToLeft, alignment mirrors: DT_LEFT becomes DT_RIGHT, DT_RIGHT becomes left
    // (DT_LEFT is 0), DT_CENTER stays, and each gains DT_RTLREADING. NoAlign and ReadingOnly add
    // only the reading order, and LeftToRight changes nothing.
    const Case cases[] = {
        { TBiDiMode::bdRightToLeft, DT_LEFT, DT_RIGHT | DT_RTLREADING },
        { TBiDiMode::bdRightToLeft, DT_RIGHT, DT_RTLREADING },
        { TBiDiMode::bdRightToLeft, DT_CENTER, DT_CENTER | DT_RTLREADING },
        { TBiDiMode::bdRightToLeftNoAlign, DT_LEFT, DT_RTLREADING },
        { TBiDiMode::bdRightToLeftReadingOnly, DT_LEFT, DT_RTLREADING },
        { TBiDiMode::bdLeftToRight, DT_LEFT, DT_LEFT },
    };
    for (const Case& c : cases) {
        control->SetBiDiMode(c.mode);
        EXPECT_EQ(control->DrawTextBiDiModeFlags(c.in), c.out) << int(c.mode) << " " << c.in;
    }
    control->SetBiDiMode(TBiDiMode::bdRightToLeftNoAlign);
    // bdRightToLeftNoAlign leaves text alignment alone but still places the scroll bar for
    // right-to-left.
    EXPECT_TRUE(control->UseRightToLeftScrollBar());
    rtl::SetSysLocaleMiddleEast(false);
    // Outside a Middle East locale, even a right-to-left mode leaves DT_LEFT as it is.
    EXPECT_EQ(control->DrawTextBiDiModeFlags(DT_LEFT), DT_LEFT);
    rtl::SetSysLocaleMiddleEast(before);
}

TEST_F(Controls, AControlCannotBecomeTheChildOfItsOwnChild)
{
    auto outer = Make<TWinControl>(nullptr);
    auto* inner = Add<TWinControl>(outer.get(), 0, 0, 10, 10);
    // Making outer the child of its own child would create a cycle. The call throws, and neither
    // parent link changes.
    EXPECT_ANY_THROW(outer->SetParent(inner));
    EXPECT_EQ(outer->GetParent(), nullptr);
    EXPECT_EQ(inner->GetParent(), outer.get());
}

TEST_F(Controls, ConstraintsAndMarginsTables)
{
    auto parent = Make<TVclControl>(nullptr);
    auto* control = Add<TVclControl>(parent.get(), 0, 0, 50, 50);
    TSizeConstraints& c = *control->GetConstraints();
    // A minimum above the maximum is cut down to it: 150 becomes 100.
    c.SetMinWidth(150);
    c.SetMaxWidth(100);
    EXPECT_EQ(c.GetMinWidth(), 100);
    c.SetMaxHeight(40);
    c.SetMinHeight(0);
    EXPECT_EQ(c.GetMaxHeight(), 40);
    // Raising the minimum above the maximum lifts the maximum to match (40 becomes 60); the later
    // setter wins.
    c.SetMinHeight(60);
    EXPECT_EQ(c.GetMaxHeight(), 60);
    struct Case {
        int maxWidth;
        int width;
        int result;
    };
    // Rows are (maxWidth, width, result). A maximum of 200 caps 300 to 200. A maximum of 0 caps
    // nothing. With a minimum of 100, a width of 50 becomes 100.
    for (Case k : { Case { 200, 300, 200 }, Case { 0, 300, 300 }, Case { 0, 50, 100 } }) {
        // The minimum is 100 only for the last row and 0 otherwise. It is reset before MaxWidth so
        // that a leftover minimum cannot push against a smaller maximum.
        c.SetMinWidth(k.maxWidth == 0 && k.width == 50 ? 100 : 0);
        c.SetMaxWidth(k.maxWidth);
        control->SetBounds(0, 0, k.width, 60);
        EXPECT_EQ(control->GetWidth(), k.result) << k.maxWidth << " " << k.width;
    }

    TMargins& m = *control->GetMargins();
    int changes = 0;
    struct TCounter : rtl::TObject {
        int* Count = nullptr;
        void Changed(rtl::TObject*) { ++*Count; }
    } counter;
    counter.Count = &changes;
    auto previous = m.OnChange;
    m.OnChange = rtl::TNotifyEvent(&counter, &TCounter::Changed);
    // The margins already hold 3 on each side, as the zero count shows; equal values fire no
    // OnChange.
    m.SetBounds(3, 3, 3, 3);
    EXPECT_EQ(changes, 0);
    // Changing only the top to 4 fires OnChange once.
    m.SetBounds(3, 4, 3, 3);
    EXPECT_EQ(changes, 1);
    // Back to 3 on every side before the layout check below.
    m.SetBounds(3, 3, 3, 3);
    // The old handler goes back before counter, a local, leaves scope, so OnChange never points at
    // a dead object.
    m.OnChange = previous;

    // Constraints are cleared so they cannot clamp the margin layout below.
    c.SetMinWidth(0);
    c.SetMaxWidth(0);
    c.SetMinHeight(0);
    c.SetMaxHeight(0);
    control->SetAlignWithMargins(true);
    // With margins on, the 100 by 50 area minus 3 on each side gives the rect (3,3)-(97,47).
    // ControlWidth reports the full 100 again, margins included.
    m.SetControlBounds(0, 0, 100, 50);
    EXPECT_EQ(control->GetBoundsRect(), (rtl::TRect { 3, 3, 97, 47 }));   // (3, 3, 94, 44)
    EXPECT_EQ(m.ControlWidth(), 100);
    control->SetAlignWithMargins(false);
    // Without margins the control fills the given area exactly.
    m.SetControlBounds(0, 0, 100, 50);
    EXPECT_EQ(control->GetBoundsRect(), (rtl::TRect { 0, 0, 100, 50 }));
}

TEST_F(Controls, AutoSizeOnAClientAlignedControlKeepsTheAlignedSize)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TWinControl>(form.get(), 0, 0, 50, 50);
    // Client alignment fills the form's 300 by 200 client area. Switching AutoSize on afterwards
    // must not shrink it.
    control->SetAlign(TAlignLayout::Client);
    control->SetAutoSize(true);
    EXPECT_EQ(control->GetWidth(), 300);
    EXPECT_EQ(control->GetHeight(), 200);
}

// ---- Windowed control ------------------------------------------------------------------------

TEST_F(Controls, TheHandleIsMadeOnFirstReadFromTheCreationParameters)
{
    struct Case {
        const char* name;
        bool enabled;
        bool accepts;
        bool tabStop;
        DWORD style;
        DWORD exStyle;
    };
    // Each row sets enabled, accepts-controls and tab-stop, and gives the window styles the
    // creation parameters must hold. Disabled adds WS_DISABLED, a container adds WS_CLIPCHILDREN
    // and WS_EX_CONTROLPARENT, and a tab stop adds WS_TABSTOP.
    const Case cases[] = {
        { "plain", true, false, false, WS_CHILD | WS_CLIPSIBLINGS, 0 },
        { "disabled", false, false, false, WS_CHILD | WS_CLIPSIBLINGS | WS_DISABLED, 0 },
        { "container", true, true, false, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT },
        { "tab stop", true, false, true, WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto control = Make<TWinControl>(nullptr);
        control->SetBounds(4, 5, 60, 70);
        control->SetEnabled(c.enabled);
        if (c.accepts)
            control->SetControlStyle(control->GetControlStyle() | csAcceptsControls);
        control->SetTabStop(c.tabStop);
        // No handle before the first read. GetHandle creates one, and a second read returns the
        // same handle.
        EXPECT_FALSE(control->HandleAllocated());
        const HWND h = control->GetHandle();
        EXPECT_NE(h, HWND(0));
        EXPECT_EQ(control->GetHandle(), h);
        // The handle maps back to its control.
        EXPECT_EQ(HWNDToObject(h), control.get());
        const TCreateParams& p = control->GetCreateParams();
        EXPECT_EQ(p.Style, c.style);
        EXPECT_EQ(p.ExStyle, c.exStyle);
        EXPECT_EQ(p.WindowClass.style, 0x0Bu);
        // Position and size come from SetBounds: 4,5 with 60 by 70 gives right 64 and bottom 75.
        EXPECT_EQ((rtl::TRect { p.X, p.Y, p.X + p.Width, p.Y + p.Height }), (rtl::TRect { 4, 5, 64, 75 }));
        // The window class name is the control's class name.
        EXPECT_EQ(rtl::String(p.WinClassName), u"TWinControl");
    }
}

TEST_F(Controls, RecreatingKeepsTheFocusAndGrandchildrenGoFirst)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TRecWinControl>(form.get(), 10, 10, 100, 80);
    control->SetTabStop(true);
    control->SetFocus();
    const HWND before = control->GetHandle();
    // RecreateWnd leaves a new handle, and the focused control stays focused across it.
    control->RecreateWnd();
    EXPECT_TRUE(control->HandleAllocated());
    EXPECT_NE(control->GetHandle(), before);
    EXPECT_TRUE(control->IsFocused());

    auto* child = Add<TRecWinControl>(control, 0, 0, 20, 20);
    auto* grandchild = Add<TRecWinControl>(child, 0, 0, 10, 10);
    grandchild->GetHandle();
    child->GetHandle();
    Seen().clear();
    // DestroyHandle works from the innermost window out: WM_DESTROY reaches the grandchild, then
    // the child, then the control.
    control->DestroyHandle();
    std::vector<const void*> destroyed;
    for (const TSeen& s : Seen())
        if (s.Msg == WM_DESTROY)
            destroyed.push_back(s.Control);
    EXPECT_EQ(destroyed, (std::vector<const void*> { grandchild, child, control }));
    EXPECT_FALSE(grandchild->HandleAllocated());
}

TEST_F(Controls, TabOrderIsClampedAndTheLaterEqualStoredOrderWins)
{
    auto parent = Make<TWinControl>(nullptr);
    auto* a = Add<TWinControl>(parent.get(), 0, 0, 10, 10);
    auto* b = Add<TWinControl>(parent.get(), 0, 0, 10, 10);
    auto* c = Add<TWinControl>(parent.get(), 0, 0, 10, 10);
    EXPECT_EQ(a->GetTabOrder(), 0);
    // 100 is clamped to the last index, 2: a moves to the end, and b moves up to 0.
    a->SetTabOrder(100);
    EXPECT_EQ(a->GetTabOrder(), 2);
    EXPECT_EQ(b->GetTabOrder(), 0);
    // A negative order is clamped to 0.
    a->SetTabOrder(-5);
    EXPECT_EQ(a->GetTabOrder(), 0);

    // Stored while reading, then fixed: b and c both claim 0; c was read later.
    for (TWinControl* w : { a, b, c })
        w->SetControlState(w->GetControlState() | csReadingState);
    a->SetTabOrder(2);
    b->SetTabOrder(0);
    c->SetTabOrder(0);
    for (TWinControl* w : { a, b, c })
        w->SetControlState(w->GetControlState() & ~csReadingState);
    // FixupTabList applies the stored orders. b and c both claim 0; c, applied later, keeps 0. b
    // then ends at 1 because a holds 2.
    parent->FixupTabList();
    EXPECT_EQ(c->GetTabOrder(), 0);
    EXPECT_EQ(a->GetTabOrder(), 2);
    // The tab list answers the same order.
    const std::vector<fmx::TFmxObject*> list = parent->TabList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], c);
    EXPECT_EQ(list[size_t(b->GetTabOrder())], b);
    EXPECT_EQ(list[2], a);
}

TEST_F(Controls, OwnScrollBarsFollowTheScrollInformation)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* control = Add<TWinControl>(form.get(), 0, 0, 200, 150);
    // With no scroll bars the client width equals the 200 that was set.
    const HWND h = control->GetHandle();
    RECT client {};
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 200);

    // Range 0..100 with a page of 20 is more than one page, so a vertical bar appears and the
    // client width loses exactly the bar's width.
    SCROLLINFO si { sizeof si, SIF_RANGE | SIF_PAGE, 0, 100, 20, 0, 0 };
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    ASSERT_NE(control->VertScrollBar(), nullptr);
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 200 - control->VertScrollBar()->GetWidth());
    // The range reached the bar through SBM_SETSCROLLINFO.
    EXPECT_EQ(static_cast<TTestBar*>(control->VertScrollBar())->Info.nMax, 100);

    // Range 0..10 fits in a page of 20, so the bar goes away and the client width is 200 again.
    si = { sizeof si, SIF_RANGE | SIF_PAGE, 0, 10, 20, 0, 0 };
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_EQ(control->VertScrollBar(), nullptr);
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 200);

    // SIF_DISABLENOSCROLL keeps a horizontal bar even though the range fits.
    si = { sizeof si, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 10, 20, 0, 0 };
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    EXPECT_NE(control->HorzScrollBar(), nullptr);

    // Asking a bar that does not exist clears the parts asked for.
    TScrollInfoMessage info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS | SIF_RANGE | SIF_TRACKPOS;
    // The vertical bar was removed above, so this asks a bar that does not exist.
    info.nBar = SB_VERT;
    info.nMin = 5;
    info.nMax = 9;
    info.nPos = 7;
    info.nTrackPos = 7;
    info.nPage = 3;
    control->Perform(SBM_GETSCROLLINFO, 0, &info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 0);
    EXPECT_EQ(info.nPos, 0);
    EXPECT_EQ(info.nTrackPos, 0);
    EXPECT_EQ(info.nPage, 3u);   // not asked for
    EXPECT_EQ(info.nBar, SB_VERT);
}

TEST_F(Controls, TheNonClientFrameAndTheErase)
{
    auto control = Make<TWinControl>(nullptr);
    control->SetBounds(0, 0, 100, 80);
    struct Case {
        int border;
        TBevelKind kind;
        TBevelCut inner;
        TBevelCut outer;
        TBevelEdges edges;
        RECT client;
    };
    // Each row gives the border width, bevel kind, inner and outer cuts, edges, and the expected
    // client right and bottom of a 100 by 80 control. A border of 2 takes 2 per side (96, 76). A
    // tile bevel with both cuts also takes 2 per side. A single cut on left and top takes 1 each
    // (99, 79). A border of 1 plus a flat bevel on the right gives 100-2-1 = 97 and 80-2 = 78.
    const Case cases[] = {
        { 0, TBevelKind::bkNone, TBevelCut::bvRaised, TBevelCut::bvLowered, 0xF, { 0, 0, 100, 80 } },
        { 2, TBevelKind::bkNone, TBevelCut::bvRaised, TBevelCut::bvLowered, 0xF, { 0, 0, 96, 76 } },
        { 0, TBevelKind::bkTile, TBevelCut::bvRaised, TBevelCut::bvLowered, 0xF, { 0, 0, 96, 76 } },
        { 0, TBevelKind::bkTile, TBevelCut::bvNone, TBevelCut::bvLowered, beLeft | beTop, { 0, 0, 99, 79 } },
        { 1, TBevelKind::bkFlat, TBevelCut::bvRaised, TBevelCut::bvNone, beRight, { 0, 0, 97, 78 } },
    };
    for (const Case& c : cases) {
        control->SetBorderWidth(c.border);
        control->SetBevelKind(c.kind);
        control->SetBevelCut(0, c.inner);
        control->SetBevelCut(1, c.outer);
        control->SetBevelEdges(c.edges);
        RECT r {};
        // The client rect is read after each row's settings, so it reflects the current frame.
        GetClientRect(control->GetHandle(), &r);
        EXPECT_EQ(r.right, c.client.right) << c.border;
        EXPECT_EQ(r.bottom, c.client.bottom) << c.border;
    }
    // With csParentBackground, WM_ERASEBKGND returns 1.
    control->SetControlStyle(control->GetControlStyle() | csParentBackground);
    EXPECT_EQ(control->Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(Controls, CanFocusInsideHiddenOrDisabledPanelsAndOffAnyForm)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* panel = Add<TWinControl>(form.get(), 0, 0, 200, 150);
    auto* control = Add<TWinControl>(panel, 10, 10, 50, 20);
    EXPECT_TRUE(control->VclCanFocus());
    panel->SetVisible(false);
    // A hidden panel makes its child unable to take focus, and so does a disabled one below.
    EXPECT_FALSE(control->VclCanFocus());
    panel->SetVisible(true);
    panel->SetEnabled(false);
    EXPECT_FALSE(control->VclCanFocus());
    auto loose = Make<TWinControl>(nullptr);
    // A control on no form cannot take focus at all.
    EXPECT_FALSE(loose->VclCanFocus());
}

TEST_F(Controls, TabGoesToAControlThatWantsItAndBroadcastStopsAtAnAnswer)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* first = Add<TRecWinControl>(form.get(), 10, 10, 50, 20);
    auto* second = Add<TRecWinControl>(form.get(), 10, 40, 50, 20);
    first->SetTabStop(true);
    second->SetTabStop(true);
    first->SetFocus();
    // first now answers WM_GETDLGCODE with DLGC_WANTTAB, so Tab goes to it instead of moving the
    // focus.
    first->DlgCode = DLGC_WANTTAB;
    Seen().clear();
    // The Tab key event: hardware code 23 with the text "\t".
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xff09, 23, u"\t"));
    EXPECT_TRUE(first->IsFocused());
    // The control that wants Tab gets it once, as a key-down and its character.
    std::vector<TSeen> keys;
    for (const TSeen& seen : Seen())
        if (seen.Control == first && (seen.Msg == WM_KEYDOWN || seen.Msg == WM_CHAR))
            keys.push_back(seen);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].Msg, UINT(WM_KEYDOWN));
    EXPECT_EQ(keys[0].WParam, WPARAM(VK_TAB));
    EXPECT_EQ(keys[1].Msg, UINT(WM_CHAR));
    EXPECT_EQ(keys[1].WParam, WPARAM(9));
    // With DlgCode back at 0, Tab moves the focus from first to second.
    first->DlgCode = 0;
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xff09, 23, u"\t"));
    EXPECT_TRUE(second->IsFocused());
    // The Shift+Tab event on the same hardware code moves the focus back to first.
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xfe20, 23, u"", native::modShift));
    EXPECT_TRUE(first->IsFocused());

    auto parent = Make<TWinControl>(nullptr);
    struct TAnswering : TRecControl {
        using TRecControl::TRecControl;
        void Dispatch(TMessage& m) override
        {
            TRecControl::Dispatch(m);
            // Result is set after the base has run, so the base cannot overwrite it.
            if (m.Msg == WM_USER)
                m.Result = 7;
        }
    };
    auto* a = Add<TRecControl>(parent.get(), 0, 0, 5, 5);
    auto* b = Add<TAnswering>(parent.get(), 0, 0, 5, 5);
    auto* c = Add<TRecControl>(parent.get(), 0, 0, 5, 5);
    Seen().clear();
    TMessage message { WM_USER, 0, 0, 0 };
    // Broadcast stops at b's nonzero answer: a and b see the message, c never does, and Result
    // holds b's 7.
    parent->Broadcast(message);
    EXPECT_EQ(message.Result, 7);
    EXPECT_EQ(seenMessages(a), (std::vector<UINT> { WM_USER }));
    EXPECT_EQ(seenMessages(b), (std::vector<UINT> { WM_USER }));
    EXPECT_EQ(seenMessages(c), std::vector<UINT> {});
}

TEST_F(Controls, TabThatAPlatformPartWantsGoesToItsWindowedContainerOnce)
{
    // A platform control inside a windowed one (as an edit's inner part) that answers
    // WM_GETDLGCODE with DLGC_WANTTAB: the container gets the Tab and the part keeps the
    // focus.
    struct TWantsTab : fmx::TControl {
        using fmx::TControl::TControl;
        void Dispatch(TMessage& m) override
        {
            // Answers DLGC_WANTTAB before the base runs, the way an edit's inner part asks to keep
            // Tab.
            if (m.Msg == WM_GETDLGCODE)
                m.Result = DLGC_WANTTAB;
            fmx::TControl::Dispatch(m);
        }
    };
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* container = Add<TRecWinControl>(form.get(), 10, 10, 150, 100);
    auto* other = Add<TRecWinControl>(form.get(), 10, 120, 50, 20);
    container->SetTabStop(true);
    other->SetTabStop(true);
    // A plain platform control, placed through the Platform* setters rather than the VCL-style
    // ones.
    auto* part = rtl::New<TWantsTab>(nullptr);
    part->PlatformSetBounds(5, 5, 100, 20);
    part->SetCanFocus(true);
    part->SetParent(container);
    part->PlatformSetFocus();
    ASSERT_TRUE(part->IsFocused());
    Seen().clear();
    // Tab goes to the windowed container once, as WM_KEYDOWN and WM_CHAR. The part keeps the
    // focus, and the other tab stop gets nothing.
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xff09, 23, u"\t"));
    EXPECT_TRUE(part->IsFocused());
    EXPECT_EQ(seenKeys(container), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR }));
    EXPECT_EQ(seenKeys(other), std::vector<UINT> {});
}

// ---- Painting ----------------------------------------------------------------------------

namespace {

class TFaultyGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    // Changes pen, brush, font and the cairo transform, then throws. The paint test can then check
    // that all four are restored around Paint even on failure.
    void Paint() override
    {
        fmx::TCanvas& canvas = *GetCanvas();
        TCanvasCHelper::Pen(canvas).SetWidth(7);
        TCanvasCHelper::Brush(canvas).SetColor(0x00FF00);
        TCanvasCHelper::Font(canvas).SetSize(30);
        cairo_translate(canvas.Context(), 13, 13);
        throw rtl::Exception(u"paint failed");
    }
};

class TProbeCustom : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Records the pen and brush it is handed at paint time, before drawing anything itself; Paints
    // counts the calls.
    void Paint() override
    {
        fmx::TCanvas& canvas = *GetCanvas();
        PenWidth = TCanvasCHelper::Pen(canvas).GetWidth();
        PenStyle = int(TCanvasCHelper::Pen(canvas).GetStyle());
        BrushColor = TCanvasCHelper::Brush(canvas).GetColor();
        TCanvasCHelper::FillRect(canvas, rtl::TRect { 0, 0, GetWidth(), GetHeight() });
        ++Paints;
    }
    int PenWidth = 0;
    // -1 until a paint records the real style.
    int PenStyle = -1;
    TColor BrushColor = 0;
    int Paints = 0;
};

class TPaintedGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void Paint() override
    {
        // TColor is in BGR order, so 0x0000FF is red.
        TCanvasCHelper::Brush(*GetCanvas()).SetColor(0x0000FF);   // red
        TCanvasCHelper::FillRect(*GetCanvas(), rtl::TRect { 0, 0, GetWidth(), GetHeight() });
    }
};

}

TEST_F(Controls, AGraphicControlWhosePaintRaisesLeavesTheCanvasAsItWas)
{
    auto parent = Make<TVclControl>(nullptr);
    auto* control = Add<TFaultyGraphic>(parent.get(), 0, 0, 40, 40);
    fmx::TBitmap bitmap(50, 50);
    fmx::TCanvas& canvas = bitmap.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    // WM_PAINT now draws on this bitmap canvas; the values read next are the state to compare
    // against afterwards.
    control->SetTempCanvas(&canvas);
    const int penWidth = TCanvasCHelper::Pen(canvas).GetWidth();
    const TColor brush = TCanvasCHelper::Brush(canvas).GetColor();
    const int fontSize = TCanvasCHelper::Font(canvas).GetSize();
    cairo_matrix_t before {};
    cairo_get_matrix(canvas.Context(), &before);
    // The exception passes out of Perform; the checks below show the canvas state was restored on
    // the way out.
    EXPECT_THROW(control->Perform(WM_PAINT, 0, 0), rtl::Exception);
    cairo_matrix_t after {};
    cairo_get_matrix(canvas.Context(), &after);
    EXPECT_EQ(TCanvasCHelper::Pen(canvas).GetWidth(), penWidth);
    EXPECT_EQ(TCanvasCHelper::Brush(canvas).GetColor(), brush);
    EXPECT_EQ(TCanvasCHelper::Font(canvas).GetSize(), fontSize);
    // Paint translated by 13, so an unchanged x0 and y0 show the cairo matrix was put back.
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.y0, before.y0);
    // Cleared before EndScene, so the control does not keep a canvas that belongs to the bitmap.
    control->SetTempCanvas(nullptr);
    canvas.EndScene();
}

TEST_F(Controls, AFormSnapshotShowsAGraphicAndACustomChildPainted)
{
    auto form = ShowTestForm(100, 100, 200, 120);
    auto* windowed = Add<TWinControl>(form.get(), 10, 10, 180, 100);
    auto* graphic = Add<TPaintedGraphic>(windowed, 5, 5, 40, 40);
    auto* custom = Add<TProbeCustom>(windowed, 60, 5, 40, 40);
    // TColor 0xFF0000 is blue in BGR order.
    custom->SetColor(0xFF0000);   // blue
    (void)graphic;
    // Taking the screenshot paints the whole tree, both children included.
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    ASSERT_GT(custom->Paints, 0);
    // The custom control's Paint was handed pen width 1, pen style 0, and a brush in the control's
    // own colour.
    EXPECT_EQ(custom->PenWidth, 1);
    EXPECT_EQ(custom->PenStyle, 0);
    EXPECT_EQ(custom->BrushColor, 0xFF0000);
    // The centres of the two children in form pixels: the windowed control's 10 plus the child's
    // offset plus half of 40, giving (35,35) and (90,35).
    const fmx::TAlphaColor graphicPixel = snapshot->GetPixel(10 + 5 + 20, 10 + 5 + 20);
    const fmx::TAlphaColor customPixel = snapshot->GetPixel(10 + 60 + 20, 10 + 5 + 20);
    // TAlphaColor is ARGB, so 0xFFFF0000 is opaque red and 0xFF0000FF is opaque blue, matching the
    // two BGR colours painted.
    EXPECT_EQ(graphicPixel, 0xFFFF0000u);
    EXPECT_EQ(customPixel, 0xFF0000FFu);
}

// ---- The rest ------------------------------------------------------------------------------

TEST_F(Controls, AliasesAndCursorNamesOfFormResources)
{
    // The older al-prefixed name and the plain enum name resolve to the same value.
    EXPECT_EQ(rtl::GetEnumValue(fmx::TypeInfoAlignLayout(), u"alClient"), int(TAlignLayout::Client));
    EXPECT_EQ(rtl::GetEnumValue(fmx::TypeInfoAlignLayout(), u"Client"), int(TAlignLayout::Client));
    EXPECT_EQ(rtl::GetEnumValue(fmx::TypeInfoFormBorderStyle(), u"bsSizeable"), 2);
    // An unknown identifier gives -1.
    EXPECT_EQ(rtl::GetEnumValue(fmx::TypeInfoAlignLayout(), u"alNowhere"), -1);
    int32_t cursor = 0;
    ASSERT_NE(rtl::FindIdentToInt(fmx::TypeInfoCursor()), nullptr);
    EXPECT_TRUE(rtl::FindIdentToInt(fmx::TypeInfoCursor())(u"crHandPoint", cursor));
    EXPECT_EQ(cursor, -21);
    EXPECT_FALSE(rtl::FindIdentToInt(fmx::TypeInfoCursor())(u"crNowhere", cursor));
    rtl::String name;
    EXPECT_TRUE(rtl::FindIntToIdent(fmx::TypeInfoCursor())(-22, name));
    EXPECT_EQ(name, u"crSizeAll");

    // After FinalizeUnits the controls unit's aliases are gone; alClient no longer resolves.
    FinalizeUnits();
    EXPECT_EQ(rtl::GetEnumValue(fmx::TypeInfoAlignLayout(), u"alClient"), -1);
    // Another unit's cursor names registered first stay through a new start-up.
    auto other = [](const rtl::String& ident, int32_t& value) {
        value = 99;
        return ident == u"crOwn";
    };
    // Registered while the units are down. After InitializeUnits, crOwn still resolves through it.
    rtl::RegisterIntegerConsts(fmx::TypeInfoCursor(), other, nullptr);
    InitializeUnits();
    EXPECT_TRUE(rtl::FindIdentToInt(fmx::TypeInfoCursor())(u"crOwn", cursor));
    EXPECT_EQ(cursor, 99);
    // The controls unit's names again for the tests after this one.
    FinalizeUnits();
    rtl::RegisterIntegerConsts(fmx::TypeInfoCursor(), nullptr, nullptr);
    InitializeUnits();
}

TEST_F(Controls, HintWindowAndListBases)
{
    auto hint = Make<THintWindow>(nullptr);
    // The hint window's default colour, compared as a raw TColor.
    EXPECT_EQ(hint->GetColor(), 0x0080FFFF);
    TCreateParams params;
    hint->CreateParams(params);
    EXPECT_EQ(params.Style, 0x80800000u);
    EXPECT_TRUE(params.WindowClass.style & CS_SAVEBITS);
    EXPECT_EQ(params.ExStyle, WS_EX_TOOLWINDOW);
    // Key, button, wheel, non-client, command and the listed CM_ messages count as hint messages.
    // Plain moves, paints and text changes do not.
    for (UINT msg : { UINT(WM_KEYDOWN), UINT(0x109), UINT(WM_LBUTTONDOWN), UINT(WM_MOUSEHWHEEL), UINT(WM_NCMOUSEMOVE),
             UINT(WM_COMMAND), CM_ACTIVATE, CM_DEACTIVATE, CM_APPKEYDOWN, CM_APPSYSCOMMAND })
        EXPECT_TRUE(hint->IsHintMsg(TMessage { msg, 0, 0, 0 })) << msg;
    for (UINT msg : { UINT(WM_MOUSEMOVE), UINT(WM_PAINT), UINT(0x10A), CM_TEXTCHANGED })
        EXPECT_FALSE(hint->IsHintMsg(TMessage { msg, 0, 0, 0 })) << msg;
    // Asked with no canvas, the rect is as wide as the given 120 and 0 high.
    EXPECT_EQ(hint->CalcHintRect(120, u"x", nullptr), (rtl::TRect { 0, 0, 120, 0 }));

    // Sized to its caption on the paint canvas.
    auto form = ShowTestForm(100, 100, 300, 200);
    hint->SetParent(form.get());
    hint->SetText(u"A hint");
    fmx::TCanvas* canvas = hint->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // Once it has a parent, setting the caption sizes the window to the text plus 6 in width and
    // plus 4 in height.
    EXPECT_EQ(hint->GetWidth(), TCanvasCHelper::TextWidth(*canvas, u"A hint") + 6);
    EXPECT_EQ(hint->GetHeight(), TCanvasCHelper::TextHeight(*canvas, u"A hint") + 4);
    hint->SetParent(nullptr);

    auto list = Make<TCustomMultiSelectListControl>(nullptr);
    // The list base leaves these methods abstract, so each call raises EAbstractError.
    EXPECT_THROW(list->GetItemIndex(), rtl::EAbstractError);
    EXPECT_THROW(list->Clear(), rtl::EAbstractError);
    EXPECT_THROW(list->MoveSelection(nullptr), rtl::EAbstractError);
    EXPECT_THROW(list->GetSelCount(), rtl::EAbstractError);
    EXPECT_THROW(list->SetMultiSelect(true), rtl::EAbstractError);
}

TEST_F(Controls, TheCaptureControl)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* windowed = Add<TWinControl>(form.get(), 0, 0, 200, 150);
    auto* plain = Add<TRecControl>(windowed, 10, 10, 30, 30);
    auto loose = Make<TVclControl>(nullptr);

    // A windowed capture control takes the platform capture on its own handle.
    SetCaptureControl(windowed);
    EXPECT_EQ(GetCapture(), windowed->GetHandle());
    EXPECT_EQ(GetCaptureControl(), windowed);
    SetCaptureControl(nullptr);
    EXPECT_EQ(GetCapture(), HWND(0));
    EXPECT_EQ(GetCaptureControl(), nullptr);

    // A control with no parent has no window that could hold the capture.
    SetCaptureControl(loose.get());   // no parent: ignored
    EXPECT_EQ(GetCapture(), HWND(0));

    // A control without a window captures through its parent's window but is remembered as the
    // capture control.
    plain->SetMouseCapture(true);
    EXPECT_EQ(GetCapture(), windowed->GetHandle());   // the parent's window holds it
    EXPECT_EQ(GetCaptureControl(), plain);
    EXPECT_TRUE(plain->GetMouseCapture());

    // Mouse messages of the window go to the remembered control.
    Seen().clear();
    TMessage move { WM_MOUSEMOVE, 0, MakeLParam(150, 100), 0 };
    // (150,100) lies outside plain's 10..40 box, yet the message goes to plain because it holds
    // capture; true means it was passed on.
    EXPECT_TRUE(windowed->IsControlMouseMsg(move));
    EXPECT_EQ(seenMessages(plain), (std::vector<UINT> { WM_MOUSEMOVE }));
    SetCaptureControl(nullptr);
    // Without capture, the non-windowed child under the point.
    TMessage over { WM_MOUSEMOVE, 0, MakeLParam(15, 15), 0 };
    // (15,15) lies inside plain, so the message goes to the non-windowed child under the point.
    EXPECT_TRUE(windowed->IsControlMouseMsg(over));
    TMessage away { WM_MOUSEMOVE, 0, MakeLParam(150, 100), 0 };
    // No child under (150,100): false, and the window handles the message itself.
    EXPECT_FALSE(windowed->IsControlMouseMsg(away));
}

namespace {

class TFailingDestroy : public TWinControl {
public:
    using TWinControl::TWinControl;
    void DestroyWindowHandle() override
    {
        // The window is destroyed first, then an OS error is raised, so the failure arrives with
        // the handle already gone.
        TWinControl::DestroyWindowHandle();
        rtl::RaiseLastOSError(ERROR_INVALID_HANDLE);
    }
};

}

TEST_F(Controls, AFailureToDestroyTheWindowIsReportedAndFreeingGoesOn)
{
    auto* control = rtl::New<TFailingDestroy>(nullptr);
    auto* child = Add<TRecWinControl>(control, 0, 0, 10, 10);
    control->GetHandle();
    child->GetHandle();
    Seen().clear();
    // Freeing reports the error, as the shown message records, instead of throwing, and goes on to
    // destroy the child.
    rtl::Free(control);
    ASSERT_EQ(Shown().size(), 1u);
    // The shown text must contain 6, the number of ERROR_INVALID_HANDLE raised above.
    EXPECT_NE(Shown()[0].find(u"6"), rtl::String::npos);
    const std::vector<UINT> childSaw = seenMessages(child);
    EXPECT_NE(std::find(childSaw.begin(), childSaw.end(), UINT(WM_NCDESTROY)), childSaw.end());   // the child went too

    // An explicit DestroyHandle still raises.
    auto again = Make<TFailingDestroy>(nullptr);
    again->GetHandle();
    // Called directly, DestroyHandle lets the EOSError out.
    EXPECT_THROW(again->DestroyHandle(), rtl::EOSError);
}

TEST_F(Controls, ContentHolderRealignsItsContainerOnce)
{
    struct TCountingContainer : TWinControl {
        using TWinControl::TWinControl;
        void Realign() override
        {
            ++Realigns;
            TWinControl::Realign();
        }
        int Realigns = 0;
    };
    auto container = Make<TCountingContainer>(nullptr);
    container->SetBounds(0, 0, 100, 100);
    auto* content = Add<TWinControlContent>(container.get(), 0, 0, 50, 50);
    content->SetAlign(TAlignLayout::Client);
    // Reset after the setup realignments, so only the call under test is counted.
    container->Realigns = 0;
    // Realigning the content realigns its container exactly once.
    content->Realign();
    EXPECT_EQ(container->Realigns, 1);
}

TEST_F(Controls, TheMouseObject)
{
    TMouse& mouse = vlmac::Mouse();
    // The same reference twice: Mouse() hands out a single object.
    EXPECT_EQ(&mouse, &vlmac::Mouse());
    EXPECT_TRUE(mouse.GetMousePresent());
    EXPECT_TRUE(mouse.GetWheelPresent());
    // Fixed answers: wheel scroll of 3 lines, immediate drag, drag threshold of 5, not dragging.
    EXPECT_EQ(mouse.GetWheelScrollLines(), 3);
    EXPECT_TRUE(mouse.GetDragImmediate());
    EXPECT_EQ(mouse.GetDragThreshold(), 5);
    EXPECT_FALSE(mouse.GetIsDragging());
}

// Moving the pointer sends crossing events to the windows of tests running beside this one:
// it gets a display of its own.
class ControlsOnScreen : public Controls { };

TEST_F(ControlsOnScreen, TheMouseObjectMovesThePointer)
{
    TMouse& mouse = vlmac::Mouse();
    // Moves the real pointer, which is why this test runs in a fixture with its own display;
    // reading it back gives the same point.
    mouse.SetCursorPos({ 37, 41 });
    EXPECT_EQ(mouse.GetCursorPos(), (rtl::TPoint { 37, 41 }));
}

// ---- The whole path ---------------------------------------------------------------------------

TEST_F(Controls, AFormWithAWindowedControlAndItsChildrenGetsInputAsMessages)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* windowed = Add<TRecWinControl>(form.get(), 10, 10, 200, 150);
    auto* graphic = Add<TRecGraphic>(windowed, 10, 10, 50, 50);
    auto* custom = Add<TRecCustom>(windowed, 80, 10, 50, 50);
    auto* other = Add<TRecWinControl>(form.get(), 220, 10, 50, 50);
    windowed->SetTabStop(true);
    custom->SetTabStop(true);
    other->SetTabStop(true);
    Seen().clear();
    // (30,30) in the form is (20,20) in the windowed control and (10,10) in the graphic control,
    // which lies inside its 50 by 50 area. The non-windowed child gets the button messages through
    // its windowed parent.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 30, 30));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 30, 30));
    EXPECT_EQ(seenMessages(graphic), (std::vector<UINT> { WM_LBUTTONDOWN, WM_LBUTTONUP }));
    EXPECT_EQ(graphic->Calls, (std::vector<rtl::String> { u"MouseDown", u"Click", u"MouseUp" }));

    // A press on the custom control focuses it; keys go there.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 110, 30));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 110, 30));
    ASSERT_TRUE(custom->IsFocused());
    EXPECT_TRUE(custom->Focused());
    Seen().clear();
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 'k', 45, u"k"));
    EXPECT_EQ(seenKeys(custom), (std::vector<UINT> { WM_KEYDOWN, WM_CHAR }));

    // Tab walks the tab order: the custom control is the last in its parent's, the other
    // windowed control comes next, then the first again.
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xff09, 23, u"\t"));
    EXPECT_TRUE(other->IsFocused());
    native::DispatchInput(KeyAt(*form, native::TInputKind::KeyDown, 0xff09, 23, u"\t"));
    EXPECT_TRUE(windowed->IsFocused());

    // Hover: entering the graphic control, then leaving the window.
    Seen().clear();
    // (25,25) is (5,5) in the graphic control. Entering gives CM_MOUSEENTER before WM_MOUSEMOVE,
    // and the form-level leave gives WM_MOUSELEAVE and then CM_MOUSELEAVE.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 25, 25));
    native::DispatchInput(Input(*form, native::TInputKind::MouseLeave));
    EXPECT_EQ(seenMessages(graphic), (std::vector<UINT> { CM_MOUSEENTER, WM_MOUSEMOVE, WM_MOUSELEAVE, CM_MOUSELEAVE }));
}

// ---- Control canvas --------------------------------------------------------------------------

TEST_F(Controls, TheFifthControlCanvasTakesTheContextOfTheFirstOneNotInUse)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    std::vector<TVclControl*> controls;
    std::vector<std::unique_ptr<TControlCanvas>> canvases;
    // Six controls in a row, 40 apart, each with its own canvas.
    for (int i = 0; i < 6; ++i) {
        controls.push_back(Add<TVclControl>(form.get(), i * 40, 0, 30, 30));
        canvases.push_back(std::make_unique<TControlCanvas>());
        canvases.back()->SetControl(controls.back());
    }
    // The list size before any context is taken; later counts are measured against it.
    const int listed = ControlCanvasList()->LockList()->Count();
    ControlCanvasList()->UnlockList();
    // The first four canvases each get a context, and the list grows by four.
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(canvases[size_t(i)]->GetHandle(), HDC(0));
    auto count = [] {
        const int n = ControlCanvasList()->LockList()->Count();
        ControlCanvasList()->UnlockList();
        return n;
    };
    EXPECT_EQ(count(), listed + 4);
    // The fifth request leaves the list at four: the oldest idle canvas, 0, gave up its context,
    // and canvas 1 kept its own.
    canvases[4]->GetHandle();
    EXPECT_FALSE(canvases[0]->HandleAllocated());   // the oldest idle one gave it up
    EXPECT_TRUE(canvases[1]->HandleAllocated());
    EXPECT_EQ(count(), listed + 4);

    // A canvas in use keeps its context: the next idle one goes instead.
    canvases[1]->Lock();
    canvases[5]->GetHandle();
    canvases[1]->Unlock();
    EXPECT_TRUE(canvases[1]->HandleAllocated());
    EXPECT_FALSE(canvases[2]->HandleAllocated());

    // The same control keeps the context; another gives it back.
    canvases[3]->SetControl(controls[3]);
    EXPECT_TRUE(canvases[3]->HandleAllocated());
    canvases[3]->SetControl(controls[0]);
    EXPECT_FALSE(canvases[3]->HandleAllocated());
    // Destroying every canvas takes them all off the list.
    canvases.clear();
    EXPECT_EQ(count(), listed);
}

TEST_F(Controls, AControlCanvasWithoutControlOrParent)
{
    auto count = [] {
        const int n = ControlCanvasList()->LockList()->Count();
        ControlCanvasList()->UnlockList();
        return n;
    };
    const int listed = count();
    TControlCanvas plain;
    // A control canvas with no control throws like a plain canvas with nothing to draw on, and it
    // joins no list.
    EXPECT_THROW(plain.GetHandle(), rtl::EInvalidOperation);   // as a plain canvas: none to draw on
    EXPECT_EQ(count(), listed);

    auto loose = Make<TVclControl>(nullptr);
    loose->SetName(u"Loose");
    TControlCanvas canvas;
    // A control with no parent cannot give a context, so the error message names the control.
    canvas.SetControl(loose.get());
    try {
        canvas.GetHandle();
        ADD_FAILURE() << "no exception";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), u"Control 'Loose' has no parent window");
    }
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_EQ(count(), listed);
    // The list lock was given back: another thread takes it.
    std::thread other([] {
        ControlCanvasList()->LockList();
        ControlCanvasList()->UnlockList();
    });
    other.join();
}

TEST_F(Controls, AControlCanvasOutlivesItsControl)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto count = [] {
        const int n = ControlCanvasList()->LockList()->Count();
        ControlCanvasList()->UnlockList();
        return n;
    };
    const int listed = count();
    struct TCase {
        bool Windowed;
        bool HoldsContext;
    };
    // Each combination of windowed or not and context held or not.
    for (const TCase c : { TCase { false, true }, TCase { true, true }, TCase { false, false }, TCase { true, false } }) {
        SCOPED_TRACE(testing::Message() << c.Windowed << c.HoldsContext);
        TVclControl* control = c.Windowed ? Add<TWinControl>(form.get(), 10, 10, 50, 30)
                                          : Add<TVclControl>(form.get(), 10, 10, 50, 30);
        TControlCanvas canvas;
        canvas.SetControl(control);
        if (c.HoldsContext) {
            EXPECT_NE(canvas.GetHandle(), HDC(0));
        }
        // Freeing the control detaches the canvas in every case, whether or not it held a context.
        rtl::Free(control);
        // The canvas gave its context back and forgot the control: drawing on it now
        // meets a plain canvas with nothing to draw on.
        EXPECT_EQ(canvas.GetControl(), nullptr);
        EXPECT_FALSE(canvas.HandleAllocated());
        EXPECT_EQ(count(), listed);
        EXPECT_THROW(canvas.GetHandle(), rtl::EInvalidOperation);
    }
}

// ---- Form resources --------------------------------------------------------------------------

namespace {

// Controls a form resource can name.
class TStreamedPanel : public TWinControl {
    RTL_CLASS(TStreamedPanel, TWinControl)
public:
    using TWinControl::TWinControl;

protected:
    // Gives the class registry a factory, so the form reader can create a TStreamedPanel from its
    // name.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TStreamedPanel>); }
};

class TStreamedChild : public TVclControl {
    RTL_CLASS(TStreamedChild, TVclControl)
public:
    using TVclControl::TVclControl;
    void Dispatch(TMessage& Message) override
    {
        // Logs into the shared log like TRecording, so the test can see which messages reach the
        // child after reading.
        Seen().push_back({ this, Message.Msg, Message.WParam, Message.LParam });
        TVclControl::Dispatch(Message);
    }

protected:
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TStreamedChild>); }
};

rtl::TComponent* readForm(const std::string& text)
{
    // Registered on every call, because readForm runs once per resource in the test.
    rtl::RegisterClasses({ TStreamedPanel::StaticClassType(), TStreamedChild::StaticClassType() });
    // release() hands ownership to the caller, which wraps the result in TOwned.
    return testsupport::ReadTextForm(text).release();
}

}

TEST_F(Controls, FormResourcesUseTheOlderIdentifiersAndReportBadOnes)
{
    Seen().clear();
    // Uses the older identifiers alClient and crHandPoint, and sets ExplicitLeft and IsControl,
    // all of which must be read into the child.
    TOwned<rtl::TComponent> root(readForm(R"(object Panel1: TStreamedPanel
  Left = 4
  Top = 5
  Width = 200
  Height = 100
  object Child1: TStreamedChild
    Left = 10
    Top = 12
    Width = 50
    Height = 20
    Align = alClient
    Cursor = crHandPoint
    ExplicitLeft = 7
    IsControl = True
  end
end
)"));
    auto* panel = dynamic_cast<TStreamedPanel*>(root.get());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->ChildrenCount(), 1);
    auto* child = dynamic_cast<TStreamedChild*>(panel->Children(0));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetAlign(), TAlignLayout::Client);
    // crHandPoint is -21, as the cursor names test also checks.
    EXPECT_EQ(child->GetCursor(), -21);
    EXPECT_EQ(child->GetExplicitLeft(), 7);
    EXPECT_TRUE(child->GetIsControl());
    // After reading, the parent's values reach the child in this order.
    std::vector<UINT> after;
    for (const TSeen& s : Seen())
        if (s.Control == child && s.Msg >= CM_BASE && s.Msg != CM_REQUESTALIGN && s.Msg != CM_CONTROLCHANGE)
            after.push_back(s.Msg);
    const std::vector<UINT> order { CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTSHOWHINTCHANGED,
        CM_SYSFONTCHANGED, CM_PARENTBIDIMODECHANGED, CM_PARENTDOUBLEBUFFEREDCHANGED, CM_PARENTTABLETOPTIONSCHANGED };
    ASSERT_GE(after.size(), order.size());
    // Only the last seven are compared, so notifications sent while reading may come before them.
    EXPECT_EQ(std::vector<UINT>(after.end() - order.size(), after.end()), order);

    struct Case {
        const char* property;
        const char* value;
    };
    const Case bad[] = { { "Align", "alNowhere" }, { "Cursor", "crNowhere" } };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.property);
        // A minimal resource with one bad value, so the error can only come from that property.
        const std::string text = std::string("object Child1: TStreamedChild\n  ") + c.property + " = " + c.value + "\nend\n";
        try {
            TOwned<rtl::TComponent> failed(readForm(text));
            ADD_FAILURE() << "read without error";
        } catch (const rtl::Exception& e) {
            // The error message must name the property that failed.
            EXPECT_NE(e.Message().find(rtl::String(c.property, c.property + std::strlen(c.property))), rtl::String::npos)
                << rtl::ToUtf8(e.Message());
        }
    }
}
