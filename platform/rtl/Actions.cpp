/*
 * Connects client links to actions and groups actions into ordered lists. A TBasicAction keeps its
 * links in FClients, and RegisterChanges and UnRegisterChanges keep each link's FAction in step
 * with that list; links reach them through SetAction. The TContainedAction setters push a new
 * value to every link first, then store it and call Change, which passes on to the owning list's
 * OnChange. TContainedActionList keeps FActions in order; AddAction and RemoveAction maintain each
 * action's FActionList and a free notification, so destroying an action drops it from the list
 * through Notification.
 */
#include "platform/rtl/Actions.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace rtl {

// ---- TBasicActionLink ------------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject*)
{
    // A virtual call here would not reach the client's link class: each link class
    // calls its own AssignClient from its constructor.
}

// Unregistering here keeps the action from holding a pointer to a destroyed link.
TBasicActionLink::~TBasicActionLink()
{
    if (FAction)
        FAction->UnRegisterChanges(this);
}

void TBasicActionLink::Change()
{
    if (OnChange)
        OnChange(FAction);
}

bool TBasicActionLink::Execute(TComponent* AComponent)
{
    if (!FAction)
        return false;
    // The action is kept in a local because the handler may unlink this link. The reset runs on
    // return or exception, but clears the component only if the link still has an action.
    TBasicAction* action = FAction;
    action->SetActionComponent(AComponent);
    struct TReset {
        TBasicActionLink* link;
        ~TReset()
        {
            if (link->FAction)
                link->FAction->SetActionComponent(nullptr);
        }
    } reset { this };
    return action->Execute();
}

bool TBasicActionLink::Update()
{
    // Without an action this reports false and does nothing.
    return FAction && FAction->Update();
}

// The equality check keeps FClients free of duplicates. The old action drops the link before the
// new one takes it.
void TBasicActionLink::SetAction(TBasicAction* Value)
{
    if (Value == FAction)
        return;
    if (FAction)
        FAction->UnRegisterChanges(this);
    FAction = Value;
    if (Value)
        Value->RegisterChanges(this);
}

// ---- TBasicAction ----------------------------------------------------------------------

void TBasicAction::Publish(TClassBuilder& builder)
{
    // Publishes both events by name, with their getters and setters, to the class description.
    builder.Event(u"OnExecute", &TBasicAction::GetOnExecute, &TBasicAction::SetOnExecute);
    builder.Event(u"OnUpdate", &TBasicAction::GetOnUpdate, &TBasicAction::SetOnUpdate);
}

// Each SetAction(nullptr) erases the back entry through UnRegisterChanges, so the loop shrinks the
// list by one per pass and ends.
TBasicAction::~TBasicAction()
{
    // Links still registered lose their action (each SetAction unregisters itself).
    while (!FClients.empty())
        FClients.back()->SetAction(nullptr);
}

void TBasicAction::BeforeDestruction()
{
    // Clients that asked are told first (they unlink themselves), then the rest lose
    // their action.
    TComponent::BeforeDestruction();
    while (!FClients.empty())
        FClients.back()->SetAction(nullptr);
}

// The result says whether a handler exists, not anything the handler did.
bool TBasicAction::Execute()
{
    if (!FOnExecute)
        return false;
    FOnExecute(this);
    return true;
}

bool TBasicAction::Update()
{
    if (!FOnUpdate)
        return false;
    FOnUpdate(this);
    return true;
}

// No duplicate check happens here; SetAction removes the link from its previous action and filters
// repeats before calling this.
void TBasicAction::RegisterChanges(TBasicActionLink* Value)
{
    Value->FAction = this;
    FClients.push_back(Value);
}

// A link that is not registered is ignored, and its FAction is left as it is.
void TBasicAction::UnRegisterChanges(TBasicActionLink* Value)
{
    auto it = std::find(FClients.begin(), FClients.end(), Value);
    if (it == FClients.end())
        return;
    FClients.erase(it);
    Value->FAction = nullptr;
}

