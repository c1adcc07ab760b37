/*
 * Builds a form's native window toolbar from an ordered list of component items and keeps the two
 * in step. TOSXToolbar owns the item list, an image-list change link and the native toolbar.
 * GetNSToolbar gives unnamed items a name, builds the native toolbar and inserts every item's
 * identifier; the delegate then answers the native toolbar by looking items up by Name, and each
 * item builds its native item on first request through its own GetNSToolbarItem override. Setters
 * store a value and pass it on once the native object exists, while some getters read the native
 * object back. Clicks come back through the item delegate to the item's Click, and the action link
 * copies action values onto an item only while the item still shows them.
 */
#include "vlmac/OSXToolbars.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/ImgList.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Layers.h"
#include "vlmac/Menus.h"

#include <glib-object.h>

#include <memory>

namespace vlmac {

namespace {

// Numbers the toolbars built without a component name.
int32_t unnamedToolbars = 0;

// nullptr when the action is no TCustomAction.
TCustomAction* customAction(rtl::TBasicAction* action)
{
    return dynamic_cast<TCustomAction*>(action);
}

// Compared whole, so only exactly "-" marks a space; "--" or " -" are ordinary identifiers.
bool isSpace(const rtl::String& name)
{
    return name == u"-";
}

}

// ---- TOSXToolbarItems -------------------------------------------------------------------

TOSXToolbarItem* TOSXToolbarItems::ItemWithIdentifer(rtl::StringView Identifier) const
{
    // A linear search in list order, so with two items of the same Name the earlier one is found;
    // null entries are skipped.
    for (int i = 0; i < Count(); ++i) {
        TOSXToolbarItem* item = Items(i);
        if (item && item->GetName() == Identifier)
            return item;
    }
    return nullptr;
}

// ---- Delegates --------------------------------------------------------------------------

native::TToolbarItem* TOSXToolbarDelegate::ItemForIdentifier(const rtl::String& Identifier, bool)
{
    // The item's virtual GetNSToolbarItem builds the native item on first request, so a button,
    // group or search item gets its own kind here.
    TOSXToolbarItem* item = FToolbar.Items().ItemWithIdentifer(Identifier);
    return item ? item->GetNSToolbarItem() : nullptr;
}

std::vector<rtl::String> TOSXToolbarDelegate::DefaultItemIdentifiers()
{
    std::vector<rtl::String> identifiers;
    TOSXToolbarItems& items = FToolbar.Items();
    for (int i = 0; i < items.Count(); ++i) {
        TOSXToolbarItem* item = items.Items(i);
        // A hidden item is left out of the defaults; an item named "-" is given as the space
        // identifier.
        if (item->GetVisible())
            identifiers.push_back(isSpace(item->GetName()) ? rtl::String(NSToolbarSpaceItemIdentifier) : item->GetName());
    }
    return identifiers;
}

std::vector<rtl::String> TOSXToolbarDelegate::AllowedItemIdentifiers()
{
    // Allowed equals default, so a hidden item is not among the allowed identifiers either.
    return DefaultItemIdentifiers();
}

std::vector<rtl::String> TOSXToolbarDelegate::SelectableItemIdentifiers()
{
    std::vector<rtl::String> identifiers;
    TOSXToolbarItems& items = FToolbar.Items();
    for (int i = 0; i < items.Count(); ++i) {
        // Names go out as they are; "-" is not mapped to the space identifier here.
        if (items.Items(i)->GetRadioItem())
            identifiers.push_back(items.Items(i)->GetName());
    }
    return identifiers;
}

void TOSXToolbarItemDelegate::Click()
{
    // Nothing of an exception may reach the native toolbar.
    try {
        // Click is virtual, so a search item's override, which ignores an empty text, applies here
        // too.
        FToolbarItem.Click();
    } catch (...) {
        fmx::Application().HandleException(&FToolbarItem);
    }
}

// ---- TOSXToolbar ------------------------------------------------------------------------

TOSXToolbar::TOSXToolbar(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    // The delegate keeps a reference to this toolbar; BuildNSToolbar hands its raw pointer to the
    // native toolbar.
    FToolbarDelegate = std::make_unique<TOSXToolbarDelegate>(*this);
    // The list object belongs to the toolbar; items join it themselves in AfterConstruction when
    // the toolbar owns them.
    FItems = rtl::New<TOSXToolbarItems>(this);
    FImageChangeLink = new TChangeLink();
    // Routes the image list's change notices to ImageListChange, which filters out other lists.
    FImageChangeLink->OnChange = rtl::TNotifyEvent(this, &TOSXToolbar::ImageListChange);
}

// Each step nulls what it frees (ReleaseNSToolbar resets, exchange and FreeAndNil clear), so after
// BeforeDestruction this repeats nothing.
TOSXToolbar::~TOSXToolbar()
{
    // Normally gone in BeforeDestruction already.
    ReleaseNSToolbar();
    delete std::exchange(FImageChangeLink, nullptr);
    rtl::FreeAndNil(FItems);
}

void TOSXToolbar::BeforeDestruction()
{
    // The native toolbar leaves its window before the items it shows go.
    ReleaseNSToolbar();
    // Reset only after ReleaseNSToolbar has detached it from the native toolbar, so the native
    // toolbar never holds a dangling delegate.
    FToolbarDelegate.reset();
    delete std::exchange(FImageChangeLink, nullptr);
    // Items go after the native toolbar, so nothing native can still ask for one of their native
    // items.
    rtl::FreeAndNil(FItems);
    if (FParent) {
        // The form will no longer send a removal notice to a toolbar that is going away.
        FParent->RemoveFreeNotification(this);
        FParent = nullptr;
    }
    TComponent::BeforeDestruction();
}

void TOSXToolbar::ReleaseNSToolbar()
{
    if (!FNSToolbar)
        return;
    // The delegate is detached before the native toolbar is destroyed, so nothing during its
    // teardown calls back into the delegate.
    FNSToolbar->SetDelegate(nullptr);
    FNSToolbar.reset();
}

TOSXToolbarItem* TOSXToolbar::AddItem(rtl::TClass ItemClass)
{
    if (!ItemClass)
        ItemClass = TOSXToolbarItem::StaticClassType();
    // A class that does not descend from TOSXToolbarItem, or has no component factory, gives
    // nullptr and so EInvalidCast.
    rtl::TComponentFactory factory = ItemClass->InheritsFrom(TOSXToolbarItem::StaticClassType())
        ? ItemClass->ComponentFactory()
        : nullptr;
    if (!factory)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    // The item's construction appends it to the list.
    return static_cast<TOSXToolbarItem*>(factory(this));
}

TOSXToolbarItem* TOSXToolbar::GetItem(int Index) const
{
    // Out-of-range indexes give nullptr instead of raising.
    if (Index < 0 || Index >= FItems->Count())
        return nullptr;
    return FItems->Items(Index);
}

void TOSXToolbar::SetImages(TCustomImageList* Value)
{
    // The old list stops sending change notices before the new one is taken; setting the same list
    // again unregisters and registers it once more.
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink);
        // Free notification lets Notification clear the list when it is destroyed.
        Value->FreeNotification(this);
    }
    // Also run for nullptr, which clears every built item's image.
    UpdateImages();
}

