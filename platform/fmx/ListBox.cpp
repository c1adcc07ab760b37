/*
 * Implements a list box whose rows are child item controls, a string view over their texts, and a
 * pop-up that moves itself into a borderless window. Items join and leave the list box through
 * DoAddObject and DoRemoveObject. These keep FItems, the current index and the first selection in
 * step, then re-run layoutItems. layoutItems stacks the visible items from the top border less
 * FScrollOffset; scrollIntoView, the wheel and resizing change the offset or size and lay out
 * again. TListBoxItems only creates, renames or frees items, so every string change takes that
 * same path. The pop-up leaves its home parent while open and returns to it on close or
 * destruction.
 */
#include "platform/fmx/ListBox.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/TextLayout.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

namespace fmx {

namespace {

// Height of a new item; also the row size for the page keys and the wheel step when the list box
// sets no item height.
constexpr float kDefaultItemHeight = 19;
constexpr TAlphaColor kSelectedFill = 0xFF3584E4;

constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kPrior = 0x21;
constexpr uint16_t kNext = 0x22;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kHome = 0x24;
constexpr uint16_t kUp = 0x26;
constexpr uint16_t kDown = 0x28;

}

// ---- TListBoxItem ------------------------------------------------------------------------

TListBoxItem::TListBoxItem(rtl::TComponent* owner) : TControl(owner)
{
    // Starts 100 by 19. layoutItems resets the width and, when the list box's ItemHeight is above
    // 0, the height too.
    PlatformSetBounds(0, 0, 100, kDefaultItemHeight);
    // The list box takes the presses and moves; its items only show.
    SetHitTest(false);
}

void TListBoxItem::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TListBoxItem>);
    builder.Text(u"Text", &TListBoxItem::GetText, &TListBoxItem::SetText);
    builder.Boolean(u"IsSelected", &TListBoxItem::GetIsSelected, &TListBoxItem::SetIsSelected).Default(0);
}

// Only a direct parent that is a list box counts; an item placed anywhere else has no list box,
// and Index then gives -1.
TCustomListBox* TListBoxItem::ListBox() const { return dynamic_cast<TCustomListBox*>(GetParent()); }

int TListBoxItem::Index() const
{
    TCustomListBox* list = ListBox();
    if (!list)
        return -1;
    // Linear search in the list box's item order, so the result follows Sort, not the order in
    // which items were added.
    const auto found = std::find(list->FItems.begin(), list->FItems.end(), this);
    return found == list->FItems.end() ? -1 : int(found - list->FItems.begin());
}

void TListBoxItem::SetText(const rtl::String& text)
{
    if (FText == text)
        return;
    FText = text;
    Repaint();
}

void TListBoxItem::SetIsSelected(bool value)
{
    if (FIsSelected == value)
        return;
    FIsSelected = value;
    // FIsSelected is already set here. So when this item was the first selection and is being
    // cleared, Selected() skips it and picks the first item still selected, or nullptr.
    if (TCustomListBox* list = ListBox()) {
        if (value && !list->FFirstSelect)
            list->FFirstSelect = this;
        else if (!value && list->FFirstSelect == this)
            list->FFirstSelect = list->Selected();
    }
    Repaint();
}

void TListBoxItem::PlatformPaint()
{
    if (TCanvas* canvas = Canvas())
        DrawInto(*canvas, LocalRect(), FIsSelected);
}

// Used by PlatformPaint and by other controls. The text sits 4 pixels in from the left, limited to
// the width less 8 (never below 0), and centred vertically: a 200-wide rect gives a 192-wide text
// area starting at x 4.
void TListBoxItem::DrawInto(TCanvas& canvas, const TRectF& r, bool selected) const
{
    if (selected) {
        canvas.Fill().Kind = TBrushKind::Solid;
        canvas.Fill().Color = kSelectedFill;
        canvas.FillRect(r);
    }
    TTextLayout layout;
    layout.SetText(FText);
    layout.SetColor(selected ? TAlphaColors::White : TAlphaColors::Black);
    layout.SetTopLeft({ r.Left + 4, r.Top });
    layout.SetMaxSize({ std::max(r.Width() - 8, 0.0f), r.Height() });
    layout.SetVerticalAlign(TTextAlign::Center);
    layout.RenderLayout(canvas);
}

// ---- TListBoxItems -----------------------------------------------------------------------

int TListBoxItems::Count() const { return FListBox.Count(); }

// Both go through ListItems, which uses at(), so a bad index throws instead of reading past the
// vector.
rtl::String TListBoxItems::Get(int index) const { return FListBox.ListItems(index)->GetText(); }

