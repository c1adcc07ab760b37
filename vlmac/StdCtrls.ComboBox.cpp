// [combobox] of VLMac.StdCtrls: the combo box, its list and their styles.
#include "vlmac/StdCtrls.h"

#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/rtl/ClassRegistry.h"
#include "vlmac/VLNativeOSXControls.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

// Virtual-key codes that KeyDown and TComboListBox::PlatformKeyDown match against the incoming
// Key.
constexpr WORD kReturn = 13;
constexpr WORD kPrior = 33;
constexpr WORD kNext = 34;
constexpr WORD kEnd = 35;
constexpr WORD kHome = 36;
constexpr WORD kLeft = 37;
constexpr WORD kUp = 38;
constexpr WORD kRight = 39;
constexpr WORD kDown = 40;
constexpr WORD kF4 = 115;

constexpr fmx::TAlphaColor kArrowColor = 0xFF4A4A48;

// The styled pop-up: white with a border.
class TComboPopupFrame : public fmx::TControl {
    RTL_CLASS(TComboPopupFrame, fmx::TControl)
public:
    explicit TComboPopupFrame(rtl::TComponent* owner) : TControl(owner) { }

protected:
    // Paints only the bordered field over the whole local rectangle; TComboFrame paints this first
    // and then draws its arrow on top.
    void PlatformPaint() override
    {
        if (fmx::TCanvas* canvas = Canvas())
            fmx::DrawField(*canvas, LocalRect());
    }
};

// The closed combo box: the pop-up's field with a down arrow at the right; its "Content"
// part is where the chosen item shows.
class TComboFrame : public TComboPopupFrame {
    RTL_CLASS(TComboFrame, TComboPopupFrame)
public:
    explicit TComboFrame(rtl::TComponent* owner) : TComboPopupFrame(owner) { }

protected:
    void PlatformPaint() override
    {
        TComboPopupFrame::PlatformPaint();
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        // The arrow: a small triangle pointing down, centred in the last 18 pixels.
        const rtl::TRectF r = LocalRect();
        // The arrow's centre sits 9 pixels in from the right edge, so the 8-pixel-wide triangle
        // spans Right-13 to Right-5 and stays clear of the Content part's 19-pixel right margin.
        const float cx = r.Right - 9;
        const float cy = r.Top + r.Height() / 2;
        canvas->Fill().Color = kArrowColor;
        canvas->FillPolygon({ { cx - 4, cy - 2 }, { cx + 4, cy - 2 }, { cx, cy + 3 } });
    }
};

// Builds the style behind the "ComboBoxStyle" lookup. ApplyStyle later finds the child named
// "Content" and paints the chosen item into it.
fmx::TControl* makeComboBoxStyle()
{
    auto* frame = rtl::New<TComboFrame>(nullptr);
    frame->SetStyleName(u"background");
    auto* content = fmx::NewStyleElement<fmx::TControl>(frame, u"Content");
    content->SetAlign(fmx::TAlignLayout::Client);
    // The right margin of 19 keeps the drawn item clear of the arrow area at the right edge.
    content->SetMargins({ 2, 2, 19, 2 });
    // Hit testing is off so clicks on the content fall through to the combo box, where MouseDown
    // opens the list.
    content->SetHitTest(false);
    return frame;
}

// Builds the style behind the "combopopupstyle" lookup that the TCustomComboBox constructor gives
// its pop-up.
fmx::TControl* makeComboPopupStyle()
{
    auto* frame = rtl::New<TComboPopupFrame>(nullptr);
    frame->SetStyleName(u"background");
    return frame;
}

// The list inside the pop-up draws no field of its own: the pop-up's shows through.
fmx::TControl* makeTransparentListBoxStyle()
{
    auto* frame = rtl::New<fmx::TControl>(nullptr);
    frame->SetStyleName(u"background");
    // Without hit testing, mouse input passes through this style element to the list items.
    frame->SetHitTest(false);
    return frame;
}

// Built once as a function-local static. The names' order sets the ordinals, so the published
// Style default of 0 means csDropDown.
const rtl::TTypeInfo& TypeInfoComboBoxStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TComboBoxStyle",
        { u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed", u"csOwnerDrawVariable" });
    return type;
}

// True while the component is being read from a form resource. SetItemIndex and Sort use it to
// hold back OnChange during that time.
bool isLoading(const rtl::TComponent& component) { return component.ComponentState() & rtl::csLoading; }

}

