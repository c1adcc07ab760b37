#include "platform/fmx/Threads.h"
#include "platform/fmx/Timers.h"
#include "tests/fmx/PlatformTest.h"

#include <glib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace fmx;
using namespace testsupport;

namespace {

// Handlers for the application's and the timers' events, writing down what happened.
class TListener : public rtl::TObject {
public:
    std::vector<std::string> Log;
    int Ticks = 0;
    int IdleRepeats = 0;
    TTimer* FreeOnTick = nullptr;
    TForm* CloseOnTick = nullptr;

    void Idle(rtl::TObject*, bool&) { Log.push_back("idle"); }
    void IdleAgain(rtl::TObject*, bool& done)
    {
        Log.push_back("again");
        done = ++IdleRepeats >= 3;
    }
    void Second(rtl::TObject*, bool&) { Log.push_back("second"); }
    void Tick(rtl::TObject*)
    {
        ++Ticks;
        if (FreeOnTick)
            rtl::FreeAndNil(FreeOnTick);
        if (CloseOnTick)
            CloseOnTick->Close();
    }
    void FailingTick(rtl::TObject*)
    {
        ++Ticks;
        throw rtl::Exception(u"tick " + rtl::IntToStr(Ticks) + u" failed");
    }
    void Caught(rtl::TObject*, const rtl::Exception& e) { Log.push_back("caught " + rtl::ToUtf8(e.Message())); }
    void Stop(rtl::TObject*) { Application().Terminate(); }
};

TOwned<TTimer> makeTimer(TListener& listener, void (TListener::*handler)(rtl::TObject*), uint32_t interval)
{
    auto timer = Make<TTimer>(nullptr);
    timer->SetInterval(interval);
    timer->SetOnTimer(rtl::TNotifyEvent(&listener, handler));
    return timer;
}

class ApplicationLoop : public PlatformTest { };

}

TEST_F(ApplicationLoop, IdleFollowsEventsAndRepeatsWhileNotDone)
{
    TListener listener;
    Application().SetOnIdle(TIdleEvent(&listener, &TListener::IdleAgain));
    Application().AddIdleHandler(TIdleEvent(&listener, &TListener::Second));
    Application().WakeIdle();
    ASSERT_TRUE(RunLoopUntil([&] { return listener.IdleRepeats >= 3; }));
    RunLoopFor(30);
    EXPECT_EQ(listener.Log, (std::vector<std::string> { "again", "second", "again", "second", "again", "second" }));

    // Once done, nothing runs until the next event.
    listener.Log.clear();
    Application().SetOnIdle(TIdleEvent(&listener, &TListener::Idle));
    RunLoopFor(30);
    EXPECT_TRUE(listener.Log.empty());
    auto timer = makeTimer(listener, &TListener::Tick, 5);
    ASSERT_TRUE(RunLoopUntil([&] { return !listener.Log.empty(); }));
    EXPECT_EQ(listener.Log.front(), "idle");
    Application().RemoveIdleHandler(TIdleEvent(&listener, &TListener::Second));
}

namespace {

// A source of the loop that nothing else knows of (a hosted widget's own event), and a
// guard that only ends a hang: neither asks for an idle pass.
struct TRawSources {
    bool Fired = false;
    bool GuardFired = false;
    TCommonCustomForm* EndOnGuard = nullptr;
    guint Guard = 0;
    explicit TRawSources(TCommonCustomForm* endOnGuard = nullptr) : EndOnGuard(endOnGuard)
    {
        Guard = g_timeout_add(15000, &TRawSources::guard, this);
    }
    ~TRawSources()
    {
        if (!GuardFired)
            g_source_remove(Guard);
    }
    void Fire() { g_timeout_add(1, &TRawSources::fire, this); }
    static gboolean fire(gpointer data)
    {
        static_cast<TRawSources*>(data)->Fired = true;
        return G_SOURCE_REMOVE;
    }
    static gboolean guard(gpointer data)
    {
        auto* self = static_cast<TRawSources*>(data);
        self->GuardFired = true;
        if (self->EndOnGuard)
            self->EndOnGuard->SetModalResult(mrAbort);
        return G_SOURCE_REMOVE;
    }
};

// Turns the loop until nothing is waiting any more (the idle passes of what came before
// included), so that only what the test does next can make the application idle.
void settle()
{
    ASSERT_TRUE(RunLoopUntil([] { return !g_main_context_pending(nullptr); }));
}

}

TEST_F(ApplicationLoop, TheLoopBecomesIdleBeforeItWaits)
{
    // Each idle pass is counted and wakes the loop, so that the turn that ran it ends.
    struct TWaker {
        int Passes = 0;
        void Idle(rtl::TObject*, bool&)
        {
            ++Passes;
            g_main_context_wakeup(nullptr);
        }
    } waker;
    settle();
    Application().SetOnIdle(TIdleEvent(&waker, &TWaker::Idle));
    // An event the application never hears of: the loop still becomes idle after it,
    // before it waits for the next one.
    TRawSources sources;
    sources.Fire();
    while (!sources.Fired && !sources.GuardFired)
        Application().HandleMessage();
    waker.Passes = 0;
    while (waker.Passes == 0 && !sources.GuardFired)
        Application().HandleMessage();
    EXPECT_FALSE(sources.GuardFired) << "the loop waited without becoming idle";
    EXPECT_EQ(waker.Passes, 1);
    Application().SetOnIdle({});
}

