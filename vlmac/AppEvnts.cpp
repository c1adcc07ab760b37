/*
 * Fans the application's idle, exception and action-update events out to any number of
 * application-events components. The first component creates a single multicaster owned by the
 * application. It replaces the application's three handlers with its own and lists the components
 * without owning them. Each event walks a snapshot of that list from its end, so the most recently
 * added or activated component runs first, and CancelDispatch stops the walk. A component
 * activated during a dispatch is moved only when the outermost dispatch ends.
 */
#include "vlmac/AppEvnts.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/Controls.h"

#include <vector>

namespace vlmac {

namespace {

// Shared by every component and the multicaster; nullptr before the first component and again once
// the multicaster starts being destroyed.
TMultiCaster* multiCaster = nullptr;

}

TMultiCaster* MultiCaster()
{
    return multiCaster;
}

// ---- TCustomApplicationEvents ----------------------------------------------------------

TCustomApplicationEvents::TCustomApplicationEvents(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    if (!multiCaster)
        multiCaster = rtl::New<TMultiCaster>(&fmx::Application());
    // Adding the same component twice has no effect.
    multiCaster->AddAppEvent(this);
}

void TCustomApplicationEvents::Activate()
{
    // Once the multicaster is gone, Activate and CancelDispatch do nothing.
    if (multiCaster)
        multiCaster->Activate(this);
}

void TCustomApplicationEvents::CancelDispatch()
{
    if (multiCaster)
        multiCaster->CancelDispatch();
}

void TCustomApplicationEvents::Publish(rtl::TClassBuilder& builder)
{
}

void TApplicationEvents::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TApplicationEvents>);
    builder.Event(u"OnActionExecute", &TCustomApplicationEvents::GetOnActionExecute,
        &TCustomApplicationEvents::SetOnActionExecute);
    builder.Event(u"OnActionUpdate", &TCustomApplicationEvents::GetOnActionUpdate,
        &TCustomApplicationEvents::SetOnActionUpdate);
    builder.Event(u"OnActivate", &TCustomApplicationEvents::GetOnActivate, &TCustomApplicationEvents::SetOnActivate);
    builder.Event(u"OnDeactivate", &TCustomApplicationEvents::GetOnDeactivate,
        &TCustomApplicationEvents::SetOnDeactivate);
    builder.Event(u"OnException", &TCustomApplicationEvents::GetOnException, &TCustomApplicationEvents::SetOnException);
    builder.Event(u"OnIdle", &TCustomApplicationEvents::GetOnIdle, &TCustomApplicationEvents::SetOnIdle);
    builder.Event(u"OnHint", &TCustomApplicationEvents::GetOnHint, &TCustomApplicationEvents::SetOnHint);
    builder.Event(u"OnMinimize", &TCustomApplicationEvents::GetOnMinimize, &TCustomApplicationEvents::SetOnMinimize);
    builder.Event(u"OnModalBegin", &TCustomApplicationEvents::GetOnModalBegin,
        &TCustomApplicationEvents::SetOnModalBegin);
    builder.Event(u"OnModalEnd", &TCustomApplicationEvents::GetOnModalEnd, &TCustomApplicationEvents::SetOnModalEnd);
    builder.Event(u"OnRestore", &TCustomApplicationEvents::GetOnRestore, &TCustomApplicationEvents::SetOnRestore);
    builder.Event(u"OnHelp", &TCustomApplicationEvents::GetOnHelp, &TCustomApplicationEvents::SetOnHelp);
    builder.Event(u"OnMessage", &TCustomApplicationEvents::GetOnMessage, &TCustomApplicationEvents::SetOnMessage);
    builder.Event(u"OnShowHint", &TCustomApplicationEvents::GetOnShowHint, &TCustomApplicationEvents::SetOnShowHint);
    builder.Event(u"OnShortCut", &TCustomApplicationEvents::GetOnShortCut, &TCustomApplicationEvents::SetOnShortCut);
    builder.Event(u"OnSettingChange", &TCustomApplicationEvents::GetOnSettingChange,
        &TCustomApplicationEvents::SetOnSettingChange);
}

// ---- TMultiCaster ----------------------------------------------------------------------

TMultiCaster::TMultiCaster(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    FAppEvents = new rtl::TComponentList(false);
    fmx::TApplication& application = fmx::Application();
    // Any handler already set on these three application events is replaced, not chained.
    application.SetOnActionUpdate(rtl::TActionEvent(this, &TMultiCaster::DoActionUpdate));
    application.SetOnException(fmx::TExceptionEvent(this, &TMultiCaster::DoException));
    application.SetOnIdle(fmx::TIdleEvent(this, &TMultiCaster::DoIdle));
}

void TMultiCaster::BeforeDestruction()
{
    // Clearing the pointer before destruction proper means components no longer reach this
    // multicaster while it is torn down.
    if (multiCaster == this)
        multiCaster = nullptr;
    fmx::TApplication& application = fmx::Application();
    // Empty events leave the application with no handler instead of one bound to a freed object.
    application.SetOnActionUpdate({});
    application.SetOnException({});
    application.SetOnIdle({});
    TComponent::BeforeDestruction();
}

