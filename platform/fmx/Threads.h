// The main thread and the synchronous hand-over of work to it.
#pragma once

#include <functional>

namespace fmx {

// True on the thread the program started on, where the event loop runs.
bool IsMainThread();

// Runs `proc` on the main thread and waits for it: directly when called there, else
// handed to the event loop, which runs it at its next turn. An exception raised by
// `proc` is raised again in the calling thread.
void Synchronize(const std::function<void()>& proc);

}