void TBasicAction::SetActionComponent(TComponent* Value)
{
    // Only set for the length of one Execute and never read through afterwards: a free
    // notification here would undo the clients' own (it is kept per pair of components).
    FActionComponent = Value;
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value)
{
    if (Value == FOnExecute)
        return;
    // Iterates over a copy so the loop survives any link that changes the client list inside its
    // setter.
    for (TBasicActionLink* link : std::vector(FClients))
        link->SetOnExecute(Value);
    FOnExecute = Value;
    Change();
}

void TBasicAction::SetOnUpdate(const TNotifyEvent& Value)
{
    if (Value == FOnUpdate)
        return;
    FOnUpdate = Value;
    Change();
}

void TBasicAction::Change()
{
    // Each setter has told the links already; a link's OnChange is not rerun here, so a
    // value a client changed by hand stays its own.
}

// ---- TContainedActionLink --------------------------------------------------------------

bool TContainedActionLink::DefaultIsLinked() const
{
    // A link counts as linked only when its action is a TContainedAction.
    return dynamic_cast<TContainedAction*>(FAction) != nullptr;
}

// ---- TCustomShortCutList ---------------------------------------------------------------

int TCustomShortCutList::IndexOfShortCut(TShortCut ShortCut) const
{
    // A linear search returning the first matching index, or -1.
    for (int i = 0; i < Count(); ++i) {
        if (GetShortCuts(i) == ShortCut)
            return i;
    }
    return -1;
}

// ---- TContainedAction ------------------------------------------------------------------

const TTypeInfo& TypeInfoHelpType()
{
    // Function-local statics are built once, on first use, and shared afterwards.
    static const TTypeInfo type = TTypeInfo::Enumeration(u"THelpType", { u"htKeyword", u"htContext" });
    return type;
}

const TTypeInfo& TypeInfoActionListState()
{
    static const TTypeInfo type = TTypeInfo::Enumeration(u"TActionListState",
        { u"asNormal", u"asSuspended", u"asSuspendedEnabled" });
    return type;
}

void TContainedAction::Publish(TClassBuilder& builder)
{
    (void)builder;   // the descendants publish what they show
}

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) { }

// Leaves the list before going away, then frees the secondary shortcut list, which is nulled
// before the delete.
TContainedAction::~TContainedAction()
{
    if (FActionList)
        FActionList->RemoveAction(this);
    delete std::exchange(FSecondaryShortCuts, nullptr);
}

// Leaving the list first means the list stops tracking the action before the links are cleared.
void TContainedAction::BeforeDestruction()
{
    if (FActionList)
        FActionList->RemoveAction(this);
    TBasicAction::BeforeDestruction();
}

// Hints show by default; OnHint may rewrite HintStr and may veto the hint by clearing canShow.
bool TContainedAction::DoHint(String& HintStr)
{
    bool canShow = true;
    if (FOnHint)
        FOnHint(HintStr, canShow);
    return canShow;
}

// FActionList is not assigned here: RemoveAction and AddAction set it. A null Value just leaves
// the current list.
void TContainedAction::SetActionList(TContainedActionList* Value)
{
    if (Value == FActionList)
        return;
    if (FActionList)
        FActionList->RemoveAction(this);
    if (Value)
        Value->AddAction(this);
}

int TContainedAction::GetIndex() const
{
    return FActionList ? FActionList->IndexOf(this) : -1;
}

// Moves the action within its list, clamping the target: with 5 actions, 9 becomes 4 and -1
// becomes 0. Moving B from 1 to 3 in [A,B,C,D,E] gives [A,C,B,D,E] after the erase, which shifts
// later items down, and then [A,C,D,B,E] after the insert.
void TContainedAction::SetIndex(int Value)
{
    if (!FActionList)
        return;
    auto& actions = FActionList->FActions;
    const int current = GetIndex();
    // An action whose FActionList does not actually list it is left where it is.
    if (current < 0)
        return;
    Value = std::clamp(Value, 0, int(actions.size()) - 1);
    if (Value == current)
        return;
    actions.erase(actions.begin() + current);
    actions.insert(actions.begin() + Value, this);
}

