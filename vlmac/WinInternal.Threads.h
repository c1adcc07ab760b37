// VLMac.WinInternal, threads: thread start-up and I/O completion ports.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vlmac {

using TWinInternalThreadFunction = DWORD (*)(void* param);

// Runs FThreadFunc(FThreadParam) once on a thread of its own; the result is ignored.
class TWinInternalThread : public rtl::TObject {
    RTL_CLASS(TWinInternalThread)
public:
    ~TWinInternalThread() override;   // waits for the thread
    void SetThreadParam(void* value) { FThreadParam = value; }
    void SetThreadFunc(TWinInternalThreadFunction value) { FThreadFunc = value; }
    void Start();
    void WaitFor();

private:
    void* FThreadParam = nullptr;
    TWinInternalThreadFunction FThreadFunc = nullptr;
    std::thread FThread;
    std::atomic<bool> FFinished { false };
};

class TIOCompletionItem : public rtl::TObject {
    RTL_CLASS(TIOCompletionItem)
public:
    uint64_t lpCompletionKey = 0;
    void* lpOverlapped = nullptr;
    DWORD dwNumberOfBytesTransferred = 0;
};

constexpr DWORD INFINITE = 0xFFFFFFFF;

// A first-in first-out queue of completion packets shared by several threads.
class TIOCompletionPortImpl : public rtl::TObject {
    RTL_CLASS(TIOCompletionPortImpl)
public:
    TIOCompletionPortImpl(uint64_t ACompletionKey, DWORD ANumberOfConcurrentThreads);
    // Shuts the port down and waits until every waiting thread has left.
    ~TIOCompletionPortImpl() override;

    // The oldest packet, waiting up to dwMilliseconds (INFINITE: without end). False with
    // last error 1460 on timeout, 735 once the port is shut down.
    bool GetQueuedCompletionStatus(DWORD& lpNumberOfBytesTransferred, uint64_t& lpCompletionKey,
                                   void*& lpOverlapped, DWORD dwMilliseconds);
    // Queues a packet and wakes one waiter. False with last error 735 after shut-down.
    bool PostQueuedCompletionStatus(DWORD dwNumberOfBytesTransferred, uint64_t dwCompletionKey,
                                    void* lpOverlapped);
    // How many threads wait in GetQueuedCompletionStatus right now.
    int32_t WaitingThreads() const { return FWaitCount.load(); }

    uint64_t FCompletionKey;
    DWORD FNumberOfConcurrentThreads;

private:
    std::deque<std::unique_ptr<TIOCompletionItem>> FQueue;
    std::mutex FQueueLock;
    std::condition_variable FItemAdded;
    bool FShutDownFlag = false;
    std::atomic<int32_t> FWaitCount { 0 };
    std::condition_variable FAllLeft;
};

}
