#include "platform/fmx/Threads.h"

#include "platform/fmx/Application.h"

#include <glib.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace fmx {

namespace {

// Taken when the library is loaded, which happens on the thread that starts the program.
const std::thread::id mainThreadId = std::this_thread::get_id();

struct TSyncJob {
    const std::function<void()>* Proc;
    std::exception_ptr Raised;
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
};

gboolean runJob(gpointer data)
{
    auto* job = static_cast<TSyncJob*>(data);
    try {
        (*job->Proc)();
    } catch (...) {
        job->Raised = std::current_exception();
    }
    {
        std::lock_guard lock(job->Lock);
        job->Done = true;
    }
    job->Finished.notify_one();
    // Work done on behalf of another thread counts as an event: idle follows it.
    Application().WakeIdle();
    return G_SOURCE_REMOVE;
}

}

bool IsMainThread()
{
    return std::this_thread::get_id() == mainThreadId;
}

void Synchronize(const std::function<void()>& proc)
{
    if (IsMainThread()) {
        proc();
        return;
    }
    TSyncJob job;
    job.Proc = &proc;
    // A source of its own, not g_main_context_invoke: that runs the call right here
    // whenever this thread manages to acquire the default context.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, runJob, &job, nullptr);
    g_source_attach(source, nullptr);
    g_source_unref(source);
    std::unique_lock lock(job.Lock);
    job.Finished.wait(lock, [&] { return job.Done; });
    lock.unlock();
    if (job.Raised)
        std::rethrow_exception(job.Raised);
}

}
