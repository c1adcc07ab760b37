/*
 * Drives the window layer's handles and messages through test controls and forms, checking what
 * each receiver got, in order, through the shared MessageLog that expectSequence compares and then
 * clears. The Windows fixture needs an X display, initialises the application and swaps in
 * TTestControlServices for each test. It restores the previous services only after pending
 * messages have been processed, and releases capture at both ends. Posted messages and timers
 * arrive only while the application loop turns, so those tests drive it with RunLoopUntil or
 * RunLoopFor. A global environment finalises the layer once after all tests.
 */
#include "platform/fmx/Application.h"
#include "platform/fmx/Threads.h"
#include "tests/native/TestDisplay.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/vlmac/WindowTestControls.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Messages.h"
#include "vlmac/WinInternal.Windows.h"

#include <gtest/gtest.h>

#include <thread>

using namespace vlmac;
using namespace testsupport;

namespace {

// Written into the last error before a call, so a check can tell whether the call changed it or
// left it alone.
constexpr DWORD Sentinel = 0xDEADBEEF;

// An expected message: which receiver, and whether the parameters are checked.
enum TCheck { ckMsg = 0, ckParams = 1 };
// Receiver is the dispatching object or, for class procedures, the procedure's address. Check
// decides whether WParam and LParam are compared besides the message number.
struct TExpectedMessage {
    const void* Receiver;
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    TCheck Check;
};

// Only the shorter length is compared element by element, so a missing or extra message shows as
// mismatches at its index plus the length failure. The log is cleared either way, so the next
// check sees only newer messages.
void expectSequence(const std::vector<TExpectedMessage>& expected, const char* context)
{
    SCOPED_TRACE(context);
    const std::vector<TRecordedMessage>& actual = MessageLog();
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE("message " + std::to_string(i));
        EXPECT_EQ(actual[i].Receiver, expected[i].Receiver);
        EXPECT_EQ(actual[i].Msg, expected[i].Msg) << std::hex << actual[i].Msg;
        if (expected[i].Check == ckParams) {
            EXPECT_EQ(actual[i].WParam, expected[i].WParam);
            EXPECT_EQ(actual[i].LParam, expected[i].LParam) << std::hex << actual[i].LParam;
        }
    }
    EXPECT_EQ(actual.size(), expected.size()) << "sequence length";
    MessageLog().clear();
}

// Window procedures that record under their own address.
LRESULT CALLBACK_recordingProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Having no object, it records its own address as receiver and answers 7 to WM_USER + 1. A result
// of 7 thus shows the class procedure handled a send, and 42 shows the owner object did.
LRESULT CALLBACK_recordingProc(HWND, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    MessageLog().push_back({ reinterpret_cast<const void*>(&CALLBACK_recordingProc), Msg, wParam, lParam });
    return Msg == WM_USER + 1 ? 7 : 0;
}
const void* const recordingProc = reinterpret_cast<const void*>(&CALLBACK_recordingProc);

class Windows : public ::testing::Test {
protected:
    // FPrevious keeps whatever services were installed so TearDown can put them back. The log is
    // cleared so messages from setup or earlier tests stay out of the first sequence.
    void SetUp() override
    {
        ASSERT_TRUE(OpenTestDisplay()) << "no X display: run under xvfb-run";
        fmx::Application().Initialize();
        FPrevious = SetControlServices(&FServices);
        MessageLog().clear();
        ReleaseCapture();
    }
    void TearDown() override
    {
        // Pending messages are handled while the test's services are still installed. Only then
        // are the services swapped back and the log cleared.
        fmx::Application().ProcessMessages();
        SetControlServices(FPrevious);
        MessageLog().clear();
        ReleaseCapture();
    }

    // A registered class with a procedure and 16 extra bytes, named "RecordingClass".
    static ATOM RecordingClass()
    {
        // Kept across tests. The class is registered again when the atom is zero or the class list
        // finds no class under it. The 16 extra bytes hold eight-byte values at offsets 0 and 8.
        static ATOM atom = 0;
        if (!atom || !WindowClassList().Find(reinterpret_cast<LPCWSTR>(uintptr_t(atom)))) {
            auto windowClass = std::make_unique<TWindowClass>();
            windowClass->wndproc = CALLBACK_recordingProc;
            windowClass->cbWndExtra = 16;
            atom = static_cast<ATOM>(AtomTable().Register(u"RecordingClass", true));
            windowClass->atomName = atom;
            WindowClassList().Add(std::move(windowClass));
        }
        return atom;
    }