TComponent* TContainedAction::GetParentComponent() const
{
    // While in a list, the list is the parent used for streaming.
    return FActionList ? FActionList : TBasicAction::GetParentComponent();
}

void TContainedAction::SetParentComponent(TComponent* AParent)
{
    // Parents that are not action lists are ignored.
    if (auto* list = dynamic_cast<TContainedActionList*>(AParent))
        SetActionList(list);
}

void TContainedAction::ReadState(TReader& Reader)
{
    TBasicAction::ReadState(Reader);
    // When loaded, an action joins the list that is its reader's parent.
    if (auto* list = dynamic_cast<TContainedActionList*>(Reader.Parent()))
        SetActionList(list);
}

// Every property change on the action is also reported through its list's OnChange.
void TContainedAction::Change()
{
    TBasicAction::Change();
    if (FActionList)
        FActionList->Change();
}

void TContainedAction::SetCaption(const String& Value)
{
    if (Value == FCaption)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetCaption(Value); });
    FCaption = Value;
    Change();
}

void TContainedAction::SetChecked(bool Value)
{
    // FChecking blocks re-entry when links or group siblings call back into this action. TReset
    // clears the flag even if a link throws.
    if (FChecking || Value == FChecked)
        return;
    FChecking = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset { FChecking };
    ForEachLink([&](TContainedActionLink& link) { link.SetChecked(Value); });
    FChecked = Value;
    // Checking an action with GroupIndex above 0 unchecks the others in that group in the same
    // list. If A, B and C share group 1 and B is checked, A.SetChecked(true) calls
    // B.SetChecked(false). Unchecking an action never checks another.
    if (FGroupIndex > 0 && FChecked && FActionList) {
        for (TContainedAction* action : std::vector(FActionList->FActions)) {
            if (action != this && action->FGroupIndex == FGroupIndex)
                action->SetChecked(false);
        }
    }
    Change();
}

void TContainedAction::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetEnabled(Value); });
    FEnabled = Value;
    Change();
}

void TContainedAction::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // A checked action moved into a group unchecks the group's other members, the same way
    // SetChecked does.
    if (FChecked && FGroupIndex > 0 && FActionList) {
        for (TContainedAction* action : std::vector(FActionList->FActions)) {
            if (action != this && action->FGroupIndex == FGroupIndex)
                action->SetChecked(false);
        }
    }
    // Links hear of the new group only after the siblings are unchecked.
    ForEachLink([&](TContainedActionLink& link) { link.SetGroupIndex(Value); });
    Change();
}

void TContainedAction::SetAutoCheck(bool Value)
{
    if (Value == FAutoCheck)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetAutoCheck(Value); });
    FAutoCheck = Value;
    Change();
}

void TContainedAction::SetHelpContext(int Value)
{
    if (Value == FHelpContext)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetHelpContext(Value); });
    FHelpContext = Value;
    Change();
}

void TContainedAction::SetHelpKeyword(const String& Value)
{
    if (Value == FHelpKeyword)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetHelpKeyword(Value); });
    FHelpKeyword = Value;
    Change();
}

void TContainedAction::SetHelpType(THelpType Value)
{
    if (Value == FHelpType)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetHelpType(Value); });
    FHelpType = Value;
    Change();
}

void TContainedAction::SetHint(const String& Value)
{
    if (Value == FHint)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetHint(Value); });
    FHint = Value;
    Change();
}

void TContainedAction::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetImageIndex(Value); });
    FImageIndex = Value;
    Change();
}

void TContainedAction::SetShortCut(TShortCut Value)
{
    if (Value == FShortCut)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetShortCut(Value); });
    FShortCut = Value;
    Change();
}

void TContainedAction::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    ForEachLink([&](TContainedActionLink& link) { link.SetVisible(Value); });
    FVisible = Value;
    Change();
}

