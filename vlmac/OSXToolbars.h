// VLMac.OSXToolbars: a form's native window toolbar. TOSXToolbar owns an ordered list of
// items, builds the native toolbar from them on first use and puts it on a form's
// window; items carry the caption, hint, image index, enabled, visible and checked state
// of a tool button and may follow an action. Besides the plain item there are a button
// item, an item group and a search field item.
//
// Lifetimes: an item that goes takes its native item out of the native toolbar; a
// toolbar that goes takes its native toolbar off the window showing it; a form that goes
// is forgotten through free notification. Items, toolbar and form may go in any order.
#pragma once

#include "Units/KWLists.h"
#include "platform/native/Toolbar.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "vlmac/ActnList.h"

#include <memory>
#include <vector>

namespace fmx {
class TCommonCustomForm;
}

namespace vlmac {

class TChangeLink;
class TCustomImageList;
class TOSXToolbar;
class TOSXToolbarItem;
class TOSXToolbarActionLink;

// The native display modes 0 to 3, in this order.
enum class TOSXToolbarDisplayMode : uint8_t { tdmDefault, tdmIconAndLabel, tdmIconOnly, tdmLabelOnly };
enum class TOSXButtonStyle : uint8_t { bsDefault, bsChecked };

// The identifier of an undrawn space; an item named "-" stands for one.
inline constexpr const char16_t* NSToolbarSpaceItemIdentifier = native::kToolbarSpaceItemIdentifier;

// The items of a toolbar (or of a group) in order; owns and frees them.
class TOSXToolbarItems : public dutil::TOwnedComponentList<TOSXToolbarItem, TOSXToolbar> {
public:
    using TOwnedComponentList::TOwnedComponentList;
    // The first item whose Name is Identifier (case counts), or nullptr.
    TOSXToolbarItem* ItemWithIdentifer(rtl::StringView Identifier) const;
};

// Answers the native toolbar from the toolbar's items.
class TOSXToolbarDelegate final : public native::IToolbarDelegate {
public:
    explicit TOSXToolbarDelegate(TOSXToolbar& AToolbar) : FToolbar(AToolbar) { }
    // The native item of the first item named Identifier; nullptr when none.
    native::TToolbarItem* ItemForIdentifier(const rtl::String& Identifier, bool WillBeInserted) override;
    // The Name of every visible item in order, "-" given as the space identifier.
    std::vector<rtl::String> DefaultItemIdentifiers() override;
    // The same as the defaults.
    std::vector<rtl::String> AllowedItemIdentifiers() override;
    // The Name of every radio item in order.
    std::vector<rtl::String> SelectableItemIdentifiers() override;
    void WillAddItem(native::TToolbarItem&) override { }
    void DidRemoveItem(native::TToolbarItem&) override { }

private:
    TOSXToolbar& FToolbar;
};

// The target of a native item: a click reaches the item's Click, and an exception
// raised there goes to the application's exception handling.
class TOSXToolbarItemDelegate final {
public:
    explicit TOSXToolbarItemDelegate(TOSXToolbarItem& AItem) : FToolbarItem(AItem) { }
    void Click();

private:
    TOSXToolbarItem& FToolbarItem;
};

class TOSXToolbar : public rtl::TComponent {
    RTL_CLASS(TOSXToolbar, rtl::TComponent)
public:
    explicit TOSXToolbar(rtl::TComponent* AOwner);
    ~TOSXToolbar() override;
    // Takes the native toolbar off its window, then frees the items.
    void BeforeDestruction() override;

    // A new item of ItemClass (a plain item when nullptr) owned by the toolbar and
    // appended to its list.
    TOSXToolbarItem* AddItem(rtl::TClass ItemClass = nullptr);
    template <class T>
    T* AddItem()
    {
        return static_cast<T*>(AddItem(T::StaticClassType()));
    }
    // The item at Index, nullptr outside 0 .. ItemCount - 1.
    TOSXToolbarItem* GetItem(int Index) const;
    int GetItemCount() const { return FItems->Count(); }
    TOSXToolbarItems& Items() const { return *FItems; }