    TTestControlServices FServices;
    IControlServices* FPrevious = nullptr;
};

// The test program's end: the layer's singletons go, the desktop window with them.
class TWindowLayerEnd : public ::testing::Environment {
    void TearDown() override { FinalizeWinInternal(); }
};
// Registered during static initialisation, before any test runs. gtest takes ownership of the
// object and calls its TearDown after the last test.
[[maybe_unused]] ::testing::Environment* const windowLayerEnd = ::testing::AddGlobalTestEnvironment(new TWindowLayerEnd);

template <class T>
TOwned<T> makeOwned(rtl::TComponent* owner = nullptr)
{
    return Make<T>(owner);
}

}

TEST_F(Windows, CreationSendsTheSizeAndDestructionCancelModeDestroyAndNcDestroy)
{
    auto control = makeOwned<TTestWinControl>();
    // The bounds are set before the first GetHandle, so the window is made 100 by 50. WM_SIZE
    // packs the width in the low word (0x64 = 100) and the height in the high word (0x32 = 50).
    control->SetBounds(0, 0, 100, 50);
    HWND h = control->GetHandle();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(HWNDToObject(h), control.get());
    expectSequence({ { control.get(), WM_SIZE, 0, 0x00320064, ckParams } }, "creation");

    // Holding capture makes destruction send WM_CANCELMODE ahead of WM_DESTROY and WM_NCDESTROY.
    SetCapture(h);
    EXPECT_EQ(DestroyWindow(h), TRUE);
    expectSequence({ { control.get(), WM_CANCELMODE, 0, 0, ckParams },
                     { control.get(), WM_DESTROY, 0, 0, ckParams },
                     { control.get(), WM_NCDESTROY, 0, 0, ckParams } },
                   "destruction of the capture window");
    EXPECT_EQ(GetCapture(), h);   // Win32 would release it; this layer leaves it
    // The slot is freed: it no longer names a window and its type reads 0.
    EXPECT_FALSE(UserObjects().IsHWND(static_cast<DWORD>(h)));
    EXPECT_EQ(UserObjects().GetType(static_cast<DWORD>(h)), 0);
}