void TListBoxItems::Put(int index, const rtl::String& value) { FListBox.ListItems(index)->SetText(value); }

int TListBoxItems::Add(const rtl::String& value)
{
    // The list box owns the item as a component. SetParent is what adds it to FItems (through
    // DoAddObject) and lays it out.
    auto* item = rtl::New<TListBoxItem>(&FListBox);
    item->SetText(value);
    item->SetParent(&FListBox);
    // With Sorted on, the new item moves to its sorted place, so the index is looked up after
    // sorting: adding "b" to "a", "c" returns 1, not 2.
    if (FListBox.FSorted)
        FListBox.Sort();
    return item->Index();
}

// Freeing the item takes it out of the list box through DoRemoveObject, which also shifts the
// current index.
void TListBoxItems::Delete(int index) { rtl::Free(FListBox.ListItems(index)); }

void TListBoxItems::Clear() { FListBox.Clear(); }

// Linear scan for the first text that CompareText finds equal to the value; -1 when there is none.
int TListBoxItems::IndexOf(rtl::StringView value) const
{
    for (int i = 0; i < Count(); ++i)
        if (rtl::CompareText(Get(i), value) == 0)
            return i;
    return -1;
}

void TListBoxItems::Assign(rtl::TPersistent* source)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(source)) {
        Clear();
        for (int i = 0; i < list->Count(); ++i)
            Add(list->Get(i));
        return;
    }
    if (auto* other = dynamic_cast<TListBoxItems*>(source)) {
        // Assigning to itself returns early, because Clear would free the very items the loop then
        // reads.
        if (other == this)
            return;
        Clear();
        for (int i = 0; i < other->Count(); ++i)
            Add(other->Get(i));
        return;
    }
    TPersistent::Assign(source);
}

void TListBoxItems::DefineProperties(rtl::TFiler& filer)
{
    // Only a reader is given and the last argument is false, so loading accepts a Strings list
    // while saving writes nothing here. Items present before the load are cleared first.
    filer.DefineProperty(
        u"Strings",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            Clear();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            reader.ReadListEnd();
        },
        nullptr, false);
}

void TListBoxItems::AssignTo(rtl::TPersistent* dest)
{
    // Fills a string list with the texts in the current item order, clearing it first; other
    // targets go to the base class.
    if (auto* list = dynamic_cast<rtl::TStringList*>(dest)) {
        list->Clear();
        for (int i = 0; i < Count(); ++i)
            list->Add(Get(i));
        return;
    }
    TPersistent::AssignTo(dest);
}

// ---- TCustomListBox ----------------------------------------------------------------------

TCustomListBox::TCustomListBox(rtl::TComponent* owner) : TStyledControl(owner), FStrings(new TListBoxItems(*this))
{
    // Taking focus lets the arrow and page keys reach PlatformKeyDown.
    SetCanFocus(true);
    SetClipChildren(true);
    PlatformSetBounds(0, 0, 200, 200);
}

TCustomListBox::~TCustomListBox() { delete FStrings; }

void TCustomListBox::Clear()
{
    BeginUpdate();
    // The loop relies on each free taking the item out of FItems through DoRemoveObject; freeing
    // from the back avoids shifting the rest.
    while (!FItems.empty())
        rtl::Free(FItems.back());
    EndUpdate();
    // Removals already adjust FItemIndex and FFirstSelect, but nothing else resets the scroll
    // offset, so all three are reset here together.
    FItemIndex = -1;
    FFirstSelect = nullptr;
    FScrollOffset = 0;
}

void TCustomListBox::DoAddObject(TFmxObject* child)
{
    TStyledControl::DoAddObject(child);
    // Children that are not items stay with the base class only and are never laid out or counted.
    // A new item goes last. If it arrives already selected while nothing else was, it becomes the
    // first selection.
    if (auto* item = dynamic_cast<TListBoxItem*>(child)) {
        FItems.push_back(item);
        if (item->GetIsSelected() && !FFirstSelect)
            FFirstSelect = item;
        layoutItems();
    }
}

void TCustomListBox::DoRemoveObject(TFmxObject* child)
{
    TStyledControl::DoRemoveObject(child);
    const auto found = std::find(FItems.begin(), FItems.end(), child);
    if (found == FItems.end())
        return;
    // The index is taken before erase so that FItemIndex can follow. With FItemIndex 4: removing
    // item 2 gives 3, removing item 4 gives -1, and removing item 5 leaves 4. OnChange is not
    // raised here.
    const int index = int(found - FItems.begin());
    FItems.erase(found);
    if (FFirstSelect == child)
        FFirstSelect = Selected();
    if (FItemIndex == index)
        FItemIndex = -1;
    else if (FItemIndex > index)
        --FItemIndex;
    layoutItems();
}

