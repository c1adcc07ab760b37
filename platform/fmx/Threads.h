// The main thread and the synchronous hand-over of work to it.
#pragma once

#include <chrono>
#include <functional>

namespace fmx {

// True on the thread the program started on, where the event loop runs.
bool IsMainThread();

// Runs `proc` on the main thread and waits for it: directly when called there, else
// handed to the event loop, which runs it at its next turn. An exception raised by
// `proc` is raised again in the calling thread. False, and `proc` not run, when the
// hand-over was cancelled: the event loop has ended (CancelHandOvers).
bool Synchronize(const std::function<void()>& proc);

// On the main thread: waits up to `wait` for a hand-over to arrive and runs every one
// that is pending. True when it ran any. A main thread that waits for a worker calls it,
// so that a worker waiting in Synchronize goes on.
bool RunHandOvers(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

// The event loop has ended: pending hand-overs and every later one return False without
// running, until ResumeHandOvers (a new loop, a new application).
void CancelHandOvers();
void ResumeHandOvers();

}
