// The application object: start-up, the forms it creates, the event loop on the GLib
// main loop, the idle event, and the handling of exceptions that leave event handlers.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/rtl/Actions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace fmx {

// Called each time the application becomes idle; a handler that leaves Done False is
// called again at once.
using TIdleEvent = rtl::TEvent<void(rtl::TObject* sender, bool& done)>;
// Called for an exception that left an event handler, in place of showing it.
using TExceptionEvent = rtl::TEvent<void(rtl::TObject* sender, const rtl::Exception& e)>;
// What shows an exception nobody handled: a message box, or a test's recorder.
using TShowExceptionProc = void (*)(const rtl::Exception& e);

class TApplication : public rtl::TComponent {
    RTL_CLASS(TApplication, rtl::TComponent)
public:
    explicit TApplication(rtl::TComponent* owner);
    ~TApplication() override;

    // Opens the window system and routes exceptions from its callbacks here. Raises
    // EOSError when there is no display.
    void Initialize();

    // Creates a form owned by the application; the first one becomes the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = rtl::New<T>(this);
        formCreated(reference);
    }

    // Shows the main form and runs the event loop until Terminate (or the main form is
    // closed). An exception that escapes an event is handled and the loop goes on.
    void Run();
    // Ends Run at the loop's next turn.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // One turn of the loop: becomes idle when nothing is waiting and an event was
    // handled since the last idle pass, then waits for an event and handles it.
    void HandleMessage();
    // Handles every event that is waiting, without waiting for more.
    void ProcessMessages();

    // The form whose ShowModal runs (the innermost one), or nullptr: the top of the
    // window service's modal stack.
    TCommonCustomForm* GetModalForm() const;
    void PushModalForm(TCommonCustomForm* form);
    void PopModalForm(TCommonCustomForm* form);

    TCommonCustomForm* GetMainForm() const { return FMainForm; }
    void SetMainForm(TCommonCustomForm* form);
    // The title set, else the main form's caption.
    rtl::String GetTitle() const;
    void SetTitle(const rtl::String& title) { FTitle = title; }

    const TIdleEvent& GetOnIdle() const { return FOnIdle; }
    void SetOnIdle(const TIdleEvent& handler) { FOnIdle = handler; }
    const TExceptionEvent& GetOnException() const { return FOnException; }
    void SetOnException(const TExceptionEvent& handler) { FOnException = handler; }

    // An action's hooks before its own handlers: OnActionExecute / OnActionUpdate, their
    // Handled (False without a handler). One handler each; setting one replaces it.
    bool ExecuteAction(rtl::TBasicAction* Action);
    bool UpdateAction(rtl::TBasicAction* Action);
    const rtl::TActionEvent& GetOnActionExecute() const { return FOnActionExecute; }
    void SetOnActionExecute(const rtl::TActionEvent& handler) { FOnActionExecute = handler; }
    const rtl::TActionEvent& GetOnActionUpdate() const { return FOnActionUpdate; }
    void SetOnActionUpdate(const rtl::TActionEvent& handler) { FOnActionUpdate = handler; }

    // Further idle handlers (the application-events components), called after OnIdle
    // in the order they were added.
    void AddIdleHandler(const TIdleEvent& handler);
    void RemoveIdleHandler(const TIdleEvent& handler);

    // Marks that an event was handled: the application becomes idle once the loop has
    // nothing else waiting. Safe on any thread.
    void WakeIdle();
    // Runs the idle handlers now; the combined Done.
    bool DoIdle();

    // For use inside a catch block: the exception in flight goes to OnException, or is
    // shown when that is unassigned. Exceptions that are not rtl::Exception are shown
    // with their text.
    void HandleException(rtl::TObject* sender);
    // Shows the exception through the installed display (a message box by default).
    void ShowException(const rtl::Exception& e);
    // Replaces what shows exceptions; nullptr restores the message box. Returns the
    // previous one.
    static TShowExceptionProc SetExceptionDisplay(TShowExceptionProc display);

    // Frees the component when the application next becomes idle (a form that asked to
    // be freed from inside one of its own handlers).
    void ReleaseLater(rtl::TComponent* component);

protected:
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;

private:
    void formCreated(TCommonCustomForm* form);
    void freeReleased();

    bool FInitialized = false;
    bool FTerminated = false;
    bool FRunning = false;
    TCommonCustomForm* FMainForm = nullptr;
    rtl::String FTitle;
    TIdleEvent FOnIdle;
    TExceptionEvent FOnException;
    rtl::TActionEvent FOnActionExecute;
    rtl::TActionEvent FOnActionUpdate;
    std::vector<TIdleEvent> FIdleHandlers;
    std::vector<rtl::TComponent*> FReleased;
    std::atomic<bool> FIdlePending { false };
    // HandleMessage's bookkeeping: an event was handled since the last idle pass, and
    // the number of passes so far.
    bool FIdleOwed = true;
    uint64_t FIdlePasses = 0;
};

// The application object, made on first use.
TApplication& Application();
// Program end: frees the application and with it every form it owns.
void FinalizeApplication();

}
