// Pointer, locked, object and component lists; the operating-system error.
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace rtl;

namespace {

// Counts destructor runs of both counted classes. Each test resets it before checking it.
int gFreed = 0;

class TCounted : public TObject {
public:
    ~TCounted() override { ++gFreed; }
};

class TCountedComponent : public TComponent {
public:
    using TComponent::TComponent;
    ~TCountedComponent() override { ++gFreed; }
};

// These are used only for their distinct addresses.
int a = 1, b = 2, c = 3;

}

TEST(Lists, PointerListKeepsOrderAndRaisesOutOfBounds)
{
    // Traced: the adds and the insert give [c,a,b,null]; Move(0,2) gives [a,b,c,null]; Exchange
    // gives [b,a,c,null]; Pack drops the null, giving [b,a,c]. Remove returns the old index 1,
    // then -1 once a is gone.
    TList list;
    list.Add(&a);
    list.Add(&b);
    list.Insert(0, &c);
    list.Add(nullptr);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], &c);
    list.Move(0, 2);
    EXPECT_EQ(list.IndexOf(&c), 2);
    list.Exchange(0, 1);
    EXPECT_EQ(list.First(), &b);
    list.Pack();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    EXPECT_EQ(list.Extract(&a), nullptr);

    // Count is 2 here, so -1 lies below the range and 2 just past its end. Both raise with the
    // index in the message.
    for (int index : { -1, 2 }) {
        try {
            list.Get(index);
            FAIL() << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), Format(u"List index out of bounds (%d)", { index }));
        }
    }
    // Insert accepts an index equal to Count, which appends, but not beyond it.
    EXPECT_THROW(list.Insert(3, &a), EListError);
    EXPECT_NO_THROW(list.Insert(2, &a));
}

TEST(Lists, ObjectListFreesWhatItDeletesOnlyWhileOwning)
{
    gFreed = 0;
    {
        TObjectList list;
        auto* first = New<TCounted>();
        auto* second = New<TCounted>();
        auto* kept = New<TCounted>();
        list.Add(first);
        list.Add(second);
        list.Add(kept);
        // Delete frees first, and SetItem frees the replaced second. Extract hands kept back
        // without freeing it, leaving only the new item for the list's destruction to free.
        list.Delete(0);
        EXPECT_EQ(gFreed, 1);
        list.SetItem(0, New<TCounted>()); // the replaced item is deleted
        EXPECT_EQ(gFreed, 2);
        EXPECT_EQ(list.Extract(kept), kept);
        EXPECT_EQ(gFreed, 2);
        Free(kept);
        EXPECT_EQ(gFreed, 3);
    }
    EXPECT_EQ(gFreed, 4) << "the list's destruction frees what is left";

    gFreed = 0;
    auto* loose = New<TCounted>();
    {
        // With ownership off, neither Clear nor destruction frees anything, and the same pointer
        // can be added again after Clear.
        TObjectList list(false);
        list.Add(loose);
        list.Clear();
        list.Add(loose);
    }
    EXPECT_EQ(gFreed, 0);
    Free(loose);
}

TEST(Lists, ComponentListForgetsFreedComponents)
{
    gFreed = 0;
    auto* owner = New<TComponent>(nullptr);
    auto* first = New<TCountedComponent>(owner);
    auto* second = New<TCountedComponent>(owner);
    {
        // first is held twice. Freeing it removes both entries through free notification, leaving
        // only second.
        TComponentList list;
        list.Add(first);
        list.Add(second);
        list.Add(first);
        Free(first);
        EXPECT_EQ(gFreed, 1);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Items(0), second);
        list.Remove(second);
        EXPECT_EQ(gFreed, 1) << "a non-owning list frees nothing";
        // second is added back before the list dies. Destroying the list must detach it from
        // second's notifications, or freeing the owner, which frees second, would touch a
        // destroyed list.
        list.Add(second);
    }
    // The list is gone: freeing the owner must not reach it.
    Free(owner);
    EXPECT_EQ(gFreed, 2);

    // An owning list frees what it holds, and a component freed elsewhere is not freed twice.
    gFreed = 0;
    auto* elsewhere = New<TCountedComponent>(nullptr);
    {
        // The owning list frees the component it got from New, while elsewhere removed itself when
        // freed, so each destructor runs once and gFreed ends at 2.
        TComponentList list(true);
        list.Add(New<TCountedComponent>(nullptr));
        list.Add(elsewhere);
        Free(elsewhere);
        EXPECT_EQ(list.Count(), 1);
    }
    EXPECT_EQ(gFreed, 2);
}

TEST(Lists, ThreadListLocksRecursivelyAndHandlesDuplicates)
{
    TThreadList list;
    list.Add(&a);
    // The second Add of the same pointer is ignored under the default duplicates setting, leaving
    // a Count of 1.
    list.Add(&a);
    {
        TThreadList::Locked outer(list);
        // The lock is recursive, so the same thread can take it twice without deadlock.
        TThreadList::Locked inner(list); // the same thread locks again
        EXPECT_EQ(inner->Count(), 1);
    }
    // dupError raises on the repeat, and dupAccept then stores a second copy, giving a Count of 2.
    list.Duplicates = TDuplicates::dupError;
    EXPECT_THROW(list.Add(&a), EListError);
    list.Duplicates = TDuplicates::dupAccept;
    list.Add(&a);

    // Another thread waits for the lock.
    TList* held = list.LockList();
    // The other thread's Add blocks while this thread holds the lock, so held still counts 2.
    // After UnlockList and join the count is 3.
    std::thread other([&] { list.Add(&b); });
    EXPECT_EQ(held->Count(), 2);
    list.UnlockList();
    other.join();
    TThreadList::Locked after(list);
    EXPECT_EQ(after->Count(), 3);
}

TEST(Lists, RaiseLastOSErrorNamesTheCode)
{
    struct Row {
        int code;
        const char16_t* text;
        String expected;
    };
    // Code 0 gives the generic message with no code line. A nonzero code gives "System Error.
    // Code: N." with the given text on the next line.
    const Row rows[] = {
        { 0, u"", u"A call to an OS function failed" },
        { 1400, u"Invalid window handle.", u"System Error.  Code: 1400.\nInvalid window handle." },
    };
    for (const Row& row : rows) {
        try {
            RaiseLastOSError(row.code, row.text);
        } catch (const EOSError& e) {
            EXPECT_EQ(e.Message(), row.expected);
            EXPECT_EQ(e.ErrorCode, unsigned(row.code));
        }
    }
    // The no-argument form reads errno and takes its text from SysErrorMessage.
    errno = ENOENT;
    try {
        RaiseLastOSError();
    } catch (const EOSError& e) {
        EXPECT_EQ(e.ErrorCode, unsigned(ENOENT));
        EXPECT_EQ(e.Message(), u"System Error.  Code: 2.\n" + SysErrorMessage(ENOENT));
    }
}
