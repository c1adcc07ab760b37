#include "vlmac/Windows.h"

#include "platform/fmx/Forms.h"
#include "platform/fmx/Threads.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Messages.h"
#include "vlmac/WinInternal.Windows.h"

#include <cstring>
#include <mutex>

namespace vlmac {

namespace {

// Runs the call on the main thread, waiting for its result when called elsewhere.
template <class Call>
LRESULT onMainThread(Call call)
{
    if (fmx::IsMainThread())
        return call();
    LRESULT result = 0;
    fmx::Synchronize([&] { result = call(); });
    return result;
}

LRESULT dispatchTo(rtl::TObject& object, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TMessage message { Msg, wParam, lParam, 0 };
    object.Dispatch(message);
    return message.Result;
}

LRESULT sendOnMainThread(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == GetDesktopWindow() || hWnd == HWND(-1))
        return 0;
    THWNDImpl* window = UserObjects().GetHWND(static_cast<DWORD>(hWnd));
    if (!window)
        return 0;
    // A window procedure replaces the owner: there is no chain of procedures.
    if (window->FWndProc)
        return window->FWndProc(hWnd, Msg, wParam, lParam);
    if (window->FObjectPtr)
        return dispatchTo(*window->FObjectPtr, Msg, wParam, lParam);
    return 0;
}

std::recursive_mutex& queueLock()
{
    static std::recursive_mutex lock;
    return lock;
}

TPostedMesssageQueue* postedMessageQueue = nullptr;

// The form whose window shows hWnd: its owner when that is a form, else the top form
// of its owner when that is a control.
fmx::TCommonCustomForm* formShowing(HWND hWnd)
{
    rtl::TObject* owner = UserObjects().GetHWNDObject(static_cast<DWORD>(hWnd));
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(owner))
        return form;
    if (auto* control = dynamic_cast<fmx::TControl*>(owner))
        return ControlServices().GetParentForm(control, true);
    return nullptr;
}

}

// ---- SendMessage ----------------------------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return onMainThread([&] { return sendOnMainThread(hWnd, Msg, wParam, lParam); });
}

LRESULT SendMessage(fmx::TWindowHandle* hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return onMainThread([&]() -> LRESULT {
        if (!hWnd)
            return 0;
        return dispatchTo(hWnd->Form(), Msg, wParam, lParam);
    });
}

LRESULT SendTextMessage(HWND hWnd, UINT Msg, WPARAM wParam, rtl::StringView text)
{
    // A copy of our own keeps the text alive and zero-terminated for the whole call.
    const rtl::String terminated(text);
    return SendMessage(hWnd, Msg, wParam, reinterpret_cast<LPARAM>(terminated.c_str()));
}

// ---- The posted-message queue ---------------------------------------------------------

void TPostedMesssageQueue::Lock()
{
    queueLock().lock();
}

void TPostedMesssageQueue::UnLock()
{
    queueLock().unlock();
}

TPostedMesssageQueue::TPostedMesssageQueue()
{
    // The application-events component belongs to the main thread, whoever posts first.
    fmx::Synchronize([this] {
        FAppEvents = ControlServices().CreateApplicationEvents(
            fmx::TIdleEvent(this, &TPostedMesssageQueue::DeliverPostedMessages));
    });
}

TPostedMesssageQueue::~TPostedMesssageQueue() = default;

bool TPostedMesssageQueue::Enqueue(const TPostedMessage& message)
{
    if (message.Handle != 0 && UserObjects().GetType(static_cast<DWORD>(message.Handle)) != otWindow)
        return false;
    FItems.push_back(message);
    return true;
}

int TPostedMesssageQueue::Count()
{
    std::lock_guard lock(queueLock());
    return static_cast<int>(FItems.size());
}

bool TPostedMesssageQueue::dequeue(TPostedMessage& message)
{
    std::lock_guard lock(queueLock());
    if (FItems.empty())
        return false;
    message = FItems.front();
    FItems.pop_front();
    return true;
}

void TPostedMesssageQueue::DeliverPostedMessages(rtl::TObject*, bool&)
{
    TPostedMessage m;
    while (dequeue(m)) {
        const auto wParam = static_cast<WPARAM>(m.WParam);
        const auto lParam = static_cast<LPARAM>(m.LParam);
        if (m.Form)
            SendMessage(m.Form->GetHandle(), m.Msg, wParam, lParam);
        else if (m.WindowHandle)
            SendMessage(m.WindowHandle, m.Msg, wParam, lParam);
        else if (UserObjects().IsHWND(static_cast<DWORD>(m.Handle)))
            SendMessage(m.Handle, m.Msg, wParam, lParam);
        // Otherwise the window went away before the application became idle.
    }
}

TPostedMesssageQueue& PostedMessageQueue()
{
    {
        std::lock_guard lock(queueLock());
        if (postedMessageQueue)
            return *postedMessageQueue;
    }
    // Made outside the class lock: the constructor waits for the main thread, which may
    // be posting right now and so waiting for that very lock.
    auto* made = new TPostedMesssageQueue();
    TPostedMesssageQueue* spare = nullptr;
    {
        std::lock_guard lock(queueLock());
        if (!postedMessageQueue)
            postedMessageQueue = made;
        else
            spare = made;
    }
    // Another thread made one first; ours goes where its idle hook was made.
    if (spare)
        fmx::Synchronize([spare] { delete spare; });
    return *postedMessageQueue;
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    rtl::Assert(hWnd != HWND_BROADCAST && hWnd != 0, u"PostMessage: parameters not yet implemented");
    // A worker may post while the main thread destroys the window or, at program end,
    // frees the tables: the window is looked up, and the message queued, while the tables
    // are held.
    auto isWindow = [hWnd] {
        TWinInternalInUse tables;
        return tables.Open() && UserObjects().IsHWND(static_cast<DWORD>(hWnd));
    };
    if (!isWindow())
        return failWith(ERROR_INVALID_WINDOW_HANDLE);
    TPostedMessage message;
    message.Handle = hWnd;
    message.Msg = Msg;
    message.WParam = static_cast<int64_t>(wParam);
    message.LParam = lParam;
    TPostedMesssageQueue& queue = PostedMessageQueue();
    {
        TWinInternalInUse tables;
        std::lock_guard lock(queueLock());   // the class lock, as Lock/UnLock take it
        if (!tables.Open() || !queue.Enqueue(message))
            return failWith(ERROR_INVALID_WINDOW_HANDLE);
    }
    // A loop waiting for events would not become idle before the next one arrives;
    // the post is one.
    fmx::Application().WakeIdle();
    return TRUE;
}

// ---- PeekMessage ----------------------------------------------------------------------

BOOL PeekMessage(tagMSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (wMsgFilterMin != WM_PAINT || wMsgFilterMax != WM_PAINT)
        NotImplemented(u"PeekMessage");
    *lpMsg = tagMSG {};
    BOOL result = FALSE;
    fmx::TCommonCustomForm* form = formShowing(hWnd);
    if (form && form->GetHandle() && form->GetHandle()->Wnd().NeedsDisplay()) {
        result = TRUE;
        lpMsg->hwnd = ControlServices().FormHandle(form);
        lpMsg->message = WM_PAINT;
    }
    if (wRemoveMsg != PM_NOREMOVE)
        NotImplemented(u"PeekMessage: NO_REMOVE is needed");
    return result;
}

}