void TOSXToolbar::ImageListChange(rtl::TObject* Sender)
{
    if (Sender == FImages)
        UpdateImages();
}

void TOSXToolbar::UpdateImages()
{
    // FItems is null once BeforeDestruction ran; a late change notice then does nothing.
    if (!FItems)
        return;
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Items(i)->UpdateImage();
}

void TOSXToolbar::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::TOperation::opRemove)
        return;
    // SetImages(nullptr) unregisters from the going list and clears the items' images.
    if (AComponent == FImages)
        SetImages(nullptr);
    if (AComponent == FParent)
        FParent = nullptr;   // its window took the native toolbar off as it went
}

bool TOSXToolbar::GetAllowCustomizing() const
{
    // Once the native toolbar exists its value is returned, so a change made there shows here;
    // FAllowCustomizing then only feeds a later build.
    return FNSToolbar ? FNSToolbar->AllowsUserCustomization : FAllowCustomizing;
}

void TOSXToolbar::SetAllowCustomizing(bool Value)
{
    FAllowCustomizing = Value;
    if (FNSToolbar)
        FNSToolbar->AllowsUserCustomization = Value;
}

bool TOSXToolbar::GetVisible() const
{
    return FNSToolbar ? FNSToolbar->Visible() : FVisible;
}

void TOSXToolbar::SetVisible(bool Value)
{
    FVisible = Value;
    if (FNSToolbar)
        FNSToolbar->SetVisible(Value);
}

void TOSXToolbar::SetSmallSize(bool Value)
{
    FSmallSize = Value;
    // SmallSize is the native size mode 2, otherwise mode 1; the same mapping is used when the
    // toolbar is built.
    if (FNSToolbar)
        FNSToolbar->SetSizeMode(Value ? 2 : 1);
}