// Registering and unregistering use the same three names, and each name is a lookup the combo box
// or its pop-up refers to. Call with false to undo a call with true.
void RegisterComboBoxStyles(bool Register)
{
    if (Register) {
        fmx::TStyleManager::RegisterStyle(u"ComboBoxStyle", makeComboBoxStyle);
        fmx::TStyleManager::RegisterStyle(u"combopopupstyle", makeComboPopupStyle);
        fmx::TStyleManager::RegisterStyle(u"transparentlistboxstyle", makeTransparentListBoxStyle);
    } else {
        fmx::TStyleManager::UnregisterStyle(u"ComboBoxStyle");
        fmx::TStyleManager::UnregisterStyle(u"combopopupstyle");
        fmx::TStyleManager::UnregisterStyle(u"transparentlistboxstyle");
    }
}

// ---- TComboListBox -----------------------------------------------------------------------

TComboListBox::TComboListBox(rtl::TComponent* AOwner) : TCustomListBox(AOwner)
{
    SetMargins({ 1, 1, 1, 1 });
    // FComboBox stays null when the owner is not a combo box, and every handler below then skips
    // the combo-box work.
    FComboBox = dynamic_cast<TCustomComboBox*>(AOwner);
}

// The removed item's position is found before the base class takes it out, because afterwards it
// can no longer be looked up.
void TComboListBox::DoRemoveObject(fmx::TFmxObject* Child)
{
    int index = -1;
    for (int i = 0; i < Count() && index < 0; ++i)
        if (ListItems(i) == Child)
            index = i;
    TCustomListBox::DoRemoveObject(Child);
    // Nothing is adjusted when the child was not a list item or when either side is being
    // destroyed.
    if (index < 0 || !FComboBox || (ComponentState() & rtl::csDestroying)
        || (FComboBox->ComponentState() & rtl::csDestroying))
        return;
    // The text stays: a combo box keeps what it shows.
    int& chosen = FComboBox->FItemIndex;
    // Keeps the combo box's index on the same item. For example, with chosen 5, removing item 2
    // makes it 4, removing item 5 makes it -1, and removing item 7 leaves it 5.
    if (chosen == index)
        chosen = -1;
    else if (chosen > index)
        --chosen;
}

// While the pop-up is open, hovering tracks the pointer: the item under it becomes the list's
// current item.
void TComboListBox::PlatformMouseMove(TShiftState Shift, float X, float Y)
{
    TCustomListBox::PlatformMouseMove(Shift, X, Y);
    fmx::TListBoxItem* item = ItemByPoint(X, Y);
    if (!item || item == Selected())
        return;
    const int old = GetItemIndex();
    if (GetMultiSelect()) {
        // Alt toggles the item's mark; otherwise the range from the first selected
        // item to this one is selected.
        if (Shift & fmx::ssAlt)
            item->SetIsSelected(!item->GetIsSelected());
        else
            SelectRange(FirstSelect() ? FirstSelect() : item, item);
    }
    SetItemIndex(item->Index());
    // The combo box is only repainted when hovering actually moved the list's index.
    if (FComboBox && old != GetItemIndex())
        FComboBox->Repaint();
}

void TComboListBox::PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    TCustomListBox::PlatformMouseUp(Button, Shift, X, Y);
    fmx::TPopup* popup = FComboBox ? FComboBox->Popup() : nullptr;
    if (!popup || !popup->IsOpen())
        return;
    // A release inside the list's bounds commits the item under the pointer. A release anywhere
    // while the pop-up is open closes it, whether or not an item was committed.
    if (X >= 0 && Y >= 0 && X < PlatformGetWidth() && Y < PlatformGetHeight())
        if (fmx::TListBoxItem* item = ItemByPoint(X, Y))
            FComboBox->SetItemIndex(item->Index());
    popup->ClosePopup();
}

void TComboListBox::PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    TCustomListBox::PlatformKeyDown(Key, KeyChar, Shift);
    fmx::TPopup* popup = FComboBox ? FComboBox->Popup() : nullptr;
    // Return commits the list's current item to the combo box and closes the pop-up. Clearing Key
    // consumes the key so no later handler acts on it.
    if (Key == kReturn && popup && popup->IsOpen()) {
        FComboBox->SetItemIndex(GetItemIndex());
        popup->ClosePopup();
        Key = 0;
    }
}

