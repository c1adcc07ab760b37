#include "platform/fmx/Application.h"

#include "platform/fmx/Dialogs.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/fmx/Threads.h"
#include "platform/native/Callbacks.h"
#include "platform/native/Dialogs.h"
#include "platform/native/Display.h"

#include <glib.h>

#include <algorithm>
#include <cstdio>

namespace fmx {

namespace {

TApplication* application = nullptr;

// The run-time library's way of showing an exception: its message, ending with a
// full stop unless it already ends with punctuation.
void showInMessageBox(const rtl::Exception& e)
{
    rtl::String text = e.Message();
    if (!text.empty() && text.back() > u'.')
        text += u'.';
    native::ShowMessageBox(Application().GetTitle(), text, DialogParent());
}

TShowExceptionProc exceptionDisplay = showInMessageBox;

void handleCallbackException()
{
    Application().HandleException(nullptr);
}

gboolean idleCallback(gpointer data)
{
    auto* self = static_cast<TApplication*>(data);
    native::Guarded([&] {
        if (!self->DoIdle())
            self->WakeIdle();
    });
    return G_SOURCE_REMOVE;
}

}

TApplication::TApplication(rtl::TComponent* owner) : TComponent(owner)
{
    // A new application runs hand-overs again, though an earlier one's loop has ended.
    ResumeHandOvers();
}

rtl::String TApplication::GetTitle() const
{
    if (FTitle.empty() && FMainForm)
        return FMainForm->GetCaption();
    return FTitle;
}

TApplication::~TApplication()
{
    // A pending idle pass must not reach the freed object.
    while (g_source_remove_by_user_data(this)) {
    }
    if (application == this)
        application = nullptr;
}

void TApplication::Initialize()
{
    if (FInitialized)
        return;
    if (!native::Initialize())
        throw rtl::EOSError(u"Cannot open the display", 0);
    native::SetExceptionHandler(handleCallbackException);
    FInitialized = true;
}

TCommonCustomForm* TApplication::GetModalForm() const
{
    const auto& stack = WindowService().ModalStack;
    return stack.empty() ? nullptr : stack.back();
}

void TApplication::PushModalForm(TCommonCustomForm* form)
{
    WindowService().ModalStack.push_back(form);
}

void TApplication::PopModalForm(TCommonCustomForm* form)
{
    std::erase(WindowService().ModalStack, form);
}

void TApplication::formCreated(TCommonCustomForm* form)
{
    if (!FMainForm)
        SetMainForm(form);
}

void TApplication::SetMainForm(TCommonCustomForm* form)
{
    if (FMainForm)
        FMainForm->RemoveFreeNotification(this);
    FMainForm = form;
    if (FMainForm)
        FMainForm->FreeNotification(this);
}

void TApplication::Notification(rtl::TComponent* component, rtl::TOperation operation)
{
    Inherited::Notification(component, operation);
    if (operation != rtl::TOperation::opRemove)
        return;
    if (component == FMainForm)
        FMainForm = nullptr;
    std::erase(FReleased, component);
}

void TApplication::Run()
{
    FRunning = true;
    FTerminated = false;
    ResumeHandOvers();
    if (FMainForm) {
        try {
            FMainForm->Show();
        } catch (...) {
            HandleException(this);
        }
    }
    WakeIdle();
    while (!FTerminated) {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    }
    FRunning = false;
    // No turn of the loop will run a worker's hand-over now: the ones waiting, and any
    // later one, return without running.
    CancelHandOvers();
}

void TApplication::Terminate()
{
    FTerminated = true;
    g_main_context_wakeup(nullptr);
}

void TApplication::HandleMessage()
{
    // Nothing waiting and no idle pass since the last event: the application becomes
    // idle now, before the loop waits. Events that never asked for an idle pass (a
    // hosted widget's own, a loop just begun) are followed by one all the same.
    if (FIdleOwed && !g_main_context_pending(nullptr))
        idleCallback(this);
    const uint64_t passes = FIdlePasses;
    if (g_main_context_iteration(nullptr, TRUE) && FIdlePasses == passes)
        FIdleOwed = true;
}

void TApplication::ProcessMessages()
{
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

void TApplication::AddIdleHandler(const TIdleEvent& handler)
{
    FIdleHandlers.push_back(handler);
}

void TApplication::RemoveIdleHandler(const TIdleEvent& handler)
{
    auto found = std::find(FIdleHandlers.begin(), FIdleHandlers.end(), handler);
    if (found != FIdleHandlers.end())
        *found = TIdleEvent();   // cleared, not erased: DoIdle may be walking the list
}

void TApplication::WakeIdle()
{
    if (!FIdlePending.exchange(true))
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, idleCallback, this, nullptr);
}

bool TApplication::DoIdle()
{
    FIdlePending = false;
    FIdleOwed = false;
    ++FIdlePasses;
    freeReleased();
    bool done = true;
    if (FOnIdle)
        FOnIdle(this, done);
    // By index: a handler may add another, which then runs in this same pass.
    for (size_t i = 0; i < FIdleHandlers.size(); ++i) {
        TIdleEvent handler = FIdleHandlers[i];
        if (!handler)
            continue;
        bool handlerDone = true;
        handler(this, handlerDone);
        done = done && handlerDone;
    }
    std::erase(FIdleHandlers, TIdleEvent());
    return done;
}

void TApplication::ReleaseLater(rtl::TComponent* component)
{
    if (std::find(FReleased.begin(), FReleased.end(), component) != FReleased.end())
        return;
    FReleased.push_back(component);
    component->FreeNotification(this);
    WakeIdle();
}

void TApplication::freeReleased()
{
    while (!FReleased.empty()) {
        rtl::TComponent* component = FReleased.back();
        FReleased.pop_back();
        component->RemoveFreeNotification(this);
        rtl::Free(component);
    }
}

bool TApplication::ExecuteAction(rtl::TBasicAction* Action)
{
    bool handled = false;
    if (FOnActionExecute)
        FOnActionExecute(Action, handled);
    return handled;
}

bool TApplication::UpdateAction(rtl::TBasicAction* Action)
{
    bool handled = false;
    if (FOnActionUpdate)
        FOnActionUpdate(Action, handled);
    return handled;
}

void TApplication::HandleException(rtl::TObject* sender)
{
    auto deliver = [&](const rtl::Exception& e) {
        if (FOnException)
            FOnException(sender, e);
        else
            ShowException(e);
    };
    try {
        try {
            throw;
        } catch (const rtl::Exception& e) {
            deliver(e);
        } catch (const std::exception& e) {
            deliver(rtl::Exception(rtl::FromUtf8(e.what())));
        } catch (...) {
            deliver(rtl::Exception(u"Unknown exception"));
        }
    } catch (...) {
        // The handler itself failed; there is nothing left to hand this to.
        std::fprintf(stderr, "Exception in the application's exception handling\n");
    }
}

void TApplication::ShowException(const rtl::Exception& e)
{
    exceptionDisplay(e);
}

TShowExceptionProc TApplication::SetExceptionDisplay(TShowExceptionProc display)
{
    TShowExceptionProc previous = exceptionDisplay;
    exceptionDisplay = display ? display : showInMessageBox;
    return previous;
}

TApplication& Application()
{
    if (!application)
        application = rtl::New<TApplication>(nullptr);
    return *application;
}

void FinalizeApplication()
{
    TApplication* doomed = application;
    application = nullptr;
    rtl::Free(doomed);
    native::SetExceptionHandler(nullptr);
}

}