TEST_F(ApplicationLoop, AModalLoopBecomesIdleOnAFormAlreadyShown)
{
    // The form is up and painted before ShowModal: showing it again brings no event,
    // and the modal loop must still become idle (OnIdle ends it here).
    auto dialog = ShowForm(30, 30, 120, 80);
    ASSERT_TRUE(RunLoopUntil([&] { return dialog->GetHandle()->Wnd().IsVisible(); }));
    settle();
    struct TEnder {
        TForm* Dialog;
        int Passes = 0;
        void Idle(rtl::TObject*, bool&)
        {
            ++Passes;
            if (Application().GetModalForm() == Dialog)
                Dialog->SetModalResult(mrOk);
        }
    } ender { dialog.get() };
    Application().SetOnIdle(TIdleEvent(&ender, &TEnder::Idle));
    TRawSources guard(dialog.get());
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(guard.GuardFired) << "the modal loop waited without becoming idle";
    EXPECT_GE(ender.Passes, 1);
    Application().SetOnIdle({});
}

TEST_F(ApplicationLoop, TimersFireThroughTheLoopUntilDisabledOrFreed)
{
    TListener listener;
    auto timer = makeTimer(listener, &TListener::Tick, 5);
    EXPECT_TRUE(timer->IsRunning());
    ASSERT_TRUE(RunLoopUntil([&] { return listener.Ticks >= 3; }));
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->IsRunning());
    const int ticks = listener.Ticks;
    RunLoopFor(40);
    EXPECT_EQ(listener.Ticks, ticks);

    // A timer freed inside its own handler stops without touching the freed object.
    listener.FreeOnTick = timer.release();
    listener.FreeOnTick->SetEnabled(true);
    ASSERT_TRUE(RunLoopUntil([&] { return listener.FreeOnTick == nullptr; }));
    RunLoopFor(30);
    EXPECT_EQ(listener.Ticks, ticks + 1);

    auto idle = makeTimer(listener, &TListener::Tick, 0);   // no interval: never runs
    EXPECT_FALSE(idle->IsRunning());
}

TEST_F(ApplicationLoop, AnExceptionFromATimerIsShownAndTheTimerGoesOn)
{
    TListener listener;
    auto timer = makeTimer(listener, &TListener::FailingTick, 5);
    ASSERT_TRUE(RunLoopUntil([&] { return listener.Ticks >= 2; }));
    timer->SetEnabled(false);
    ASSERT_GE(Shown().size(), 2u);
    EXPECT_EQ(Shown()[0], u"tick 1 failed");
    EXPECT_EQ(Shown()[1], u"tick 2 failed");

    // With OnException assigned the handler gets it and nothing is shown.
    Shown().clear();
    Application().SetOnException(TExceptionEvent(&listener, &TListener::Caught));
    timer->SetEnabled(true);
    ASSERT_TRUE(RunLoopUntil([&] { return !listener.Log.empty(); }));
    timer->SetEnabled(false);
    EXPECT_EQ(listener.Log.front(), "caught tick 3 failed");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ApplicationLoop, HandleExceptionShowsForeignExceptionsByTheirText)
{
    try {
        throw std::runtime_error("disk on fire");
    } catch (...) {
        Application().HandleException(nullptr);
    }
    EXPECT_EQ(Shown(), std::vector<rtl::String> { u"disk on fire" });
}

// Once Run has ended, the process-wide application stays terminated, as in a real program
// (a later ShowModal returns at once). So the loop runs in a child process of its own and
// leaves the application of the other tests untouched.
TEST_F(ApplicationLoop, RunShowsTheMainFormAndEndsWhenItIsClosed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string failed;
            auto check = [&](bool ok, const char* what) {
                if (!ok)
                    failed += std::string(what) + "\n";
            };
            TListener listener;
            TForm* form = nullptr;
            Application().CreateForm(form);
            check(Application().GetMainForm() == form, "the first form is the main form");
            check(form->Owner() == &Application(), "the application owns the form");
            listener.CloseOnTick = form;
            auto closer = makeTimer(listener, &TListener::Tick, 20);
            auto safety = makeTimer(listener, &TListener::Stop, 3000);   // the test never hangs
            Application().Run();
            check(listener.Ticks == 1, "one tick closed the form");
            check(form->GetVisible(), "the main form's close ends the loop, not the form");
            check(Application().Terminated(), "the application is terminated");
            rtl::Free(form);
            check(Application().GetMainForm() == nullptr, "the freed main form is forgotten");
            std::fputs(failed.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(failed.empty() ? 0 : 1);   // no exit handlers: the parent reports
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationLoop, SynchronizeRunsOnTheMainThreadAndRaisesInTheCaller)
{
    std::atomic<bool> finished = false;
    bool ranOnMain = false;
    rtl::String raised;
    std::thread worker([&] {
        Synchronize([&] { ranOnMain = IsMainThread(); });
        try {
            Synchronize([] { throw rtl::EConvertError(u"not here"); });
        } catch (const rtl::Exception& e) {
            raised = e.Message();
        }
        finished = true;
    });
    bool done = RunLoopUntil([&] { return finished.load(); });
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(raised, u"not here");
    EXPECT_TRUE(IsMainThread());
    bool direct = false;
    Synchronize([&] { direct = true; });   // on the main thread: at once
    EXPECT_TRUE(direct);
}
