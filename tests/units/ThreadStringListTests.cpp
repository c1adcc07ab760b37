/*
 * Checks TThreadStringList. Items are handed out as copies, and text is split on any line break
 * and joined with "\n". An index error must not leave the lock held. Concurrent Add calls must
 * lose nothing while a reader holding Lock sees a list that stays fixed.
 */
#include "Units/KWLists.h"

#include <gtest/gtest.h>

#include <thread>

using dutil::TThreadStringList;

TEST(ThreadStringList, HandsOutCopiesAndReplacesByText)
{
    TThreadStringList list;
    list.Add(u"one");
    list.Add(u"two");
    rtl::String copy = list.GetItems(0);
    // Changing the returned string leaves the stored item as it was.
    copy += u"!";
    EXPECT_EQ(list.GetItems(0), u"one");
    list.SetItems(1, u"zwei");
    EXPECT_EQ(list.GetText(), u"one\nzwei\n");
    // "\r\n", "\r" and "\n" each end a line, giving three items.
    list.SetText(u"a\r\nb\rc");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItems(2), u"c");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(ThreadStringList, IndexErrorLeavesTheLockFree)
{
    TThreadStringList list;
    list.Add(u"x");
    EXPECT_THROW(list.GetItems(5), rtl::EListError);
    // If the failed GetItems had kept the lock, this Add on another thread would block and join
    // would never return.
    std::thread other([&] { list.Add(u"y"); });
    other.join();
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(ThreadStringList, ConcurrentWritersAndLockedReaders)
{
    TThreadStringList list;
    constexpr int writers = 4;
    constexpr int perWriter = 500;
    std::atomic<bool> inconsistent { false };
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&list, w] {
            for (int i = 0; i < perWriter; ++i)
                list.Add(rtl::IntToStr(w * perWriter + i));
        });
    }
    // A reader holding the lock sees a list that does not change under its loop.
    threads.emplace_back([&] {
        for (int round = 0; round < 50; ++round) {
            list.Lock();
            int count = list.GetCount();
            for (int i = 0; i < count; ++i)
                (void)list.GetItems(i);
            if (list.GetCount() != count)
                inconsistent = true;
            list.UnLock();
        }
    });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(inconsistent.load());
    ASSERT_EQ(list.GetCount(), writers * perWriter);
    // 4 writers times 500 give 2000 distinct values; with the count already equal to 2000, marking
    // each value found shows none was lost or duplicated.
    std::vector<bool> seen(writers * perWriter);
    for (int i = 0; i < list.GetCount(); ++i)
        seen[static_cast<size_t>(rtl::StrToInt(list.GetItems(i)))] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), writers * perWriter);
}