void TOSXToolbar::SetDisplayMode(TOSXToolbarDisplayMode Value)
{
    FDisplayMode = Value;
    if (FNSToolbar)
        FNSToolbar->SetDisplayMode(int(Value));
}

native::TToolbar* TOSXToolbar::GetNSToolbar()
{
    // Built once; later calls return the same native toolbar.
    if (!FNSToolbar)
        BuildNSToolbar();
    // Run on every call, so images follow the current list; items without a native item yet are
    // skipped in UpdateImage.
    UpdateImages();
    return FNSToolbar.get();
}

void TOSXToolbar::BuildNSToolbar()
{
    // GetNSToolbar calls this only without a native toolbar, so the release here normally finds
    // nothing.
    ReleaseNSToolbar();
    for (int i = 0; i < FItems->Count(); ++i) {
        TOSXToolbarItem* item = FItems->Items(i);
        // Only unnamed items are named. Example: an unnamed item with action "Save" becomes
        // "btnSave"; the fourth item (index 3) without a named action becomes "btn_unnamed3". Two
        // items with the same action get the same name, and ItemWithIdentifer then finds only the
        // first.
        if (!item->GetName().empty())
            continue;
        if (rtl::TBasicAction* action = item->GetAction(); action && !action->GetName().empty())
            item->SetName(u"btn" + action->GetName());
        if (item->GetName().empty())
            item->SetName(u"btn_unnamed" + rtl::IntToStr(i));
    }
    // The counter is shared by all toolbars and only grows: unnamed toolbars become
    // toolbar_unnamed_1, toolbar_unnamed_2, and so on, and numbers are not reused.
    if (GetName().empty())
        SetName(u"toolbar_unnamed_" + rtl::IntToStr(++unnamedToolbars));
    FNSToolbar = std::make_unique<native::TToolbar>(GetName());
    // Values set before the build are copied onto the new native toolbar here.
    FNSToolbar->SetDisplayMode(int(FDisplayMode));
    FNSToolbar->SetDelegate(FToolbarDelegate.get());
    FNSToolbar->AllowsUserCustomization = FAllowCustomizing;
    FNSToolbar->SetVisible(FVisible);
    FNSToolbar->SetSizeMode(FSmallSize ? 2 : 1);
    // The native toolbar shows what is inserted; it does not fill itself from the
    // default identifiers.
    for (int i = 0; i < FItems->Count(); ++i) {
        // Every item is inserted, hidden ones too, at its list position; a button's visibility
        // comes from its native item's hidden state instead.
        const rtl::String& name = FItems->Items(i)->GetName();
        FNSToolbar->InsertItemWithIdentifier(isSpace(name) ? rtl::String(NSToolbarSpaceItemIdentifier) : name, i);
    }
}

void TOSXToolbar::SetForm(fmx::TCommonCustomForm* Form)
{
    // Repeating the same form does nothing, so the toolbar is not put on its window twice.
    if (Form == FParent)
        return;
    // Only the notification is dropped; the toolbar stays on the old window.
    if (FParent)
        FParent->RemoveFreeNotification(this);
    FParent = Form;
    if (!Form)
        return;
    Form->FreeNotification(this);
    // The window's toolbar style (the toolbar below the title) is how GTK shows it anyway.
    Form->HandleNeeded();
    // GetNSToolbar builds the native toolbar if needed and refreshes the images before it is
    // handed to the window.
    Form->GetHandle()->Wnd().SetToolbar(GetNSToolbar());
}

void TOSXToolbar::Publish(rtl::TClassBuilder& builder)
{
    using T = TOSXToolbar;
    static const rtl::TTypeInfo displayMode = rtl::TTypeInfo::Enumeration(
        u"TOSXToolbarDisplayMode", { u"tdmDefault", u"tdmIconAndLabel", u"tdmIconOnly", u"tdmLabelOnly" });
    builder.Factory(rtl::ComponentFactory<TOSXToolbar>);
    // ItemCount below has only a getter, so it is read-only.
    builder.Object(u"Images", &T::GetImages, &T::SetImages);
    builder.Integer(u"ItemCount", &T::GetItemCount);
    builder.Boolean(u"AllowCustomizing", &T::GetAllowCustomizing, &T::SetAllowCustomizing).Default(0);
    builder.Boolean(u"Visible", &T::GetVisible, &T::SetVisible).Default(1);
    builder.Boolean(u"SmallSize", &T::GetSmallSize, &T::SetSmallSize).Default(0);
    builder.Enumeration(u"DisplayMode", displayMode, &T::GetDisplayMode, &T::SetDisplayMode)
        .Default(int(TOSXToolbarDisplayMode::tdmDefault));
}

