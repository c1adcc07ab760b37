// VLMac.WinInternal.ListBox_TList: the LISTBOX window of the Windows-style interface,
// emulated as a custom control. It holds the items, answers the LB_* messages, keeps
// selection, caret and anchor, scrolls, paints its rows and tells its parent (the list
// box) with the Win32 notifications.
//
// Sections:
//   [types]     LB_* and LBS_* numbers, the owner-draw records          this header
//   [items]     TWinListBoxItem, TWinListBoxItems                        WinInternal.ListBox_TList.cpp
//   [messages]  the LB_* table, searching, selection, parent messages   WinInternal.ListBox_TList.cpp
//   [view]      row geometry, scrolling, painting, mouse and keys      WinInternal.ListBox_TList.View.cpp
#pragma once

#include "platform/rtl/Lists.h"
#include "vlmac/Controls.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace vlmac {

// ---- [types] ---------------------------------------------------------------------------

using ULONG_PTR = uintptr_t;

constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_SELITEMRANGEEX = 0x0183;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETSEL = 0x0185;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETSEL = 0x0187;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_SELECTSTRING = 0x018C;
constexpr UINT LB_DIR = 0x018D;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F;
constexpr UINT LB_GETSELCOUNT = 0x0190;
constexpr UINT LB_GETSELITEMS = 0x0191;
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
constexpr UINT LB_ADDFILE = 0x0196;
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMRECT = 0x0198;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SELITEMRANGE = 0x019B;
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr UINT LB_SETLOCALE = 0x01A5;
constexpr UINT LB_GETLOCALE = 0x01A6;
constexpr UINT LB_SETCOUNT = 0x01A7;
constexpr UINT LB_MSGMAX = 0x01B3;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_USETABSTOPS = 0x0080;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_NODATA = 0x2000;

constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// TOwnerDrawState: member n is bit n; the low word equals the ODS_* item-state bits.
enum TOwnerDrawStateFlag : uint32_t {
    odSelected = 1u << 0,
    odGrayed = 1u << 1,
    odDisabled = 1u << 2,
    odChecked = 1u << 3,
    odFocused = 1u << 4,
    odDefault = 1u << 5,
    odHotLight = 1u << 6,
    odInactive = 1u << 7,
    odNoAccel = 1u << 8,
    odNoFocusRect = 1u << 9,
    odReserved1 = 1u << 10,
    odReserved2 = 1u << 11,
    odComboBoxEdit = 1u << 12,
};
using TOwnerDrawState = uint32_t;
static_assert(odSelected == ODS_SELECTED && odFocused == ODS_FOCUS);

// The Win32 owner-draw records, in their 64-bit layouts.
struct tagMEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
static_assert(sizeof(tagMEASUREITEMSTRUCT) == 32);

struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
static_assert(sizeof(tagDRAWITEMSTRUCT) == 64);

struct tagDELETEITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    HWND hwndItem;
    ULONG_PTR itemData;
};
static_assert(sizeof(tagDELETEITEMSTRUCT) == 32);

using MEASUREITEMSTRUCT = tagMEASUREITEMSTRUCT;
using DRAWITEMSTRUCT = tagDRAWITEMSTRUCT;
using DELETEITEMSTRUCT = tagDELETEITEMSTRUCT;

class TWinListBox;
class TWinListBoxItems;

// ---- [items] ---------------------------------------------------------------------------

// One row: its caption with the key it is compared by, selection, data and, for rows of
// their own height, height and top.
class TWinListBoxItem : public rtl::TPersistent {
    RTL_CLASS(TWinListBoxItem, rtl::TPersistent)
public:
    explicit TWinListBoxItem(TWinListBoxItems* AOwner) : FOwner(AOwner) { }

    const rtl::String& GetCaption() const { return FCaption; }
    // Stores a differing caption with its comparison key; a variable-height list asks its
    // parent for the row's height; then the row is repainted.
    void SetCaption(const rtl::String& Value);
    bool GetSelected() const { return FSelected; }
    void SetSelected(bool Value);
    int GetHeight() const { return FHeight; }
    void SetHeight(int Value);
    int GetTop() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    ULONG_PTR GetItemData() const { return FItemData; }
    void SetItemData(ULONG_PTR Value) { FItemData = Value; }
    // The position in the list; -1 without an owner.
    int GetIndex() const;
    // The case-insensitive comparison key of the caption (ICU collation).
    const std::string& CompareKey() const { return FCaptionKey; }
    // Repaints the row (Full: the whole list).
    void Changed(bool Full);

private:
    friend class TWinListBoxItems;
    friend class TWinListBox;
    rtl::String FCaption;
    std::string FCaptionKey;
    bool FSelected = false;
    ULONG_PTR FItemData = 0;
    TWinListBoxItems* FOwner;
    int FIndex = 0;
    int FHeight = 0;
    int FTop = 0;
};

