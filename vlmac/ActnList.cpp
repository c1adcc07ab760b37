/*
 * Adapts the run-time library's contained actions to the library's controls. An action list holds
 * an image list through a change link and free notification. It turns a key message into a
 * shortcut and matches it against each action's primary and secondary shortcuts. For both update
 * and execute, an action tries its list, the application, its own handler and an application
 * message, in that order. Control action links pass a new action value to the control only while
 * the control still shows the action's value, and control actions hand menu changes to those links
 * before storing them.
 */
#include "vlmac/ActnList.h"

#include "platform/fmx/Application.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/Controls.h"
#include "vlmac/ImgList.h"
#include "vlmac/Menus.h"

namespace vlmac {

// ---- TCustomActionList -----------------------------------------------------------------

TCustomActionList::TCustomActionList(rtl::TComponent* AOwner) : TContainedActionList(AOwner)
{
    // The link calls ImageListChange whenever the image list it is registered with changes; the
    // action list owns it and frees it in the destructor.
    FImageChangeLink = new TChangeLink();
    FImageChangeLink->OnChange = rtl::TNotifyEvent(this, &TCustomActionList::ImageListChange);
}

TCustomActionList::~TCustomActionList()
{
    delete std::exchange(FImageChangeLink, nullptr);
}

void TCustomActionList::ImageListChange(rtl::TObject* Sender)
{
    // Only the current image list raises Change; a notice from any other list is ignored.
    if (Sender == FImages)
        Change();
}

void TCustomActionList::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TContainedActionList::Notification(AComponent, Operation);
    // The base notification runs first; clearing through SetImages also unregisters the change
    // link while the dying image list still exists.
    if (Operation == rtl::TOperation::opRemove && AComponent == FImages)
        SetImages(nullptr);
}

void TCustomActionList::SetImages(TCustomImageList* Value)
{
    // The old list stops reporting to this action list before the field moves on; setting the same
    // list again unregisters and then re-registers the link.
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink);
        // Free notification makes Notification clear FImages when the image list is destroyed, so
        // the pointer never outlives it.
        Value->FreeNotification(this);
    }
}

bool TCustomActionList::IsShortCut(TWMKey& Message)
{
    // The shift state now, and Alt from the key data, as ShortCutFromMessage reads it.
    TShiftState shift = GetShiftState();
    if (Message.KeyData() & 0x20000000)
        shift |= fmx::ssAlt;
    // A result of 0 means the key gives no shortcut, and then no action is searched.
    const TShortCut shortCut = ShortCut(Message.CharCode(), shift);
    if (shortCut == 0)
        return false;
    // Actions are searched by index, so when two actions share a shortcut only the lower index
    // runs; entries that are not TCustomAction are skipped.
    for (int i = 0; i < ActionCount(); ++i) {
        auto* action = dynamic_cast<TCustomAction*>(Actions(i));
        if (!action)
            continue;
        // HandleShortCut's answer is returned as it is, so a match ends the search even when it
        // answers False.
        if (action->GetShortCut() == shortCut
            || (action->HasSecondaryShortCuts() && action->GetSecondaryShortCuts()->IndexOfShortCut(shortCut) >= 0))
            return action->HandleShortCut();
    }
    return false;
}

void TActionList::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TActionList>);
    builder.Object(u"Images", &TCustomActionList::GetImages, &TCustomActionList::SetImages);
    builder.Enumeration(u"State", rtl::TypeInfoActionListState(), &TActionList::GetState, &TActionList::SetState)
        .Default(int(rtl::TActionListState::asNormal));
    builder.Event(u"OnChange", &TActionList::GetOnChange, &TActionList::SetOnChange);
    builder.Event(u"OnExecute", &TActionList::GetOnExecute, &TActionList::SetOnExecute);
    builder.Event(u"OnStateChange", &TActionList::GetOnStateChange, &TActionList::SetOnStateChange);
    builder.Event(u"OnUpdate", &TActionList::GetOnUpdate, &TActionList::SetOnUpdate);
}

// ---- TShortCutList ---------------------------------------------------------------------

int TShortCutList::Add(const rtl::String& S)
{
    const int index = TCustomShortCutList::Add(S);
    // The parsed shortcut value is kept in the entry's object slot, cast to a pointer, beside its
    // text.
    SetObject(index, reinterpret_cast<rtl::TObject*>(uintptr_t(TextToShortCut(S))));
    return index;
}