TEST_F(Windows, SizeOfCreationIsPackedAndSignExtended)
{
    struct Case {
        int width, height;
        LPARAM expected;
    };
    // Width 70000 is 0x11170, of which 0x1170 stays. Height 0x8000 reaches bit 31, so 0x8000000A
    // is sign-extended into LPARAM. Width -1 keeps only 0xFFFF.
    static const Case cases[] = {
        { 100, 50, 0x00320064 },
        { 70000, 2, 0x00021170 },                     // width keeps its low 16 bits
        { 10, 0x8000, LPARAM(int32_t(0x8000000A)) },  // a set bit 31 extends into the upper half
        { -1, 0, 0x0000FFFF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto owner = makeOwned<TTestWinControl>();
        // The owner object is the first argument and no class is named, so the creation WM_SIZE
        // goes straight to the owner's Dispatch.
        HWND h = CreateWindowExW(owner.get(), 0, nullptr, nullptr, 0, 0, 0, c.width, c.height, 0, 0, 0, nullptr);
        expectSequence({ { owner.get(), WM_SIZE, 0, c.expected, ckParams } }, "WM_SIZE");
        DestroyWindow(h);
        // Destruction leaves WM_DESTROY and WM_NCDESTROY in the log, and clearing it keeps them
        // out of the next case's sequence.
        MessageLog().clear();
    }
}

// A class found by name or by atom sends through its procedure (answer 7), and the owner sees
// nothing. An unknown class name falls back to the owner object (answer 42). With neither class
// nor owner, a send answers 0 and records nothing. Each creation's WM_SIZE takes the same route,
// so three sizes open the sequence.
TEST_F(Windows, SendMessageGoesToTheWindowProcedureBeforeTheOwner)
{
    auto owner = makeOwned<TTestWinControl>();
    const ATOM atom = RecordingClass();
    HWND byName = CreateWindowExW(owner.get(), 0, u"RecordingClass", nullptr, 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    HWND byAtom = CreateWindowExW(owner.get(), 0, reinterpret_cast<LPCWSTR>(uintptr_t(atom)), nullptr, 0, 0, 0, 2, 2,
                                  0, 0, 0, nullptr);
    HWND unknownClass = CreateWindowExW(owner.get(), 0, u"NeverRegistered", nullptr, 0, 0, 0, 3, 3, 0, 0, 0, nullptr);
    HWND ownerless = CreateWindowExW(nullptr, 0, nullptr, nullptr, 0, 0, 0, 4, 4, 0, 0, 0, nullptr);
    EXPECT_EQ(SendMessage(byName, WM_USER + 1, 5, 6), 7);
    EXPECT_EQ(SendMessage(byAtom, WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(SendMessage(unknownClass, WM_USER + 1, 8, 9), 42);
    EXPECT_EQ(SendMessage(ownerless, WM_USER + 1, 0, 0), 0);
    expectSequence({ { recordingProc, WM_SIZE, 0, 0x00010001, ckParams },
                     { recordingProc, WM_SIZE, 0, 0x00020002, ckParams },
                     { owner.get(), WM_SIZE, 0, 0x00030003, ckParams },
                     { recordingProc, WM_USER + 1, 5, 6, ckParams },
                     { recordingProc, WM_USER + 1, 0, 0, ckParams },
                     { owner.get(), WM_USER + 1, 8, 9, ckParams } },
                   "routing");

    // Targets nothing answers: the desktop, -1 and 0.
    EXPECT_EQ(SendMessage(GetDesktopWindow(), WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(SendMessage(HWND(-1), WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(SendMessage(HWND(0), WM_USER + 1, 0, 0), 0);
    EXPECT_TRUE(MessageLog().empty());
    // 0, -1 and the desktop answer 0 quietly, but a value that names no handle raises
    // EAssertionFailed.
    EXPECT_THROW(SendMessage(HWND(0x12345), WM_USER, 0, 0), rtl::EAssertionFailed);

    for (HWND h : { byName, byAtom, unknownClass, ownerless })
        DestroyWindow(h);
}

TEST_F(Windows, SendMessageFromAnotherThreadRunsOnTheMainThread)
{
    auto owner = makeOwned<TTestWinControl>();
    HWND h = owner->GetHandle();
    MessageLog().clear();
    std::atomic<bool> finished = false;
    LRESULT result = 0;
    // The worker blocks in SendMessage and returns only while RunLoopUntil keeps the main loop
    // turning. It is joined before result is read.
    std::thread worker([&] {
        result = SendMessage(h, WM_USER + 1, 1, 2);
        finished = true;
    });
    const bool done = RunLoopUntil([&] { return finished.load(); });
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(result, 42);
    expectSequence({ { owner.get(), WM_USER + 1, 1, 2, ckParams } }, "from a thread");
}

TEST_F(Windows, SendMessageToAPlatformWindowHandleReachesItsForm)
{
    auto form = makeOwned<TTestForm>();
    form->HandleNeeded();
    // The overload taking the platform window handle reaches the form's Dispatch (answer 42). A
    // null platform handle answers 0 and logs nothing.
    EXPECT_EQ(SendMessage(form->fmx::TCommonCustomForm::GetHandle(), WM_USER + 1, 3, 4), 42);
    EXPECT_EQ(SendMessage(static_cast<fmx::TWindowHandle*>(nullptr), WM_USER + 1, 3, 4), 0);
    expectSequence({ { form.get(), WM_USER + 1, 3, 4, ckParams } }, "platform handle");
}

TEST_F(Windows, SendTextMessagePassesAZeroTerminatedTextEvenWhenEmpty)
{
    auto owner = makeOwned<TTestWinControl>();
    HWND h = owner->GetHandle();
    MessageLog().clear();
    SendTextMessage(h, WM_SETTEXT, 0, u"");
    // The view covers three of six characters, so the handler can only see "abc" if the layer
    // passes a copy with its own terminator.
    SendTextMessage(h, WM_SETTEXT, 0, rtl::StringView(u"abcdef").substr(0, 3));
    ASSERT_EQ(MessageLog().size(), 2u);
    // The texts are gone after the calls; what the handler saw was checked by its
    // pointer being non-null. Record them again inside a procedure to read them.
    EXPECT_NE(MessageLog()[0].LParam, 0);

    // Reads the text inside Dispatch, while the pointer still holds.
    struct TTextReader : rtl::TObject {
        std::vector<rtl::String> Texts;
        void Dispatch(TMessage& m) override
        {
            if (m.Msg == WM_SETTEXT)
                Texts.emplace_back(TWMSetText(m).Text());
        }
    };
    TTextReader textReader;
    // Made 0 by 0 with no class, so messages go to textReader's Dispatch. Its creation WM_SIZE is
    // dropped because only WM_SETTEXT is kept.
    HWND r = CreateWindowExW(&textReader, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    SendTextMessage(r, WM_SETTEXT, 0, u"");
    SendTextMessage(r, WM_SETTEXT, 0, rtl::StringView(u"abcdef").substr(0, 3));
    EXPECT_EQ(textReader.Texts, (std::vector<rtl::String> { u"", u"abc" }));
    DestroyWindow(r);
}

TEST_F(Windows, PostedMessagesArriveInOrderWhenTheApplicationIsIdle)
{
    auto a = makeOwned<TTestWinControl>();
    auto b = makeOwned<TTestWinControl>();
    HWND ha = a->GetHandle();
    HWND hb = b->GetHandle();
    MessageLog().clear();
    // Posts to two windows arrive in the order posted, interleaving the windows. 0xB04D is carried
    // as given.
    EXPECT_EQ(PostMessage(ha, 0xB04D, 1, 0), TRUE);
    EXPECT_EQ(PostMessage(hb, 0xB04D, 2, 0), TRUE);
    EXPECT_EQ(PostMessage(ha, WM_USER, 3, -1), TRUE);
    EXPECT_TRUE(MessageLog().empty());   // nothing before idle time
    ASSERT_TRUE(RunLoopUntil([] { return MessageLog().size() >= 3; }));
    expectSequence({ { a.get(), 0xB04D, 1, 0, ckParams },
                     { b.get(), 0xB04D, 2, 0, ckParams },
                     { a.get(), WM_USER, 3, -1, ckParams } },
                   "posting order");
    // The queue is empty once all three posts have been delivered.
    EXPECT_EQ(PostedMessageQueue().Count(), 0);
}

TEST_F(Windows, APostToAWindowDestroyedBeforeIdleIsDropped)
{
    auto doomed = makeOwned<TTestWinControl>();
    auto survivor = makeOwned<TTestWinControl>();
    HWND hd = doomed->GetHandle();
    HWND hs = survivor->GetHandle();
    PostMessage(hd, WM_USER, 1, 0);
    PostMessage(hs, WM_USER, 2, 0);
    // The doomed window's post is still queued when its owner is freed. Delivery skips it, and the
    // survivor's post still arrives.
    doomed.reset();   // destroys its window before the application is idle
    MessageLog().clear();
    ASSERT_TRUE(RunLoopUntil([] { return !MessageLog().empty(); }));
    // Extra loop time after the first delivery, so a delivery to the destroyed window would still
    // reach the log before the check.
    RunLoopFor(20);
    expectSequence({ { survivor.get(), WM_USER, 2, 0, ckParams } }, "after destruction");
    // The slot may be reused by a new window: the old handle's post still finds nothing.
    EXPECT_FALSE(UserObjects().IsHWND(static_cast<DWORD>(hd)));
}

TEST_F(Windows, AMessagePostedByAHandlerArrivesInTheSamePass)
{
    struct TReposter : rtl::TObject {
        HWND Self = 0;
        std::vector<UINT> Seen;
        void Dispatch(TMessage& m) override
        {
            Seen.push_back(m.Msg);
            if (m.Msg == WM_USER)
                PostMessage(Self, WM_USER + 2, 0, 0);
        }
    } reposter;
    reposter.Self = CreateWindowExW(&reposter, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    // Creation sends WM_SIZE through Dispatch, so Seen is cleared before the posted messages are
    // counted.
    reposter.Seen.clear();
    int passes = 0;
    struct TPassCounter : rtl::TObject {
        int* Passes;
        // Each call marks one idle pass of the application.
        void Idle(rtl::TObject*, bool&) { ++*Passes; }
    } counter;
    counter.Passes = &passes;
    PostMessage(reposter.Self, WM_USER, 0, 0);
    // Counted after the queue's handler: both messages must be in before the first count.
    fmx::Application().AddIdleHandler(fmx::TIdleEvent(&counter, &TPassCounter::Idle));
    ASSERT_TRUE(RunLoopUntil([&] { return passes > 0; }));
    EXPECT_EQ(reposter.Seen, (std::vector<UINT> { WM_USER, WM_USER + 2 }));
    // Removed before counter and passes leave scope, so later idle passes no longer call into
    // them.
    fmx::Application().RemoveIdleHandler(fmx::TIdleEvent(&counter, &TPassCounter::Idle));
    DestroyWindow(reposter.Self);
}

TEST_F(Windows, PostMessageAssertsOnBroadcastAndZeroAndRefusesNonWindows)
{
    struct Case {
        HWND target;
        const char16_t* message;
    };
    // Window 0 and HWND_BROADCAST raise EAssertionFailed. Only the message's leading text is
    // compared, so anything after it is free.
    const Case cases[] = {
        { 0, u"PostMessage: parameters not yet implemented" },
        { HWND_BROADCAST, u"PostMessage: parameters not yet implemented" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        try {
            PostMessage(c.target, WM_USER, 0, 0);
            ADD_FAILURE() << "no assertion";
        } catch (const rtl::EAssertionFailed& e) {
            EXPECT_EQ(e.Message().substr(0, std::char_traits<char16_t>::length(c.message)), c.message);
        }
    }
    // A value that is no window is refused, as a window destroyed meanwhile is.
    SetLastError(0);
    // No window was created under this value, so the post answers FALSE with
    // ERROR_INVALID_WINDOW_HANDLE rather than asserting.
    EXPECT_EQ(PostMessage(HWND(0x00020003), WM_USER, 0, 0), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Windows, ExtraBytesOfTheClassAreStoredAndOutOfRangeIndicesSetTheLastError)
{
    RecordingClass();
    HWND h = CreateWindowExW(nullptr, 0, u"RecordingClass", nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    THWNDImpl* window = UserObjects().GetHWND(static_cast<DWORD>(h));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FWndExtraSize, 16);
    EXPECT_EQ(GetWindowLongPtr(h, 8), 0);   // zero-filled
    // Worked read at offset 4: bytes 4..7 of the value at 0 give 0x11223344 as the low half, and
    // bytes 8..11 of -2 give 0xFFFFFFFE as the high half.
    window->SetWindowExtra(8, -2);
    window->SetWindowExtra(0, 0x1122334455667788);
    EXPECT_EQ(GetWindowLongPtr(h, 8), -2);
    EXPECT_EQ(GetWindowLong(h, 0), 0x1122334455667788);
    EXPECT_EQ(GetWindowLongPtr(h, 4), int64_t(0xFFFFFFFE11223344));   // bytes 4..11, little-endian

    // An index is valid only while it and the eight bytes after it lie within the 16. Index 9
    // would end at 17 and 16 at 24, -1 starts before the buffer, and INT32_MAX overflows the sum.
    // Each failing get answers 0, and the read at 8 afterwards still gives -2.
    for (int32_t index : { 9, 16, -1, INT32_MAX }) {
        SCOPED_TRACE(index);
        SetLastError(Sentinel);
        EXPECT_EQ(window->GetWindowExtra(index), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
        SetLastError(Sentinel);
        window->SetWindowExtra(index, 99);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    }
    SetLastError(Sentinel);
    EXPECT_EQ(window->GetWindowExtra(8), -2);
    EXPECT_EQ(GetLastError(), Sentinel);   // success leaves it alone
    // GWLP_WNDPROC answers the class procedure the window was created with.
    EXPECT_EQ(GetWindowLongPtr(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CALLBACK_recordingProc));
    DestroyWindow(h);

    // A window without a class has no extra bytes, so even index 0 is out of range.
    HWND plain = CreateWindowExW(nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    SetLastError(Sentinel);
    EXPECT_EQ(GetWindowLongPtr(plain, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    DestroyWindow(plain);
}

TEST_F(Windows, WindowStylesComeFromThePlatformFormOrControl)
{
    auto form = makeOwned<TTestForm>();
    auto control = makeOwned<TTestWinControl>();
    HWND hf = form->GetHandle();
    HWND hc = control->GetHandle();
    struct Case {
        bool visible, enabled;
        LONG_PTR controlStyle;
        LONG_PTR formStyle;
    };
    // Across the cases, visibility sets 0x10000000 in both styles. Disabling adds 0x08000000 to
    // the control's style only. Every case keeps 0x40000000 in the control's style and 0x00040000
    // in the form's.
    const Case cases[] = {
        { true, true, 0x50000000, 0x10040000 },
        { false, false, 0x48000000, 0x00040000 },
        { true, false, 0x58000000, 0x10040000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible) + std::to_string(c.enabled));
        control->fmx::TControl::PlatformSetVisible(c.visible);
        control->PlatformSetEnabled(c.enabled);
        form->SetVisible(c.visible);
        EXPECT_EQ(GetWindowLongPtr(hc, GWL_STYLE), c.controlStyle);
        EXPECT_EQ(GetWindowLongPtr(hf, GWL_STYLE), c.formStyle);
        EXPECT_EQ(GetWindowLongPtr(hf, GWL_EXSTYLE), 0);
    }
    auto component = makeOwned<rtl::TComponent>();
    HWND hp = ObjectToHWND(component.get());
    struct Unsupported {
        HWND window;
        int index;
    };
    // These three queries raise EVLMACNotImplemented naming GetWindowLongPtr: the extended style
    // of a control, any style of a plain component's handle, and index -8 on a form. Handle 0
    // raises EAssertionFailed instead.
    for (Unsupported u : { Unsupported { hc, GWL_EXSTYLE }, Unsupported { hp, GWL_STYLE }, Unsupported { hf, -8 } }) {
        try {
            GetWindowLongPtr(u.window, u.index);
            ADD_FAILURE() << "no exception for index " << u.index;
        } catch (const EVLMACNotImplemented& e) {
            EXPECT_EQ(e.Message(), u"GetWindowLongPtr");
        }
    }
    EXPECT_THROW(GetWindowLongPtr(0, GWL_STYLE), rtl::EAssertionFailed);
}

TEST_F(Windows, ObjectsFindTheirHandlesAndPlainComponentsKeepOne)
{
    EXPECT_EQ(ObjectToHWND(nullptr), 0u);
    EXPECT_EQ(HWNDToObject(0), nullptr);

    auto control = makeOwned<TTestWinControl>();
    EXPECT_EQ(ObjectToHWND(control.get()), control->GetHandle());

    auto form = makeOwned<TTestForm>();
    form->HandleNeeded();
    EXPECT_EQ(ObjectToHWND(form.get()), form->GetHandle());
    EXPECT_EQ(ObjectToHWND(form->fmx::TCommonCustomForm::GetHandle()), form->GetHandle());

    auto component = makeOwned<rtl::TComponent>();
    // A plain component gets its handle on first request, kept in a hidden child component, so the
    // second request returns the same one. The handle is freed with the component.
    HWND first = ObjectToHWND(component.get());
    EXPECT_NE(first, 0u);
    EXPECT_EQ(ObjectToHWND(component.get()), first);
    EXPECT_EQ(HWNDToObject(first), component.get());
    EXPECT_EQ(component->ComponentCount(), 1);   // the hidden storage
    component.reset();
    EXPECT_FALSE(UserObjects().IsHandleValid(static_cast<DWORD>(first)));

    auto platformForm = makeOwned<fmx::TForm>();
    platformForm->HandleNeeded();
    // A platform form that is no IVclForm, and a bare TObject, have no handle and assert.
    EXPECT_THROW(ObjectToHWND(platformForm->GetHandle()), rtl::EAssertionFailed);
    rtl::TObject plain;
    try {
        ObjectToHWND(&plain);
        ADD_FAILURE() << "no assertion";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message().substr(0, 26), u"No Handle found for: TObje");
    }
}

TEST_F(Windows, DestroyingAnInvalidHandleStillAnswersTrueWithTheLastError)
{
    SetLastError(Sentinel);
    // DestroyWindow answers TRUE even for handle 0, but leaves ERROR_INVALID_HANDLE as the last
    // error.
    EXPECT_EQ(DestroyWindow(0), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // The desktop is a stock window: it stays.
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(GetDesktopWindow(), desktop);
    EXPECT_TRUE(UserObjects().IsStockObject(static_cast<DWORD>(desktop)));
    // No object is bound to the desktop's handle.
    EXPECT_EQ(HWNDToObject(desktop), nullptr);
    DestroyWindow(desktop);
    EXPECT_TRUE(UserObjects().IsHWND(static_cast<DWORD>(desktop)));
}

TEST_F(Windows, CreatingAWindowInAFullTableFailsWithOutOfMemory)
{
    std::vector<DWORD> fillers;
    // Timer-id handles are taken until CreateHandle answers 0, leaving the handle table no room
    // for a window.
    for (;;) {
        DWORD h = UserObjects().CreateHandle(otTimerID, nullptr, nullptr, false);
        if (!h)
            break;
        fillers.push_back(h);
    }
    auto owner = makeOwned<TTestWinControl>();
    SetLastError(Sentinel);
    EXPECT_EQ(CreateWindowExW(owner.get(), 0, nullptr, nullptr, 0, 0, 0, 5, 5, 0, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_OUTOFMEMORY);
    EXPECT_TRUE(MessageLog().empty());   // the WM_SIZE to 0 reached nobody
    // The fillers are freed so the following tests find free slots again.
    for (DWORD h : fillers)
        UserObjects().DeleteHandle(h);
}

TEST_F(Windows, PeekMessageTellsWhetherTheFormShowingTheWindowWaitsForPaint)
{
    auto form = makeOwned<TTestForm>();
    form->SetBounds(0, 0, 60, 40);
    auto* control = rtl::New<TTestWinControl>(form.get());
    control->SetParent(form.get());
    form->Show();
    // Waiting until the form's platform window no longer needs display makes the first peek find
    // no pending paint.
    ASSERT_TRUE(RunLoopUntil([&] { return !form->fmx::TCommonCustomForm::GetHandle()->Wnd().NeedsDisplay(); }));
    HWND hf = form->GetHandle();
    HWND hc = control->GetHandle();

    tagMSG msg {};
    EXPECT_EQ(PeekMessage(&msg, hc, WM_PAINT, WM_PAINT, PM_NOREMOVE), FALSE);
    form->Invalidate();
    // The child control's handle answers for its form: msg.hwnd is the form's handle, and time is
    // reset from 77 to 0.
    for (HWND h : { hf, hc }) {
        msg = {};
        msg.time = 77;
        EXPECT_EQ(PeekMessage(&msg, h, WM_PAINT, WM_PAINT, PM_NOREMOVE), TRUE);
        EXPECT_EQ(msg.hwnd, hf);
        EXPECT_EQ(msg.message, WM_PAINT);
        EXPECT_EQ(msg.time, 0u);
    }

    auto component = makeOwned<rtl::TComponent>();
    msg.wParam = 5;
    // No form shows a plain component's handle, so the peek answers FALSE and zeroes the record,
    // taking wParam from 5 to 0.
    EXPECT_EQ(PeekMessage(&msg, ObjectToHWND(component.get()), WM_PAINT, WM_PAINT, PM_NOREMOVE), FALSE);
    EXPECT_EQ(msg.hwnd, 0u);
    EXPECT_EQ(msg.wParam, 0u);

    try {
        // The range 0 to 0, and PM_REMOVE instead of PM_NOREMOVE, raise EVLMACNotImplemented, each
        // with its own message.
        PeekMessage(&msg, hf, 0, 0, PM_NOREMOVE);
        ADD_FAILURE();
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"PeekMessage");
    }
    try {
        PeekMessage(&msg, hf, WM_PAINT, WM_PAINT, PM_REMOVE);
        ADD_FAILURE();
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"PeekMessage: NO_REMOVE is needed");
        EXPECT_EQ(msg.message, WM_PAINT);   // filled in before the refusal
    }
}

namespace {

// One call of the timer procedure as it arrived. The time argument is not kept.
struct TTimerCall {
    HWND Window;
    UINT Msg;
    UINT_PTR Id;
};
std::vector<TTimerCall>& timerCalls()
{
    static std::vector<TTimerCall> calls;
    return calls;
}
void CALLBACK_timerProc(HWND hWnd, UINT Msg, UINT_PTR id, DWORD)
{
    timerCalls().push_back({ hWnd, Msg, id });
}

// Installs a timer list for the test and takes it away again.
class TTimerListScope {
public:
    // Each test gets a fresh list and removes it at scope exit, so one test's timers don't carry
    // into the next.
    TTimerListScope() { SetWinTimerList(std::make_unique<TWinTimerList>()); }
    ~TTimerListScope() { SetWinTimerList(nullptr); }
    TWinTimerList& List() { return *WinTimerList(); }
};

}

TEST_F(Windows, WindowTimersSendWmTimerThroughTheLoopUntilTheWindowGoes)
{
    TTimerListScope timers;
    auto owner = makeOwned<TTestWinControl>();
    HWND h = owner->GetHandle();
    MessageLog().clear();
    // A window timer answers the requested id 5. Through the loop it sends WM_TIMER to the owner,
    // with the id as WParam and the procedure's address as LParam.
    EXPECT_EQ(timers.List().CreateTimer(h, 5, 10, CALLBACK_timerProc), 5u);
    EXPECT_TRUE(MessageLog().empty());   // nothing fires outside the loop
    ASSERT_TRUE(RunLoopUntil([] { return MessageLog().size() >= 2; }));
    DestroyWindow(h);
    // Destroying the window removes its timer, leaving the list empty.
    EXPECT_EQ(timers.List().Count(), 0);
    std::vector<TExpectedMessage> expected;
    // The log now ends with WM_DESTROY and WM_NCDESTROY, so each message before those two is
    // expected to be WM_TIMER.
    for (size_t i = 0; i + 2 < MessageLog().size(); ++i)
        expected.push_back({ owner.get(), WM_TIMER, 5, reinterpret_cast<LPARAM>(&CALLBACK_timerProc), ckParams });
    expected.push_back({ owner.get(), WM_DESTROY, 0, 0, ckParams });
    expected.push_back({ owner.get(), WM_NCDESTROY, 0, 0, ckParams });
    RunLoopFor(30);   // a stopped timer sends nothing more
    expectSequence(expected, "timer, then destruction");
}

TEST_F(Windows, TimersWithoutWindowCallTheirProcedureWithTheirId)
{
    TTimerListScope timers;
    timerCalls().clear();
    UINT_PTR id = timers.List().CreateTimer(0, 0, 10, CALLBACK_timerProc);
    ASSERT_NE(id, 0u);
    // Without a window, the procedure itself is called with window 0, WM_TIMER and the allocated
    // id.
    ASSERT_TRUE(RunLoopUntil([] { return !timerCalls().empty(); }));
    EXPECT_EQ(timerCalls()[0].Window, 0u);
    EXPECT_EQ(timerCalls()[0].Msg, WM_TIMER);
    EXPECT_EQ(timerCalls()[0].Id, id);
    timers.List().DestroyTimer(0, id);
    const size_t calls = timerCalls().size();
    RunLoopFor(30);
    EXPECT_EQ(timerCalls().size(), calls);
    EXPECT_FALSE(UserObjects().IsHandleValid(static_cast<DWORD>(id)));
}

TEST_F(Windows, ATimerKilledInItsOwnHandlerStops)
{
    TTimerListScope timers;
    struct TKiller : rtl::TObject {
        HWND Self = 0;
        int Ticks = 0;
        void Dispatch(TMessage& m) override
        {
            if (m.Msg != WM_TIMER)
                return;
            ++Ticks;
            // The timer is destroyed inside its own WM_TIMER dispatch. After 30 ms more the
            // handler has still run exactly once.
            WinTimerList()->DestroyTimer(Self, m.WParam);
        }
    } killer;
    killer.Self = CreateWindowExW(&killer, 0, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    // No procedure is given, so each tick reaches killer's Dispatch as WM_TIMER with id 1 as
    // WParam.
    timers.List().CreateTimer(killer.Self, 1, 5, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return killer.Ticks > 0; }));
    RunLoopFor(30);
    EXPECT_EQ(killer.Ticks, 1);
    DestroyWindow(killer.Self);
}
