#include "vlmac/WinInternal.Threads.h"
#include "vlmac/Windows.h"

#include "platform/fmx/Threads.h"
#include "platform/rtl/String.h"

#include <chrono>
#include <cmath>

namespace vlmac {

// ---- TWinInternalThread ---------------------------------------------------------------

TWinInternalThread::~TWinInternalThread()
{
    WaitFor();
}

void TWinInternalThread::Start()
{
    if (FThread.joinable()) {
        if (!FFinished)
            throw rtl::EInvalidOperation(u"Cannot call Start on a running thread");
        FThread.join();
    }
    FFinished = false;
    FThread = std::thread([this, func = FThreadFunc, param = FThreadParam] {
        if (func)
            (void)func(param);
        FFinished = true;
    });
}

void TWinInternalThread::WaitFor()
{
    if (!FThread.joinable())
        return;
    // The thread may be waiting for the main thread (a SendMessage): waiting for it there
    // runs its hand-overs, or neither would go on.
    if (fmx::IsMainThread()) {
        while (!FFinished)
            fmx::RunHandOvers(std::chrono::milliseconds(5));
    }
    FThread.join();
}

// ---- TIOCompletionPortImpl ------------------------------------------------------------

TIOCompletionPortImpl::TIOCompletionPortImpl(uint64_t ACompletionKey, DWORD ANumberOfConcurrentThreads)
    : FCompletionKey(ACompletionKey)
    , FNumberOfConcurrentThreads(ANumberOfConcurrentThreads)
{
}

TIOCompletionPortImpl::~TIOCompletionPortImpl()
{
    // Freeing the port under a waiting thread would leave it on a dead lock: shut down,
    // wake every waiter and let them leave first.
    std::unique_lock lock(FQueueLock);
    FShutDownFlag = true;
    FItemAdded.notify_all();
    FAllLeft.wait(lock, [this] { return FWaitCount.load() == 0; });
}

bool TIOCompletionPortImpl::PostQueuedCompletionStatus(DWORD dwNumberOfBytesTransferred,
                                                       uint64_t dwCompletionKey, void* lpOverlapped)
{
    std::lock_guard lock(FQueueLock);
    if (FShutDownFlag)
        return failWith(ERROR_ABANDONED_WAIT_0) != FALSE;
    auto item = std::make_unique<TIOCompletionItem>();
    item->lpCompletionKey = dwCompletionKey;
    item->lpOverlapped = lpOverlapped;
    item->dwNumberOfBytesTransferred = dwNumberOfBytesTransferred;
    FQueue.push_back(std::move(item));
    FItemAdded.notify_one();
    return true;
}

bool TIOCompletionPortImpl::GetQueuedCompletionStatus(DWORD& lpNumberOfBytesTransferred,
                                                      uint64_t& lpCompletionKey, void*& lpOverlapped,
                                                      DWORD dwMilliseconds)
{
    lpCompletionKey = 0;
    lpOverlapped = nullptr;
    std::unique_lock lock(FQueueLock);
    if (FShutDownFlag)
        return failWith(ERROR_ABANDONED_WAIT_0) != FALSE;
    ++FWaitCount;
    // A monotonic deadline: a change of the wall clock neither cuts a wait short nor stretches it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    auto ready = [this] { return FShutDownFlag || !FQueue.empty(); };
    if (dwMilliseconds == INFINITE)
        FItemAdded.wait(lock, ready);
    else
        FItemAdded.wait_until(lock, deadline, ready);

    std::unique_ptr<TIOCompletionItem> item;
    if (!FShutDownFlag && !FQueue.empty()) {
        item = std::move(FQueue.front());
        FQueue.pop_front();
    }
    DWORD error = FShutDownFlag ? ERROR_ABANDONED_WAIT_0 : ERROR_TIMEOUT;
    if (--FWaitCount == 0)
        FAllLeft.notify_all();
    if (!item)
        return failWith(error) != FALSE;
    lpNumberOfBytesTransferred = item->dwNumberOfBytesTransferred;
    lpCompletionKey = item->lpCompletionKey;
    lpOverlapped = item->lpOverlapped;
    return true;
}

}