// The owning list of rows. Every position change keeps each item's FIndex equal to its
// position.
class TWinListBoxItems {
public:
    explicit TWinListBoxItems(TWinListBox* AOwner) : FOwner(AOwner) { }
    ~TWinListBoxItems();
    TWinListBoxItems(const TWinListBoxItems&) = delete;
    TWinListBoxItems& operator=(const TWinListBoxItems&) = delete;

    int Count() const { return int(FList.size()) - FRemoved; }
    TWinListBoxItem* operator[](int Index) const
    {
        if (Index >= FRemovedFrom)
            settle();
        return FList[size_t(Index)];
    }
    // EListError "List index out of bounds (%d)" outside 0..Count-1.
    TWinListBoxItem* Items(int Index) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }
    void Changed();
    void ItemChanged(TWinListBoxItem* Item);

    // Appends the item; the result is its index.
    int Add(TWinListBoxItem* Item);
    int AddString(const rtl::String& S);
    // Inserts at 0..Count (EListError beyond).
    void Insert(int Index, TWinListBoxItem* Item);
    // Removes and frees the item. Inside an update, removals that go from the end towards
    // the start leave their slots empty until a position at or after them is asked for
    // (or the update ends), so deleting every other row is linear, not quadratic.
    void Delete(int Index);
    // Removes and frees the items from Index to the end, in one step.
    void DeleteFrom(int Index);
    void Clear() { DeleteFrom(0); }
    void Exchange(int Index1, int Index2);
    void Sort();
    bool HeightChanged() const { return FHeightChanged; }
    void SetHeightChanged(bool Value) { FHeightChanged = Value; }

private:
    friend class TWinListBoxItem;
    void renumber(int From);
    // Closes the slots that removals left empty and renumbers the items after them.
    void settle() const;
    // The current item, caret and anchor follow the items; the list is recomputed.
    void notifyInserted(int Index);
    void notifyRemoved(int Index, int Count);
    void listChanged();
    void quickSort(int L, int R);
    int compareItems(int I, int P) const;

    TWinListBox* FOwner;
    // Positions from FRemovedFrom on may hold empty slots (FRemoved of them) until settle.
    mutable std::vector<TWinListBoxItem*> FList;
    mutable int FRemovedFrom = INT_MAX;
    mutable int FRemoved = 0;
    int FUpdateCount = 0;
    bool FHeightChanged = false;
    bool FRecalcNeeded = false;
};

using TWinListBoxItemEvent = rtl::TEvent<void(rtl::TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
    int Y, int Index, TWinListBoxItem* Item)>;
using TWinListBoxTabStops = std::vector<int>;

// ---- [messages] and [view] ------------------------------------------------------------

class TWinListBox : public TCustomControl {
    RTL_CLASS(TWinListBox, TCustomControl)
public:
    explicit TWinListBox(rtl::TComponent* AOwner);
    ~TWinListBox() override;
    void Dispatch(TMessage& Message) override;

    // The text height of the font, the row height of text rows.
    virtual int GetCaptionHeight();

    // The LBS_* bits of the list box's creation style.
    void SetStyle(DWORD Bits);
    void SetSorted(bool Value);
    void Sort();
    int AddString(const rtl::String& S);
    // Sorted: the first position whose caption is not below S (True when one equals
    // it); otherwise the first equal caption.
    bool Find(rtl::StringView S, int& Index);
    int SelCount() const;
    void ClearSelection();
    void SetTabStops(const TWinListBoxTabStops& Stops);
    bool IsMultiSel() const { return FMultipleSel || FExtendedSel; }

    // Selection operations.
    void SelectOnly(int Index);
    void SelectItem(int Index);
    void SelectBetween(int A, int B);
    void SelectRange(int Index);
    void ToggleItemSelected(int Index);
    bool IsItemSelected(int Index) const;
    void SetCurSel(int Index);
    int GetCaretIndex() const;
    void SetCaretIndex(int Index);

