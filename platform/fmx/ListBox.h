// The platform list box: items that are child controls (each with its text, height and
// selection mark) stacked in a scrolling content, a current item, single or multiple
// selection, keys and mouse; and the pop-up window placed at a target control that shows
// such a list.
#pragma once

#include "platform/fmx/Controls.h"

#include <functional>
#include <vector>

namespace rtl {
class TStringList;
}

namespace fmx {

class TCustomListBox;

// One row of a list box. Its height is its own unless the list box gives every item one.
class TListBoxItem : public TControl {
    RTL_CLASS(TListBoxItem, TControl)
public:
    explicit TListBoxItem(rtl::TComponent* owner);
    const rtl::String& GetText() const { return FText; }
    void SetText(const rtl::String& text);
    bool GetIsSelected() const { return FIsSelected; }
    // Marks the item; the list box keeps its first selection in step.
    void SetIsSelected(bool value);
    // The position in the list box (-1 outside one).
    int Index() const;
    TCustomListBox* ListBox() const;
    // Draws the item's look into a rectangle of the canvas (selected or not), as another
    // control shows it.
    void DrawInto(TCanvas& canvas, const TRectF& rect, bool selected) const;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void PlatformPaint() override;

private:
    rtl::String FText;
    bool FIsSelected = false;
};

// The texts of a list box's items: every change makes or frees items.
class TListBoxItems : public rtl::TPersistent {
    RTL_CLASS(TListBoxItems, rtl::TPersistent)
public:
    explicit TListBoxItems(TCustomListBox& listBox) : FListBox(listBox) { }
    int Count() const;
    // std::out_of_range for an index outside 0 .. Count - 1.
    rtl::String Get(int index) const;
    void Put(int index, const rtl::String& value);
    int Add(const rtl::String& value);
    void Delete(int index);
    void Clear();
    int IndexOf(rtl::StringView value) const;
    // From a string list or another list box's items.
    void Assign(rtl::TPersistent* source) override;
    // Reads "Strings" as a string list streams it (the items themselves are stored as
    // the list box's children, so nothing is written).
    void DefineProperties(rtl::TFiler& filer) override;

protected:
    void AssignTo(rtl::TPersistent* dest) override;

private:
    TCustomListBox& FListBox;
};

class TCustomListBox : public TStyledControl {
    RTL_CLASS(TCustomListBox, TStyledControl)
public:
    explicit TCustomListBox(rtl::TComponent* owner);
    ~TCustomListBox() override;

    int Count() const { return int(FItems.size()); }
    // std::out_of_range for an index outside 0 .. Count - 1.
    TListBoxItem* ListItems(int index) const { return FItems.at(size_t(index)); }
    TListBoxItems* Items() const { return FStrings; }
    void Clear();

    // The current item: it alone is selected (with multi-selection too); -1 clears the
    // selection. Values outside the items become -1.
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int value);
    // The first selected item, nullptr when none is selected.
    TListBoxItem* Selected() const;
    // The item a range selection starts from (the first one selected while none was).
    TListBoxItem* FirstSelect() const { return FFirstSelect; }
    bool GetMultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool value) { FMultiSelect = value; }
    void ClearSelection();
    // Selects the items between the two, both included.
    void SelectRange(TListBoxItem* from, TListBoxItem* to);

    // 0: every item keeps its own height (19 when not set).
    float GetItemHeight() const { return FItemHeight; }
    void SetItemHeight(float value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool value);
    // Orders the items by the comparison (default: the texts, locale-aware without
    // regard to case).
    void Sort(const std::function<int(TListBoxItem*, TListBoxItem*)>& compare = {});

    // What the list box adds around its items (its border, top and bottom).
    float BorderHeight() const { return 2; }
    // The height of all items together.
    float ContentHeight() const;
    // The item at a point of the list box's coordinates, nullptr when none.
    TListBoxItem* ItemByPoint(float x, float y) const;
    // The first item row shown (scrolling moves it so the current item shows).
    float ScrollOffset() const { return FScrollOffset; }

    // Raised when ItemIndex changes.
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

protected:
    // Without a style object the list box draws a white field with a border.
    void PlatformPaint() override;
    void PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift) override;
    void PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void PlatformMouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    void PlatformResize() override;
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    void GetChildren(const rtl::TGetChildProc& proc, rtl::TComponent* root) override;
    virtual void DoChange();

private:
    friend class TListBoxItem;
    friend class TListBoxItems;
    void layoutItems();
    void scrollIntoView(int index);

    std::vector<TListBoxItem*> FItems;
    TListBoxItems* FStrings;   // owned
    TListBoxItem* FFirstSelect = nullptr;
    int FItemIndex = -1;
    float FItemHeight = 0;
    float FScrollOffset = 0;
    bool FMultiSelect = false;
    bool FSorted = false;
    bool FLayingOut = false;
    rtl::TNotifyEvent FOnChange;
};

class TListBox : public TCustomListBox {
    RTL_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// A pop-up window that shows the pop-up's children below its placement target (a
// borderless window of the pop-up's size at the target's bottom-left corner). While it is
// closed the pop-up stays hidden in its parent.
class TPopup : public TStyledControl {
    RTL_CLASS(TPopup, TStyledControl)
public:
    explicit TPopup(rtl::TComponent* owner);
    void BeforeDestruction() override;

    TControl* GetPlacementTarget() const { return FPlacementTarget; }
    void SetPlacementTarget(TControl* target);
    bool IsOpen() const { return FIsOpen; }
    // Opens the window and raises OnPopup; nothing when open already or when the target
    // is in no shown form.
    void Popup();
    // Closes the window and raises OnClosePopup; nothing when closed.
    void ClosePopup();
    // The window while open.
    TCommonCustomForm* PopupForm() const { return FForm; }

    const rtl::TNotifyEvent& GetOnPopup() const { return FOnPopup; }
    void SetOnPopup(const rtl::TNotifyEvent& e) { FOnPopup = e; }
    const rtl::TNotifyEvent& GetOnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(const rtl::TNotifyEvent& e) { FOnClosePopup = e; }

protected:
    // Without a style object the pop-up is white.
    void PlatformPaint() override;
    void Notification(rtl::TComponent* component, rtl::TOperation operation) override;
    // Escape closes the open pop-up.
    void DialogKey(uint16_t& key, TShiftState shift) override;

private:
    void formActivate(rtl::TObject*) { FActivated = true; }
    void formDeactivate(rtl::TObject*);

    TControl* FPlacementTarget = nullptr;
    TCommonCustomForm* FForm = nullptr;
    TFmxObject* FHome = nullptr;
    bool FIsOpen = false;
    bool FActivated = false;
    rtl::TNotifyEvent FOnPopup;
    rtl::TNotifyEvent FOnClosePopup;
};

}