void TShortCutList::DefineProperties(rtl::TFiler& Filer)
{
    // The texts are read through Add, so each gets its value.
    Filer.DefineProperty(
        u"Strings",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            // Clearing first makes the streamed texts replace the list instead of adding to what
            // the action already holds.
            Clear();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            reader.ReadListEnd();
        },
        [this](rtl::TWriter& writer) {
            // Only the texts are written, and only when the list has entries (the last argument);
            // Add recomputes their values when they are read back.
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        Count() > 0);
}

// ---- TCustomAction ---------------------------------------------------------------------

TCustomAction::~TCustomAction()
{
    // The two pictures belong to the action and are freed with it.
    delete std::exchange(FImage, nullptr);
    delete std::exchange(FMask, nullptr);
}

rtl::TCustomShortCutList* TCustomAction::CreateShortCutList()
{
    // Secondary shortcuts of these actions use TShortCutList, so every text added through Add also
    // gets its parsed value.
    return new TShortCutList();
}

TCustomImageList* TCustomAction::GetImages() const
{
    // GetActionList is a dynamic_cast, so an action held by a list of another class also gets
    // nullptr.
    TCustomActionList* list = GetActionList();
    return list ? list->GetImages() : nullptr;
}

bool TCustomAction::Update()
{
    // A suspended list's actions keep their state as it is, as they do not execute.
    if (FActionList && FActionList->GetState() != rtl::TActionListState::asNormal)
        return false;
    // Each step runs only if the one before did not report handled, so a list handler that handles
    // the update hides it from the application and OnUpdate.
    if (FActionList && FActionList->UpdateAction(this))
        return true;
    if (fmx::Application().UpdateAction(this))
        return true;
    if (rtl::TContainedAction::Update())
        return true;
    // SendAppMessage answers 0, so Update returns False whenever no earlier step handled it.
    return SendAppMessage(CM_ACTIONUPDATE, 0, reinterpret_cast<LPARAM>(this)) == 1;
}

bool TCustomAction::Execute()
{
    if (FActionList && FActionList->GetState() != rtl::TActionListState::asNormal)
        return false;
    // Update runs before the enabled test so that update handlers can enable or disable the action
    // for this very execution; its own result is ignored.
    Update();
    if (FEnabled && FAutoCheck) {
        // Worked cases: unchecked with GroupIndex 3 becomes checked; checked with GroupIndex 3
        // stays checked; checked with GroupIndex 0 becomes unchecked.
        if (!FChecked || FGroupIndex == 0)
            SetChecked(!FChecked);
    }
    // The toggle above already required FEnabled, so a disabled action neither toggles nor runs
    // any handler.
    if (!FEnabled)
        return false;
    if (FActionList && FActionList->ExecuteAction(this))
        return true;
    if (fmx::Application().ExecuteAction(this))
        return true;
    if (rtl::TContainedAction::Execute())
        return true;
    // As in Update, this step answers False, so Execute returns False when nothing earlier handled
    // it.
    return SendAppMessage(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(this)) == 1;
}

// ---- TAction ---------------------------------------------------------------------------

TAction::TAction(rtl::TComponent* AOwner) : TCustomAction(AOwner)
{
    FDisableIfNoHandler = true;
}