// ---- TOSXToolbarItem --------------------------------------------------------------------

TOSXToolbarItem::TOSXToolbarItem(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    // BuildNSToolbarItem captures this delegate's raw pointer in the click handler, so the
    // delegate has to outlive the native item.
    FDelegate = std::make_unique<TOSXToolbarItemDelegate>(*this);
}

TOSXToolbarItem::~TOSXToolbarItem()
{
    FItem.reset();
    delete std::exchange(FActionLink, nullptr);
}

void TOSXToolbarItem::AfterConstruction()
{
    TComponent::AfterConstruction();
    // An item whose owner is no toolbar joins no list.
    if (TOSXToolbar* toolbar = OwnerToolbar())
        toolbar->Items().Add(this);
}

void TOSXToolbarItem::BeforeDestruction()
{
    // The native item leaves the native toolbar: no later click can reach this item.
    FItem.reset();
    FDelegate.reset();
    delete std::exchange(FActionLink, nullptr);
    TComponent::BeforeDestruction();
}

TOSXToolbar* TOSXToolbarItem::OwnerToolbar() const
{
    return dynamic_cast<TOSXToolbar*>(Owner());
}

rtl::String TOSXToolbarItem::DisplayCaption() const
{
    return StripHotkey(FCaption);
}

void TOSXToolbarItem::SetVisible(bool Value)
{
    // A plain item has no hidden state on its native item; the value still matters for
    // DefaultItemIdentifiers and the action link.
    FVisible = Value;
}

void TOSXToolbarItem::SetNSImage(GdkPixbuf* Image)
{
    // Takes over the caller's reference: after the native item has the image, the passed reference
    // is dropped. Needs a built native item; UpdateImage checks that.
    FItem->SetImage(Image);
    if (Image)
        g_object_unref(Image);
}

void TOSXToolbarItem::UpdateImage()
{
    // The image is applied when the native item gets built, since each GetNSToolbarItem calls
    // UpdateImage.
    if (!FItem)
        return;
    TOSXToolbar* toolbar = OwnerToolbar();
    TCustomImageList* images = toolbar ? toolbar->GetImages() : nullptr;
    auto bitmap = std::make_unique<TBitmap>();
    // Without an owner toolbar, without a list or when GetBitmap fails, the native image is
    // cleared.
    if (images && images->GetBitmap(FImageIndex, bitmap.get()))
        SetNSImage(BitmapToNSImage(*bitmap));
    else
        SetNSImage(nullptr);
}

native::TToolbarItem* TOSXToolbarItem::BuildNSToolbarItem(native::TToolbarItem::TKind Kind)
{
    // Replaces any native item built before.
    FItem = std::make_unique<native::TToolbarItem>(Kind, FName);
    FItem->SetLabel(DisplayCaption());
    // The palette label keeps the raw caption, hotkey markers included, while the label shows it
    // stripped.
    FItem->PaletteLabel = FCaption;
    // The handler calls the delegate, not the item, so exceptions from Click are caught there.
    FItem->SetClick([delegate = FDelegate.get()] { delegate->Click(); });
    FItem->SetToolTip(FHint);
    // Visibility, toggle and checked state are not set here; subclasses add what their kind needs.
    FItem->SetEnabled(FEnabled);
    return FItem.get();
}

native::TToolbarItem* TOSXToolbarItem::GetNSToolbarItem()
{
    if (!FItem) {
        BuildNSToolbarItem(native::TToolbarItem::TKind::Plain);
        UpdateImage();
    }
    return FItem.get();
}

void TOSXToolbarItem::SetAutoCheck(bool Value)
{
    FAutoCheck = Value;
}

bool TOSXToolbarItem::GetChecked() const
{
    return FChecked;
}

void TOSXToolbarItem::SetChecked(bool Value)
{
    SetCheckedState(Value);
}

void TOSXToolbarItem::SetCheckedState(bool Value)
{
    // A plain item only stores the state and, when checking, selects its identifier in an already
    // built native toolbar; NSToolbar does not build one, and unchecking leaves the native
    // selection.
    FChecked = Value;
    TOSXToolbar* toolbar = OwnerToolbar();
    if (Value && toolbar && toolbar->NSToolbar())
        toolbar->NSToolbar()->SetSelectedItemIdentifier(FName);
}

