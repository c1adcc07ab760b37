#include "platform/fmx/Threads.h"

#include "platform/fmx/Application.h"

#include <glib.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace fmx {

namespace {

// Taken when the library is loaded, which happens on the thread that starts the program.
const std::thread::id mainThreadId = std::this_thread::get_id();

struct TSyncJob {
    const std::function<void()>* Proc = nullptr;
    std::exception_ptr Raised;
    bool Done = false;
    bool Ran = false;
};

// The hand-overs waiting for the main thread. One lock of our own guards the list and
// every job's Done, Ran and Raised; a job is shared between its waiter and the list, so
// the main thread never touches a job its waiter has already let go.
struct THandOvers {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<std::shared_ptr<TSyncJob>> Pending;
    bool Cancelled = false;
};

THandOvers& handOvers()
{
    static THandOvers* all = new THandOvers;   // never freed: a worker may wait at exit
    return *all;
}

bool runPending()
{
    THandOvers& h = handOvers();
    bool ran = false;
    for (;;) {
        std::shared_ptr<TSyncJob> job;
        {
            std::lock_guard lock(h.Lock);
            if (h.Pending.empty())
                break;
            job = std::move(h.Pending.front());
            h.Pending.pop_front();
        }
        std::exception_ptr raised;
        try {
            (*job->Proc)();
        } catch (...) {
            raised = std::current_exception();
        }
        {
            std::lock_guard lock(h.Lock);
            job->Raised = raised;
            job->Ran = true;
            job->Done = true;
            h.Changed.notify_all();
        }
        ran = true;
    }
    // Work done on behalf of another thread counts as an event: idle follows it.
    if (ran)
        Application().WakeIdle();
    return ran;
}

gboolean runPendingSource(gpointer)
{
    runPending();
    return G_SOURCE_REMOVE;
}

}

bool IsMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}

bool Synchronize(const std::function<void()>& proc)
{
    if (IsMainThread()) {
        proc();
        return true;
    }
    THandOvers& h = handOvers();
    auto job = std::make_shared<TSyncJob>();
    job->Proc = &proc;
    {
        std::lock_guard lock(h.Lock);
        if (h.Cancelled)
            return false;
        h.Pending.push_back(job);
        h.Changed.notify_all();
    }
    // A source of its own, not g_main_context_invoke: that runs the call right here
    // whenever this thread manages to acquire the default context.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runPendingSource, nullptr, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
    std::exception_ptr raised;
    bool ran = false;
    {
        std::unique_lock lock(h.Lock);
        h.Changed.wait(lock, [&] { return job->Done; });
        raised = job->Raised;
        ran = job->Ran;
    }
    if (raised)
        std::rethrow_exception(raised);
    return ran;
}

bool RunHandOvers(std::chrono::milliseconds wait)
{
    if (!IsMainThread())
        return false;
    if (wait.count() > 0) {
        THandOvers& h = handOvers();
        std::unique_lock lock(h.Lock);
        h.Changed.wait_for(lock, wait, [&] { return !h.Pending.empty(); });
    }
    return runPending();
}

void CancelHandOvers()
{
    THandOvers& h = handOvers();
    std::lock_guard lock(h.Lock);
    h.Cancelled = true;
    for (const auto& job : h.Pending)
        job->Done = true;
    h.Pending.clear();
    h.Changed.notify_all();
}

void ResumeHandOvers()
{
    THandOvers& h = handOvers();
    std::lock_guard lock(h.Lock);
    h.Cancelled = false;
}

}