namespace {

// The stored tests of TAction's linked values: only what differs from the default.
template <class T>
void publishContainedAction(rtl::TClassBuilder& builder)
{
    using A = rtl::TContainedAction;
    // Enabled and Visible default to 1 and ImageIndex to -1, so an action with no image stores
    // nothing for it; the text properties are given no default.
    builder.Boolean(u"AutoCheck", &A::GetAutoCheck, &A::SetAutoCheck).Default(0);
    builder.Text(u"Caption", &A::GetCaption, &A::SetCaption);
    builder.Boolean(u"Checked", &A::GetChecked, &A::SetChecked).Default(0);
    builder.Boolean(u"Enabled", &A::GetEnabled, &A::SetEnabled).Default(1);
    builder.Integer(u"GroupIndex", &A::GetGroupIndex, &A::SetGroupIndex).Default(0);
    builder.Integer(u"HelpContext", &A::GetHelpContext, &A::SetHelpContext).Default(0);
    builder.Text(u"HelpKeyword", &A::GetHelpKeyword, &A::SetHelpKeyword);
    builder.Enumeration(u"HelpType", rtl::TypeInfoHelpType(), &A::GetHelpType, &A::SetHelpType)
        .Default(int(rtl::THelpType::htKeyword));
    builder.Text(u"Hint", &A::GetHint, &A::SetHint);
    builder.Integer(u"ImageIndex", &A::GetImageIndex, &A::SetImageIndex).Default(-1);
    builder.Object(u"SecondaryShortCuts", &A::GetSecondaryShortCuts, &A::SetSecondaryShortCuts)
        .Stored([](const rtl::TObject* instance) { return static_cast<const T*>(instance)->HasSecondaryShortCuts(); });
    builder.Integer(u"ShortCut", &A::GetShortCut, &A::SetShortCut).Default(0);
    builder.Boolean(u"Visible", &A::GetVisible, &A::SetVisible).Default(1);
    builder.Event(u"OnExecute", &A::GetOnExecute, &A::SetOnExecute);
    builder.Event(u"OnHint", &A::GetOnHint, &A::SetOnHint);
    builder.Event(u"OnUpdate", &A::GetOnUpdate, &A::SetOnUpdate);
}

}

void TAction::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TAction>);
    publishContainedAction<TAction>(builder);
}

// ---- TControlActionLink ----------------------------------------------------------------

void TControlActionLink::AssignClient(rtl::TObject* AClient)
{
    // A null client is accepted and leaves FClient null; any other object must be a TVclControl,
    // or EInvalidCast is raised.
    FClient = dynamic_cast<TVclControl*>(AClient);
    if (AClient && !FClient)
        throw rtl::EInvalidCast(u"Invalid class typecast");
}

namespace {

rtl::TContainedAction* containedAction(rtl::TBasicAction* action)
{
    return dynamic_cast<rtl::TContainedAction*>(action);
}

}

bool TControlActionLink::IsCaptionLinked()
{
    // Worked case: action caption "Open" and control text "Open" are linked; once the control's
    // text is set to "Load" by hand they differ, and SetCaption leaves the control alone. The
    // tests below follow the same pattern.
    return TActionLink::IsCaptionLinked() && FClient->GetText() == containedAction(FAction)->GetCaption();
}

bool TControlActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == containedAction(FAction)->GetEnabled();
}

bool TControlActionLink::IsHelpLinked()
{
    if (!TActionLink::IsHelpLinked())
        return false;
    rtl::TContainedAction* action = containedAction(FAction);
    // Help counts as linked only when all three help values match, and this one test guards
    // SetHelpContext, SetHelpKeyword and SetHelpType alike.
    return FClient->GetHelpContext() == action->GetHelpContext() && FClient->GetHelpKeyword() == action->GetHelpKeyword()
        && FClient->GetHelpType() == action->GetHelpType();
}

bool TControlActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && FClient->GetHint() == containedAction(FAction)->GetHint();
}

bool TControlActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && FClient->GetVisible() == containedAction(FAction)->GetVisible();
}

bool TControlActionLink::IsOnExecuteLinked()
{
    // The control's OnClick stands for the action's OnExecute, so a click handler assigned by hand
    // is kept.
    return TActionLink::IsOnExecuteLinked() && FClient->GetOnClick() == FAction->GetOnExecute();
}

bool TControlActionLink::IsDropdownMenuLinked()
{
    // Both drop-down properties count as linked for every control action, with no value compared;
    // this link's setters for them do nothing.
    return dynamic_cast<TCustomControlAction*>(FAction) != nullptr;
}

bool TControlActionLink::IsEnableDropdownLinked()
{
    return dynamic_cast<TCustomControlAction*>(FAction) != nullptr;
}

bool TControlActionLink::IsPopupMenuLinked()
{
    auto* action = dynamic_cast<TCustomControlAction*>(FAction);
    // The client's popup menu must equal the action's current one; a plain TCustomAction is never
    // popup-linked.
    return action && FClient->GetPopupMenu() == action->GetPopupMenu();
}

void TControlActionLink::SetCaption(const rtl::String& Value)
{
    // Each setter forwards the value only while its Is...Linked test holds, and that test compares
    // the control with the action's value at the moment of the call.
    if (IsCaptionLinked())
        FClient->SetText(Value);
}

void TControlActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        FClient->SetEnabled(Value);
}

