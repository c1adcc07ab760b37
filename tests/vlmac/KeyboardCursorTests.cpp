#include "platform/native/Cursor.h"
#include "platform/rtl/Resources.h"
#include "tests/vlmac/GdkProbe.h"
#include "tests/vlmac/TestResources.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/WinInternal.Cursors.h"
#include "vlmac/WinInternal.Graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>


using namespace vlmac;
using namespace testsupport;
using native::TInputKind;

namespace {

void registerTestResources()
{
    RegisterTestResources();
}

class Keys : public VlmacTest { };
class Cursors : public VlmacTest {
protected:
    void SetUp() override
    {
        VlmacTest::SetUp();
        registerTestResources();
    }
};
class Caret : public VlmacTest { };
// The pointer is the display's: these run on a display of their own.
class CursorsOnScreen : public VlmacTest { };

// What a call writes to standard output.
template <class F>
std::string stdoutOf(F call)
{
    ::testing::internal::CaptureStdout();
    call();
    return ::testing::internal::GetCapturedStdout();
}

const native::TNativeCursor* nativeOf(HCURSOR cursor)
{
    return CursorInternalList().Find(cursor)->Cursor();
}

}

// ---- Keys -----------------------------------------------------------------------------

TEST_F(Keys, VirtualKeysMapToTheGermanKeyPositions)
{
    struct Case {
        int virtualKey;
        WORD macKey;
    };
    static const Case cases[] = {
        { 51, 20 }, { 52, 21 },   // digits 3 and 4
        { 90, 16 }, { 89, 6 },    // Z and Y swap places
        { 160, 56 }, { 162, 59 }, { 164, 58 },
        { 130, 80 },              // F19
        { 226, 50 },
        { 0, 0xFFFF }, { 255, 0xFFFF }, { 1000, 0xFFFF }, { -1, 0xFFFF },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyToMacKeyCode(c.virtualKey), c.macKey) << c.virtualKey;
}

TEST_F(Keys, KeyStateReadsTheEventBeingHandled)
{
    auto form = ShowTestForm(10, 10, 100, 80);
    struct Case {
        const char* what;
        native::TInputEvent event;
        int virtualKey;
        int16_t expected;
    };
    using native::modControl;
    using native::modShift;
    using native::modSuper;
    // A digit key is known by its position: the X key code of the 4 key is 13.
    auto keyAt = [](native::TInputEvent event, uint16_t hardwareCode) {
        event.HardwareCode = hardwareCode;
        return event;
    };
    const Case cases[] = {
        { "Shift during a mouse event", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, modShift), VK_SHIFT,
          int16_t(0xFF80) },
        { "A on its key-down", Key(*form, TInputKind::KeyDown, 'a', u"a"), 'A', int16_t(0xFF80) },
        { "A on its key-up", Key(*form, TInputKind::KeyUp, 'a', u"a"), 'A', 0 },
        { "B during the key-down of A", Key(*form, TInputKind::KeyDown, 'a', u"a"), 'B', 0 },
        { "4 on its key-down", keyAt(Key(*form, TInputKind::KeyDown, '4', u"4"), 13), '4', int16_t(0xFF80) },
        { "Ctrl: the Windows key", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, modControl), VK_LWIN,
          int16_t(0xFF80) },
        { "Ctrl: the right Windows key", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, modControl), VK_RWIN,
          int16_t(0xFF80) },
        { "Ctrl: not VK_CONTROL", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, modControl), VK_CONTROL, 0 },
        { "Super: VK_CONTROL", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, modSuper), VK_CONTROL,
          int16_t(0xFF80) },
        { "Alt: VK_MENU", Mouse(*form, TInputKind::MouseMove, 5, 5, 0, native::modAlt), VK_MENU, int16_t(0xFF80) },
        // Pressing a modifier is a modifier change, not a key-down of its own.
        { "162 during the Control_L key-down", Key(*form, TInputKind::KeyDown, 0xffe3, u""), VK_LCONTROL, 0 },
        { "160 during the Shift_L key-down", Key(*form, TInputKind::KeyDown, 0xffe1, u""), VK_LSHIFT, 0 },
        { "an unlisted key on its key-down", Key(*form, TInputKind::KeyDown, 0xff13, u""), 0x13, 0 },
    };
    for (const Case& c : cases) {
        native::DispatchInput(c.event);
        EXPECT_EQ(GetKeyState(c.virtualKey), c.expected) << c.what;
    }
}