TCustomShortCutList* TContainedAction::CreateShortCutList()
{
    return new TCustomShortCutList();
}

// Created on first access through the virtual CreateShortCutList, so a descendant can supply its
// own list type.
TCustomShortCutList* TContainedAction::GetSecondaryShortCuts()
{
    if (!FSecondaryShortCuts)
        FSecondaryShortCuts = CreateShortCutList();
    return FSecondaryShortCuts;
}

void TContainedAction::SetSecondaryShortCuts(TCustomShortCutList* Value)
{
    // With no value and no list there is nothing to clear, so no list is created. Otherwise the
    // action's own list receives a copy of Value's items or is emptied.
    if (!Value && !FSecondaryShortCuts)
        return;
    TCustomShortCutList* list = GetSecondaryShortCuts();
    if (Value)
        list->Assign(Value);
    else
        list->Clear();
}

// ---- TContainedActionList --------------------------------------------------------------

void TContainedActionList::Publish(TClassBuilder& builder)
{
    (void)builder;   // the descendants publish what they show
}

TContainedActionList::~TContainedActionList()
{
    // Clearing FActionList stops a later action destructor from reaching the destroyed list.
    for (TContainedAction* action : FActions)
        action->FActionList = nullptr;
}

void TContainedActionList::BeforeDestruction()
{
    // The actions stay with their owner; they only leave the list.
    while (!FActions.empty())
        RemoveAction(FActions.back());
    // By this point the actions have already left, so the base class works on an empty list.
    TComponent::BeforeDestruction();
}

// handled stays false unless OnExecute sets it; with no handler this is always false.
bool TContainedActionList::ExecuteAction(TBasicAction* Action)
{
    bool handled = false;
    if (FOnExecute)
        FOnExecute(Action, handled);
    return handled;
}

bool TContainedActionList::UpdateAction(TBasicAction* Action)
{
    bool handled = false;
    if (FOnUpdate)
        FOnUpdate(Action, handled);
    return handled;
}

int TContainedActionList::IndexOf(const TContainedAction* Action) const
{
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    // The position of the action in the list, or -1 when it is absent.
    return it == FActions.end() ? -1 : int(it - FActions.begin());
}

void TContainedActionList::SetState(TActionListState Value)
{
    if (Value == FState)
        return;
    // OnStateChange fires only on a real change of state.
    FState = Value;
    if (FOnStateChange)
        FOnStateChange(this);
}

void TContainedActionList::Change()
{
    if (FOnChange)
        FOnChange(this);
}

void TContainedActionList::AddAction(TContainedAction* Action)
{
    // No duplicate check happens here; SetActionList removes the action from its old list first.
    // FreeNotification makes the action's destruction reach Notification, which removes it.
    FActions.push_back(Action);
    Action->FActionList = this;
    Action->FreeNotification(this);
}

void TContainedActionList::RemoveAction(TContainedAction* Action)
{
    auto it = std::find(FActions.begin(), FActions.end(), Action);
    if (it == FActions.end())
        return;
    FActions.erase(it);
    Action->FActionList = nullptr;
    // Dropping the free notification means this list is no longer told when the action is
    // destroyed.
    Action->RemoveFreeNotification(this);
}

void TContainedActionList::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // A removed action leaves the list. Other components only get the base handling.
    if (Operation == TOperation::opRemove) {
        if (auto* action = dynamic_cast<TContainedAction*>(AComponent))
            RemoveAction(action);
    }
}

void TContainedActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // Iterates over a copy, since Proc may change the list. Only actions owned by Root are
    // reported.
    for (TContainedAction* action : std::vector(FActions)) {
        if (action->Owner() == Root)
            Proc(action);
    }
}

void TContainedActionList::SetChildOrder(TComponent* Child, int Order)
{
    // Only an action already in this list is moved, using SetIndex's clamping.
    if (auto* action = dynamic_cast<TContainedAction*>(Child); action && IndexOf(action) >= 0)
        action->SetIndex(Order);
}

}
