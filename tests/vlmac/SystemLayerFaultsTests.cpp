// Faults found in the window, message and process functions, each with the smallest
// case that showed it.
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/WinInternal.Messages.h"
#include "vlmac/WinInternal.Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace vlmac;
using namespace testsupport;

namespace {

class SystemLayerFaults : public VlmacTest { };

}

// Destroying a window twice asserted inside SendMessage before it could report the
// stale handle.
TEST_F(SystemLayerFaults, DestroyingAWindowTwiceReportsAnInvalidHandle)
{
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    SetCapture(h);
    EXPECT_EQ(DestroyWindow(h), TRUE);
    MessageLog().clear();
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(DestroyWindow(h), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(MessageLog().empty());
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(DestroyWindow(0x7FFF1234), TRUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ReleaseCapture();
}

// The first post from a worker thread made the queue while holding its lock and waited
// for the main thread, which was waiting for that lock to post as well.
TEST_F(SystemLayerFaults, FirstPostsFromAWorkerAndTheMainThreadAtOnce)
{
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    std::atomic<bool> started { false };
    std::atomic<bool> posted { false };
    std::thread worker([&] {
        started = true;
        PostMessage(h, WM_USER + 5, 1, 0);
        posted = true;
    });
    while (!started) { }
    PostMessage(h, WM_USER + 5, 2, 0);
    const bool done = RunLoopUntil([&] { return posted.load(); });
    worker.join();
    ASSERT_TRUE(done) << "the worker's post never finished";
    int delivered = 0;
    ASSERT_TRUE(RunLoopUntil([&] {
        fmx::Application().ProcessMessages();
        delivered = 0;
        for (const TRecordedMessage& m : MessageLog())
            delivered += m.Msg == WM_USER + 5;
        return delivered == 2;
    }));
}

TEST_F(SystemLayerFaults, ProcAddressOfANilName)
{
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(GetProcAddress(0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(SystemLayerFaults, TheWindowClassListGoesWithTheLayer)
{
    auto windowClass = std::make_unique<TWindowClass>();
    windowClass->atomName = static_cast<ATOM>(AtomTable().Register(u"FaultsClass", true));
    WindowClassList().Add(std::move(windowClass));
    EXPECT_GE(WindowClassList().Count(), 1);
    FinalizeWinInternal();
    EXPECT_EQ(WindowClassList().Count(), 0);
}