TEST_F(Keys, BeforeAnyEventEveryKeyIsUp)
{
    // The form's window goes away and with it the event's window; a default event
    // stands for "no event yet".
    native::DispatchInput(native::TInputEvent {});
    for (int key : { VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, int('A'), int('4'), VK_LCONTROL })
        EXPECT_EQ(GetKeyState(key), 0) << key;
}

// ---- Cursors --------------------------------------------------------------------------

TEST_F(Cursors, OneHandlePerIdAndPerName)
{
    EXPECT_EQ(LoadCursorW(0, MAKEINTRESOURCE(IDC_IBEAM)), LoadCursorW(0, MAKEINTRESOURCE(IDC_IBEAM)));
    EXPECT_NE(LoadCursorW(0, MAKEINTRESOURCE(IDC_IBEAM)), LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW)));
    const HCURSOR named = LoadCursorW(0, u"Grip.Cursor");
    EXPECT_EQ(LoadCursorW(0, u"Grip.Cursor"), named);
    // Names compare exactly here, though the resource behind both is the same.
    EXPECT_NE(LoadCursorW(0, u"grip.cursor"), named);
    // A cursor loaded by name does not answer for id 0.
    EXPECT_NE(LoadCursorW(0, MAKEINTRESOURCE(0)), named);
    // The last id is an id everywhere (it was read as a name's address once): a cursor of
    // its own, the same each time.
    const HCURSOR last = LoadCursorW(0, MAKEINTRESOURCE(0xFFFF));
    EXPECT_NE(last, 0u);
    EXPECT_EQ(LoadCursorW(0, MAKEINTRESOURCE(0xFFFF)), last);
}

TEST_F(Cursors, SetCursorReturnsThePreviousAndRefusesWhatIsNoCursor)
{
    const HCURSOR a = LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW));
    const HCURSOR b = LoadCursorW(0, MAKEINTRESOURCE(IDC_CROSS));
    SetCursor(a);
    EXPECT_EQ(SetCursor(b), a);
    EXPECT_EQ(GetCursor(), b);
    EXPECT_EQ(DestroyCursor(b), TRUE);
    EXPECT_EQ(SetCursor(b), b);   // still usable
    EXPECT_EQ(native::ApplicationCursor(), nativeOf(b));

    int notACursor = 0;
    EXPECT_THROW(SetCursor(reinterpret_cast<HCURSOR>(&notACursor)), rtl::EInvalidCast);
    EXPECT_THROW(SetCursor(0x1234), rtl::EInvalidCast);
    EXPECT_EQ(GetCursor(), b);

    // 0 shows the empty cursor of id 0.
    SetCursor(0);
    EXPECT_EQ(GetCursor(), LoadCursorW(0, MAKEINTRESOURCE(0)));
    const native::TNativeCursor* none = native::ApplicationCursor();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Width(), 16);
    for (size_t i = 3; i < none->Pixels().size(); i += 4)
        ASSERT_EQ(none->Pixels()[i], 0) << "pixel " << i / 4 << " is not transparent";
}

TEST_F(Cursors, TheFormsGdkWindowShowsTheCursorSet)
{
    auto form = ShowTestForm(20, 20, 120, 90);
    ASSERT_TRUE(RunLoopUntil([&] { return form->fmx::TCommonCustomForm::GetHandle()->Wnd().GdkAreaHandle() != nullptr; }));
    const HCURSOR cross = LoadCursorW(0, MAKEINTRESOURCE(IDC_CROSS));
    SetCursor(cross);
    EXPECT_EQ(GdkWindowCursor(form->fmx::TCommonCustomForm::GetHandle()->Wnd().GdkAreaHandle()), nativeOf(cross)->GdkHandle());
    // A window made later takes the current cursor too.
    auto later = ShowTestForm(200, 20, 80, 60);
    ASSERT_TRUE(RunLoopUntil([&] { return later->fmx::TCommonCustomForm::GetHandle()->Wnd().GdkAreaHandle() != nullptr; }));
    EXPECT_EQ(GdkWindowCursor(later->fmx::TCommonCustomForm::GetHandle()->Wnd().GdkAreaHandle()), nativeOf(cross)->GdkHandle());
}