// ---- TCustomComboBox ---------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FIsStyledControl = true;
    // Native is the default kind. If no picker service exists, FListPicker stays null and DropDown
    // falls back to the styled pop-up.
    FDropDownKind = fmx::TDropDownKind::Native;
    if (fmx::IFMXPickerService* service = fmx::PickerService())
        FListPicker = new TNativeListPicker(service);
    FDropDownCount = 8;
    // A tab stop, and so able to take the focus: the two flags go together.
    SetTabStop(true);
    FStyle = TComboBoxStyle::csDropDown;
    FDroppedDown = false;
    // The pop-up is owned by and parented to the combo box, and it holds the list box.
    // Notification clears both pointers if either is removed.
    FPopup = rtl::New<fmx::TPopup>(this);
    FPopup->SetStyleLookup(u"combopopupstyle");
    FPopup->SetPlacementTarget(this);
    FPopup->SetParent(this);
    FPopup->SetOnClosePopup(rtl::TNotifyEvent(this, &TCustomComboBox::popupClosed));
    FPopup->SetOnPopup(rtl::TNotifyEvent(this, &TCustomComboBox::popupOpened));
    FListBox = CreateListBox();
    FListBox->SetParent(FPopup);
    FListBox->SetAlign(fmx::TAlignLayout::Client);
    // -1 means no item is chosen. Any value outside 0..Count-1 reads as none through GetListItem.
    FItemIndex = -1;
    SetBounds(GetLeft(), GetTop(), 100, 22);
    // Other controls cannot be dropped into the combo box. List items still get in through
    // DoAddObject, which routes them to the list.
    SetControlStyle(GetControlStyle() & ~csAcceptsControls);
    SetParentBackground(true);
}

TCustomComboBox::~TCustomComboBox()
{
    delete FListPicker;
    FListPicker = nullptr;
}

TComboListBox* TCustomComboBox::CreateListBox() { return rtl::New<TComboListBox>(this); }

// Clearing the pointers when the pop-up or list is removed turns the many null checks below into
// no-ops instead of touching freed objects.
void TCustomComboBox::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == rtl::TOperation::opRemove) {
        if (AComponent == FListBox)
            FListBox = nullptr;
        if (AComponent == FPopup)
            FPopup = nullptr;
    }
}

void TCustomComboBox::DoAddObject(fmx::TFmxObject* Child)
{
    // List items read from a form resource (or added here) belong to the list.
    if (dynamic_cast<fmx::TListBoxItem*>(Child) && FListBox) {
        Child->SetParent(FListBox);
        return;
    }
    TWinControl::DoAddObject(Child);
}

// Items is published with Stored(false). The list items are therefore streamed as the combo box's
// children, and on loading DoAddObject sends them back into the list.
void TCustomComboBox::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TWinControl::GetChildren(Proc, Root);
    if (FListBox)
        for (int i = 0; i < FListBox->Count(); ++i)
            Proc(FListBox->ListItems(i));
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    // The index may come before the items in a form resource.
    if (FListBox && FItemIndex >= 0 && FItemIndex < GetCount()) {
        // SetItemIndex may have run while the items were still missing, which left the text empty
        // and the list unset. This step re-applies both once everything is read.
        FListBox->SetItemIndex(FItemIndex);
        SetText(FListBox->ListItems(FItemIndex)->GetText());
    }
}

void TCustomComboBox::Change()
{
    if (FOnChange)
        FOnChange(this);
}

void TCustomComboBox::Clear()
{
    if (FListBox)
        FListBox->Clear();
}

// BeginUpdate/EndUpdate batch the changes. Growing adds empty items; a negative Value is treated
// as 0 and removes every item, deleting from the end.
void TCustomComboBox::SetCount(int Value)
{
    if (!FListBox)
        return;
    BeginUpdate();
    while (GetCount() < Value)
        FListBox->Items()->Add(u"");
    while (GetCount() > std::max(Value, 0))
        FListBox->Items()->Delete(GetCount() - 1);
    EndUpdate();
}

void TCustomComboBox::SetItems(rtl::TPersistent* Value)
{
    if (FListBox)
        FListBox->Items()->Assign(Value);
}

