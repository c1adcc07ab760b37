// Faults found in the window, message and process functions, each with the smallest
// case that showed it.
#include "platform/fmx/Threads.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Messages.h"
#include "vlmac/WinInternal.Threads.h"
#include "vlmac/WinInternal.Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

using namespace vlmac;
using namespace testsupport;

namespace {

class SystemLayerFaults : public VlmacTest { };

// Ends the process with a message when a case has not finished in time: a thread case
// that deadlocks would otherwise hang the run.
class TWatchdog {
public:
    explicit TWatchdog(const char* what, std::chrono::seconds limit = std::chrono::seconds(30))
        : FThread([this, what, limit] {
            std::unique_lock lock(FLock);
            if (!FDone.wait_for(lock, limit, [this] { return FFinished; })) {
                std::fprintf(stderr, "watchdog: %s did not finish\n", what);
                std::fflush(stderr);
                std::abort();
            }
        })
    {
    }
    ~TWatchdog()
    {
        {
            std::lock_guard lock(FLock);
            FFinished = true;
        }
        FDone.notify_all();
        FThread.join();
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    bool FFinished = false;
    std::thread FThread;
};

// A worker of the layer's own: it sends WM_USER + 1 to the window and keeps the answer.
struct TSendingWorker {
    HWND Window = 0;
    std::atomic<LRESULT> Answer { -1 };
    static DWORD Run(void* self)
    {
        auto* worker = static_cast<TSendingWorker*>(self);
        worker->Answer = SendMessage(worker->Window, WM_USER + 1, 0, 0);
        return 0;
    }
};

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

// The main thread ran a worker's hand-over and woke it after letting go of the lock; the
// worker could return and free the job first. Many sends and a post in a row give that
// window many chances (ThreadSanitizer reports it at once).
TEST_F(SystemLayerFaults, AWorkersSendsAndPostsWhileTheLoopRuns)
{
    TWatchdog watchdog("the worker's sends");
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    MessageLog().clear();
    std::atomic<int> answered { 0 };
    std::atomic<bool> finished { false };
    std::thread worker([&] {
        PostMessage(h, WM_USER + 5, 1, 0);
        for (int i = 0; i < 200; ++i)
            answered += SendMessage(h, WM_USER + 1, WPARAM(i), 0) == 42;
        finished = true;
    });
    const bool done = RunLoopUntil([&] { return finished.load(); });
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(answered, 200);
    ASSERT_TRUE(RunLoopUntil([&] {
        fmx::Application().ProcessMessages();
        for (const TRecordedMessage& m : MessageLog()) {
            if (m.Msg == WM_USER + 5)
                return true;
        }
        return false;
    }));
}

// Waiting on the main thread for a worker that sends a message joined without running
// the send: neither went on.
TEST_F(SystemLayerFaults, WaitingForAWorkerRunsItsSends)
{
    TWatchdog watchdog("WaitFor");
    auto control = Make<TTestWinControl>(nullptr);
    TSendingWorker sender;
    sender.Window = control->GetHandle();
    TWinInternalThread thread;
    thread.SetThreadParam(&sender);
    thread.SetThreadFunc(&TSendingWorker::Run);
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(sender.Answer, 42);
}

// Once the loop has ended nothing runs a worker's hand-over: a send waiting then, and one
// made later, answer 0 instead of waiting for ever.
TEST_F(SystemLayerFaults, SendsAfterTheLoopEndedAnswerZero)
{
    TWatchdog watchdog("the sends after the loop");
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    std::atomic<LRESULT> during { -1 };
    std::atomic<bool> started { false };
    std::thread waiting([&] {
        started = true;
        during = SendMessage(h, WM_USER + 1, 0, 0);
    });
    while (!started)
        std::this_thread::yield();
    // What the end of Application.Run does; running the loop here would leave the
    // application terminated for the tests after this one.
    fmx::CancelHandOvers();
    waiting.join();
    EXPECT_TRUE(during == 0 || during == 42) << during;   // 42: it ran before the end
    LRESULT later = -1;
    std::thread after([&] { later = SendMessage(h, WM_USER + 1, 0, 0); });
    after.join();
    EXPECT_EQ(later, 0);
    // A main thread's send runs directly as ever.
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 42);
    fmx::ResumeHandOvers();
}

// A post to a window the main thread has just destroyed failed an assertion on the
// worker, which ends a plain thread's process.
TEST_F(SystemLayerFaults, APostToADestroyedWindowIsRefused)
{
    TWatchdog watchdog("the post");
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    control.reset();
    ASSERT_FALSE(UserObjects().IsHWND(static_cast<DWORD>(h)));
    BOOL result = TRUE;
    DWORD error = 0;
    const int queued = PostedMessageQueue().Count();
    std::thread worker([&] {
        SetLastError(0);
        result = PostMessage(h, WM_USER + 5, 0, 0);
        error = GetLastError();
    });
    worker.join();
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(error, ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(PostedMessageQueue().Count(), queued);
}

// After the tables are finalised a worker's post is refused instead of making new, empty
// tables; the main thread's next use makes them again.
TEST_F(SystemLayerFaults, APostAfterFinalisationIsRefused)
{
    TWatchdog watchdog("the post after finalisation");
    auto control = Make<TTestWinControl>(nullptr);
    const HWND h = control->GetHandle();
    PostedMessageQueue();
    control.reset();   // objects still in the tables would outlive them
    FinalizeWinInternal();
    BOOL result = TRUE;
    DWORD error = 0;
    std::thread worker([&] {
        result = PostMessage(h, WM_USER + 5, 0, 0);
        error = GetLastError();
    });
    worker.join();
    EXPECT_EQ(result, FALSE);
    EXPECT_EQ(error, ERROR_INVALID_WINDOW_HANDLE);
}

// Releasing a device context freed its canvas, and with it the canvas's font, under the
// handle table's lock; the font takes the font manager's lock, and a font making its
// handle holds that lock while it enters the handle in the table. One thread getting
// and releasing screen contexts beside one making fonts blocked both within a second.
TEST_F(SystemLayerFaults, ScreenContextsAndFontsOnTwoThreads)
{
    TUnitsScope units;   // the stock objects the contexts select go with the units
    TWatchdog watchdog("device contexts beside fonts", std::chrono::seconds(60));
    ReleaseDC(0, GetDC(0));   // the shared screen bitmap is made once, here
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    std::atomic<int> contexts { 0 };
    std::atomic<int> fonts { 0 };
    std::thread dcs([&] {
        while (std::chrono::steady_clock::now() < until) {
            if (ReleaseDC(0, GetDC(0)) == 1)
                ++contexts;
        }
    });
    std::thread maker([&] {
        for (int size = 6; std::chrono::steady_clock::now() < until; size = size % 90 + 6) {
            TFont font;
            font.SetSize(size);
            if (font.GetHandle() != 0)
                ++fonts;
        }
    });
    dcs.join();
    maker.join();
    EXPECT_GT(contexts.load(), 0);
    EXPECT_GT(fonts.load(), 0);
}