void TOSXToolbarItem::InitiateAction()
{
    if (FActionLink)
        FActionLink->Update();
}

void TOSXToolbarItem::Click()
{
    if (!FEnabled)
        return;
    // The toggle is skipped when the link reports AutoCheck as linked, i.e. the action's AutoCheck
    // equals the item's.
    if (FAutoCheck && (!FActionLink || !FActionLink->IsAutoCheckLinked()))
        SetChecked(!GetChecked());
    rtl::TBasicAction* action = GetAction();
    // An OnClick that differs from the action's OnExecute wins over the action. Example: with
    // action A and OnClick equal to A's OnExecute, the link's Execute runs and the handler runs
    // once, through the action.
    if (FOnClick && action && !(FOnClick == action->GetOnExecute()))
        FOnClick(this);
    else if (FActionLink)
        FActionLink->Execute(nullptr);
    else if (FOnClick)
        FOnClick(this);
}

void TOSXToolbarItem::SetCaption(const rtl::String& Value)
{
    // An equal caption leaves the native label untouched.
    if (Value == FCaption)
        return;
    FCaption = Value;
    // The palette label keeps the caption the item was built with.
    if (FItem)
        FItem->SetLabel(DisplayCaption());
}

void TOSXToolbarItem::SetHint(const rtl::String& Value)
{
    FHint = Value;
    if (FItem)
        FItem->SetToolTip(Value);
}

void TOSXToolbarItem::SetEnabled(bool Value)
{
    FEnabled = Value;
    if (FItem)
        FItem->SetEnabled(Value);
}

void TOSXToolbarItem::SetImageIndex(int Value)
{
    // Setting the same index does not reload the image.
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    UpdateImage();
}

void TOSXToolbarItem::SetGroupIndex(uint8_t Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // A checked radio item moved to another group unchecks the radio items of its new group.
    if (GetChecked() && FRadioItem)
        UncheckSiblings();
}

void TOSXToolbarItem::SetRadioItem(bool Value)
{
    if (Value == FRadioItem)
        return;
    FRadioItem = Value;
    if (GetChecked() && FRadioItem)
        UncheckSiblings();
}

void TOSXToolbarItem::UncheckSiblings()
{
    TOSXToolbar* toolbar = OwnerToolbar();
    if (!toolbar)
        return;
    TOSXToolbarItems& items = toolbar->Items();
    for (int i = 0; i < items.Count(); ++i) {
        TOSXToolbarItem* item = items.Items(i);
        // SetCheckedState is used, not SetChecked, so no sibling unchecks in turn and a button's
        // AllowAllUp is not consulted; only items in the owner toolbar's list are reached.
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex)
            item->SetCheckedState(false);
    }
}

rtl::TBasicAction* TOSXToolbarItem::GetAction() const
{
    return FActionLink ? FActionLink->GetAction() : nullptr;
}

rtl::TClass TOSXToolbarItem::GetActionLinkClass() const
{
    return TOSXToolbarActionLink::StaticClassType();
}

void TOSXToolbarItem::SetAction(rtl::TBasicAction* Value)
{
    // Passes rtl::SetClientAction the link field, the change handler, a factory for a new link and
    // the step that copies the action's values.
    rtl::SetClientAction(*this, FActionLink, Value, rtl::TNotifyEvent(this, &TOSXToolbarItem::DoActionChange),
        [this] { return new TOSXToolbarActionLink(this); },
        [&](bool checkDefaults) { ActionChange(Value, checkDefaults); });
}

void TOSXToolbarItem::DoActionChange(rtl::TObject* Sender)
{
    // Notices from an action other than the current one are ignored; the current one's values are
    // all copied.
    if (Sender == GetAction())
        ActionChange(Sender, false);
}

void TOSXToolbarItem::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults a value is copied only while the item still has its default: AutoCheck
    // off, empty caption, unchecked, enabled, empty hint, group 0, image -1, visible, no OnClick.
    // Example: an item with caption "Open" keeps it.
    if (!CheckDefaults || !FAutoCheck)
        SetAutoCheck(action->GetAutoCheck());
    if (!CheckDefaults || FCaption.empty())
        SetCaption(action->GetCaption());
    if (!CheckDefaults || !FChecked)
        SetChecked(action->GetChecked());
    if (!CheckDefaults || FEnabled)
        SetEnabled(action->GetEnabled());
    if (!CheckDefaults || FHint.empty())
        SetHint(action->GetHint());
    // The group index is taken only for radio items, even without CheckDefaults.
    if (FRadioItem && (!CheckDefaults || FGroupIndex == 0))
        SetGroupIndex(uint8_t(action->GetGroupIndex()));
    if (!CheckDefaults || FImageIndex == -1)
        SetImageIndex(action->GetImageIndex());
    if (!CheckDefaults || FVisible)
        SetVisible(action->GetVisible());
    if (!CheckDefaults || !FOnClick)
        SetOnClick(action->GetOnExecute());
}