    TCustomImageList* GetImages() const { return FImages; }
    // Follows the list's changes and its removal; refreshes every item's image.
    void SetImages(TCustomImageList* Value);
    // Read from the native toolbar once it exists.
    bool GetAllowCustomizing() const;
    void SetAllowCustomizing(bool Value);
    bool GetVisible() const;
    void SetVisible(bool Value);
    bool GetSmallSize() const { return FSmallSize; }
    void SetSmallSize(bool Value);
    TOSXToolbarDisplayMode GetDisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TOSXToolbarDisplayMode Value);

    // Shows the toolbar on the form's window (building it first); nullptr forgets the
    // form and leaves the toolbar where it is.
    void SetForm(fmx::TCommonCustomForm* Form);
    fmx::TCommonCustomForm* GetForm() const { return FParent; }
    // The native toolbar, built on first use; every call refreshes the item images.
    native::TToolbar* GetNSToolbar();
    // The native toolbar when it was built, else nullptr.
    native::TToolbar* NSToolbar() const { return FNSToolbar.get(); }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void ImageListChange(rtl::TObject* Sender);
    void UpdateImages();
    void ReleaseNSToolbar();
    void BuildNSToolbar();

    std::unique_ptr<native::TToolbar> FNSToolbar;
    std::unique_ptr<TOSXToolbarDelegate> FToolbarDelegate;
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink = nullptr;
    TOSXToolbarItems* FItems = nullptr;
    bool FAllowCustomizing = false;
    bool FVisible = true;
    bool FSmallSize = false;
    TOSXToolbarDisplayMode FDisplayMode = TOSXToolbarDisplayMode::tdmDefault;
    fmx::TCommonCustomForm* FParent = nullptr;
};

class TOSXToolbarItem : public rtl::TComponent {
    RTL_CLASS(TOSXToolbarItem, rtl::TComponent)
public:
    explicit TOSXToolbarItem(rtl::TComponent* AOwner);
    ~TOSXToolbarItem() override;
    // Joins the owner toolbar's list.
    void AfterConstruction() override;
    // Releases the native item (it leaves the native toolbar) and the action link.
    void BeforeDestruction() override;

    // The item's identifier. It is the item's own and hides the component name
    // (TComponent::GetName/SetName reach that one).
    const rtl::String& GetName() const { return FName; }
    void SetName(rtl::StringView Value) { FName = rtl::String(Value); }

    // ---- Virtual operations
    // Stores only: a plain item stays in a built toolbar.
    virtual void SetVisible(bool Value);
    // The image of ImageIndex from the owner toolbar's list on the native item; none
    // when there is no list or no such image.
    virtual void UpdateImage();
    // The native item, built on first request.
    virtual native::TToolbarItem* GetNSToolbarItem();
    virtual void SetAutoCheck(bool Value);
    virtual bool GetChecked() const;
    virtual void SetChecked(bool Value);
    virtual void SetCheckedState(bool Value);
    // Asks the action to update itself (its OnUpdate).
    virtual void InitiateAction();
    // A disabled item ignores a click. Otherwise AutoCheck toggles the check (unless the
    // action does it), then OnClick or the action runs.
    virtual void Click();

