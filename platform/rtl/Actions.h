// Actions: commands that several clients (buttons, menu items, toolbar items) share, the
// links that keep a client in step with its action, and the lists that hold actions.
//
// An action tells each registered link about every change of its caption, state,
// shortcuts and handler; the link decides what its client follows. An action list owns
// nothing: the actions belong to their owner component and join the list through
// SetActionList (or by being read inside it).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace rtl {

class TBasicAction;
class TBasicActionLink;
class TContainedAction;
class TContainedActionList;

// A key and its modifiers (the platform's TShortCut).
using TShortCut = uint16_t;

enum class THelpType : uint8_t { htKeyword, htContext };
enum class TActionListState : uint8_t { asNormal, asSuspended, asSuspendedEnabled };

// An action list's OnExecute and OnUpdate, and the application's OnActionExecute and
// OnActionUpdate: Handled set True stops the search for a handler.
using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;
using THintEvent = TEvent<void(String& HintStr, bool& CanShow)>;

// The link from a client to its action. The link registers itself with the action it is
// given and leaves it when it is freed (or when the action is freed first).
class TBasicActionLink : public TObject {
    RTL_CLASS(TBasicActionLink, TObject)
public:
    explicit TBasicActionLink(TObject* AClient);
    ~TBasicActionLink() override;

    // The action's Execute with AComponent as its ActionComponent for the call.
    virtual bool Execute(TComponent* AComponent = nullptr);
    virtual bool Update();
    TBasicAction* GetAction() const { return FAction; }
    virtual void SetAction(TBasicAction* Value);

    // Told of every change of the action (Sender: the action).
    TNotifyEvent OnChange;

    virtual bool IsOnExecuteLinked() { return true; }
    virtual void SetOnExecute(const TNotifyEvent&) { }

protected:
    // The step that takes the client; each link class calls its own from its constructor.
    virtual void AssignClient(TObject*) { }
    virtual void Change();

    TBasicAction* FAction = nullptr;

private:
    friend class TBasicAction;
};

// A command with OnExecute and OnUpdate, and the links of its clients.
class TBasicAction : public TComponent {
    RTL_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) { }
    ~TBasicAction() override;
    void BeforeDestruction() override;

    // OnExecute when assigned: True; otherwise False.
    virtual bool Execute();
    // OnUpdate when assigned: True; otherwise False.
    virtual bool Update();
    virtual bool HandlesTarget(TObject*) { return false; }
    virtual void UpdateTarget(TObject*) { }
    virtual void ExecuteTarget(TObject*) { }

    void RegisterChanges(TBasicActionLink* Value);
    void UnRegisterChanges(TBasicActionLink* Value);
    int ClientCount() const { return int(FClients.size()); }
    TBasicActionLink* Clients(int Index) const { return FClients.at(size_t(Index)); }

    // The component whose click runs the action, during Execute through a link.
    TComponent* ActionComponent() const { return FActionComponent; }
    void SetActionComponent(TComponent* Value);

    const TNotifyEvent& GetOnExecute() const { return FOnExecute; }
    // Every link is told first (a client may follow the handler).
    void SetOnExecute(const TNotifyEvent& Value);
    const TNotifyEvent& GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(const TNotifyEvent& Value);

protected:
    // After a change of the action's values; the links were told by the setter.
    virtual void Change();
    static void Publish(TClassBuilder& builder);

    TNotifyEvent FOnExecute;
    TNotifyEvent FOnUpdate;

private:
    std::vector<TBasicActionLink*> FClients;
    TComponent* FActionComponent = nullptr;
};

// The link of a client that follows the contained action's properties: every test
// answers whether the action is a contained action, every setter does nothing; the
// client's link class decides what is linked.
class TContainedActionLink : public TBasicActionLink {
    RTL_CLASS(TContainedActionLink, TBasicActionLink)
public:
    using TBasicActionLink::TBasicActionLink;

    bool DefaultIsLinked() const;
    virtual bool IsCaptionLinked() { return DefaultIsLinked(); }
    virtual bool IsCheckedLinked() { return DefaultIsLinked(); }
    virtual bool IsEnabledLinked() { return DefaultIsLinked(); }
    virtual bool IsGroupIndexLinked() { return DefaultIsLinked(); }
    virtual bool IsHelpContextLinked() { return DefaultIsLinked(); }
    virtual bool IsHelpLinked() { return DefaultIsLinked(); }
    virtual bool IsHintLinked() { return DefaultIsLinked(); }
    virtual bool IsImageIndexLinked() { return DefaultIsLinked(); }
    virtual bool IsShortCutLinked() { return DefaultIsLinked(); }
    virtual bool IsVisibleLinked() { return DefaultIsLinked(); }
    virtual bool IsAutoCheckLinked() { return DefaultIsLinked(); }
    bool IsOnExecuteLinked() override { return DefaultIsLinked(); }

    virtual bool DoShowHint(String&) { return true; }
    virtual void SetAutoCheck(bool) { }
    virtual void SetCaption(const String&) { }
    virtual void SetChecked(bool) { }
    virtual void SetEnabled(bool) { }
    virtual void SetGroupIndex(int) { }
    virtual void SetHelpContext(int) { }
    virtual void SetHelpKeyword(const String&) { }
    virtual void SetHelpType(THelpType) { }
    virtual void SetHint(const String&) { }
    virtual void SetImageIndex(int) { }
    virtual void SetShortCut(TShortCut) { }
    virtual void SetVisible(bool) { }
};

// The secondary shortcuts of an action: texts, each with its value in the object slot.
class TCustomShortCutList : public TStringList {
    RTL_CLASS(TCustomShortCutList, TStringList)
public:
    TShortCut GetShortCuts(int Index) const { return TShortCut(uintptr_t(Objects(Index))); }
    // The index of the entry with that value; -1 when none.
    int IndexOfShortCut(TShortCut ShortCut) const;
};