void TOSXToolbarItem::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Unlinks when the linked action is destroyed, so the link never points at a freed action.
    if (Operation == rtl::TOperation::opRemove && FActionLink && AComponent == GetAction())
        SetAction(nullptr);
}

void TOSXToolbarItem::AssignTo(rtl::TPersistent* Dest)
{
    auto* action = dynamic_cast<TCustomAction*>(Dest);
    if (!action) {
        TComponent::AssignTo(Dest);
        return;
    }
    // AutoCheck, HelpContext and RadioItem are not copied onto the action.
    action->SetEnabled(FEnabled);
    action->SetHint(FHint);
    action->SetImageIndex(FImageIndex);
    action->SetCaption(FCaption);
    action->SetVisible(FVisible);
    action->SetChecked(FChecked);
    action->SetGroupIndex(FGroupIndex);
    action->SetOnExecute(FOnClick);
}

void TOSXToolbarItem::Assign(rtl::TPersistent* Source)
{
    auto* item = dynamic_cast<TOSXToolbarItem*>(Source);
    if (!item) {
        TComponent::Assign(Source);
        return;
    }
    // Only identifier, caption, hint, image index and enabled are taken; action, check state,
    // visibility and OnClick stay.
    SetName(item->FName);
    SetCaption(item->FCaption);
    SetHint(item->FHint);
    SetImageIndex(item->FImageIndex);
    SetEnabled(item->FEnabled);
}

bool TOSXToolbarItem::IsLinked(bool (TOSXToolbarActionLink::*test)()) const
{
    // Without a link the test gives false, so every property is stored.
    return FActionLink && (FActionLink->*test)();
}

void TOSXToolbarItem::Publish(rtl::TClassBuilder& builder)
{
    using T = TOSXToolbarItem;
    builder.Factory(rtl::ComponentFactory<TOSXToolbarItem>);
    // The item's identifier, not the component name the object's header carries.
    builder.Text(u"Name", &T::GetName, &T::SetName);
    builder.Text(u"Caption", &T::GetCaption, &T::SetCaption)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsCaptionLinked); });
    builder.Event(u"OnClick", &T::GetOnClick, &T::SetOnClick)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsOnExecuteLinked); });
    builder.Text(u"Hint", &T::GetHint, &T::SetHint)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsHintLinked); });
    builder.Boolean(u"Enabled", &T::GetEnabled, &T::SetEnabled).Default(1)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsEnabledLinked); });
    builder.Integer(u"ImageIndex", &T::GetImageIndex, &T::SetImageIndex).Default(-1)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsImageIndexLinked); });
    builder.Object(u"Action", &T::GetAction, &T::SetAction);
    builder.Integer(u"HelpContext", &T::GetHelpContext, &T::SetHelpContext).Default(0)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsHelpContextLinked); });
    builder.Boolean(u"Visible", &T::GetVisible, &T::SetVisible)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TOSXToolbarActionLink::IsVisibleLinked); });
    builder.Integer(u"GroupIndex", &T::GetGroupIndex, &T::SetGroupIndex).Default(0);
    builder.Boolean(u"RadioItem", &T::GetRadioItem, &T::SetRadioItem).Default(0);
}

// ---- TOSXToolbarButton ------------------------------------------------------------------

native::TToolbarItem* TOSXToolbarButton::GetNSToolbarItem()
{
    if (!FItem) {
        BuildNSToolbarItem(native::TToolbarItem::TKind::Button);
        // Values set before the build are applied to the new native button here.
        FItem->SetHidden(!FVisible);
        FItem->SetToggle(FAutoCheck);
        FItem->SetState(FChecked);
        UpdateImage();
    }
    return FItem.get();
}

void TOSXToolbarButton::SetVisible(bool Value)
{
    FVisible = Value;
    if (FItem)
        FItem->SetHidden(!Value);
}

