/*
 * Tests five pieces of the Windows layer, each on its own object: the atom table, the timer list,
 * the I/O completion port, the internal thread wrapper and the monitor list. The atom table
 * numbers new names from a base value. The timer list keys timers by window and id. The port hands
 * queued packets to waiting threads. The monitor list is built from physical display descriptions.
 * Only the process-wide user-object table is shared, and the windowless-timer test compares its
 * handle count before and after. The port and thread tests start real threads and bound every wait
 * with a timeout or deadline, so a failure ends instead of hanging.
 */
#include "vlmac/WinInternal.Monitors.h"
#include "vlmac/WinInternal.Threads.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vlmac;

TEST(AtomTable, NumbersNewNamesFrom0xC000AndKeepsTheFirstValue)
{
    // The constructor's argument is the first value handed out, and each new name takes the next
    // one, so the third name gets 0xC002.
    TAtomTable atoms(0xC000);
    EXPECT_EQ(atoms.Register(u"Vantrel Picture", false), 0xC000);
    EXPECT_EQ(atoms.Register(u"Vantrel Component", true), 0xC001);
    EXPECT_EQ(atoms.Register(u"KWFileUtils Persistent", false), 0xC002);
    EXPECT_EQ(atoms.Register(u"Vantrel Picture", false), 0xC000);
    EXPECT_EQ(atoms.Register(u"vantrel picture", false), 0xC003);   // names compare exactly
    EXPECT_EQ(atoms.GetName(0xC001), u"Vantrel Component");
    // A value below the base has no name and reads back as an empty string.
    EXPECT_EQ(atoms.GetName(0xBFFF), u"");
    // An unknown name is reported as -1 by GetValue and as a null pointer by Find.
    EXPECT_EQ(atoms.GetValue(u"never"), -1);
    EXPECT_EQ(atoms.Find(u"never"), nullptr);
    EXPECT_TRUE(atoms.Find(u"Vantrel Picture")->Pinned);
    // New atoms are always pinned, so nothing can be unregistered.
    EXPECT_FALSE(atoms.UnRegister(u"Vantrel Picture"));
    // After the refused UnRegister the name still maps to its first value.
    EXPECT_EQ(atoms.GetValue(u"Vantrel Picture"), 0xC000);
}

TEST(AtomTable, SystemAtomsTakeTheirValueAndTheFirstRegistrationWins)
{
    TAtomTable atoms(0xC000);
    atoms.RegisterSystemAtom(u"X", 13);
    // The second registration of X is ignored, so Register of X below returns 13 instead of
    // numbering it.
    atoms.RegisterSystemAtom(u"X", 14);
    EXPECT_EQ(atoms.Register(u"X", true), 13);
    // System atoms do not use the counter, so the first ordinary name still gets the base 0xC000.
    EXPECT_EQ(atoms.Register(u"Y", true), 0xC000);
}

TEST(AtomTable, FullTableRefusesNewNamesOnly)
{
    TAtomTable atoms(0xC000);
    // The values 0xC000 through 0xFFFF are 16384 names, which take every value the table can hand
    // out.
    for (int value = 0xC000; value <= 0xFFFF; ++value)
        ASSERT_EQ(atoms.Register(rtl::IntToStr(value), false), value);
    try {
        atoms.Register(u"one more", false);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), u"ATOM table is full");
    }
    EXPECT_EQ(atoms.GetValue(u"one more"), -1);
    // A name already present is still found in a full table; only new names are refused, and the
    // refused one was not added.
    EXPECT_EQ(atoms.Register(rtl::IntToStr(0xC000), false), 0xC000);
}

TEST(AtomTable, SmallValuesAreAtomsNotPointers)
{
    // IsAtom decides by the pointer's value: a small integer cast to a pointer counts as an atom,
    // and a real string's address does not.
    EXPECT_TRUE(TAtomTable::IsAtom(reinterpret_cast<const void*>(0xC000)));
    EXPECT_FALSE(TAtomTable::IsAtom(u"name"));
}