    // Messages to the parent.
    void NotifyParent(WORD Code);
    int MeasureItem(int Index);

    // Geometry, scrolling, painting.
    void UpdateScrollRange();
    rtl::TRect ItemRect(int Index);
    int ItemAtPos(int X, int Y);
    void RecalcTops();
    void Scroll(int Code, int Pos = 0);
    void ScrollIntoView(int Index);
    void ScrollIdxToTop(int Index);
    void ScrollSelectedIntoView();
    void CenterSelected();
    void ShowVScrollBar(bool Show);
    void InvalidateItem(int Index);
    void Paint() override;
    void PaintItem(int Index, fmx::TCanvas& Canvas, const rtl::TRect& R, TOwnerDrawState State);
    void CreateHandle() override;

    // Input (the list box sees the same messages afterwards).
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void DragOver(rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(rtl::TObject* Source, int X, int Y) override;
    void DragCanceled() override;
    void DoEndDrag(rtl::TObject* Target, int X, int Y) override;
    void DoStartDrag(rtl::TObject*& DragObject) override;
    void DoItemClicked(TMouseButton Button, TShiftState Shift, int X, int Y, int Index, TWinListBoxItem* Item);

    TWinListBoxItems& Items() { return *FItems; }
    const TWinListBoxItemEvent& GetOnItemClicked() const { return FOnItemClicked; }
    void SetOnItemClicked(const TWinListBoxItemEvent& e) { FOnItemClicked = e; }

    // State the tests and the list box read.
    int ItemIndexField() const { return FItemIndex; }
    int AnchorIndex() const { return FAnchorIndex; }
    int CaretIndexField() const { return FCaretIndex; }
    bool KeyboardSelect() const { return FKeyboardSelect; }
    bool ScrollBarShown() const { return FScrollBarShown; }
    int ItemHeight() const { return FItemHeight; }
    int ItemWidth() const { return FItemWidth; }
    int FullHeight() const { return FFullHeight; }
    int ScrollBarMax() const { return FScrollBarMax; }
    int PageAmount() const { return FPageAmount; }
    int HiddenLines() const { return FHiddenLines; }
    bool HasStrings() const { return FHasStrings; }
    bool OwnerDraw() const { return FOwnerDrawFixed || FOwnerDrawVariable; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void PlatformResize() override;
    void PlatformEnter() override;
    void PlatformExit() override;

private:
    friend class TWinListBoxItems;
    friend class TWinListBoxItem;
    // The list box's window; 0 while it has none or this window is going away.
    HWND parentWindow();
    bool listWithStrings() const { return !OwnerDraw() || FHasStrings; }
    bool inRange(int Index) const { return Index >= 0 && Index < FItems->Count(); }
    void deleteItemMessage(int Index);
    void passOn(TMessage& Message);
    void findString(TMessage& Message, bool Exact);
    void handleLB(TMessage& Message);
    void wmVScroll(TMessage& Message);
    void wmMouseWheel(TMessage& Message);
    void finishKey(TShiftState Shift);

    TWinListBoxItems* FItems = nullptr;
    bool FScrollBarShown = false;
    int FItemIndex = -1;
    TWinListBoxItemEvent FOnItemClicked;
    int FCtlID = 0;
    bool FKeyboardSelect = false;
    TWinListBoxTabStops FTabStops;
    int FItemHeightManual = 0;
    bool FSendSelChangeOnMouseUp = false;
    int FItemHeight = 0;
    int FItemWidth = 0;
    int FCaptionHeight = 0;
    int FFullHeight = 0;
    int FScrollBarMax = 0;
    int FPageAmount = 0;
    int FHiddenLines = 0;
    int tSpace = 0;
    int FCaretIndex = 0;
    int FAnchorIndex = -1;
    bool FMouseMoveSelect = false;
    bool FNotify = false;
    bool FSorted = false;
    bool FMultipleSel = false;
    bool FOwnerDrawFixed = false;
    bool FOwnerDrawVariable = false;
    bool FHasStrings = true;
    bool FUseTabStops = false;
    bool FExtendedSel = false;
    bool FNoData = false;
    // The part of a wheel movement in lines that rounding left over, for the next one.
    double FWheelRemainder = 0;
};

}