void TOSXToolbarButton::SetAutoCheck(bool Value)
{
    if (Value == FAutoCheck)
        return;
    FAutoCheck = Value;
    if (FItem)
        FItem->SetToggle(Value);
}

bool TOSXToolbarButton::GetChecked() const
{
    // Once built the native state is read, since a toggle pressed on the toolbar changes it there.
    return FItem ? FItem->State() : FChecked;
}

void TOSXToolbarButton::SetChecked(bool Value)
{
    // Compared with GetChecked, which may be the native state.
    if (Value == GetChecked())
        return;
    // A checked radio button stays down unless its group may be all up.
    if (Value || !FRadioItem || FAllowAllUp)
        SetCheckedState(Value);
    // Checking a radio button unchecks the other radio items of its group.
    if (Value && FRadioItem)
        UncheckSiblings();
}

void TOSXToolbarButton::SetCheckedState(bool Value)
{
    // When the native state already equals Value, FChecked is left as it is.
    if (Value == GetChecked())
        return;
    FChecked = Value;
    if (FItem)
        FItem->SetState(Value);
}

void TOSXToolbarButton::Publish(rtl::TClassBuilder& builder)
{
    using T = TOSXToolbarButton;
    static const rtl::TTypeInfo buttonStyle = rtl::TTypeInfo::Enumeration(u"TOSXButtonStyle", { u"bsDefault", u"bsChecked" });
    builder.Factory(rtl::ComponentFactory<TOSXToolbarButton>);
    builder.Enumeration(u"ButtonStyle", buttonStyle, &T::GetButtonStyle, &T::SetButtonStyle)
        .Default(int(TOSXButtonStyle::bsDefault));
    builder.Boolean(u"AllowAllUp", &T::GetAllowAllUp, &T::SetAllowAllUp).Default(0);
}

// ---- TOSXToolbarGroup -------------------------------------------------------------------

TOSXToolbarGroup::TOSXToolbarGroup(rtl::TComponent* AOwner) : TOSXToolbarItem(AOwner)
{
    // nullptr goes to the list when AOwner is no toolbar.
    FItems = rtl::New<TOSXToolbarItems>(dynamic_cast<TOSXToolbar*>(AOwner));
}

TOSXToolbarGroup::~TOSXToolbarGroup()
{
    FItem.reset();
    rtl::FreeAndNil(FItems);
}

void TOSXToolbarGroup::BeforeDestruction()
{
    // The group lets go of its sub-items' native items before they go.
    FItem.reset();
    rtl::FreeAndNil(FItems);
    TOSXToolbarItem::BeforeDestruction();
}

void TOSXToolbarGroup::SetItems(TOSXToolbarItems* Value)
{
    // The entries leave without being freed: each still belongs to its owner component.
    while (FItems->Count() > 0)
        FItems->Extract(FItems->Last());
    if (!Value)
        return;
    // Entries are added by pointer, so an item can be in the toolbar's list and a group's at once.
    for (int i = 0; i < Value->Count(); ++i)
        FItems->Add(Value->Items(i));
}

native::TToolbarItem* TOSXToolbarGroup::GetNSToolbarItem()
{
    if (!FItem) {
        BuildNSToolbarItem(native::TToolbarItem::TKind::Group);
        std::vector<native::TToolbarItem*> subItems;
        for (int i = 0; i < FItems->Count(); ++i) {
            TOSXToolbarItem* item = FItems->Items(i);
            // A "-" entry becomes nullptr, a space; every other entry builds its native item
            // through its own override, and the group holds those native items as they are.
            subItems.push_back(isSpace(item->GetName()) ? nullptr : item->GetNSToolbarItem());
        }
        FItem->SetSubItems(subItems);
    }
    return FItem.get();
}

void TOSXToolbarGroup::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TOSXToolbarGroup>);
    // A list of components, not a persistent: type information shows it, streams carry
    // nothing of it.
    builder.Object(u"Items", &TOSXToolbarGroup::GetItems, &TOSXToolbarGroup::SetItems);
}

// ---- TOSXToolbarSearchItem --------------------------------------------------------------

native::TToolbarItem* TOSXToolbarSearchItem::GetNSToolbarItem()
{
    if (!FItem) {
        BuildNSToolbarItem(native::TToolbarItem::TKind::Search);
        // A text set before the build is applied; an empty one is skipped.
        if (!FText.empty())
            FItem->SetText(FText);
        UpdateImage();
    }
    return FItem.get();
}

rtl::String TOSXToolbarSearchItem::GetText() const
{
    // Once built the field's current text is read, since typing changes it there.
    return FItem ? FItem->Text() : FText;
}