TMultiCaster::~TMultiCaster()
{
    if (multiCaster == this)
        multiCaster = nullptr;
    delete std::exchange(FAppEvents, nullptr);
}

void TMultiCaster::AddAppEvent(TCustomApplicationEvents* AppEvent)
{
    if (FAppEvents->IndexOf(AppEvent) < 0)
        FAppEvents->Add(AppEvent);
}

void TMultiCaster::Activate(TCustomApplicationEvents* AppEvent)
{
    if (!CheckDispatching(AppEvent))
        return;
    const int index = FAppEvents->IndexOf(AppEvent);
    // Moving a component to the end makes it first in the next dispatch; one already last stays in
    // place. Example: [A,B,C] with Activate(A) gives [B,C,A], dispatched A, C, B.
    if (index >= 0 && index != FAppEvents->Count() - 1) {
        FAppEvents->Remove(AppEvent);
        FAppEvents->Add(AppEvent);
    }
}

bool TMultiCaster::CheckDispatching(TCustomApplicationEvents* AppEvent)
{
    if (FDispatching > 0) {
        // Only one component is remembered: activating A and then B during the same dispatch moves
        // just B afterwards.
        FCacheAppEvent = AppEvent;
        return false;
    }
    return true;
}

TCustomApplicationEvents* TMultiCaster::GetAppEvents(int Index) const
{
    return static_cast<TCustomApplicationEvents*>(FAppEvents->Items(Index));
}

template <class F>
void TMultiCaster::dispatch(F call)
{
    // A handler may free components, its own included: the dispatch goes over the
    // components listed when it began and skips any that has left the list since.
    std::vector<TCustomApplicationEvents*> snapshot;
    snapshot.reserve(size_t(FAppEvents->Count()));
    // Walking from the last index makes the newest component receive the event first.
    for (int i = FAppEvents->Count() - 1; i >= 0; --i)
        snapshot.push_back(GetAppEvents(i));
    // A counter rather than a flag tracks nested dispatches; the catch keeps it balanced when a
    // handler throws, which would otherwise defer every later Activate.
    ++FDispatching;
    try {
        for (TCustomApplicationEvents* appEvent : snapshot) {
            if (FAppEvents->IndexOf(appEvent) < 0)
                continue;
            call(*appEvent);
            // A cancel stops this dispatch at once; endDispatch clears the flag so the next
            // dispatch runs in full.
            if (FCancelDispatching)
                break;
        }
    } catch (...) {
        endDispatch();
        throw;
    }
    endDispatch();
}

void TMultiCaster::endDispatch()
{
    if (FDispatching > 0) {
        --FDispatching;
        // The cancel flag resets when any level ends, so a cancel inside a nested dispatch does
        // not also stop the outer one.
        FCancelDispatching = false;
        // The remembered Activate is applied only when the outermost dispatch ends, so the list is
        // never reordered under a running dispatch.
        if (FDispatching == 0 && FCacheAppEvent) {
            TCustomApplicationEvents* cached = std::exchange(FCacheAppEvent, nullptr);
            const int index = FAppEvents->IndexOf(cached);
            if (index >= 0 && index != FAppEvents->Count() - 1) {
                FAppEvents->Remove(cached);
                FAppEvents->Add(cached);
            }
        }
    }
}

void TMultiCaster::DoActionUpdate(rtl::TBasicAction* Action, bool& Handled)
{
    dispatch([&](TCustomApplicationEvents& appEvent) {
        // Handled reaches every handler and does not end the dispatch; only CancelDispatch does.
        if (appEvent.GetOnActionUpdate())
            appEvent.GetOnActionUpdate()(Action, Handled);
    });
}

void TMultiCaster::DoException(rtl::TObject* Sender, const rtl::Exception& E)
{
    // For EAbort no handler is called, yet a component that has a handler still counts as found.
    const bool abort = dynamic_cast<const rtl::EAbort*>(&E) != nullptr;
    bool handlerFound = false;
    dispatch([&](TCustomApplicationEvents& appEvent) {
        if (appEvent.GetOnException()) {
            if (!abort)
                appEvent.GetOnException()(Sender, E);
            handlerFound = true;
        }
    });
    // The application's own exception display appears only when no component has an OnException
    // handler, and never for EAbort.
    if (!handlerFound && !abort)
        fmx::Application().ShowException(E);
}

void TMultiCaster::DoIdle(rtl::TObject* Sender, bool& Done)
{
    dispatch([&](TCustomApplicationEvents& appEvent) {
        if (appEvent.GetOnIdle())
            appEvent.GetOnIdle()(Sender, Done);
    });
}

// ---- Unit ------------------------------------------------------------------------------

void InitializeAppEvnts()
{
    rtl::GroupDescendentsWith(TCustomApplicationEvents::StaticClassType(), TVclControl::StaticClassType());
    rtl::RegisterClass(TApplicationEvents::StaticClassType());
}

void FinalizeAppEvnts()
{
}

}
