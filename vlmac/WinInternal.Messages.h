// The posted-message queue: messages waiting for the application to become idle.
#pragma once

#include "platform/fmx/Application.h"
#include "vlmac/Windows.h"

#include <deque>
#include <memory>

namespace vlmac {

// One queued message.
struct TPostedMessage {
    HWND Handle = 0;                                // target window handle, or 0
    fmx::TWindowHandle* WindowHandle = nullptr;     // target platform window handle, or nil
    UINT Msg = 0;
    int64_t WParam = 0;
    int64_t LParam = 0;
    int64_t Result = 0;                             // always 0
    fmx::TCommonCustomForm* Form = nullptr;         // target platform form, or nil
};

// First in, first out, guarded by one lock shared by the class; emptied by its idle
// handler, which the application calls each time it becomes idle.
class TPostedMesssageQueue : public rtl::TObject {
    RTL_CLASS(TPostedMesssageQueue)
public:
    // Hooks the queue on the application's idle time through an application-events
    // component of the controls layer, made on the main thread.
    TPostedMesssageQueue();
    // Frees the application-events component.
    ~TPostedMesssageQueue() override;

    // The class lock (re-entrant).
    static void Lock();
    static void UnLock();
    // False, and nothing queued, when a non-zero Handle is no window. The caller holds
    // the lock.
    bool Enqueue(const TPostedMessage& message);
    // Number of waiting messages.
    int Count();

    // The idle handler: delivers every waiting message in posting order, each outside
    // the lock (a handler may post again; that message comes in the same pass).
    // Messages for windows that are gone are dropped. Done is left as it is.
    void DeliverPostedMessages(rtl::TObject* Sender, bool& Done);

private:
    bool dequeue(TPostedMessage& message);

    std::deque<TPostedMessage> FItems;
    std::unique_ptr<rtl::TObject> FAppEvents;
};

// The queue, made by the first call (outside the class lock, which its construction
// would hold while waiting for the main thread); never freed.
TPostedMesssageQueue& PostedMessageQueue();

}