void TOSXToolbarSearchItem::SetText(const rtl::String& Value)
{
    FText = Value;
    if (FItem)
        FItem->SetText(Value);
}

void TOSXToolbarSearchItem::Click()
{
    // An empty text gives no click, so OnClick and the action run only for a search text.
    if (!GetText().empty())
        TOSXToolbarItem::Click();
}

void TOSXToolbarSearchItem::Publish(rtl::TClassBuilder& builder)
{
    using T = TOSXToolbarSearchItem;
    builder.Factory(rtl::ComponentFactory<TOSXToolbarSearchItem>);
    builder.Text(u"Text", &T::GetText, &T::SetText);
}

// ---- TOSXToolbarActionLink --------------------------------------------------------------

void TOSXToolbarActionLink::AssignClient(rtl::TObject* AClient)
{
    // Any object that is no toolbar item raises EInvalidCast; nullptr is accepted and leaves no
    // client. The constructor calls this directly, so this override is the one used.
    FClient = dynamic_cast<TOSXToolbarItem*>(AClient);
    if (AClient && !FClient)
        throw rtl::EInvalidCast(u"Invalid class typecast");
}

bool TOSXToolbarActionLink::IsCaptionLinked()
{
    // Linked only while the base link says so and the item's caption still matches the action's by
    // AnsiSameCaption.
    return TActionLink::IsCaptionLinked() && AnsiSameCaption(FClient->GetCaption(), customAction(FAction)->GetCaption());
}

bool TOSXToolbarActionLink::IsCheckedLinked()
{
    return TActionLink::IsCheckedLinked() && FClient->GetChecked() == customAction(FAction)->GetChecked();
}

bool TOSXToolbarActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == customAction(FAction)->GetEnabled();
}

bool TOSXToolbarActionLink::IsGroupIndexLinked()
{
    // Only a radio item follows the action's group index.
    return TActionLink::IsGroupIndexLinked() && FClient->GetRadioItem()
        && FClient->GetGroupIndex() == customAction(FAction)->GetGroupIndex();
}

bool TOSXToolbarActionLink::IsHelpContextLinked()
{
    return TActionLink::IsHelpContextLinked() && FClient->GetHelpContext() == customAction(FAction)->GetHelpContext();
}

bool TOSXToolbarActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && FClient->GetHint() == customAction(FAction)->GetHint();
}

bool TOSXToolbarActionLink::IsImageIndexLinked()
{
    return TActionLink::IsImageIndexLinked() && FClient->GetImageIndex() == customAction(FAction)->GetImageIndex();
}

bool TOSXToolbarActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && FClient->GetVisible() == customAction(FAction)->GetVisible();
}

bool TOSXToolbarActionLink::IsAutoCheckLinked()
{
    // The base test is not consulted; without a custom action nothing is linked.
    TCustomAction* action = customAction(FAction);
    return action && FClient->GetAutoCheck() == action->GetAutoCheck();
}

bool TOSXToolbarActionLink::IsOnExecuteLinked()
{
    // The item's OnClick is compared with the OnExecute of the basic action itself.
    return TActionLink::IsOnExecuteLinked() && FClient->GetOnClick() == FAction->GetOnExecute();
}

void TOSXToolbarActionLink::SetAutoCheck(bool Value)
{
    // Each setter hands the value to the item only while the property is linked, so an item
    // changed by hand stops following the action.
    if (IsAutoCheckLinked())
        FClient->SetAutoCheck(Value);
}

void TOSXToolbarActionLink::SetCaption(const rtl::String& Value)
{
    if (IsCaptionLinked())
        FClient->SetCaption(Value);
}

void TOSXToolbarActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetChecked(Value);
}

void TOSXToolbarActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        FClient->SetEnabled(Value);
}

void TOSXToolbarActionLink::SetHelpContext(int Value)
{
    if (IsHelpContextLinked())
        FClient->SetHelpContext(Value);
}

void TOSXToolbarActionLink::SetHint(const rtl::String& Value)
{
    if (IsHintLinked())
        FClient->SetHint(Value);
}

void TOSXToolbarActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        FClient->SetImageIndex(Value);
}

void TOSXToolbarActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        FClient->SetVisible(Value);
}

void TOSXToolbarActionLink::SetOnExecute(const rtl::TNotifyEvent& Value)
{
    if (IsOnExecuteLinked())
        FClient->SetOnClick(Value);
}

}