// An action that sits in an action list and carries what its clients show.
class TContainedAction : public TBasicAction {
    RTL_CLASS(TContainedAction, TBasicAction)
public:
    explicit TContainedAction(TComponent* AOwner);
    ~TContainedAction() override;
    void BeforeDestruction() override;

    // Execute (an action that is enabled runs; see the descendants' Execute).
    virtual bool HandleShortCut() { return Execute(); }
    // The hint through OnHint: False when the handler says it must not show.
    virtual bool DoHint(String& HintStr);

    TContainedActionList* GetActionList() const { return FActionList; }
    void SetActionList(TContainedActionList* Value);
    // The place in the action list (-1 without one).
    int GetIndex() const;
    void SetIndex(int Value);

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    bool GetChecked() const { return FChecked; }
    // Unchecks the other actions of its group in the list when it becomes checked.
    void SetChecked(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value);
    const String& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& Value);
    THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value);
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetDisableIfNoHandler() const { return FDisableIfNoHandler; }
    void SetDisableIfNoHandler(bool Value) { FDisableIfNoHandler = Value; }
    // Made on first use.
    TCustomShortCutList* GetSecondaryShortCuts();
    void SetSecondaryShortCuts(TCustomShortCutList* Value);
    bool HasSecondaryShortCuts() const { return FSecondaryShortCuts && FSecondaryShortCuts->Count() > 0; }
    const THintEvent& GetOnHint() const { return FOnHint; }
    void SetOnHint(const THintEvent& Value) { FOnHint = Value; }

    // Streaming: an action read inside an action list joins it.
    bool HasParent() const override { return FActionList != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;
    void ReadState(class TReader& Reader) override;

protected:
    virtual TCustomShortCutList* CreateShortCutList();
    void Change() override;
    // Calls Fn on every client link that is a contained-action link.
    template <class Fn>
    void ForEachLink(Fn fn)
    {
        for (int i = 0; i < ClientCount(); ++i) {
            if (auto* link = dynamic_cast<TContainedActionLink*>(Clients(i)))
                fn(*link);
        }
    }
    static void Publish(TClassBuilder& builder);

    TContainedActionList* FActionList = nullptr;
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    int FGroupIndex = 0;
    bool FAutoCheck = false;
    int FHelpContext = 0;
    String FHelpKeyword;
    THelpType FHelpType = THelpType::htKeyword;
    String FHint;
    int FImageIndex = -1;
    TShortCut FShortCut = 0;
    bool FVisible = true;
    bool FDisableIfNoHandler = true;
    TCustomShortCutList* FSecondaryShortCuts = nullptr;
    THintEvent FOnHint;

private:
    friend class TContainedActionList;
    bool FChecking = false;
};

// The actions of a form in order, the hooks that run before an action's own handlers,
// and a state that suspends them all.
class TContainedActionList : public TComponent {
    RTL_CLASS(TContainedActionList, TComponent)
public:
    explicit TContainedActionList(TComponent* AOwner) : TComponent(AOwner) { }
    ~TContainedActionList() override;
    void BeforeDestruction() override;

    // OnExecute / OnUpdate for the action; their Handled (False without a handler).
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);
    // Answers whether an action of the list took the key; none here.
    virtual bool IsShortCut() { return false; }

    int ActionCount() const { return int(FActions.size()); }
    TContainedAction* Actions(int Index) const { return FActions.at(size_t(Index)); }
    int IndexOf(const TContainedAction* Action) const;

    TActionListState GetState() const { return FState; }
    // Stores the state and calls OnStateChange when it differs.
    void SetState(TActionListState Value);

    const TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
    const TActionEvent& GetOnExecute() const { return FOnExecute; }
    void SetOnExecute(const TActionEvent& Value) { FOnExecute = Value; }
    const TActionEvent& GetOnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(const TActionEvent& Value) { FOnUpdate = Value; }
    const TNotifyEvent& GetOnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(const TNotifyEvent& Value) { FOnStateChange = Value; }

    // Streaming: the actions are written inside the list.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;

protected:
    // OnChange; an action's change reaches its list here.
    virtual void Change();
    void AddAction(TContainedAction* Action);
    void RemoveAction(TContainedAction* Action);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    static void Publish(TClassBuilder& builder);

private:
    friend class TContainedAction;
    std::vector<TContainedAction*> FActions;
    TActionListState FState = TActionListState::asNormal;
    TNotifyEvent FOnChange;
    TActionEvent FOnExecute;
    TActionEvent FOnUpdate;
    TNotifyEvent FOnStateChange;
};

// A client's SetAction. No action frees the client's link. Otherwise the link (made by
// makeLink when the client has none) follows the action and tells onChange of its
// changes; takeValues(checkDefaults) has the client take the action's values, only into
// properties still at their defaults while the action is being read; and the client is
// told when the action is freed.
template <class Link, class MakeLink, class TakeValues>
void SetClientAction(TComponent& client, Link*& link, TBasicAction* action, const TNotifyEvent& onChange,
    MakeLink makeLink, TakeValues takeValues)
{
    if (!action) {
        delete std::exchange(link, nullptr);
        return;
    }
    if (!link)
        link = makeLink();
    link->SetAction(action);
    link->OnChange = onChange;
    takeValues(bool(action->ComponentState() & csLoading));
    action->FreeNotification(&client);
}

// The type information of THelpType and TActionListState for streaming.
const class TTypeInfo& TypeInfoHelpType();
const class TTypeInfo& TypeInfoActionListState();

}
