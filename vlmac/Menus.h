// VLMac.Menus: the menu unit: menu items and the main and popup menus on native menus
// (Menus.Native.cpp builds the native side). The shortcuts, their texts and their key
// equivalents are in ShortCuts.h; the hotkey helpers of captions in Hotkeys.h.
#pragma once

#include "platform/fmx/PlatformServices.h"
#include "platform/fmx/Types.h"
#include "platform/native/Menu.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/String.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.h"
#include "vlmac/Messages.h"
#include "vlmac/ShortCuts.h"
#include "vlmac/Windows.h"

#include <cstdint>
#include <vector>

namespace vlmac {

// ---- Menu items and menus --------------------------------------------------------------

class TMenu;
class TMenuItem;
class TCustomImageList;
class TChangeLink;
class TBitmap;

RTL_EXCEPTION_CLASS(EMenuError, rtl::Exception);

constexpr const char16_t* SMenuReinserted = u"Menu inserted twice";
constexpr const char16_t* SMenuIndexError = u"Menu index out of range";
constexpr const char16_t* SMenuNotFound = u"Sub-menu is not in menu";
constexpr const char16_t* SGroupIndexTooLow = u"GroupIndex cannot be less than a previous menu item's GroupIndex";
constexpr const char16_t* SOutOfResources = u"Out of system resources";

enum class TMenuItemAutoFlag : uint8_t { maAutomatic, maManual, maParent };
enum class TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
enum class TFindItemKind : uint8_t { fkCommand, fkHandle, fkShortCut };
enum class TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
enum class TTrackButton : uint8_t { tbRightButton, tbLeftButton };
// TMenuAnimation: bit n is member n.
enum TMenuAnimations : uint8_t { maLeftToRight = 1, maRightToLeft = 2, maTopToBottom = 4, maBottomToTop = 8, maNone = 16 };
using TMenuAnimation = uint8_t;

using TMenuChangeEvent = rtl::TEvent<void(rtl::TObject* Sender, TMenuItem* Source, bool Rebuild)>;
using TMenuDrawItemEvent = rtl::TEvent<void(rtl::TObject* Sender, TCustomCanvas* ACanvas, rtl::TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent = rtl::TEvent<void(rtl::TObject* Sender, TCustomCanvas* ACanvas, rtl::TRect ARect, uint32_t State)>;

// The target of an item's native entry: choosing the entry clicks the item, and an
// exception from the click goes to the application's exception handling.
class TMenuDelegate final : public native::IMenuTarget {
public:
    explicit TMenuDelegate(TMenuItem* AOwner) : FOwner(AOwner) { }
    void DispatchItem(native::TMenuItem& item) override;

private:
    TMenuItem* FOwner;
};

// The link of a menu item: a property is linked while the item shows the action's value.
class TMenuActionLink : public TActionLink {
    RTL_CLASS(TMenuActionLink, TActionLink)
public:
    explicit TMenuActionLink(rtl::TObject* AClient) : TActionLink(AClient) { AssignClient(AClient); }
    bool IsAutoCheckLinked() override;
    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetAutoCheck(bool Value) override;
    void SetCaption(const rtl::String& Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int Value) override;
    void SetHint(const rtl::String& Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const rtl::TNotifyEvent& Value) override;

protected:
    void AssignClient(rtl::TObject* AClient) override;
    TMenuItem* FClient = nullptr;
};

// A menu item: a caption ("-" a separator, "&" before the hotkey), state, shortcut and
// the sub-items; an item with sub-items owns a native menu, made on first use.
class TMenuItem : public rtl::TComponent {
    RTL_CLASS(TMenuItem, rtl::TComponent)
public:
    explicit TMenuItem(rtl::TComponent* AOwner);
    ~TMenuItem() override;
    void BeforeDestruction() override;

    // ---- Virtual operations
    // OnDrawItem; nothing calls it (native menus draw their items).
    virtual void DrawItem(TCustomCanvas* ACanvas, const rtl::TRect& ARect, bool Selected);
    // OnChange with the item as source (nil for a menu's root item).
    virtual void MenuChanged(bool Rebuild);
    // Updates the linked action.
    virtual void InitiateAction();
    // Only an enabled item: AutoCheck, then OnClick or the action.
    virtual void Click();

    // ---- Structure (EMenuError for the faults named in each)
    void Insert(int Index, TMenuItem* Item);
    void Delete(int Index);
    void Add(TMenuItem* Item) { Insert(Count(), Item); }
    void Add(std::initializer_list<TMenuItem*> AItems);
    void Remove(TMenuItem* Item);
    // Frees the sub-items, the last first.
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    // The first sub-item whose caption without hotkey markers matches, ignoring case.
    TMenuItem* Find(rtl::StringView ACaption) const;
    int Count() const { return int(FItems.size()); }
    TMenuItem* Items(int Index) const;
    TMenuItem* GetParent() const { return FParent; }
    int GetMenuIndex() const;
    void SetMenuIndex(int Value);
    bool IsLine() const { return FCaption == u"-"; }
    int InsertNewLineBefore(TMenuItem* AItem);
    int InsertNewLineAfter(TMenuItem* AItem);
    int NewTopLine();
    int NewBottomLine();
    // Automatic hotkeys and separator reduction; MenuChanged(True) when they changed
    // anything.
    bool RethinkHotkeys();
    bool RethinkLines();
    // The menu this item belongs to (through the root), or nullptr.
    TMenu* GetParentMenu() const;
    // Merges the menu's items into this one's native menu.
    void MergeWith(TMenuItem* Menu);
    TMenuItem* Merged() const { return FMerged; }
    TMenuItem* MergedWith() const { return FMergedWith; }

    // ---- Native menu (Menus.Native.cpp)
    // Made and filled on first use; EMenuError "Out of system resources" when none can
    // be made.
    HMENU GetHandle();
    bool HandleAllocated() const { return FHandle != 0; }
    // Empties the native menu and fills it again (the root of a main menu: frees it).
    void RebuildHandle();
    void PopulateMenu();
    // One native entry for a visible item.
    void AppendTo(HMENU Menu, bool ARightToLeft);
    // The image list for this item: its parent's SubMenuImages, else the nearest
    // ancestor's, else the menu's Images.
    TCustomImageList* GetImageList() const;
    native::IMenuTarget* Delegate() const { return FDelegate.get(); }

    // ---- Properties
    WORD GetCommand() const { return FCommand; }
    const rtl::String& GetCaption() const { return FCaption; }
    void SetCaption(const rtl::String& Value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    TMenuItemAutoFlag GetAutoHotkeys() const { return FAutoHotkeys; }
    void SetAutoHotkeys(TMenuItemAutoFlag Value);
    TMenuItemAutoFlag GetAutoLineReduction() const { return FAutoLineReduction; }
    void SetAutoLineReduction(TMenuItemAutoFlag Value);
    // maParent resolved up to the root.
    bool IsAutoHotkeys() const;
    bool IsAutoLineReduction() const;
    bool GetRadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    uint8_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(uint8_t Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TMenuBreak GetBreak() const { return FBreak; }
    void SetBreak(TMenuBreak Value);
    // Made on first read.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* Value);
    bool HasBitmap() const;
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    const rtl::String& GetHint() const { return FHint; }
    void SetHint(const rtl::String& Value) { FHint = Value; }
    // The shortcut as it was set: the item keeps it with Ctrl and Command exchanged, the
    // key this system's menus answer to, and gives it back as set.
    TShortCut GetShortCut() const;
    // Stores the value with its Ctrl and Command bits exchanged (with both: Command only).
    void SetShortCut(TShortCut Value);
    bool GetAutoCheck() const { return FAutoCheck; }
    void SetAutoCheck(bool Value);
    TCustomImageList* GetSubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TCustomImageList* Value);
    rtl::TBasicAction* GetAction() const;
    void SetAction(rtl::TBasicAction* Value);
    TMenuActionLink* ActionLink() const { return FActionLink; }
    const rtl::TNotifyEvent& GetOnClick() const { return FOnClick; }
    void SetOnClick(const rtl::TNotifyEvent& Value) { FOnClick = Value; }
    const TMenuDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(const TMenuDrawItemEvent& Value) { FOnDrawItem = Value; }
    const TAdvancedMenuDrawItemEvent& GetOnAdvancedDrawItem() const { return FOnAdvancedDrawItem; }
    void SetOnAdvancedDrawItem(const TAdvancedMenuDrawItemEvent& Value) { FOnAdvancedDrawItem = Value; }
    // Set by the parent item or the menu.
    TMenuChangeEvent OnChange;

    // ---- Streaming
    void DefineProperties(rtl::TFiler& Filer) override;
    void Loaded() override;
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    bool HasParent() const override { return true; }
    rtl::TComponent* GetParentComponent() const override;
    void SetParentComponent(rtl::TComponent* Value) override;
    void SetChildOrder(rtl::TComponent* Child, int Order) override;

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    void ActionChange(rtl::TObject* Sender, bool CheckDefaults);
    static void Publish(rtl::TClassBuilder& builder);

private:
    friend class TMenu;
    friend class TMainMenu;
    friend class TPopupMenu;
    void DoActionChange(rtl::TObject* Sender);
    void SubItemChanged(rtl::TObject* Sender, TMenuItem* Source, bool Rebuild);
    void ImageListChange(rtl::TObject* Sender);
    // Raises a later sibling's group index and refuses an earlier higher one.
    void VerifyGroupIndex(int Position, uint8_t Value);
    void TurnSiblingsOff();
    void UpdateItems();
    // Hotkeys and separators rethought (not forced) without a change notice.
    void RethinkCaptions(bool Designing);
    // Sub-items of this item and of its merged item, in group-index order.
    std::vector<TMenuItem*> MergedItems() const;
    bool IsLinked(bool (TMenuActionLink::*test)()) const;

    std::unique_ptr<TMenuDelegate> FDelegate;
    rtl::String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FDefault = false;
    TMenuItemAutoFlag FAutoHotkeys = TMenuItemAutoFlag::maParent;
    TMenuItemAutoFlag FAutoLineReduction = TMenuItemAutoFlag::maParent;
    bool FRadioItem = false;
    bool FVisible = true;
    uint8_t FGroupIndex = 0;
    int FImageIndex = -1;
    TMenuActionLink* FActionLink = nullptr;
    TMenuBreak FBreak = TMenuBreak::mbNone;
    TBitmap* FBitmap = nullptr;
    WORD FCommand = 0;
    int FHelpContext = 0;
    rtl::String FHint;
    std::vector<TMenuItem*> FItems;
    TShortCut FShortCut = 0;
    TMenuItem* FParent = nullptr;
    TMenuItem* FMerged = nullptr;
    TMenuItem* FMergedWith = nullptr;
    TMenu* FMenu = nullptr;
    bool FStreamedRebuild = false;
    TChangeLink* FImageChangeLink = nullptr;
    TCustomImageList* FSubMenuImages = nullptr;
    rtl::TNotifyEvent FOnClick;
    TMenuDrawItemEvent FOnDrawItem;
    TAdvancedMenuDrawItemEvent FOnAdvancedDrawItem;
    bool FAutoCheck = false;
    HMENU FHandle = 0;
};

// A menu: the root item that holds the items, the images and the window that shows it.
class TMenu : public rtl::TComponent {
    RTL_CLASS(TMenu, rtl::TComponent)
public:
    explicit TMenu(rtl::TComponent* AOwner);
    ~TMenu() override;
    // Makes the root item (it needs the whole menu).
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // ---- Virtual operations
    virtual void DoChange(TMenuItem* Source, bool Rebuild);
    virtual HMENU GetHandle();
    virtual void MenuChanged(rtl::TObject* Sender, TMenuItem* Source, bool Rebuild);
    // The key's shortcut: True when an enabled item carries it (the item is not
    // clicked here: its native entry fires through its key equivalent), or when the
    // menu was freed on the way.
    virtual bool IsShortCut(TWMKey& Message);
    virtual TMenuItem* CreateMenuItem() { return rtl::New<TMenuItem>(this); }

    // Clicks the item with that command id; False when none has it.
    bool DispatchCommand(WORD ACommand);
    // Depth first in group-index order over own and merged items; nullptr when none.
    TMenuItem* FindItem(uintptr_t Value, TFindItemKind Kind);
    // The help context of the item (by command id or by menu handle) or its nearest
    // parent with one; 0 when none.
    int GetHelpContext(uintptr_t Value, bool ByCommand);
    // Builds the text picture of the native menu; True when it differs from the last.
    bool UpdateImage();
    // Applies the control's bidirectional mode when the menu follows its parent.
    void ParentBiDiModeChanged(rtl::TObject* AControl);
    bool IsRightToLeft() const;

    TMenuItem* GetItems() const { return FItems; }
    HWND GetWindowHandle() const { return FWindowHandle; }
    void SetWindowHandle(HWND Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    bool GetOwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    TMenuItemAutoFlag GetAutoHotkeys() const { return FItems->GetAutoHotkeys(); }
    void SetAutoHotkeys(TMenuItemAutoFlag Value) { FItems->SetAutoHotkeys(Value); }
    TMenuItemAutoFlag GetAutoLineReduction() const { return FItems->GetAutoLineReduction(); }
    void SetAutoLineReduction(TMenuItemAutoFlag Value) { FItems->SetAutoLineReduction(Value); }
    const TMenuChangeEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const TMenuChangeEvent& Value) { FOnChange = Value; }
    const rtl::String& MenuImage() const { return FMenuImage; }

    void Loaded() override;
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    void SetChildOrder(rtl::TComponent* Child, int Order) override;

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    static void Publish(rtl::TClassBuilder& builder);
    void ImageListChange(rtl::TObject* Sender);
    void UpdateItems();

    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    TMenuItem* FItems = nullptr;
    HWND FWindowHandle = 0;
    bool FOwnerDraw = false;
    bool FParentBiDiMode = true;
    TChangeLink* FImageChangeLink = nullptr;
    TCustomImageList* FImages = nullptr;
    TMenuChangeEvent FOnChange;
    rtl::String FMenuImage;
};

// The menu bar of a form.
class TMainMenu : public TMenu {
    RTL_CLASS(TMainMenu, TMenu)
public:
    using TMenu::TMenu;
    HMENU GetHandle() override;
    void MenuChanged(rtl::TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    void Merge(TMainMenu* Menu);
    void Unmerge(TMainMenu* Menu);
    bool GetAutoMerge() const { return FAutoMerge; }
    void SetAutoMerge(bool Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    HMENU FOle2Menu = 0;
    bool FAutoMerge = false;
};

// A context menu, shown at a screen point by Popup.
class TPopupMenu : public TMenu {
    RTL_CLASS(TPopupMenu, TMenu)
public:
    explicit TPopupMenu(rtl::TComponent* AOwner);
    ~TPopupMenu() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    // OnPopup.
    virtual void DoPopup(rtl::TObject* Sender);
    // Shows the menu at the screen point and returns when it has closed; a chosen item
    // has been clicked by then.
    virtual void Popup(int X, int Y);
    void PopupFromCursorPos();
    void CloseMenu();

    rtl::TPoint PopupPoint() const { return FPopupPoint; }
    rtl::TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(rtl::TComponent* Value) { FPopupComponent = Value; }
    TPopupAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TPopupAlignment Value) { FAlignment = Value; }
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }
    TTrackButton GetTrackButton() const { return FTrackButton; }
    void SetTrackButton(TTrackButton Value) { FTrackButton = Value; }
    TMenuAnimation GetMenuAnimation() const { return FMenuAnimation; }
    void SetMenuAnimation(TMenuAnimation Value) { FMenuAnimation = Value; }
    int GetPopupHelpContext() const { return FItems->GetHelpContext(); }
    void SetHelpContext(int Value) { FItems->SetHelpContext(Value); }
    const rtl::TNotifyEvent& GetOnPopup() const { return FOnPopup; }
    void SetOnPopup(const rtl::TNotifyEvent& Value) { FOnPopup = Value; }
    using TMenu::GetHelpContext;

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    void RootClick(rtl::TObject* Sender) { DoPopup(this); }

    rtl::TPoint FPopupPoint { -1, -1 };
    TPopupAlignment FAlignment = TPopupAlignment::paLeft;
    bool FAutoPopup = true;
    rtl::TComponent* FPopupComponent = nullptr;
    TTrackButton FTrackButton = TTrackButton::tbRightButton;
    TMenuAnimation FMenuAnimation = 0;
    rtl::TNotifyEvent FOnPopup;
};

// The lowest free command id, marked as used.
WORD UniqueCommand();
// Every popup menu alive, in creation order.
const std::vector<TPopupMenu*>& PopupList();
// The menu unit's start-up (command pool, popup list, item stack) and shut-down.
void InitializeMenus();
void FinalizeMenus();
// Registers the menu classes for streaming.
void RegisterMenuClasses();

}
