// What every test that opens windows needs: the display, and a loop that never waits
// for an event that may not come.
#pragma once

#include "platform/native/Display.h"
#include "tests/native/DialogScript.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

// GLib's loop step, declared here rather than through <glib.h>: its TRUE and FALSE
// macros would clash with the Windows-style layer's constants in the tests of that layer.
extern "C" int g_main_context_iteration(struct _GMainContext* context, int mayBlock);
extern "C" unsigned g_timeout_add(unsigned interval, int (*function)(void* data), void* data);
extern "C" int g_source_remove(unsigned tag);

namespace testsupport {

// Opens the X display for the test. The accessibility bridge stays off: it talks to a
// session bus that a test display does not have, and leaks what it set up for it.
inline bool OpenTestDisplay()
{
    setenv("NO_AT_BRIDGE", "1", 0);
    return native::Initialize();
}

// Turns the GLib loop until `done` holds; False when `timeoutMs` passed first. The
// default is generous: a sanitizer build on a loaded two-core machine maps windows slowly,
// and only a failing test ever waits that long.
inline bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs = 15000)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (!g_main_context_iteration(nullptr, 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Turns the loop for a while, for checking that something does not happen.
inline void RunLoopFor(int milliseconds)
{
    RunLoopUntil([] { return false; }, milliseconds);
}

// A clock deadline for a loop the test does not turn itself (a modal run, a dialog's own
// loop): when the time is up, `expire` runs from a GLib timeout, which fires even while
// the loop blocks waiting for events that never come, and then again every 50 ms until
// the scope ends, so that nested loops end one after the other.
class TLoopDeadline {
public:
    explicit TLoopDeadline(std::function<void()> expire, int timeoutMs = 20000) : FExpire(std::move(expire))
    {
        FSource = g_timeout_add(unsigned(timeoutMs), &TLoopDeadline::first, this);
    }
    ~TLoopDeadline()
    {
        if (FSource)
            g_source_remove(FSource);
    }
    TLoopDeadline(const TLoopDeadline&) = delete;
    TLoopDeadline& operator=(const TLoopDeadline&) = delete;

    bool Expired() const { return FExpired; }

private:
    static int first(void* data)
    {
        auto* self = static_cast<TLoopDeadline*>(data);
        self->FExpired = true;
        self->FSource = g_timeout_add(50, &TLoopDeadline::again, self);
        self->FExpire();
        return 0;   // this source ends; the repeating one goes on
    }
    static int again(void* data)
    {
        static_cast<TLoopDeadline*>(data)->FExpire();
        return 1;
    }

    std::function<void()> FExpire;
    unsigned FSource = 0;
    bool FExpired = false;
};

}