void TCustomListBox::GetChildren(const rtl::TGetChildProc& proc, rtl::TComponent*)
{
    // Hands the streaming system the items in FItems order and no other children; the root
    // argument is not used.
    for (TListBoxItem* item : FItems)
        proc(item);
}

TListBoxItem* TCustomListBox::Selected() const
{
    // First in item order, not the first one selected in time.
    for (TListBoxItem* item : FItems)
        if (item->GetIsSelected())
            return item;
    return nullptr;
}

void TCustomListBox::ClearSelection()
{
    // Each SetIsSelected call may move FFirstSelect, so it is cleared at the end regardless.
    for (TListBoxItem* item : FItems)
        item->SetIsSelected(false);
    FFirstSelect = nullptr;
}

void TCustomListBox::SelectRange(TListBoxItem* from, TListBoxItem* to)
{
    if (!from || !to)
        return;
    // Both items must belong to this list box, in either order: from index 5 to index 2 selects
    // items 2 to 5 and unselects the rest.
    int a = from->Index();
    int b = to->Index();
    if (a < 0 || b < 0)
        return;
    if (a > b)
        std::swap(a, b);
    for (int i = 0; i < Count(); ++i)
        FItems[size_t(i)]->SetIsSelected(i >= a && i <= b);
    // Set after the loop, because the SetIsSelected calls above can point FFirstSelect at another
    // item.
    FFirstSelect = from;
}

void TCustomListBox::SetItemIndex(int value)
{
    // Anything outside -1 .. Count-1 clears the selection: 7 with 5 items becomes -1.
    if (value < -1 || value >= Count())
        value = -1;
    // The marks are reset even when the index does not change, so this also drops a multiple
    // selection. Scrolling and OnChange happen only on a real change.
    for (int i = 0; i < Count(); ++i)
        FItems[size_t(i)]->SetIsSelected(i == value);
    FFirstSelect = value >= 0 ? FItems[size_t(value)] : nullptr;
    if (value == FItemIndex)
        return;
    FItemIndex = value;
    scrollIntoView(value);
    DoChange();
}

void TCustomListBox::DoChange()
{
    if (FOnChange)
        FOnChange(this);
}

void TCustomListBox::SetItemHeight(float value)
{
    // Negative heights become 0, which means each item keeps its own height.
    value = std::max(value, 0.0f);
    if (FItemHeight == value)
        return;
    FItemHeight = value;
    layoutItems();
}

void TCustomListBox::SetSorted(bool value)
{
    if (FSorted == value)
        return;
    FSorted = value;
    // Turning Sorted off keeps the current order.
    if (value)
        Sort();
}

void TCustomListBox::Sort(const std::function<int(TListBoxItem*, TListBoxItem*)>& compare)
{
    // The current item is held by pointer across the sort and its new index looked up afterwards,
    // so the selection stays on the same item.
    TListBoxItem* current = FItemIndex >= 0 ? FItems[size_t(FItemIndex)] : nullptr;
    // stable_sort keeps items that compare equal in their earlier order; a comparison below 0 puts
    // a before b.
    std::stable_sort(FItems.begin(), FItems.end(), [&](TListBoxItem* a, TListBoxItem* b) {
        return (compare ? compare(a, b) : rtl::CompareText(a->GetText(), b->GetText())) < 0;
    });
    if (current)
        FItemIndex = current->Index();
    layoutItems();
}

float TCustomListBox::ContentHeight() const
{
    float height = 0;
    // Counts visible items only, with the same height rule as layoutItems.
    for (TListBoxItem* item : FItems)
        if (item->GetVisible())
            height += FItemHeight > 0 ? FItemHeight : item->PlatformGetHeight();
    return height;
}

void TCustomListBox::layoutItems()
{
    // A call made while items are being placed returns at once, so placing an item cannot start a
    // second layout.
    if (FLayingOut)
        return;
    FLayingOut = true;
    // BorderHeight covers both borders, so each side gets half. In a 200-wide box at offset 0 with
    // ItemHeight 20, items are 198 wide at y 1, 21, 41 and so on. Hidden items take no room.
    const float width = std::max(PlatformGetWidth() - BorderHeight(), 0.0f);
    float top = BorderHeight() / 2 - FScrollOffset;
    for (TListBoxItem* item : FItems) {
        if (!item->GetVisible())
            continue;
        const float height = FItemHeight > 0 ? FItemHeight : item->PlatformGetHeight();
        item->PlatformSetBounds(BorderHeight() / 2, top, width, height);
        top += height;
    }
    FLayingOut = false;
    Repaint();
}