    // ---- Properties
    const rtl::String& GetCaption() const { return FCaption; }
    void SetCaption(const rtl::String& Value);
    const rtl::String& GetHint() const { return FHint; }
    void SetHint(const rtl::String& Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    bool GetVisible() const { return FVisible; }
    bool GetAutoCheck() const { return FAutoCheck; }
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    uint8_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(uint8_t Value);
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    const rtl::TNotifyEvent& GetOnClick() const { return FOnClick; }
    void SetOnClick(const rtl::TNotifyEvent& Value) { FOnClick = Value; }
    rtl::TBasicAction* GetAction() const;
    void SetAction(rtl::TBasicAction* Value);
    TOSXToolbarActionLink* ActionLink() const { return FActionLink; }

    void Assign(rtl::TPersistent* Source) override;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void AssignTo(rtl::TPersistent* Dest) override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // Copies the action's values: all of them, or with CheckDefaults only where the
    // item still has its default.
    virtual void ActionChange(rtl::TObject* Sender, bool CheckDefaults);
    virtual rtl::TClass GetActionLinkClass() const;
    // The owner when it is a toolbar, else nullptr.
    TOSXToolbar* OwnerToolbar() const;
    // The caption as shown: without hotkey markers.
    rtl::String DisplayCaption() const;
    // Sets the checked state of the other radio items of the group to False.
    void UncheckSiblings();
    // Builds the plain native item of the given kind (label, target, hint, state, image).
    native::TToolbarItem* BuildNSToolbarItem(native::TToolbarItem::TKind Kind);
    void SetNSImage(GdkPixbuf* Image);

    rtl::String FName;
    rtl::String FCaption;
    std::unique_ptr<native::TToolbarItem> FItem;
    std::unique_ptr<TOSXToolbarItemDelegate> FDelegate;
    rtl::TNotifyEvent FOnClick;
    rtl::String FHint;
    bool FEnabled = true;
    int FImageIndex = -1;
    TOSXToolbarActionLink* FActionLink = nullptr;
    bool FAutoCheck = false;
    int FHelpContext = 0;
    bool FVisible = true;
    uint8_t FGroupIndex = 0;
    bool FRadioItem = false;
    bool FChecked = false;

private:
    friend class TOSXToolbarItemDelegate;
    void DoActionChange(rtl::TObject* Sender);
    bool IsLinked(bool (TOSXToolbarActionLink::*test)()) const;
};

// An item shown as a small button (25 x 25) with its caption as title; with AutoCheck
// it stays pressed while checked, and only the item changes that state.
class TOSXToolbarButton : public TOSXToolbarItem {
    RTL_CLASS(TOSXToolbarButton, TOSXToolbarItem)
public:
    using TOSXToolbarItem::TOSXToolbarItem;

    native::TToolbarItem* GetNSToolbarItem() override;
    void SetVisible(bool Value) override;
    void SetAutoCheck(bool Value) override;
    bool GetChecked() const override;
    void SetChecked(bool Value) override;
    void SetCheckedState(bool Value) override;

    TOSXButtonStyle GetButtonStyle() const { return FButtonStyle; }
    void SetButtonStyle(TOSXButtonStyle Value) { FButtonStyle = Value; }
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TOSXButtonStyle FButtonStyle = TOSXButtonStyle::bsDefault;
    bool FAllowAllUp = false;
};

// Sub-items side by side as one item; "-" entries are spaces.
class TOSXToolbarGroup : public TOSXToolbarItem {
    RTL_CLASS(TOSXToolbarGroup, TOSXToolbarItem)
public:
    explicit TOSXToolbarGroup(rtl::TComponent* AOwner);
    ~TOSXToolbarGroup() override;
    void BeforeDestruction() override;

    native::TToolbarItem* GetNSToolbarItem() override;
    TOSXToolbarItems* GetItems() const { return FItems; }
    // Copies the entries of the given list.
    void SetItems(TOSXToolbarItems* Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TOSXToolbarItems* FItems = nullptr;
};

// A search field; Return sends its whole text to Click, which runs only for a text.
class TOSXToolbarSearchItem : public TOSXToolbarItem {
    RTL_CLASS(TOSXToolbarSearchItem, TOSXToolbarItem)
public:
    using TOSXToolbarItem::TOSXToolbarItem;

    native::TToolbarItem* GetNSToolbarItem() override;
    void Click() override;
    // The field's text once it exists.
    rtl::String GetText() const;
    void SetText(const rtl::String& Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    rtl::String FText;
};

// An item's link: a property follows the action while the item still shows the
// action's value.
class TOSXToolbarActionLink : public TActionLink {
    RTL_CLASS(TOSXToolbarActionLink, TActionLink)
public:
    explicit TOSXToolbarActionLink(rtl::TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
    TOSXToolbarItem* Client() const { return FClient; }

    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsVisibleLinked() override;
    bool IsAutoCheckLinked() override;
    bool IsOnExecuteLinked() override;
    bool IsShortCutLinked() override { return false; }

    void SetAutoCheck(bool Value) override;
    void SetCaption(const rtl::String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHint(const rtl::String& Value) override;
    void SetImageIndex(int Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const rtl::TNotifyEvent& Value) override;

protected:
    // Raises EInvalidCast for a client that is no toolbar item.
    void AssignClient(rtl::TObject* AClient) override;
    TOSXToolbarItem* FClient = nullptr;
};

}