fmx::TListBoxItem* TCustomComboBox::GetListItem(int Index) const
{
    return FListBox && Index >= 0 && Index < FListBox->Count() ? FListBox->ListItems(Index) : nullptr;
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // The list and picker are synced before the equality check, so they match FItemIndex even when
    // the value is unchanged.
    if (FListBox)
        FListBox->SetItemIndex(Value);
    if (FListPicker)
        FListPicker->SetItemIndex(Value);
    if (Value == FItemIndex)
        return;
    FItemIndex = Value;
    fmx::TListBoxItem* item = GetListItem(Value);
    // An index with no item, such as -1 or one past the end, sets the text to an empty string.
    SetText(item ? item->GetText() : rtl::String());
    if (FListBox)
        FListBox->SetItemIndex(Value);
    if (!isLoading(*this))
        Change();
    Repaint();
}

int TCustomComboBox::GetItemHeight() const
{
    // The list's float height is rounded, so 20.6 reads as 21. Without a list the height reads as
    // 0.
    return FListBox ? int(std::lround(FListBox->GetItemHeight())) : 0;
}

void TCustomComboBox::SetItemHeight(int Value)
{
    // A height of 0 lets DropDown size the pop-up from the items' own heights.
    if (!FListBox || float(Value) == FListBox->GetItemHeight())
        return;
    FListBox->SetItemHeight(float(Value));
    Repaint();
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    FSorted = Value;
    if (Value)
        Sort();
    if (FListBox)
        FListBox->SetSorted(Value);
}

void TCustomComboBox::Sort()
{
    if (!FListBox)
        return;
    // The selected item object is remembered across the sort and re-selected afterwards, so the
    // selection follows the item to its new position.
    fmx::TListBoxItem* selected = FListBox->Selected();
    FListBox->Sort();
    FListBox->ClearSelection();
    if (selected)
        selected->SetIsSelected(true);
    if (!isLoading(*this))
        Change();
}

// ---- Style and painting

void TCustomComboBox::ApplyStyle()
{
    TWinControl::ApplyStyle();
    // FContent is cleared again in FreeStyle, before the base class frees the style that owns it,
    // so it never points into a freed style.
    FContent = dynamic_cast<fmx::TControl*>(FindStyleResource(u"Content"));
    if (FContent)
        FContent->SetOnPaint(fmx::TOnPaintEvent(this, &TCustomComboBox::DrawSelectedItem));
    Repaint();
}

void TCustomComboBox::FreeStyle()
{
    FContent = nullptr;
    TWinControl::FreeStyle();
}

void TCustomComboBox::DrawSelectedItem(rtl::TObject*, fmx::TCanvas& Canvas, const rtl::TRectF& ARect)
{
    // Draws the combo box's own chosen item, FItemIndex, not the list's hover-tracked item.
    // Nothing is drawn when no item is chosen.
    if (const fmx::TListBoxItem* item = GetListItem(FItemIndex))
        item->DrawInto(Canvas, ARect, false);
}

// ---- Drop-down

void TCustomComboBox::DropDown()
{
    // The native picker toggles: a second call while it is shown hides it. The values are rebuilt
    // from the list's texts on every opening, so they match the current items.
    if (FDropDownKind == fmx::TDropDownKind::Native && FListPicker) {
        Perform(WM_CANCELMODE, 0, 0);
        if (FListPicker->IsShown()) {
            FDroppedDown = false;
            FListPicker->Hide();
            return;
        }
        FDroppedDown = true;
        FListPicker->SetParent(this);
        rtl::TStringList values;
        for (int i = 0; i < GetCount(); ++i)
            values.Add(FListBox->ListItems(i)->GetText());
        FListPicker->SetValues(values);
        FListPicker->SetOnValueChanged(fmx::TValueChangedEvent(this, &TCustomComboBox::pickerValueChanged));
        FListPicker->SetOnHide(rtl::TNotifyEvent(this, &TCustomComboBox::pickerHide));
        FListPicker->SetOnShow(rtl::TNotifyEvent(this, &TCustomComboBox::pickerShow));
        FListPicker->SetItemIndex(FItemIndex);
        FListPicker->SetCountVisibleItems(FDropDownCount);
        FListPicker->Show();
        return;
    }
    if (!FPopup)
        return;
    // The styled pop-up toggles as well: calling this while it is open closes it. popupClosed then
    // resets FDroppedDown.
    if (FPopup->IsOpen()) {
        FPopup->ClosePopup();
        return;
    }
    FDroppedDown = true;
    FPopup->SetOnPopup(rtl::TNotifyEvent(this, &TCustomComboBox::popupOpened));
    FPopup->PlatformSetWidth(float(GetWidth()));
    if (FListBox) {
        const int count = FListBox->Count();
        const int rows = std::min(FDropDownCount, count);
        const float extra = FListBox->BorderHeight();
        float height;
        // With a fixed item height, the pop-up shows at most DropDownCount rows. For example, 12
        // items of height 20 with a count of 8 gives 8*20=160 plus the list border.
        if (FListBox->GetItemHeight() > 0) {
            height = float(rows) * FListBox->GetItemHeight() + extra;
        } else if (count < FDropDownCount) {
            height = FListBox->ContentHeight() + extra;
        } else {
            // Otherwise the heights of the first `rows` visible items are summed, with hidden
            // items skipped, plus the border and the list's top and bottom margins.
            height = extra + FListBox->GetMargins().Top + FListBox->GetMargins().Bottom;
            for (int i = 0, shown = 0; i < count && shown < rows; ++i)
                if (FListBox->ListItems(i)->GetVisible()) {
                    height += FListBox->ListItems(i)->PlatformGetHeight();
                    ++shown;
                }
        }
        FPopup->PlatformSetHeight(height);
    }
    FPopup->Popup();
    // If the pop-up failed to open, the dropped-down flag is reset. Otherwise the list takes the
    // focus so Return reaches TComboListBox::PlatformKeyDown.
    if (!FPopup->IsOpen())
        FDroppedDown = false;
    else if (FListBox)
        FListBox->PlatformSetFocus();
}

