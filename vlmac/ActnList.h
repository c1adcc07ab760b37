// VLMac.ActnList: the library's actions on the run-time library's contained actions:
// action lists that answer shortcuts, actions with their update and execute order, the
// links that keep a control in step with its action, and the hint action.
#pragma once

#include "platform/fmx/ActnList.h"
#include "platform/rtl/Actions.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

namespace vlmac {

class TChangeLink;
class TCustomImageList;
class TPopupMenu;
class TVclControl;

using rtl::TShortCut;

// Action lists: the images of their actions and their shortcuts.
class TCustomActionList : public rtl::TContainedActionList {
    RTL_CLASS(TCustomActionList, rtl::TContainedActionList)
public:
    explicit TCustomActionList(rtl::TComponent* AOwner);
    ~TCustomActionList() override;

    // The shortcut of the key (its code and the shift state now, Alt from the key
    // data) runs the first action that has it as its shortcut or among its secondary
    // shortcuts, through HandleShortCut; False when the key gives no shortcut or no
    // action has it.
    bool IsShortCut(TWMKey& Message);
    using rtl::TContainedActionList::IsShortCut;

    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void ImageListChange(rtl::TObject* Sender);

    TChangeLink* FImageChangeLink = nullptr;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    RTL_CLASS(TActionList, TCustomActionList)
public:
    using TCustomActionList::TCustomActionList;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Secondary shortcuts: texts whose values Add reads with TextToShortCut.
class TShortCutList : public rtl::TCustomShortCutList {
    RTL_CLASS(TShortCutList, rtl::TCustomShortCutList)
public:
    int Add(const rtl::String& S);
    void DefineProperties(rtl::TFiler& Filer) override;
};

class TCustomAction : public rtl::TContainedAction {
    RTL_CLASS(TCustomAction, rtl::TContainedAction)
public:
    explicit TCustomAction(rtl::TComponent* AOwner) : TContainedAction(AOwner) { }
    ~TCustomAction() override;

    // The list's UpdateAction, the application's UpdateAction, OnUpdate, then the
    // application message (never answered): True at the first that handles it.
    bool Update() override;
    // Nothing in a suspended list. Otherwise Update; an enabled AutoCheck action toggles
    // (a checked one in a group stays checked); an enabled action then runs the list's
    // ExecuteAction, the application's ExecuteAction, OnExecute, the application
    // message, and answers True at the first that handles it.
    bool Execute() override;

    // The action list's images; nullptr without a list.
    TCustomImageList* GetImages() const;
    TCustomActionList* GetActionList() const { return dynamic_cast<TCustomActionList*>(FActionList); }

protected:
    rtl::TCustomShortCutList* CreateShortCutList() override;

    // Pictures that action bars keep for the action; owned.
    rtl::TObject* FImage = nullptr;
    rtl::TObject* FMask = nullptr;
};

class TAction : public TCustomAction {
    RTL_CLASS(TAction, TCustomAction)
public:
    explicit TAction(rtl::TComponent* AOwner);

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The link of a control or a menu item: what a client follows is decided by its class.
class TActionLink : public fmx::TActionLink {
    RTL_CLASS(TActionLink, fmx::TActionLink)
public:
    using fmx::TActionLink::TActionLink;
    virtual bool IsDropdownMenuLinked() { return DefaultIsLinked(); }
    virtual bool IsEnableDropdownLinked() { return DefaultIsLinked(); }
    virtual bool IsPopupMenuLinked() { return DefaultIsLinked(); }
    virtual void SetDropdownMenu(TPopupMenu*) { }
    virtual void SetEnableDropdown(bool) { }
    virtual void SetPopupMenu(TPopupMenu*) { }
};

// A control's link: a property is linked while the control still shows the action's
// value, so a value changed by hand stays.
class TControlActionLink : public TActionLink {
    RTL_CLASS(TControlActionLink, TActionLink)
public:
    explicit TControlActionLink(rtl::TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
    TVclControl* Client() const { return FClient; }

    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    bool IsDropdownMenuLinked() override;
    bool IsEnableDropdownLinked() override;
    bool IsPopupMenuLinked() override;
    bool DoShowHint(rtl::String&) override { return true; }

    void SetCaption(const rtl::String& Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHelpKeyword(const rtl::String& Value) override;
    void SetHelpType(rtl::THelpType Value) override;
    void SetHint(const rtl::String& Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const rtl::TNotifyEvent& Value) override;
    void SetDropdownMenu(TPopupMenu*) override { }
    void SetEnableDropdown(bool) override { }
    void SetPopupMenu(TPopupMenu* Value) override;

protected:
    // Raises EInvalidCast for a client that is no control.
    void AssignClient(rtl::TObject* AClient) override;
    TVclControl* FClient = nullptr;
};

// An action that also carries a drop-down and a popup menu for its controls.
class TCustomControlAction : public TCustomAction {
    RTL_CLASS(TCustomControlAction, TCustomAction)
public:
    using TCustomAction::TCustomAction;
    TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* Value);
    bool GetEnableDropdown() const { return FEnableDropdown; }
    void SetEnableDropdown(bool Value);
    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    // Tells every control link, then stores the menu (with free notification).
    void setMenu(TPopupMenu*& field, TPopupMenu* Value, void (TActionLink::*tell)(TPopupMenu*));

    TPopupMenu* FDropdownMenu = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    bool FEnableDropdown = false;
};

class TControlAction : public TCustomControlAction {
    RTL_CLASS(TControlAction, TCustomControlAction)
public:
    using TCustomControlAction::TCustomControlAction;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The standard hint action: runs without a handler.
class THintAction : public TCustomAction {
    RTL_CLASS(THintAction, TCustomAction)
public:
    explicit THintAction(rtl::TComponent* AOwner);

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The controls unit's application-message hook: answers 0 and sends nothing.
LRESULT SendAppMessage(UINT Msg, WPARAM WParam, LPARAM LParam);

// Registers the action classes for streaming (the actions unit's start-up).
void RegisterActionClasses();

}