void TControlActionLink::SetHelpContext(int Value)
{
    if (IsHelpLinked())
        FClient->SetHelpContext(Value);
}

void TControlActionLink::SetHelpKeyword(const rtl::String& Value)
{
    if (IsHelpLinked())
        FClient->SetHelpKeyword(Value);
}

void TControlActionLink::SetHelpType(rtl::THelpType Value)
{
    if (IsHelpLinked())
        FClient->SetHelpType(Value);
}

void TControlActionLink::SetHint(const rtl::String& Value)
{
    if (IsHintLinked())
        FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        FClient->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const rtl::TNotifyEvent& Value)
{
    if (IsOnExecuteLinked())
        FClient->SetOnClick(Value);
}

void TControlActionLink::SetPopupMenu(TPopupMenu* Value)
{
    if (IsPopupMenuLinked())
        FClient->SetPopupMenu(Value);
}

// ---- TCustomControlAction --------------------------------------------------------------

void TCustomControlAction::setMenu(TPopupMenu*& field, TPopupMenu* Value, void (TActionLink::*tell)(TPopupMenu*))
{
    // Setting the same menu again does nothing: no link is told and Change is not raised.
    if (Value == field)
        return;
    if (field)
        field->RemoveFreeNotification(this);
    for (int i = 0; i < ClientCount(); ++i) {
        // Links are told while the field still holds the old menu, so IsPopupMenuLinked compares
        // each control with the old menu: a control still showing it gets the new one, while a
        // control given another menu by hand keeps it.
        if (auto* link = dynamic_cast<TControlActionLink*>(Clients(i)))
            (link->*tell)(Value);
    }
    field = Value;
    if (Value)
        Value->FreeNotification(this);
    // Change is raised only after the field holds the new menu.
    Change();
}

void TCustomControlAction::SetDropdownMenu(TPopupMenu* Value)
{
    setMenu(FDropdownMenu, Value, &TActionLink::SetDropdownMenu);
}

void TCustomControlAction::SetPopupMenu(TPopupMenu* Value)
{
    setMenu(FPopupMenu, Value, &TActionLink::SetPopupMenu);
}

void TCustomControlAction::SetEnableDropdown(bool Value)
{
    // The order is the same as in setMenu: the links, then the field, then Change; a repeated
    // value is ignored.
    if (Value == FEnableDropdown)
        return;
    for (int i = 0; i < ClientCount(); ++i) {
        if (auto* link = dynamic_cast<TControlActionLink*>(Clients(i)))
            link->SetEnableDropdown(Value);
    }
    FEnableDropdown = Value;
    Change();
}

void TCustomControlAction::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TCustomAction::Notification(AComponent, Operation);
    // Only removals matter; a menu used as both the drop-down and the popup menu is cleared from
    // both fields.
    if (Operation != rtl::TOperation::opRemove)
        return;
    if (AComponent == FDropdownMenu)
        SetDropdownMenu(nullptr);
    if (AComponent == FPopupMenu)
        SetPopupMenu(nullptr);
}

void TControlAction::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TControlAction>);
    publishContainedAction<TControlAction>(builder);
    // The menus are object references with no default; EnableDropdown is stored only when true.
    builder.Object(u"DropdownMenu", &TCustomControlAction::GetDropdownMenu, &TCustomControlAction::SetDropdownMenu);
    builder.Boolean(u"EnableDropdown", &TCustomControlAction::GetEnableDropdown, &TCustomControlAction::SetEnableDropdown)
        .Default(0);
    builder.Object(u"PopupMenu", &TCustomControlAction::GetPopupMenu, &TCustomControlAction::SetPopupMenu);
}

// ---- THintAction -----------------------------------------------------------------------

THintAction::THintAction(rtl::TComponent* AOwner) : TCustomAction(AOwner)
{
    FDisableIfNoHandler = false;
}

void THintAction::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<THintAction>);
    builder.Text(u"Hint", &THintAction::GetHint, &THintAction::SetHint);
}

// ---- Unit ------------------------------------------------------------------------------

LRESULT SendAppMessage(UINT, WPARAM, LPARAM)
{
    // Because of this 0, the message steps of Update and Execute never report handled.
    return 0;
}

void RegisterActionClasses()
{
    rtl::RegisterClasses({ TActionList::StaticClassType(), TAction::StaticClassType(),
                           TControlAction::StaticClassType(), THintAction::StaticClassType() });
}

}