void TCustomComboBox::popupClosed(rtl::TObject*)
{
    FDroppedDown = false;
    if (FOnClosePopup)
        FOnClosePopup(this);
}

void TCustomComboBox::popupOpened(rtl::TObject*)
{
    if (FOnPopup)
        FOnPopup(this);
}

void TCustomComboBox::pickerHide(rtl::TObject*)
{
    FDroppedDown = false;
    // OnClosePopup is not fired while the combo box is being destroyed.
    if (!(ComponentState() & rtl::csDestroying) && FOnClosePopup)
        FOnClosePopup(this);
}

// ---- Input

void TCustomComboBox::PlatformExit()
{
    // Losing the focus hides a shown picker, and with the Custom kind it also closes the pop-up.
    TWinControl::PlatformExit();
    if (FListPicker && FListPicker->IsShown()) {
        FDroppedDown = false;
        FListPicker->Hide();
    }
    if (FDropDownKind == fmx::TDropDownKind::Custom && FPopup)
        FPopup->ClosePopup();
}

void TCustomComboBox::PlatformResize()
{
    TWinControl::PlatformResize();
    // FResizing blocks re-entry in case setting the pop-up's width triggers another resize of this
    // control.
    if (FResizing || !FPopup)
        return;
    FResizing = true;
    FPopup->PlatformSetWidth(float(GetWidth()));
    FResizing = false;
}

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft)
        DropDown();
}

// Converts combo-box coordinates to the list box's: first to screen coordinates, then to the
// pop-up form's, then to the list's. Without a pop-up form, the screen point is used as the
// absolute point.
rtl::TPointF TCustomComboBox::toListBox(int X, int Y) const
{
    const rtl::TPointF screen = LocalToScreen({ float(X), float(Y) });
    fmx::TCommonCustomForm* form = FPopup ? FPopup->PopupForm() : nullptr;
    const rtl::TPointF inForm = form ? form->ScreenToLocal(screen) : screen;
    return FListBox->AbsoluteToLocal(inForm);
}

void TCustomComboBox::MouseMove(TShiftState Shift, int X, int Y)
{
    // While the pop-up is open, moves over the combo box are forwarded to the list, so dragging
    // from the combo box into the list tracks items.
    if (FDroppedDown && FListBox && FPopup && FPopup->IsOpen()) {
        const rtl::TPointF p = toListBox(X, Y);
        FListBox->ComboMouseMove(Shift, p.X, p.Y);
        return;
    }
    TWinControl::MouseMove(Shift, X, Y);
}

void TCustomComboBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FDroppedDown && FListBox && FPopup && FPopup->IsOpen()) {
        const rtl::TPointF p = toListBox(X, Y);
        // A release still on the combo box leaves the list open.
        if (p.Y >= 0)
            FListBox->ComboMouseUp(Button, Shift, p.X, p.Y);
        return;
    }
    TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // The watch detects whether an OnKeyDown handler freed this control during the base call; if
    // so, nothing more may touch it.
    TControlWatch watch(*this);
    TWinControl::KeyDown(Key, Shift);
    if (watch.Destroyed())
        return;
    const int count = GetCount();
    if (count == 0)
        return;
    const int p = FItemIndex;
    int target = p;
    switch (Key) {
    case kPrior:
        // Page keys move by DropDownCount. With 20 items, index 3 and a count of 8: PgUp gives
        // max(-5,0)=0 and PgDn gives min(11,19)=11.
        target = p > 0 ? std::max(p - FDropDownCount, 0) : 0;
        break;
    case kHome:
        target = 0;
        break;
    case kNext:
        target = p < count - 1 ? std::min(p + FDropDownCount, count - 1) : count - 1;
        break;
    case kEnd:
        target = count - 1;
        break;
    case kLeft:
    case kUp:
        // With no item chosen (-1), Left and Up do nothing, while Right moves to 0.
        if (p > 0)
            target = p - 1;
        break;
    case kRight:
        if (p < count - 1)
            target = p + 1;
        break;
    case kDown:
        if (Shift & fmx::ssAlt) {
            DropDown();
            return;
        }
        // Down from -1 chooses item 0, and it stays on the last item at the end. Alt+Down opens
        // the list instead.
        target = std::min(p + 1, count - 1);
        break;
    case kReturn:
    case kF4:
        DropDown();
        return;
    default:
        return;
    }
    // Key is consumed only when the index actually moved, so keys at the ends pass through.
    if (target != p) {
        SetItemIndex(target);
        Key = 0;
    }
}

bool TCustomComboBox::DoMouseWheelDown(TShiftState, rtl::TPoint)
{
    // From -1 the wheel chooses item 0. Both wheel handlers return true, consuming the wheel event
    // even when the index is already at an end.
    if (FItemIndex < GetCount() - 1)
        SetItemIndex(FItemIndex + 1);
    return true;
}

bool TCustomComboBox::DoMouseWheelUp(TShiftState, rtl::TPoint)
{
    if (FItemIndex >= 1)
        SetItemIndex(FItemIndex - 1);
    return true;
}

// ---- Streaming ---------------------------------------------------------------------------

void TCustomComboBox::Publish(rtl::TClassBuilder& builder)
{
    // Each default matches what the constructor sets: DropDownCount 8 and ItemIndex -1, with 0 as
    // the Style ordinal for csDropDown.
    builder.Enumeration(u"Style", TypeInfoComboBoxStyle(), &TCustomComboBox::GetStyle, &TCustomComboBox::SetStyle)
        .Default(0);
    builder.Integer(u"DropDownCount", &TCustomComboBox::GetDropDownCount, &TCustomComboBox::SetDropDownCount)
        .Default(8);
    builder.Integer(u"ItemHeight", &TCustomComboBox::GetItemHeight, &TCustomComboBox::SetItemHeight).Default(0);
    builder.Integer(u"ItemIndex", &TCustomComboBox::GetItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
    builder.Boolean(u"Sorted", &TCustomComboBox::GetSorted, &TCustomComboBox::SetSorted).Default(0);
    builder.Text(u"Text", &TCustomComboBox::GetComboText, &TCustomComboBox::SetComboText);
    // Items is not streamed as a property, because GetChildren already streams the list items.
    builder.Object(u"Items", &TCustomComboBox::GetItems, &TCustomComboBox::SetItems).Stored(false);
    builder.Event(u"OnChange", &TCustomComboBox::GetOnChange, &TCustomComboBox::SetOnChange);
}

void TComboBox::Publish(rtl::TClassBuilder& builder)
{
    // The factory lets the class registry create TComboBox instances when reading form resources.
    builder.Factory(rtl::ComponentFactory<TComboBox>);
    PublishCommon(builder, { u"BevelInner", u"BevelKind", u"BevelOuter", u"BiDiMode", u"Constraints", u"Ctl3D",
        u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentColor",
        u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder",
        u"Touch", u"Visible", u"OnClick", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDragOver",
        u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp",
        u"OnMouseEnter", u"OnMouseLeave", u"OnStartDrag" });
    PublishCommon(builder, u"Color").Default(0xFFFFFF);
    // The TabStop default of 1 matches the constructor's SetTabStop(true), so the usual value is
    // not written out.
    PublishCommon(builder, u"TabStop").Default(1);
}

}
