// VLMac.AppEvnts: components that each receive the application's idle, exception and
// action-update events as if they were its only handler, newest-activated first.
#pragma once

#include "platform/fmx/Application.h"
#include "platform/rtl/Actions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Lists.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Windows.h"

namespace vlmac {

using TActionEvent = rtl::TActionEvent;
using TExceptionEvent = fmx::TExceptionEvent;
using TIdleEvent = fmx::TIdleEvent;
using TMessageEvent = rtl::TEvent<void(MSG& Msg, bool& Handled)>;
// What the hint about to show says of itself (nothing shows application hints here).
struct THintInfo {
    TVclControl* HintControl = nullptr;
    rtl::TPoint HintPos;
    int HintMaxWidth = 0;
    TColor HintColor = 0;
    rtl::TRect CursorRect;
    rtl::TPoint CursorPos;
    int ReshowTimeout = 0;
    int HideTimeout = 0;
    rtl::String HintStr;
    void* HintData = nullptr;
};
using TShowHintEvent = rtl::TEvent<void(rtl::String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TSettingChangeEvent =
    rtl::TEvent<void(rtl::TObject* Sender, int Flag, const rtl::String& Section, int32_t& Result)>;

class TCustomApplicationEvents : public rtl::TComponent {
    RTL_CLASS(TCustomApplicationEvents, rtl::TComponent)
public:
    // Makes the multicaster with the first component (the application must exist).
    explicit TCustomApplicationEvents(rtl::TComponent* AOwner);
    // Moves the component to the front of the dispatch order (after a running dispatch).
    void Activate();
    // The event being dispatched reaches no further component.
    void CancelDispatch();

    const TActionEvent& GetOnActionUpdate() const { return FOnActionUpdate; }
    void SetOnActionUpdate(const TActionEvent& e) { FOnActionUpdate = e; }
    const TActionEvent& GetOnActionExecute() const { return FOnActionExecute; }
    void SetOnActionExecute(const TActionEvent& e) { FOnActionExecute = e; }
    const TExceptionEvent& GetOnException() const { return FOnException; }
    void SetOnException(const TExceptionEvent& e) { FOnException = e; }
    const TIdleEvent& GetOnIdle() const { return FOnIdle; }
    void SetOnIdle(const TIdleEvent& e) { FOnIdle = e; }
    // Stored only: the platform never raises these.
    const rtl::TNotifyEvent& GetOnActivate() const { return FOnActivate; }
    void SetOnActivate(const rtl::TNotifyEvent& e) { FOnActivate = e; }
    const rtl::TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
    void SetOnDeactivate(const rtl::TNotifyEvent& e) { FOnDeactivate = e; }
    const rtl::TNotifyEvent& GetOnHint() const { return FOnHint; }
    void SetOnHint(const rtl::TNotifyEvent& e) { FOnHint = e; }
    const rtl::TNotifyEvent& GetOnMinimize() const { return FOnMinimize; }
    void SetOnMinimize(const rtl::TNotifyEvent& e) { FOnMinimize = e; }
    const rtl::TNotifyEvent& GetOnRestore() const { return FOnRestore; }
    void SetOnRestore(const rtl::TNotifyEvent& e) { FOnRestore = e; }
    const rtl::TNotifyEvent& GetOnModalBegin() const { return FOnModalBegin; }
    void SetOnModalBegin(const rtl::TNotifyEvent& e) { FOnModalBegin = e; }
    const rtl::TNotifyEvent& GetOnModalEnd() const { return FOnModalEnd; }
    void SetOnModalEnd(const rtl::TNotifyEvent& e) { FOnModalEnd = e; }
    const TMessageEvent& GetOnMessage() const { return FOnMessage; }
    void SetOnMessage(const TMessageEvent& e) { FOnMessage = e; }
    const THelpEvent& GetOnHelp() const { return FOnHelp; }
    void SetOnHelp(const THelpEvent& e) { FOnHelp = e; }
    const TShortCutEvent& GetOnShortCut() const { return FOnShortCut; }
    void SetOnShortCut(const TShortCutEvent& e) { FOnShortCut = e; }
    const TShowHintEvent& GetOnShowHint() const { return FOnShowHint; }
    void SetOnShowHint(const TShowHintEvent& e) { FOnShowHint = e; }
    const TSettingChangeEvent& GetOnSettingChange() const { return FOnSettingChange; }
    void SetOnSettingChange(const TSettingChangeEvent& e) { FOnSettingChange = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TActionEvent FOnActionExecute;
    TActionEvent FOnActionUpdate;
    TExceptionEvent FOnException;
    TMessageEvent FOnMessage;
    THelpEvent FOnHelp;
    rtl::TNotifyEvent FOnHint;
    TIdleEvent FOnIdle;
    rtl::TNotifyEvent FOnDeactivate;
    rtl::TNotifyEvent FOnActivate;
    rtl::TNotifyEvent FOnMinimize;
    rtl::TNotifyEvent FOnRestore;
    TShortCutEvent FOnShortCut;
    TShowHintEvent FOnShowHint;
    TSettingChangeEvent FOnSettingChange;
    rtl::TNotifyEvent FOnModalBegin;
    rtl::TNotifyEvent FOnModalEnd;
};

class TApplicationEvents : public TCustomApplicationEvents {
    RTL_CLASS(TApplicationEvents, TCustomApplicationEvents)
public:
    using TCustomApplicationEvents::TCustomApplicationEvents;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Owned by the application: takes over its idle, exception and action-update events
// and passes each to every application-events component, the last listed first.
class TMultiCaster : public rtl::TComponent {
    RTL_CLASS(TMultiCaster, rtl::TComponent)
public:
    explicit TMultiCaster(rtl::TComponent* AOwner);
    ~TMultiCaster() override;
    void BeforeDestruction() override;
    void AddAppEvent(TCustomApplicationEvents* AppEvent);
    void Activate(TCustomApplicationEvents* AppEvent);
    void CancelDispatch() { FCancelDispatching = true; }
    // False (and the component remembered) while a dispatch runs.
    bool CheckDispatching(TCustomApplicationEvents* AppEvent);
    int Count() const { return FAppEvents->Count(); }
    TCustomApplicationEvents* GetAppEvents(int Index) const;

private:
    void DoActionUpdate(rtl::TBasicAction* Action, bool& Handled);
    void DoException(rtl::TObject* Sender, const rtl::Exception& E);
    void DoIdle(rtl::TObject* Sender, bool& Done);
    // Calls `call` for each component listed when the dispatch began, newest first,
    // skipping any that has left the list since.
    template <class F>
    void dispatch(F call);
    void endDispatch();

    rtl::TComponentList* FAppEvents = nullptr;
    TCustomApplicationEvents* FCacheAppEvent = nullptr;
    bool FCancelDispatching = false;
    int FDispatching = 0;
};

// The multicaster, or nullptr before the first application-events component.
TMultiCaster* MultiCaster();

// The unit's start-up: the components join the control class group of form streams.
void InitializeAppEvnts();
void FinalizeAppEvnts();

}