void TCustomListBox::scrollIntoView(int index)
{
    if (index < 0)
        return;
    // Reads the item's current bounds, so layoutItems must already have placed it. In a 200-high
    // box the view is 198. An item at 191..210 ends past 199, so the offset grows by 11 and is
    // then clamped to 0..ContentHeight-198.
    const TListBoxItem* item = FItems[size_t(index)];
    const TRectF bounds = item->GetBoundsRect();
    const float view = PlatformGetHeight() - BorderHeight();
    float offset = FScrollOffset;
    if (bounds.Top < BorderHeight() / 2)
        offset -= BorderHeight() / 2 - bounds.Top;
    else if (bounds.Bottom > BorderHeight() / 2 + view)
        offset += bounds.Bottom - (BorderHeight() / 2 + view);
    offset = std::clamp(offset, 0.0f, std::max(ContentHeight() - view, 0.0f));
    if (offset != FScrollOffset) {
        FScrollOffset = offset;
        layoutItems();
    }
}

TListBoxItem* TCustomListBox::ItemByPoint(float x, float y) const
{
    // Item bounds already include the scroll offset, so y is in the list box's own coordinates.
    // The first visible item whose span covers y wins; its bottom edge belongs to the next item.
    if (x < 0 || x >= PlatformGetWidth())
        return nullptr;
    for (TListBoxItem* item : FItems) {
        if (!item->GetVisible())
            continue;
        const TRectF r = item->GetBoundsRect();
        if (y >= r.Top && y < r.Bottom)
            return item;
    }
    return nullptr;
}

void TCustomListBox::PlatformResize()
{
    TStyledControl::PlatformResize();
    layoutItems();
}

void TCustomListBox::PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    TStyledControl::PlatformKeyDown(key, keyChar, shift);
    if (Count() == 0)
        return;
    // Rows per page for Prior and Next: a 200-high box with default rows gives int(198/19) = 10,
    // and never less than 1.
    const int rows = std::max(1, int((PlatformGetHeight() - BorderHeight()) / (FItemHeight > 0 ? FItemHeight : kDefaultItemHeight)));
    int target = FItemIndex;
    switch (key) {
    // With no current item (-1), Up, Down and Prior all land on item 0.
    case kUp:
        target = std::max(FItemIndex - 1, 0);
        break;
    case kDown:
        target = std::min(FItemIndex + 1, Count() - 1);
        break;
    case kHome:
        target = 0;
        break;
    case kEnd:
        target = Count() - 1;
        break;
    case kPrior:
        target = std::max(FItemIndex - rows, 0);
        break;
    case kNext:
        target = std::min(FItemIndex + rows, Count() - 1);
        break;
    default:
        return;
    }
    SetItemIndex(target);
    // Zeroed only for the navigation keys, which marks them as used.
    key = 0;
}

void TCustomListBox::PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    TStyledControl::PlatformMouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    // A left press on empty space below the items leaves the selection unchanged.
    if (TListBoxItem* item = ItemByPoint(x, y))
        SetItemIndex(item->Index());
}

void TCustomListBox::PlatformMouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TStyledControl::PlatformMouseWheel(shift, wheelDelta, handled);
    if (handled)
        return;
    const float view = PlatformGetHeight() - BorderHeight();
    // Each 120 of delta scrolls by one default row of 19 pixels. +120 moves the offset 19 toward
    // the top and -240 moves it 38 down, within 0..ContentHeight-view.
    const float offset = std::clamp(FScrollOffset - float(wheelDelta) / 120 * kDefaultItemHeight, 0.0f,
        std::max(ContentHeight() - view, 0.0f));
    if (offset != FScrollOffset) {
        FScrollOffset = offset;
        layoutItems();
    }
    // Claimed even when the offset was already at its limit.
    handled = true;
}

void TCustomListBox::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    // When a style resource is linked, the plain field is skipped.
    if (!canvas || GetResourceLink())
        return;
    DrawField(*canvas, LocalRect());
}

void TListBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TListBox>);
}

// ---- TPopup ------------------------------------------------------------------------------