TEST_F(Cursors, StandardIdsGiveTheThemeOrTheModulesPictures)
{
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_IBEAM)))->Name(), "text");
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_HAND)))->Name(), "pointer");
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(32767)))->Name(), "not-allowed");
    for (uintptr_t id : { IDC_ARROW, IDC_IBEAM, IDC_CROSS, IDC_SIZEWE, IDC_SIZENS, IDC_NO, IDC_HAND, uintptr_t(32763) })
        EXPECT_NE(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(id)))->GdkHandle(), nullptr) << id;

    // Busy and starting share one picture.
    const native::TNativeCursor* wait = nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_WAIT)));
    const native::TNativeCursor* starting = nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_APPSTARTING)));
    ASSERT_EQ(wait->Width(), 16);
    EXPECT_EQ(wait->Pixels(), starting->Pixels());
    EXPECT_EQ(wait->HotX(), 10);
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_HELP)))->Width(), 18);
    for (uintptr_t id : { IDC_SIZE, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEALL })
        EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(id)))->Width(), 16) << id;
}

TEST_F(Cursors, IdsWithoutACursorOfTheirOwnGiveTheArrow)
{
    HCURSOR icon = 0;
    EXPECT_EQ(stdoutOf([&] { icon = LoadCursorW(0, MAKEINTRESOURCE(IDC_ICON)); }),
              "LoadBuiltInCursor: Unknown Cursor\n");
    EXPECT_EQ(nativeOf(icon)->Name(), "default");
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(1000)))->Name(), "default");
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(IDC_UPARROW)))->Name(), "default");
    EXPECT_EQ(stdoutOf([] { EXPECT_EQ(LoadBuiltInCursor(u"wait"), nullptr); }), "LoadBuiltInCursor: Unknown Cursor\n");
}

TEST_F(Cursors, CursorResourcesOfOneBitPerPixel)
{
    // Pixel (x, y) of a cursor as RGBA.
    auto pixel = [](const native::TNativeCursor& c, int x, int y) {
        const uint8_t* p = c.Pixels().data() + (size_t(y) * size_t(c.Width()) + size_t(x)) * 4;
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    };
    constexpr uint32_t OpaqueBlack = 0x000000FF, Transparent = 0, OpaqueWhite = 0xFFFFFFFF;

    // AND 0x0F, XOR 0x00, 32 wide: each byte's span is four opaque black, four clear.
    const native::TNativeCursor* c1001 = nativeOf(LoadCursorW(0, MAKEINTRESOURCE(1001)));
    ASSERT_NE(c1001, nullptr);
    ASSERT_EQ(c1001->Width(), 32);
    ASSERT_EQ(c1001->Height(), 32);
    EXPECT_EQ(c1001->HotX(), 3);
    EXPECT_EQ(c1001->HotY(), 4);
    for (int y : { 0, 31 })
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(pixel(*c1001, x, y), x % 8 < 4 ? OpaqueBlack : Transparent) << x << "," << y;

    // 12 wide: only the first whole byte counts, the last four of each row stay clear.
    const native::TNativeCursor* c1002 = nativeOf(LoadCursorW(0, MAKEINTRESOURCE(1002)));
    ASSERT_EQ(c1002->Width(), 12);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(pixel(*c1002, x, y), x < 8 ? OpaqueWhite : Transparent) << x << "," << y;

    // A hot spot outside the picture is clamped into it.
    const native::TNativeCursor* grip = nativeOf(LoadCursorW(0, u"Grip.Cursor"));
    EXPECT_EQ(grip->HotX(), 7);
    EXPECT_EQ(grip->HotY(), 1);

    // Four bits per pixel: the line, and no cursor of its own.
    HCURSOR deep = 0;
    EXPECT_EQ(stdoutOf([&] { deep = LoadCursorW(0, MAKEINTRESOURCE(1003)); }),
              "Cursor.BitCount > 1 is not implemented.\n");
    EXPECT_EQ(nativeOf(deep), nullptr);
    SetCursor(LoadCursorW(0, MAKEINTRESOURCE(IDC_CROSS)));
    SetCursor(deep);   // a cursor without a native one leaves the current one shown
    EXPECT_EQ(native::ApplicationCursor()->Name(), "crosshair");

    // Shorter than its masks, or without pixels: the arrow, and nothing read past the end.
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(1004)))->Name(), "default");
    EXPECT_EQ(nativeOf(LoadCursorW(0, MAKEINTRESOURCE(1005)))->Name(), "default");
}

