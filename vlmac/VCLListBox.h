// VLMac.VCLListBox: the VCL-style list box. Its items live in an emulated LISTBOX window
// (TWinListBox), its only child, which it makes with its own window handle; the two
// talk through LB_* messages and WM_COMMAND notifications.
#pragma once

#include "vlmac/Controls.h"
#include "vlmac/WinInternal.ListBox_TList.h"

#include <memory>
#include <vector>

namespace vlmac {

// TListBoxStrings stores a pointer to TCustomListBox and its methods name it, so the list box
// class must be declared before its full definition further down.
class TCustomListBox;

// The list-control bases of this unit (the controls unit has others of the same names).
namespace VCLListBox {

// Every operation but MoveSelection raises the abstract-method error.
class TCustomListControl : public TWinControl {
    RTL_CLASS(TCustomListControl, TWinControl)
public:
    using TWinControl::TWinControl;
    virtual int GetItemIndex();
    virtual void SetItemIndex(int Value);
    virtual void AddItem(const rtl::String& Item, rtl::TObject* AObject);
    virtual void Clear();
    virtual void ClearSelection();
    virtual void CopySelection(TCustomListControl* Destination);
    virtual void DeleteSelected();
    virtual int GetCount();
    // CopySelection, then DeleteSelected.
    virtual void MoveSelection(TCustomListControl* Destination);
    virtual void SelectAll();
};

class TCustomMultiSelectListControl : public TCustomListControl {
    RTL_CLASS(TCustomMultiSelectListControl, TCustomListControl)
public:
    using TCustomListControl::TCustomListControl;
    virtual int GetSelCount();
    virtual void SetMultiSelect(bool Value);
    // Reads the field directly and sends no message to the list box window; FMultiSelect starts
    // false.
    bool GetMultiSelect() const { return FMultiSelect; }

protected:
    bool FMultiSelect = false;
};

}

// The underlying type is uint8_t, so each style takes one byte. IsVirtual counts two of these five
// values, lbVirtual and lbVirtualOwnerDraw, as virtual.
enum class TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
enum class TListBorderStyle : uint8_t { bsNone, bsSingle };

using TDrawItemEvent = rtl::TEvent<void(TWinControl* Control, int Index, const rtl::TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = rtl::TEvent<void(TWinControl* Control, int Index, int& Height)>;
using TLBGetDataEvent = rtl::TEvent<void(TWinControl* Control, int Index, rtl::String& Data)>;
using TLBGetDataObjectEvent = rtl::TEvent<void(TWinControl* Control, int Index, rtl::TObject*& DataObject)>;
using TLBFindDataEvent = rtl::TEvent<int(TWinControl* Control, rtl::StringView FindString)>;

// The strings of a list box: every operation is an LB_* message to the list box (the
// run-time library's string-list operations on top of Get, Put, Insert and the rest).
class TListBoxStrings : public rtl::TPersistent {
    RTL_CLASS(TListBoxStrings, rtl::TPersistent)
public:
    // Only records the list box; every later operation on these strings works through this
    // pointer, so the list box must exist for as long as they are used.
    explicit TListBoxStrings(TCustomListBox* AListBox) : ListBox(AListBox) { }

    rtl::String Get(int Index);
    // Forwards to Get, so each indexed read is a separate message to the list box rather than a
    // read from a cached copy.
    rtl::String operator[](int Index) { return Get(Index); }
    int GetCount();
    // Same result as GetCount, which is fetched from the list box on each call.
    int Count() { return GetCount(); }
    rtl::TObject* GetObject(int Index);
    // Forwards to GetObject, so it costs one lookup per call, like operator[].
    rtl::TObject* Objects(int Index) { return GetObject(Index); }
    void Put(int Index, const rtl::String& S);
    void PutObject(int Index, rtl::TObject* AObject);
    int Add(const rtl::String& S);
    int AddObject(const rtl::String& S, rtl::TObject* AObject);
    void Insert(int Index, const rtl::String& S);
    void InsertObject(int Index, const rtl::String& S, rtl::TObject* AObject);
    void Clear();
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    int IndexOf(rtl::StringView S);
    void Move(int CurIndex, int NewIndex);
    // Adds every line of the list (between BeginUpdate and EndUpdate).
    void AddStrings(const rtl::TStringList& Strings);
    void AddStrings(const std::vector<rtl::String>& Strings);
    // The lines, each followed by LF; assigning replaces the items.
    rtl::String GetText();
    void SetText(rtl::StringView Text);
    void BeginUpdate();
    void EndUpdate();
    // From another list box's strings or a string list; to a string list.
    void Assign(rtl::TPersistent* Source) override;
    void AssignTo(rtl::TPersistent* Dest) override;
    // The items in form resources ("Items.Strings").
    void DefineProperties(rtl::TFiler& Filer) override;

    // Public, so code outside the class can read or swap the target list box. The constructor sets
    // it and nothing here checks it for null.
    TCustomListBox* ListBox;

protected:
    void SetUpdateState(bool Updating);

private:
    // Marked noreturn, so a caller that finds a bad Index needs no value or code after calling it.
    [[noreturn]] static void Error(int Index);
    int FUpdateCount = 0;
};

class TCustomListBox : public VCLListBox::TCustomMultiSelectListControl {
    RTL_CLASS(TCustomListBox, VCLListBox::TCustomMultiSelectListControl)
public:
    explicit TCustomListBox(rtl::TComponent* AOwner);
    ~TCustomListBox() override;
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    // TCustomListControl
    int GetItemIndex() override;
    void SetItemIndex(int Value) override;
    void AddItem(const rtl::String& Item, rtl::TObject* AObject) override;
    void Clear() override;
    void ClearSelection() override;
    void CopySelection(VCLListBox::TCustomListControl* Destination) override;
    void DeleteSelected() override;
    int GetCount() override;
    void SelectAll() override;
    // TCustomMultiSelectListControl
    int GetSelCount() override;
    void SetMultiSelect(bool Value) override;

    // New virtuals.
    virtual void DrawItem(int Index, const rtl::TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    virtual void LoadItemsFrom(TListBoxStrings* Source);
    virtual void SaveItemsTo(rtl::TStringList& Destination);

    // Item data (dynamic methods).
    virtual ULONG_PTR GetItemData(int Index) { return InternalGetItemData(Index); }
    virtual void SetItemData(int Index, ULONG_PTR AData) { InternalSetItemData(Index, AData); }
    // GetItemData and SetItemData do nothing but forward to this pair, so overriding the pair
    // changes both.
    virtual ULONG_PTR InternalGetItemData(int Index);
    virtual void InternalSetItemData(int Index, ULONG_PTR AData);
    virtual void ResetContent();
    virtual void DeleteString(int Index);

    bool GetSelected(int Index);
    void SetSelected(int Index, bool Value);
    int GetTopIndex();
    void SetTopIndex(int Value);
    int GetScrollWidth();
    void SetScrollWidth(int Value);
    int ItemAtPos(const rtl::TPoint& Pos, bool Existing);
    rtl::TRect ItemRect(int Index);
    void SetFocus() override;

    // Properties.
    TListBoxStrings* GetItems() const { return FItems; }
    // One overload takes another list box's strings, the other a run-time library string list. The
    // pair mirrors the sources that Assign accepts.
    void SetItems(TListBoxStrings* Value);
    void SetItems(const rtl::TStringList& Value);
    TListBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    TListBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TListBorderStyle Value);
    int GetColumns() const { return FColumns; }
    void SetColumns(int Value);
    bool GetExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value);
    bool GetIntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value);
    int GetItemHeight();
    // FItemHeight starts at 16. GetItemHeight, unlike most getters here, is neither const nor
    // inline.
    void SetItemHeight(int Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    int GetTabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    bool GetTabStop() const;
    void SetTabStop(bool Value) override;
    void SetCount(int Value);
    bool GetAutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    DWORD GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
    void SetAutoCompleteDelay(DWORD Value) { FAutoCompleteDelay = Value; }
    // Depends only on FStyle, so it changes as soon as SetStyle stores a new style.
    bool IsVirtual() const { return FStyle == TListBoxStyle::lbVirtual || FStyle == TListBoxStyle::lbVirtualOwnerDraw; }
    // Returns the stored pointer as it is. It starts as nullptr, so a caller may get null.
    TWinListBox* WinListBox() const { return FWinListBox; }

    const TDrawItemEvent& GetOnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(const TDrawItemEvent& e) { FOnDrawItem = e; }
    const TMeasureItemEvent& GetOnMeasureItem() const { return FOnMeasureItem; }
    void SetOnMeasureItem(const TMeasureItemEvent& e) { FOnMeasureItem = e; }
    // Only the getters and setters for these three events are declared here, with no other
    // wrapper. The stored TEvent values are copied in by assignment.
    void SetOnData(const TLBGetDataEvent& e) { FOnData = e; }
    void SetOnDataFind(const TLBFindDataEvent& e) { FOnDataFind = e; }
    void SetOnDataObject(const TLBGetDataObjectEvent& e) { FOnDataObject = e; }
    const TLBGetDataEvent& GetOnData() const { return FOnData; }
    const TLBFindDataEvent& GetOnDataFind() const { return FOnDataFind; }
    const TLBGetDataObjectEvent& GetOnDataObject() const { return FOnDataObject; }

    // The platform's style name.
    rtl::String GetDefaultStyleLookupName() const override { return u"ListBoxstyle"; }
    // An edit link, a position link and a bound value may follow the selection.
    bool CanObserve(int ID) const override;

    // The tick count type-to-find reads (GetTickCount unless a test replaces it).
    using TTickSource = DWORD (*)();
    // Static, so the source it sets is shared by every list box rather than held per instance.
    static TTickSource SetTickSource(TTickSource Source);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void DestroyWnd() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;
    void DragCanceled() override;

private:
    friend class TListBoxStrings;
    void SetColumnWidth();
    void WMCommand(TMessage& Message);
    void WMDrawItem(TMessage& Message);
    void WMMeasureItem(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void CMExit(TMessage& Message);
    void virtualText(TMessage& Message);
    void findTyped();

    // Type-to-find is on by default; the setter only stores the flag.
    bool FAutoComplete = true;
    int FCount = 0;
    TListBoxStrings* FItems = nullptr;
    // Holds the text typed so far for type-to-find; it is kept between key presses.
    rtl::String FFilter;
    // Holds the tick count that type-to-find read from the tick source.
    DWORD FLastTime = 0;
    TListBorderStyle FBorderStyle = TListBorderStyle::bsSingle;
    int FColumns = 0;
    int FItemHeight = 16;
    // Starts at -1 rather than 0, so it differs even from an empty list's count of 0.
    int FOldCount = -1;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    bool FIntegralHeight = false;
    bool FSorted = false;
    bool FExtendedSelect = true;
    int FTabWidth = 0;
    // Owned through unique_ptr, so any string list saved here is freed with the list box or when
    // the pointer is replaced.
    std::unique_ptr<rtl::TStringList> FSaveItems;
    int FSaveTopIndex = 0;
    int FSaveItemIndex = 0;
    int FSaveScrollWidth = 0;
    std::vector<bool> FSaveSelection;
    TDrawItemEvent FOnDrawItem;
    TMeasureItemEvent FOnMeasureItem;
    TLBGetDataEvent FOnData;
    TLBFindDataEvent FOnDataFind;
    TLBGetDataObjectEvent FOnDataObject;
    // The value is in the tick source's units. With GetTickCount, which counts milliseconds, the
    // default 500 is half a second.
    DWORD FAutoCompleteDelay = 500;
    // Like FWinListBoxTabStop and FMoving below it, this flag starts false.
    bool FInBufferedPrintClient = false;
    bool FWinListBoxTabStop = false;
    bool FMoving = false;
    // The emulated LISTBOX child from the file comment. It is a raw pointer that starts null, and
    // nothing in this declaration frees it.
    TWinListBox* FWinListBox = nullptr;
    // A high surrogate typed for type-to-find, waiting for its low half.
    char16_t FPendingHighSurrogate = 0;
};

class TListBox : public TCustomListBox {
    RTL_CLASS(TListBox, TCustomListBox)
public:
    using TCustomListBox::TCustomListBox;

protected:
    // Static and protected, so it works on the class builder it is given rather than on any one
    // list box, and only this class and its subclasses can call it.
    static void Publish(rtl::TClassBuilder& builder);
};

}