TPopup::TPopup(rtl::TComponent* owner) : TStyledControl(owner)
{
    PlatformSetVisible(false);
    PlatformSetBounds(0, 0, 100, 100);
}

void TPopup::BeforeDestruction()
{
    // Hidden in its home parent until Popup moves it into its window.
    if (FForm) {
        // Leave the window before it goes; the window itself goes with it.
        FIsOpen = false;
        TCommonCustomForm* form = FForm;
        FForm = nullptr;
        SetParent(FHome);
        rtl::Free(form);
    }
    // Drops the free notification on the target.
    SetPlacementTarget(nullptr);
    TStyledControl::BeforeDestruction();
}

void TPopup::SetPlacementTarget(TControl* target)
{
    if (FPlacementTarget == target)
        return;
    // The free notification moves from the old target to the new one, so Notification can clear
    // the pointer when the target is freed.
    if (FPlacementTarget)
        FPlacementTarget->RemoveFreeNotification(this);
    FPlacementTarget = target;
    if (target)
        target->FreeNotification(this);
}

void TPopup::Notification(rtl::TComponent* component, rtl::TOperation operation)
{
    TStyledControl::Notification(component, operation);
    if (operation == rtl::TOperation::opRemove && component == FPlacementTarget)
        FPlacementTarget = nullptr;
}

void TPopup::Popup()
{
    if (FIsOpen)
        return;
    // Falls back to the parent control. The pop-up opens only when that control sits in a form
    // that is shown.
    TControl* target = FPlacementTarget ? FPlacementTarget : ParentControl();
    auto* targetForm = target ? dynamic_cast<TCommonCustomForm*>(target->TopParent()) : nullptr;
    if (!targetForm || !targetForm->GetVisible())
        return;
    // The window's top-left is the target's bottom-left on screen: a target at screen (300, 200)
    // that is 80 high puts it at (300, 280). Position and size are rounded to whole pixels.
    const TPointF at = target->LocalToScreen({ 0, target->PlatformGetHeight() });
    // The current parent is remembered so ClosePopup and BeforeDestruction can put the pop-up
    // back.
    FHome = GetParent();
    // Cleared so that a deactivation arriving before the new window's first activation does not
    // close it.
    FActivated = false;
    FForm = rtl::New<TCustomForm>(nullptr, TCreateNew {});
    FForm->SetBorderStyle(TFmxFormBorderStyle::None);
    FForm->SetBounds(int(std::lround(at.X)), int(std::lround(at.Y)), int(std::lround(PlatformGetWidth())),
        int(std::lround(PlatformGetHeight())));
    FForm->SetOnActivate(rtl::TNotifyEvent(this, &TPopup::formActivate));
    FForm->SetOnDeactivate(rtl::TNotifyEvent(this, &TPopup::formDeactivate));
    // The size is read before the move, and the pop-up is then placed at the window's top-left
    // with it.
    const TRectF size = LocalRect();
    SetParent(FForm);
    PlatformSetBounds(0, 0, size.Width(), size.Height());
    PlatformSetVisible(true);
    // Set before Show, so a ClosePopup reached from an event raised while the window shows finds
    // it open.
    FIsOpen = true;
    FForm->Show();
    if (FOnPopup)
        FOnPopup(this);
}

void TPopup::ClosePopup()
{
    if (!FIsOpen)
        return;
    // The state is cleared first, so a second call from an event raised below returns at once.
    FIsOpen = false;
    TCommonCustomForm* form = FForm;
    FForm = nullptr;
    PlatformSetVisible(false);
    SetParent(FHome);
    // The window may be the one whose event closes it: it goes once the event is done,
    // and what it reports until then no longer reaches the pop-up.
    form->SetOnActivate({});
    form->SetOnDeactivate({});
    form->Hide();
    form->Release();
    if (FOnClosePopup)
        FOnClosePopup(this);
}

void TPopup::formDeactivate(rtl::TObject*)
{
    // A click elsewhere takes the activation away: the pop-up closes. (Not before the
    // window was active once: a window manager may deactivate it on its way up.)
    if (FActivated)
        ClosePopup();
}

void TPopup::DialogKey(uint16_t& key, TShiftState)
{
    // The key is zeroed whenever it is kEscape, even when the pop-up is already closed.
    if (key == kEscape) {
        key = 0;
        ClosePopup();
    }
}

void TPopup::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas || GetResourceLink())
        return;
    canvas->Fill().Kind = TBrushKind::Solid;
    canvas->Fill().Color = TAlphaColors::White;
    canvas->FillRect(LocalRect());
}

}