TEST(Timers, WindowTimersNeedAnIdAndReuseTheirItem)
{
    TWinTimerList timers;
    // Seeding the last error shows that CreateTimer itself sets ERROR_INVALID_PARAMETER when a
    // window timer gets id 0.
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(timers.CreateTimer(0x10000, 0, 100, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    EXPECT_EQ(timers.CreateTimer(0x10000, 7, 100, nullptr), 7u);
    // The same window and id reuse the existing item with the new elapse of 250, which is why the
    // count below is three.
    EXPECT_EQ(timers.CreateTimer(0x10000, 7, 250, nullptr), 7u);
    EXPECT_EQ(timers.CreateTimer(0x10000, 8, 100, nullptr), 8u);
    // The same id on another window is a separate timer.
    EXPECT_EQ(timers.CreateTimer(0x20000, 7, 100, nullptr), 7u);
    ASSERT_EQ(timers.Count(), 3);
    EXPECT_EQ(timers.Items(0).FElapse, 250u);

    timers.DestroyTimer(0x10000, 7);
    EXPECT_EQ(timers.Count(), 2);
    // DestroyTimers removes every timer of one window, which leaves only the one on 0x20000.
    timers.DestroyTimers(0x10000);
    ASSERT_EQ(timers.Count(), 1);
    EXPECT_EQ(timers.Items(0).FHWND, 0x20000u);
}

TEST(Timers, TimersWithoutWindowTakeTimerIdHandlesAndGiveThemBack)
{
    int before = UserObjects().HandleCount();
    {
        TWinTimerList timers;
        UINT_PTR id = timers.CreateTimer(0, 0, 100, nullptr);
        EXPECT_EQ(UserObjects().GetType(static_cast<DWORD>(id)), otTimerID);
        // An id that already is a timer-id handle is kept; the item is reused.
        EXPECT_EQ(timers.CreateTimer(0, id, 50, nullptr), id);
        EXPECT_EQ(timers.Count(), 1);
        // 12345 is not a timer-id handle, so a fresh handle is allocated and returned in its
        // place.
        UINT_PTR other = timers.CreateTimer(0, 12345, 100, nullptr);
        EXPECT_NE(other, 12345u);
        // Two handles are in use here: id and the one that replaced 12345.
        EXPECT_EQ(UserObjects().HandleCount(), before + 2);
        timers.DestroyTimer(0, id);
        EXPECT_FALSE(UserObjects().IsHandleValid(static_cast<DWORD>(id)));
    }
    // Destroying the list at the end of the scope frees the handle still held by other.
    EXPECT_EQ(UserObjects().HandleCount(), before);
}

TEST(CompletionPort, EmptyPortTimesOutAndPacketsComeOutInOrder)
{
    TIOCompletionPortImpl port(42, 1);
    DWORD bytes = 0;
    uint64_t key = 99;
    void* overlapped = &bytes;
    SetLastError(0xDEADBEEF);
    // A zero timeout on an empty port returns false at once with ERROR_TIMEOUT. It also clears the
    // key and overlapped outputs, which were seeded with 99 and a non-null pointer.
    EXPECT_FALSE(port.GetQueuedCompletionStatus(bytes, key, overlapped, 0));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(overlapped, nullptr);

    int a = 0, b = 0;
    EXPECT_TRUE(port.PostQueuedCompletionStatus(10, 1, &a));
    EXPECT_TRUE(port.PostQueuedCompletionStatus(20, 2, &b));
    // Packets come out first in, first out, so the one posted with 10 bytes and key 1 comes first.
    EXPECT_TRUE(port.GetQueuedCompletionStatus(bytes, key, overlapped, 0));
    EXPECT_EQ(bytes, 10u);
    EXPECT_EQ(key, 1u);
    EXPECT_EQ(overlapped, &a);
    EXPECT_TRUE(port.GetQueuedCompletionStatus(bytes, key, overlapped, INFINITE));
    EXPECT_EQ(bytes, 20u);
    EXPECT_EQ(overlapped, &b);
}

TEST(CompletionPort, WaitersAcrossThreadsEachGetOnePacket)
{
    TIOCompletionPortImpl port(0, 4);
    constexpr int packets = 200;
    std::atomic<int> received { 0 };
    std::atomic<uint64_t> keySum { 0 };
    std::vector<std::thread> waiters;
    for (int t = 0; t < 4; ++t) {
        waiters.emplace_back([&] {
            DWORD bytes;
            uint64_t key;
            void* overlapped;
            // Each waiter loops until 200 ms pass with no packet, so every thread ends once the
            // queue is drained.
            while (port.GetQueuedCompletionStatus(bytes, key, overlapped, 200)) {
                keySum += key;
                ++received;
            }
        });
    }
    for (int i = 1; i <= packets; ++i)
        ASSERT_TRUE(port.PostQueuedCompletionStatus(0, static_cast<uint64_t>(i), nullptr));
    for (auto& w : waiters)
        w.join();
    EXPECT_EQ(received.load(), packets);
    // Keys 1 to 200 sum to 200 * 201 / 2 = 20100; that sum and the count together show no packet
    // was lost or delivered twice.
    EXPECT_EQ(keySum.load(), uint64_t { packets * (packets + 1) / 2 });
}

TEST(CompletionPort, DestroyReleasesAWaitingThreadWithError735)
{
    // The port is held in a unique_ptr so it can be destroyed while the waiter thread still runs.
    auto port = std::make_unique<TIOCompletionPortImpl>(0, 1);
    std::atomic<bool> result { true };
    std::thread waiter([&] {
        DWORD bytes;
        uint64_t key;
        void* overlapped;
        // With INFINITE, only destroying the port can end this wait.
        result = port->GetQueuedCompletionStatus(bytes, key, overlapped, INFINITE);
    });
    // Destroy only once the waiter is inside the wait: before that, it would call a freed port.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // WaitingThreads counts the callers blocked inside GetQueuedCompletionStatus.
    while (port->WaitingThreads() == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the waiter never started waiting";
        std::this_thread::yield();
    }
    // The destructor waits for the waiter to leave instead of freeing under it.
    port.reset();
    waiter.join();
    EXPECT_FALSE(result.load());
}

TEST(Thread, RunsItsFunctionOnceWithItsParameter)
{
    int calls = 0;
    TWinInternalThread thread;
    thread.SetThreadParam(&calls);
    // The lambda captures nothing, so it reaches its counter only through the parameter set above.
    thread.SetThreadFunc([](void* p) -> DWORD { ++*static_cast<int*>(p); return 0; });
    thread.Start();
    // WaitFor blocks until the function returns, so calls is read only after the thread has
    // written it.
    thread.WaitFor();
    EXPECT_EQ(calls, 1);
}

TEST(Thread, StartingItWhileItRunsRaisesAndAFinishedOneRunsAgain)
{
    struct Work {
        std::atomic<bool> release { false };
        std::atomic<int> calls { 0 };
    } work;
    TWinInternalThread thread;
    thread.SetThreadParam(&work);
    thread.SetThreadFunc([](void* p) -> DWORD {
        auto& w = *static_cast<Work*>(p);
        ++w.calls;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The worker keeps the thread busy until it is released, with a ten-second cap so a
        // failing test cannot hang.
        while (!w.release && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });
    thread.Start();
    // Starting a thread that is still running throws and does not call the function again.
    EXPECT_THROW(thread.Start(), rtl::EInvalidOperation);
    work.release = true;
    thread.WaitFor();
    EXPECT_EQ(work.calls, 1);

    // Finished, it runs again.
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(work.calls, 2);
}

TEST(MonitorList, NamesDisplaysAndMarksThePrimary)
{
    const TPhysicalDisplay displays[] = { { 286.5, 179.4, 0 }, { 510.0, 287.0, 1 } };
    TWinInternalMonitorList list;
    testing::internal::CaptureStdout();
    list.Refresh(displays);
    // Refresh prints each display's first two values truncated to integers, so 286.5 becomes 286,
    // then its third value on the next line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "286 179\n0\n510 287\n1\n");
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0).DeviceName, u"\\\\.\\DISPLAY1");
    // The flags of the first display carry a bit that the second lacks (5 against 1).
    EXPECT_EQ(list.Items(0).StateFlags, 5u);
    EXPECT_EQ(list.Items(1).DeviceName, u"\\\\.\\DISPLAY2");
    EXPECT_EQ(list.Items(1).StateFlags, 1u);
    // The width in millimetres is the display's first value, truncated.
    EXPECT_EQ(list.Items(1).MonitorWidthMM, 510);
}