TEST_F(Cursors, TheDecoderReadsOnlyWithinItsData)
{
    std::optional<std::string> whole = rtl::FindResource(0, u"C1001", rtl::RT_RCDATA);
    ASSERT_TRUE(whole);
    TCursorImage image;
    ASSERT_EQ(DecodeCursorResource(*whole, image), TCursorDecodeResult::Ok);
    // Every cut short of the whole resource fails cleanly (ASan watches the reads).
    for (size_t length = 0; length < whole->size(); ++length) {
        const std::string cut = whole->substr(0, length);
        TCursorImage partial;
        ASSERT_EQ(DecodeCursorResource(cut, partial), TCursorDecodeResult::Invalid) << length;
    }
    // Sizes that overflow 32 bits do not wrap into a small buffer.
    std::string huge = *whole;
    const int32_t big = 0x7FFFFFFF;
    std::memcpy(huge.data() + 8, &big, 4);
    std::memcpy(huge.data() + 12, &big, 4);
    EXPECT_EQ(DecodeCursorResource(huge, image), TCursorDecodeResult::Invalid);
}

TEST_F(Cursors, ThePointerOverAControlAsksForItsCursor)
{
    InitializeWindows();
    auto form = ShowTestForm(30, 30, 200, 120);
    TTestWinControl* edit = AddControl(*form, 10, 10, 80, 30);
    edit->SetCursor(fmx::crIBeam);
    SetCursor(LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW)));
    native::DispatchInput(Mouse(*form, TInputKind::MouseMove, 20, 20));
    EXPECT_EQ(GetCursor(), LoadCursorW(0, MAKEINTRESOURCE(IDC_IBEAM)));
    EXPECT_EQ(fmx::CursorService().GetCursor(), fmx::crIBeam);
    native::DispatchInput(Mouse(*form, TInputKind::MouseMove, 150, 100));
    EXPECT_EQ(GetCursor(), LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW)));
    FinalizeWindows();
}

TEST_F(CursorsOnScreen, CursorPositionFollowsAPointerWarp)
{
    ASSERT_TRUE(WarpPointer(123, 77));
    POINT p { -1, -1 };
    EXPECT_EQ(GetCursorPos(&p), TRUE);
    EXPECT_EQ(p, (POINT { 123, 77 }));
}

// ---- Named resources ------------------------------------------------------------------

TEST_F(Cursors, NamedResourcesCompareWithoutRegardToCase)
{
    EXPECT_TRUE(rtl::ResourceExists(0, u"c1001", u"rcdata"));
    EXPECT_TRUE(rtl::ResourceExists(0, u"ÜBERSICHT", rtl::RT_BITMAP));
    EXPECT_FALSE(rtl::ResourceExists(0, u"Übersicht", rtl::RT_RCDATA));
    rtl::TResourceStream stream(0, u"übersicht", rtl::RT_BITMAP);
    EXPECT_EQ(stream.GetSize(), 13);
    char head[2] {};
    stream.Read(head, 2);
    EXPECT_EQ(std::string(head, 2), "BM");
    try {
        rtl::TResourceStream missing(0, u"Nowhere", rtl::RT_RCDATA);
        FAIL() << "no exception";
    } catch (const rtl::EResNotFound& e) {
        EXPECT_EQ(e.Message(), u"Resource Nowhere not found");
    }
}

// ---- Caret ----------------------------------------------------------------------------

TEST_F(Caret, DestroyCaretDropsTheMostRecentCaret)
{
    // No caret.
    EXPECT_EQ(LastWinCaret(), nullptr);
    EXPECT_EQ(DestroyCaret(), TRUE);

    // A caret whose owner is no windowed control stays.
    auto plain = Make<fmx::TControl>(nullptr);
    auto loose = std::make_unique<TWinCaret>(plain.get());
    EXPECT_EQ(LastWinCaret(), loose.get());
    EXPECT_EQ(DestroyCaret(), FALSE);
    loose.reset();
    EXPECT_EQ(LastWinCaret(), nullptr);

    // A windowed control's caret: the control drops it.
    auto form = ShowTestForm(10, 10, 100, 80);
    TTestWinControl* control = AddControl(*form, 5, 5, 50, 20);
    control->ReplaceCaret(new TWinCaret(control));
    EXPECT_EQ(DestroyCaret(), TRUE);
    EXPECT_EQ(control->ICaret_GetCaret(), nullptr);
    EXPECT_EQ(LastWinCaret(), nullptr);
}
