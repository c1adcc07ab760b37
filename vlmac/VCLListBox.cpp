// The VCL-style list box over its list window.
#include "vlmac/VCLListBox.h"

#include "platform/rtl/Observers.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vlmac {

namespace {

constexpr TColor kSelectedRow = 0xD76E42;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr UINT DT_SINGLELINE_VCENTER_NOPREFIX = 0x824;

// When set through SetTickSource, this replaces GetTickCount as the clock of the auto-complete
// delay; null means the system tick count.
TCustomListBox::TTickSource tickSource = nullptr;

DWORD tickCount()
{
    return tickSource ? tickSource() : GetTickCount();
}


}

// ---- The list-control bases ------------------------------------------------------------

namespace VCLListBox {

// Each of these raises the library's abstract error; TCustomListBox overrides them.
int TCustomListControl::GetItemIndex() { rtl::AbstractError(); }
void TCustomListControl::SetItemIndex(int) { rtl::AbstractError(); }
void TCustomListControl::AddItem(const rtl::String&, rtl::TObject*) { rtl::AbstractError(); }
void TCustomListControl::Clear() { rtl::AbstractError(); }
void TCustomListControl::ClearSelection() { rtl::AbstractError(); }
void TCustomListControl::CopySelection(TCustomListControl*) { rtl::AbstractError(); }
void TCustomListControl::DeleteSelected() { rtl::AbstractError(); }
int TCustomListControl::GetCount() { rtl::AbstractError(); }
void TCustomListControl::SelectAll() { rtl::AbstractError(); }

// The items are copied to the destination while the source still holds them, and only then
// deleted. Both steps go through the overridable members.
void TCustomListControl::MoveSelection(TCustomListControl* Destination)
{
    CopySelection(Destination);
    DeleteSelected();
}

int TCustomMultiSelectListControl::GetSelCount() { rtl::AbstractError(); }
void TCustomMultiSelectListControl::SetMultiSelect(bool) { rtl::AbstractError(); }

}

// ---- TListBoxStrings -------------------------------------------------------------------

void TListBoxStrings::Error(int Index)
{
    // Shared by Get, GetObject and Move; the bad index is part of the message.
    throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
}

rtl::String TListBoxStrings::Get(int Index)
{
    // A virtual list box keeps no strings in its window: the text comes from OnData, and is empty
    // with no handler.
    if (ListBox->IsVirtual()) {
        rtl::String s;
        if (ListBox->FOnData)
            ListBox->FOnData(ListBox, Index, s);
        return s;
    }
    const HWND handle = ListBox->GetHandle();
    // LB_GETTEXTLEN answers LB_ERR for an index out of range, which throws. Otherwise the length
    // sizes a buffer one character larger, for the terminator.
    const LRESULT length = SendMessage(handle, LB_GETTEXTLEN, WPARAM(Index), 0);
    if (length == LB_ERR)
        Error(Index);
    rtl::String text(size_t(length), u'\0');
    if (length != 0) {
        std::vector<char16_t> buffer(size_t(length) + 1);
        const LRESULT copied = SendMessage(handle, LB_GETTEXT, WPARAM(Index), LPARAM(buffer.data()));
        // The count LB_GETTEXT reports sets the final length; a negative answer is clamped to 0
        // and gives an empty string.
        text.assign(buffer.data(), size_t(std::max<LRESULT>(copied, 0)));
    }
    return text;
}

int TListBoxStrings::GetCount()
{
    return int(SendMessage(ListBox->GetHandle(), LB_GETCOUNT, 0, 0));
}

rtl::TObject* TListBoxStrings::GetObject(int Index)
{
    // Virtual rows take their object from OnDataObject, and null when there is no handler.
    if (ListBox->IsVirtual()) {
        rtl::TObject* object = nullptr;
        if (ListBox->FOnDataObject)
            ListBox->FOnDataObject(ListBox, Index, object);
        return object;
    }
    const ULONG_PTR data = ListBox->InternalGetItemData(Index);
    // Item data equal to LB_ERR is taken as a bad index and throws.
    if (LRESULT(data) == LB_ERR)
        Error(Index);
    return reinterpret_cast<rtl::TObject*>(data);
}

// The text is replaced by deleting the row and inserting the new text at the same place. The row's
// data is read first, set to 0 before the delete and restored after the insert, and the item index
// read first is set again at the end.
void TListBoxStrings::Put(int Index, const rtl::String& S)
{
    const int I = ListBox->GetItemIndex();
    const ULONG_PTR D = ListBox->GetItemData(Index);
    ListBox->SetItemData(Index, 0);
    Delete(Index);
    InsertObject(Index, S, nullptr);
    ListBox->SetItemData(Index, D);
    ListBox->SetItemIndex(I);
}

void TListBoxStrings::PutObject(int Index, rtl::TObject* AObject)
{
    // Virtual rows hold no data. An Index of -1 means the last row, so with 5 rows it becomes 4.
    if (ListBox->IsVirtual())
        return;
    if (Index == -1)
        Index = GetCount() - 1;
    ListBox->InternalSetItemData(Index, ULONG_PTR(AObject));
}

int TListBoxStrings::Add(const rtl::String& S)
{
    if (ListBox->IsVirtual())
        return -1;
    // A negative answer (LB_ERR or LB_ERRSPACE) throws. Otherwise the answer is the row the string
    // went to, which in a sorted list need not be the last.
    const LRESULT result = SendTextMessage(ListBox->GetHandle(), LB_ADDSTRING, 0, S);
    if (result < 0)
        throw rtl::EOutOfResources(u"Unable to insert a line");
    return int(result);
}

int TListBoxStrings::AddObject(const rtl::String& S, rtl::TObject* AObject)
{
    // Add gives -1 for a virtual list box, so no object is stored then.
    const int index = Add(S);
    if (index >= 0)
        PutObject(index, AObject);
    return index;
}

void TListBoxStrings::Insert(int Index, const rtl::String& S)
{
    if (ListBox->IsVirtual())
        return;
    // Any negative answer from the window throws, as in Add.
    if (SendTextMessage(ListBox->GetHandle(), LB_INSERTSTRING, WPARAM(Index), S) < 0)
        throw rtl::EOutOfResources(u"Unable to insert a line");
}

void TListBoxStrings::InsertObject(int Index, const rtl::String& S, rtl::TObject* AObject)
{
    Insert(Index, S);
    // An Index of -1 reaches PutObject unchanged, and PutObject maps it to the last row.
    PutObject(Index, AObject);
}

void TListBoxStrings::Clear()
{
    // ResetContent does nothing for a virtual list box.
    ListBox->ResetContent();
}

void TListBoxStrings::Delete(int Index)
{
    ListBox->DeleteString(Index);
}

void TListBoxStrings::Exchange(int Index1, int Index2)
{
    if (ListBox->IsVirtual())
        return;
    // The swap is done with two Puts inside one update. S and D are taken from Index1 first
    // because the first Put overwrites that row. Put keeps each row's old data, so the SetItemData
    // calls afterwards put the swapped data in place.
    BeginUpdate();
    try {
        const rtl::String S = Get(Index1);
        const ULONG_PTR D = ListBox->GetItemData(Index1);
        Put(Index1, Get(Index2));
        ListBox->SetItemData(Index1, ListBox->GetItemData(Index2));
        Put(Index2, S);
        ListBox->SetItemData(Index2, D);
        // The selection follows its item: if Index1 was selected, Index2 is selected afterwards,
        // and the other way round.
        if (ListBox->GetItemIndex() == Index1)
            ListBox->SetItemIndex(Index2);
        else if (ListBox->GetItemIndex() == Index2)
            ListBox->SetItemIndex(Index1);
    } catch (...) {
        // The update is ended before rethrowing, so the update count stays balanced.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TListBoxStrings::IndexOf(rtl::StringView S)
{
    // For a virtual list box the search is OnDataFind's, or -1 without a handler. Otherwise it is
    // an exact, whole-list match starting before the first row (WParam -1), which answers LB_ERR
    // (-1) when nothing matches.
    if (ListBox->IsVirtual())
        return ListBox->FOnDataFind ? ListBox->FOnDataFind(ListBox, S) : -1;
    return int(SendTextMessage(ListBox->GetHandle(), LB_FINDSTRINGEXACT, WPARAM(-1), S));
}

void TListBoxStrings::Move(int CurIndex, int NewIndex)
{
    if (ListBox->IsVirtual())
        return;
    BeginUpdate();
    // FMoving stays true for the whole move and is cleared on both the normal and the throwing
    // path.
    ListBox->FMoving = true;
    try {
        if (CurIndex != NewIndex) {
            // Both places are checked before the item leaves its place: a target beyond
            // the items would otherwise lose it.
            if (NewIndex < 0 || NewIndex >= GetCount())
                Error(NewIndex);
            // After the delete, the rows above CurIndex move down by one, so NewIndex names a
            // place in the shortened list. Moving 1 to 3 in a b c d e removes b, leaving a c d e,
            // and the insert at 3 gives a c d b e.
            const rtl::String S = Get(CurIndex);
            const ULONG_PTR D = ListBox->GetItemData(CurIndex);
            ListBox->SetItemData(CurIndex, 0);
            Delete(CurIndex);
            Insert(NewIndex, S);
            ListBox->SetItemData(NewIndex, D);
        }
    } catch (...) {
        ListBox->FMoving = false;
        EndUpdate();
        throw;
    }
    ListBox->FMoving = false;
    EndUpdate();
}

void TListBoxStrings::AddStrings(const rtl::TStringList& Strings)
{
    // One update pair around the whole batch, so redraw is held once and not for each row.
    BeginUpdate();
    try {
        for (int i = 0; i < Strings.Count(); ++i)
            AddObject(Strings[i], Strings.Objects(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TListBoxStrings::AddStrings(const std::vector<rtl::String>& Strings)
{
    BeginUpdate();
    try {
        // This form adds only text; no objects are stored.
        for (const rtl::String& s : Strings)
            Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

rtl::String TListBoxStrings::GetText()
{
    rtl::String text;
    const int count = GetCount();
    // Every line ends with "\n", the last one too; an empty list gives an empty string.
    for (int i = 0; i < count; ++i)
        text += Get(i) + u"\n";
    return text;
}

void TListBoxStrings::SetText(rtl::StringView Text)
{
    // The lines go in between BeginUpdate and EndUpdate of the window's item list, so
    // the rows are measured once.
    TWinListBox* window = (ListBox->GetHandle(), ListBox->FWinListBox);
    if (window)
        window->Items().BeginUpdate();
    try {
        BeginUpdate();
        try {
            Clear();
            rtl::TStringList lines;
            // The text is split into lines by the string list's rules, and each line is added in
            // order after the old rows are cleared.
            lines.SetText(Text);
            for (int i = 0; i < lines.Count(); ++i)
                Add(lines[i]);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } catch (...) {
        // The outer catch ends the window's item-list update that was begun above, before
        // rethrowing.
        if (window)
            window->Items().EndUpdate();
        throw;
    }
    if (window)
        window->Items().EndUpdate();
}

void TListBoxStrings::BeginUpdate()
{
    // Only the outermost pair changes the state. Assign begins (count 1), AddStrings begins (2)
    // and ends (1), then Assign ends (0), so SetUpdateState(false) runs once.
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TListBoxStrings::EndUpdate()
{
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TListBoxStrings::SetUpdateState(bool Updating)
{
    SendMessage(ListBox->GetHandle(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    // Nothing handles WM_SETREDRAW; the window's item list holds the rows' layout until
    // the update ends, which is what the message is for.
    if (TWinListBox* window = ListBox->FWinListBox) {
        if (Updating)
            window->Items().BeginUpdate();
        else
            window->Items().EndUpdate();
    }
    // At the end of the outermost update the list box is refreshed once.
    if (!Updating)
        ListBox->Refresh();
}

void TListBoxStrings::Assign(rtl::TPersistent* Source)
{
    // From a string list, the rows are cleared and refilled with its strings and objects inside
    // one update.
    if (auto* list = dynamic_cast<rtl::TStringList*>(Source)) {
        BeginUpdate();
        try {
            Clear();
            AddStrings(*list);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    // From another list box's strings, the contents are first copied into a string list through
    // AssignTo and then taken the string-list way.
    if (auto* other = dynamic_cast<TListBoxStrings*>(Source)) {
        rtl::TStringList copy;
        other->AssignTo(&copy);
        Assign(&copy);
        return;
    }
    // Any other source goes to the base class's Assign.
    rtl::TPersistent::Assign(Source);
}

void TListBoxStrings::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* list = dynamic_cast<rtl::TStringList*>(Dest)) {
        list->Clear();
        const int count = GetCount();
        for (int i = 0; i < count; ++i)
            list->AddObject(Get(i), ListBox->IsVirtual() ? nullptr : GetObject(i));
        return;
    }
    rtl::TPersistent::AssignTo(Dest);
}

// ---- TCustomListBox --------------------------------------------------------------------

TCustomListBox::TTickSource TCustomListBox::SetTickSource(TTickSource Source)
{
    // The previous source is returned so a caller can put it back; a null source returns to
    // GetTickCount.
    return std::exchange(tickSource, Source);
}

TCustomListBox::TCustomListBox(rtl::TComponent* AOwner) : TCustomMultiSelectListControl(AOwner)
{
    // The style is assigned, not combined, so it replaces whatever flags the base constructor set.
    FControlStyle = csSetCaption | csOpaque | csDoubleClicks | csPannable | csGestures;
    if (!NewStyleControls)
        FControlStyle |= csFramed;
    // The position is kept and the size set to 121 by 97.
    SetBounds(GetLeft(), GetTop(), 121, 97);
    // FWinListBoxTabStop holds TabStop until the list window exists; CreateWindowHandle applies it
    // then.
    FWinListBoxTabStop = true;
    SetParentColor(false);
    SetColor(clWhite);
    FAutoComplete = true;
    FItems = rtl::New<TListBoxStrings>(this);
    FItemHeight = 16;
    FBorderStyle = TListBorderStyle::bsSingle;
    FExtendedSelect = true;
    // -1 means there is no saved virtual count for CreateWnd to restore.
    FOldCount = -1;
    FAutoCompleteDelay = 500;
    FInBufferedPrintClient = false;
    SetAutoCapture(false);
    // The list box neither captures the mouse automatically nor has the capture-mouse style.
    FControlStyle &= ~csCaptureMouse;
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::BeforeDestruction()
{
    TCustomMultiSelectListControl::BeforeDestruction();
    // The base class's BeforeDestruction runs first, then the item strings and any saved items are
    // freed.
    rtl::FreeAndNil(FItems);
    FSaveItems.reset();
}

void TCustomListBox::Dispatch(TMessage& Message)
{
    bool answered = false;
    switch (Message.Msg) {
    case WM_SIZE:
        DefaultHandler(Message);
        // The column width is recomputed after the default handling, from the client width as it
        // stands then.
        SetColumnWidth();
        break;
    case WM_PAINT:
        TCustomMultiSelectListControl::Dispatch(Message);
        break;
    case WM_ERASEBKGND:
        // With double buffering the default handler takes the erase; otherwise the base class's
        // dispatch does.
        if (GetDoubleBuffered())
            DefaultHandler(Message);
        else
            TCustomMultiSelectListControl::Dispatch(Message);
        break;
    case WM_DRAWITEM: WMDrawItem(Message); break;
    case WM_MEASUREITEM: WMMeasureItem(Message); break;
    case WM_COMMAND: WMCommand(Message); break;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        if (IsVirtual()) {
            virtualText(Message);
            // Answered here: the list window holds no strings to answer it with.
            answered = true;
        } else {
            DefaultHandler(Message);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Only outside design time, with no drag running and automatic drag mode, is the press
        // marked as a left-button-down here.
        if (!(ComponentState() & rtl::csDesigning) && !Dragging() && GetDragMode() == TDragMode::dmAutomatic) {
            // The press comes to the list box's own handlers (not to the base class's
            // automatic drag start); a graphic child takes it first.
            if (IsControlMouseMsg(Message))
                break;
            FControlState |= csLButtonDown;
        }
        // A single press goes to WMLButtonDown, which handles drag starts itself; a double click
        // goes to the base class.
        if (Message.Msg == WM_LBUTTONDOWN)
            WMLButtonDown(Message);
        else
            TCustomMultiSelectListControl::Dispatch(Message);
        break;
    case CM_CTL3DCHANGED:
        // The window is remade only when the 3D change can alter its frame: new-style controls
        // with a single border, which CreateParams turns into a client edge.
        if (NewStyleControls && FBorderStyle == TListBorderStyle::bsSingle)
            RecreateWnd();
        DefaultHandler(Message);
        break;
    case CM_EXIT: CMExit(Message); break;
    default:
        TCustomMultiSelectListControl::Dispatch(Message);
        break;
    }
    // The message is looked at first: after a notification the list box may be gone.
    if (!answered && Message.Msg >= LB_ADDSTRING && Message.Msg <= LB_MSGMAX && FWinListBox)
        FWinListBox->Dispatch(Message);
}

void TCustomListBox::WndProc(TMessage& Message)
{
    TCustomMultiSelectListControl::WndProc(Message);
}

void TCustomListBox::virtualText(TMessage& Message)
{
    // The index comes from WParam. The answer is LB_ERR when there is no OnData or the index is
    // not below the count.
    const int index = int(Message.WParam);
    if (!FOnData || index >= GetCount()) {
        Message.Result = LB_ERR;
        return;
    }
    rtl::String s;
    FOnData(this, index, s);
    // For LB_GETTEXT the text and its terminator are copied into the LParam buffer. Both messages
    // answer the length without the terminator, so "abc" copies 4 characters and answers 3.
    if (Message.Msg == LB_GETTEXT)
        std::memcpy(reinterpret_cast<char16_t*>(Message.LParam), s.c_str(), (s.size() + 1) * sizeof(char16_t));
    Message.Result = LRESULT(s.size());
}

int TCustomListBox::GetItemIndex()
{
    // With multiple selection the caret row stands for the item index; a caret not below the count
    // is reported as -1. An empty list with caret 0 and count 0 gives -1.
    if (FMultiSelect) {
        const int caret = int(SendMessage(GetHandle(), LB_GETCARETINDEX, 0, 0));
        return caret < GetCount() ? caret : -1;
    }
    return int(SendMessage(GetHandle(), LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value)
{
    // An equal value sends nothing.
    if (GetItemIndex() == Value)
        return;
    // With multiple selection only the caret moves; otherwise the single selection changes.
    SendMessage(GetHandle(), FMultiSelect ? LB_SETCARETINDEX : LB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomListBox::AddItem(const rtl::String& Item, rtl::TObject* AObject)
{
    FItems->AddObject(Item, AObject);
}

void TCustomListBox::Clear()
{
    FItems->Clear();
}

void TCustomListBox::ClearSelection()
{
    // With multiple selection every row is deselected; otherwise the item index becomes -1.
    if (FMultiSelect) {
        const int count = FItems->GetCount();
        for (int i = 0; i < count; ++i)
            SetSelected(i, false);
    } else {
        SetItemIndex(-1);
    }
}

void TCustomListBox::CopySelection(VCLListBox::TCustomListControl* Destination)
{
    // Every selected row is copied with its object; with single selection only the current row is,
    // and nothing when there is none.
    if (FMultiSelect) {
        const int count = FItems->GetCount();
        for (int i = 0; i < count; ++i)
            if (GetSelected(i))
                Destination->AddItem(FItems->Get(i), FItems->GetObject(i));
    } else if (GetItemIndex() != -1) {
        const int i = GetItemIndex();
        Destination->AddItem(FItems->Get(i), FItems->GetObject(i));
    }
}

void TCustomListBox::DeleteSelected()
{
    if (FMultiSelect) {
        FItems->BeginUpdate();
        try {
            // Rows are deleted from the last to the first, so the indices still to be checked do
            // not shift. With rows 1 and 3 selected, 3 goes first and then 1.
            for (int i = FItems->GetCount() - 1; i >= 0; --i)
                if (GetSelected(i))
                    FItems->Delete(i);
        } catch (...) {
            FItems->EndUpdate();
            throw;
        }
        FItems->EndUpdate();
    } else if (GetItemIndex() != -1) {
        FItems->Delete(GetItemIndex());
    }
}

int TCustomListBox::GetCount()
{
    // A virtual list box reports FCount, which only SetCount changes.
    return IsVirtual() ? FCount : FItems->GetCount();
}

void TCustomListBox::SelectAll()
{
    if (!FMultiSelect)
        return;
    const int count = FItems->GetCount();
    for (int i = 0; i < count; ++i)
        SetSelected(i, true);
}

int TCustomListBox::GetSelCount()
{
    return int(SendMessage(GetHandle(), LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::DrawItem(int Index, const rtl::TRect& Rect, TOwnerDrawState State)
{
    // OnDrawItem replaces the whole drawing: there is no fill and no text.
    if (FOnDrawItem) {
        FOnDrawItem(this, Index, Rect, State);
        return;
    }
    fmx::TCanvas* canvas = PaintCanvas();
    if (!canvas)
        return;
    // The background is filled first, even for an index beyond the count, which then gets no text.
    TCanvasCHelper::FillRect(*canvas, Rect);
    if (Index >= GetCount())
        return;
    const UINT flags = DrawTextBiDiModeFlags(DT_SINGLELINE_VCENTER_NOPREFIX);
    RECT r { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom };
    // The text is indented 2 pixels from the side where reading starts.
    if (UseRightToLeftAlignment())
        r.right -= 2;
    else
        r.left += 2;
    rtl::String text;
    if (IsVirtual()) {
        if (FOnData)
            FOnData(this, Index, text);
    } else {
        text = FItems->Get(Index);
    }
    DrawTextW(TCanvasCHelper::Handle(*canvas), text.c_str(), int(text.size()), &r, flags);
}

void TCustomListBox::MeasureItem(int Index, int& Height)
{
    // Height keeps the value passed in unless OnMeasureItem changes it.
    if (FOnMeasureItem)
        FOnMeasureItem(this, Index, Height);
}

void TCustomListBox::LoadItemsFrom(TListBoxStrings* Source)
{
    FItems->Assign(Source);
}

void TCustomListBox::SaveItemsTo(rtl::TStringList& Destination)
{
    FItems->AssignTo(&Destination);
}

ULONG_PTR TCustomListBox::InternalGetItemData(int Index)
{
    return ULONG_PTR(SendMessage(GetHandle(), LB_GETITEMDATA, WPARAM(Index), 0));
}

void TCustomListBox::InternalSetItemData(int Index, ULONG_PTR AData)
{
    SendMessage(GetHandle(), LB_SETITEMDATA, WPARAM(Index), LPARAM(AData));
}

void TCustomListBox::ResetContent()
{
    if (IsVirtual())
        return;
    SendMessage(GetHandle(), LB_RESETCONTENT, 0, 0);
}

void TCustomListBox::DeleteString(int Index)
{
    SendMessage(GetHandle(), LB_DELETESTRING, WPARAM(Index), 0);
}

bool TCustomListBox::GetSelected(int Index)
{
    const LRESULT r = SendMessage(GetHandle(), LB_GETSEL, WPARAM(Index), 0);
    if (r == LB_ERR)
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
    return r != 0;
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    if (FMultiSelect) {
        if (SendMessage(GetHandle(), LB_SETSEL, Value ? 1 : 0, LPARAM(Index)) == LB_ERR)
            throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
        return;
    }
    if (Value) {
        if (SendMessage(GetHandle(), LB_SETCURSEL, WPARAM(Index), 0) == LB_ERR)
            throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
    } else {
        SendMessage(GetHandle(), LB_SETCURSEL, WPARAM(-1), 0);
    }
}

int TCustomListBox::GetTopIndex()
{
    return int(SendMessage(GetHandle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int Value)
{
    if (GetTopIndex() != Value)
        SendMessage(GetHandle(), LB_SETTOPINDEX, WPARAM(Value), 0);
}

int TCustomListBox::GetScrollWidth()
{
    return int(SendMessage(GetHandle(), LB_GETHORIZONTALEXTENT, 0, 0));
}

void TCustomListBox::SetScrollWidth(int Value)
{
    if (GetScrollWidth() != Value)
        SendMessage(GetHandle(), LB_SETHORIZONTALEXTENT, WPARAM(Value), 0);
}

rtl::TRect TCustomListBox::ItemRect(int Index)
{
    const int count = FItems->GetCount();
    // Row 0 and any index below the count are asked of the window.
    if (Index == 0 || Index < count) {
        RECT r {};
        Perform(LB_GETITEMRECT, WPARAM(Index), &r);
        return { r.left, r.top, r.right, r.bottom };
    }
    // Index equal to the count gives the place just below the last row, with the same width and
    // height. A last row from 32 to 48 gives 48 to 64. Any other index gives an empty rectangle.
    if (Index == count) {
        rtl::TRect r = ItemRect(Index - 1);
        const int h = r.Height();
        return { r.Left, r.Top + h, r.Right, r.Bottom + h };
    }
    return { 0, 0, 0, 0 };
}

int TCustomListBox::ItemAtPos(const rtl::TPoint& Pos, bool Existing)
{
    const rtl::TRect client = GetClientRect();
    // A point outside the client area is on no row.
    if (Pos.X < client.Left || Pos.X >= client.Right || Pos.Y < client.Top || Pos.Y >= client.Bottom)
        return -1;
    const int count = FItems->GetCount();
    // The scan starts at the top visible row and stops when the window cannot give a rectangle or
    // a row starts below the client area. With no hit, the answer is -1 when Existing, else the
    // count, which is the place after the last row.
    for (int i = std::max(GetTopIndex(), 0); i < count; ++i) {
        RECT r {};
        if (SendMessage(GetHandle(), LB_GETITEMRECT, WPARAM(i), LPARAM(&r)) == LB_ERR)
            break;
        if (Pos.X >= r.left && Pos.X < r.right && Pos.Y >= r.top && Pos.Y < r.bottom)
            return i;
        if (r.top > client.Bottom)
            break;
    }
    return Existing ? -1 : count;
}

void TCustomListBox::SetFocus()
{
    // The base control takes focus first, and then the list window takes it when there is one.
    TCustomMultiSelectListControl::SetFocus();
    // Before the list box has a window there is no list window to focus.
    if (FWinListBox)
        FWinListBox->SetFocus();
}

void TCustomListBox::SetItems(TListBoxStrings* Value)
{
    // Setting items turns a virtual style into its non-virtual counterpart first, lbVirtual to
    // lbStandard and lbVirtualOwnerDraw to lbOwnerDrawFixed, so the window is remade before the
    // rows are assigned.
    if (FStyle == TListBoxStyle::lbVirtual)
        SetStyle(TListBoxStyle::lbStandard);
    else if (FStyle == TListBoxStyle::lbVirtualOwnerDraw)
        SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    FItems->Assign(Value);
}

void TCustomListBox::SetItems(const rtl::TStringList& Value)
{
    if (FStyle == TListBoxStyle::lbVirtual)
        SetStyle(TListBoxStyle::lbStandard);
    else if (FStyle == TListBoxStyle::lbVirtualOwnerDraw)
        SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    FItems->Assign(const_cast<rtl::TStringList*>(&Value));
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (Value == FStyle)
        return;
    // Switching to a virtual style clears the rows and sorting. SetSorted is called while FStyle
    // still holds the old style; it returns early whenever IsVirtual() holds.
    if (Value == TListBoxStyle::lbVirtual || Value == TListBoxStyle::lbVirtualOwnerDraw) {
        FItems->Clear();
        SetSorted(false);
    }
    FStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TListBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomListBox::SetColumns(int Value)
{
    if (Value == FColumns)
        return;
    // Going between two nonzero column counts only resizes the columns. Going from or to 0 changes
    // LBS_MULTICOLUMN in CreateParams and so remakes the window: 2 to 3 resizes, 0 to 2 remakes.
    const bool both = FColumns != 0 && Value != 0;
    FColumns = Value;
    if (both) {
        if (HandleAllocated())
            SetColumnWidth();
    } else {
        RecreateWnd();
    }
}

void TCustomListBox::SetColumnWidth()
{
    if (FColumns > 0 && GetWidth() > 0 && HandleAllocated())
        SendMessage(GetHandle(), LB_SETCOLUMNWIDTH, WPARAM(std::max(1, int(std::trunc(double(GetClientWidth()) / FColumns)))), 0);
}

void TCustomListBox::SetExtendedSelect(bool Value)
{
    if (Value == FExtendedSelect)
        return;
    FExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value)
{
    if (Value == FIntegralHeight)
        return;
    FIntegralHeight = Value;
    RecreateWnd();
    // The alignment is requested again after the window is remade with the new height rule.
    RequestAlign();
}

int TCustomListBox::GetItemHeight()
{
    // A standard style with a window measures row 0; otherwise the stored FItemHeight is returned.
    if (FStyle == TListBoxStyle::lbStandard && HandleAllocated())
        return ItemRect(0).Height();
    return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value)
{
    // Zero and negative heights are ignored.
    if (Value <= 0 || Value == FItemHeight)
        return;
    FItemHeight = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value)
{
    if (IsVirtual() || Value == FSorted)
        return;
    FSorted = Value;
    RecreateWnd();
}

void TCustomListBox::SetTabWidth(int Value)
{
    // Negative widths are clamped to 0; 0 means no tab stops in CreateParams.
    if (Value < 0)
        Value = 0;
    if (Value == FTabWidth)
        return;
    FTabWidth = Value;
    RecreateWnd();
}

bool TCustomListBox::GetTabStop() const
{
    // Once the list window exists its own TabStop is read; before then the stored value is.
    return FWinListBox ? FWinListBox->GetTabStop() : FWinListBoxTabStop;
}

void TCustomListBox::SetTabStop(bool Value)
{
    FWinListBoxTabStop = Value;
    if (FWinListBox)
        FWinListBox->SetTabStop(Value);
}

void TCustomListBox::SetCount(int Value)
{
    // Count can only be set on virtual styles. LB_ERR or LB_ERRSPACE throws, and FCount changes
    // only on success.
    if (!IsVirtual())
        throw rtl::Exception(rtl::Format(u"Listbox (%s) style must be virtual in order to set Count", { GetName() }));
    const LRESULT r = SendMessage(GetHandle(), LB_SETCOUNT, WPARAM(Value), 0);
    if (r == LB_ERR || r == LB_ERRSPACE)
        throw rtl::Exception(rtl::Format(u"Error setting %s.Count", { GetName() }));
    FCount = Value;
}

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomMultiSelectListControl::CreateParams(Params);
    // Scroll bars and notifications are always on. A virtual list box stores no data (LBS_NODATA);
    // any other one keeps strings.
    Params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_NOTIFY;
    Params.Style |= IsVirtual() ? LBS_NODATA : LBS_HASSTRINGS;
    switch (FStyle) {
    case TListBoxStyle::lbStandard: break;
    case TListBoxStyle::lbOwnerDrawFixed: Params.Style |= LBS_OWNERDRAWFIXED; break;
    case TListBoxStyle::lbOwnerDrawVariable: Params.Style |= LBS_OWNERDRAWVARIABLE; break;
    // Both virtual styles draw their rows as fixed-height owner-draw items.
    case TListBoxStyle::lbVirtual: Params.Style |= LBS_OWNERDRAWFIXED; break;
    case TListBoxStyle::lbVirtualOwnerDraw: Params.Style |= LBS_OWNERDRAWFIXED; break;
    }
    if (FSorted)
        Params.Style |= LBS_SORT;
    if (FMultiSelect)
        Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (!FIntegralHeight)
        Params.Style |= LBS_NOINTEGRALHEIGHT;
    if (FColumns != 0)
        Params.Style |= LBS_MULTICOLUMN;
    if (FBorderStyle == TListBorderStyle::bsSingle)
        Params.Style |= WS_BORDER;
    if (FTabWidth != 0)
        Params.Style |= LBS_USETABSTOPS;
    // New-style controls with 3D and a single border swap WS_BORDER for the client edge.
    if (NewStyleControls && GetCtl3D() && FBorderStyle == TListBorderStyle::bsSingle) {
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    // The window class never redraws on vertical resizes, and on horizontal ones only with
    // right-to-left alignment.
    Params.WindowClass.style &= ~CS_VREDRAW;
    if (!UseRightToLeftAlignment())
        Params.WindowClass.style &= ~CS_HREDRAW;
}

void TCustomListBox::CreateWindowHandle(const TCreateParams& Params)
{
    // The list window is a child filling the client area inside 2-pixel margins. It gets the style
    // CreateParams computed and the font. The base handle is made after it, and the stored tab
    // stop is applied last.
    FWinListBox = rtl::New<TWinListBox>(this);
    FWinListBox->SetParent(this);
    FWinListBox->SetAlign(TAlignLayout::Client);
    FWinListBox->GetMargins()->SetBounds(2, 2, 2, 2);
    FWinListBox->SetAlignWithMargins(true);
    FWinListBox->SetStyle(Params.Style);
    FWinListBox->SetFont(FFont);
    FIsStyledControl = true;
    TCustomMultiSelectListControl::CreateWindowHandle(Params);
    FWinListBox->SetTabStop(FWinListBoxTabStop);
}

void TCustomListBox::DestroyWindowHandle()
{
    // The list window is freed before the base class destroys the handle.
    rtl::FreeAndNil(FWinListBox);
    TCustomMultiSelectListControl::DestroyWindowHandle();
}

void TCustomListBox::DestroyWnd()
{
    // The scroll width is kept only when the window is being remade.
    if (FControlState & csRecreating)
        FSaveScrollWidth = GetScrollWidth();
    // State is saved only when the list window holds rows. A virtual list keeps its count; any
    // other list copies strings and objects, plus each row's selection with multiple selection.
    // Both keep the top row and item index.
    if (FWinListBox && FWinListBox->Items().Count() > 0) {
        if (IsVirtual()) {
            FOldCount = FItems->GetCount();
        } else {
            FSaveItems = std::make_unique<rtl::TStringList>();
            SaveItemsTo(*FSaveItems);
            if (FMultiSelect) {
                const int count = FItems->GetCount();
                FSaveSelection.assign(size_t(count), false);
                for (int i = 0; i < count; ++i)
                    FSaveSelection[size_t(i)] = GetSelected(i);
            }
        }
        FSaveTopIndex = GetTopIndex();
        FSaveItemIndex = GetItemIndex();
    }
    TCustomMultiSelectListControl::DestroyWnd();
}

void TCustomListBox::CreateWnd()
{
    // The size is read before the base class makes the window and is applied again with
    // SetWindowPos.
    const int width = GetWidth(), height = GetHeight();
    TCustomMultiSelectListControl::CreateWnd();
    SetWindowPos(GetHandle(), 0, GetLeft(), GetTop(), width, height, 0x14);
    if (FTabWidth != 0)
        SendMessage(GetHandle(), LB_SETTABSTOPS, 1, LPARAM(&FTabWidth));
    SetColumnWidth();
    if (FSaveScrollWidth != 0)
        SetScrollWidth(FSaveScrollWidth);
    // With nothing saved, restoring ends here.
    if (FOldCount == -1 && !FSaveItems)
        return;
    if (IsVirtual() && FOldCount != -1)
        SetCount(FOldCount);
    if (FSaveItems) {
        // The saved list is moved into a local, so FSaveItems is null again and the copy is freed
        // at the end of the block.
        std::unique_ptr<rtl::TStringList> saved = std::move(FSaveItems);
        FItems->Assign(saved.get());
    }
    SetTopIndex(FSaveTopIndex);
    SetItemIndex(FSaveItemIndex);
    // The saved selection is applied only when its length matches the restored row count; it is
    // cleared either way.
    if (FMultiSelect && int(FSaveSelection.size()) == FItems->GetCount())
        for (size_t i = 0; i < FSaveSelection.size(); ++i)
            SetSelected(int(i), FSaveSelection[i]);
    FSaveSelection.clear();
    FOldCount = -1;
}

void TCustomListBox::WMCommand(TMessage& Message)
{
    // The notification code is the high word of WParam.
    const WORD code = WORD(Message.WParam >> 16);
    if (code == LBN_SELCHANGE) {
        // Changed runs before Click; the watch is made just before the event that may free the
        // list box.
        Changed();
        // OnClick may free the list box.
        TControlWatch watch(*this);
        Click();
        if (!watch.Destroyed())
            rtl::ListSelectionChanged(*this);
    } else if (code == LBN_DBLCLK) {
        PlatformDblClick();
    }
}

void TCustomListBox::WMDrawItem(TMessage& Message)
{
    auto* record = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    fmx::TCanvas* canvas = PaintCanvas();
    if (!record || !canvas)
        return;
    // The low 16 bits of itemState give the owner-draw state.
    const TOwnerDrawState state = TOwnerDrawState(record->itemState & 0xFFFF);
    TCanvasCHelper::Font(*canvas).Assign(FFont);
    TCanvasCHelper::Brush(*canvas).Assign(GetBrush());
    const rtl::TRect rect { record->rcItem.left, record->rcItem.top, record->rcItem.right, record->rcItem.bottom };
    // A selected real row gets the kSelectedRow background and white text before DrawItem draws
    // it. A negative itemID (no row) only fills the rectangle.
    if (int(record->itemID) >= 0 && (state & odSelected)) {
        TCanvasCHelper::Brush(*canvas).SetColor(kSelectedRow);
        TCanvasCHelper::Font(*canvas).SetColor(clWhite);
    }
    if (int(record->itemID) >= 0)
        DrawItem(int(record->itemID), rect, state);
    else
        TCanvasCHelper::FillRect(*canvas, rect);
    // The focus rectangle is drawn last, over the row.
    if (state & odFocused)
        DrawFocusRect(record->hDC, &record->rcItem);
}

void TCustomListBox::WMMeasureItem(TMessage& Message)
{
    auto* record = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (!record)
        return;
    // Every row gets FItemHeight; only the variable owner-draw style asks MeasureItem for its own
    // height.
    record->itemHeight = UINT(FItemHeight);
    if (FStyle == TListBoxStyle::lbOwnerDrawVariable) {
        int height = int(record->itemHeight);
        MeasureItem(int(record->itemID), height);
        record->itemHeight = UINT(height);
    }
}

void TCustomListBox::WMLButtonDown(TMessage& Message)
{
    const TWMMouse mouse(Message);
    const TShiftState shift = KeysToShiftState(WORD(mouse.Keys()));
    // A linked field that cannot be edited now: the press only focuses.
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
        if (!link->Edit()) {
            SetFocus();
            MouseDown(TMouseButton::mbLeft, shift, mouse.XPos(), mouse.YPos());
            return;
        }
    const bool automatic = GetDragMode() == TDragMode::dmAutomatic;
    // A plain or Ctrl press on a selected row of a multiple selection drags the
    // selection as it is.
    if (automatic && FMultiSelect && (!(shift & fmx::ssShift) || (shift & fmx::ssCtrl))) {
        const int I = ItemAtPos({ mouse.XPos(), mouse.YPos() }, true);
        if (I >= 0 && GetSelected(I)) {
            BeginDrag(false, -1);
            return;
        }
    }
    {
        // The base handling without its own automatic drag start.
        const TDragMode mode = FDragMode;
        // Drag mode is made manual while the base class handles the press, so it does not start a
        // drag itself; the mode is restored on both paths.
        FDragMode = TDragMode::dmManual;
        try {
            TCustomMultiSelectListControl::Dispatch(Message);
        } catch (...) {
            FDragMode = mode;
            throw;
        }
        FDragMode = mode;
    }
    // After the base handling an automatic drag starts, except on a multiple-selection press with
    // Ctrl or Shift.
    if (automatic && !(FMultiSelect && (shift & (fmx::ssCtrl | fmx::ssShift))))
        BeginDrag(false, -1);
}

void TCustomListBox::CMExit(TMessage& Message)
{
    try {
        if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
            link->Update();
        rtl::ControlValueUpdate(*this);
    } catch (...) {
        // The value was not taken: the user stays in the list box.
        SetFocus();
        throw;
    }
    TCustomMultiSelectListControl::Dispatch(Message);
}

bool TCustomListBox::CanObserve(int ID) const
{
    // Three observer kinds are accepted: edit link, position link and control value.
    return ID == rtl::TObserverMapping::EditLinkID || ID == rtl::TObserverMapping::PositionLinkID
        || ID == rtl::TObserverMapping::ControlValueID;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The link is told an edit may come; its answer is not needed here.
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
        link->Edit();
    TCustomMultiSelectListControl::MouseDown(Button, Shift, X, Y);
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // The watch is made before the base handler runs user events that may free the control.
    TControlWatch watch(*this);
    TCustomMultiSelectListControl::KeyDown(Key, Shift);
    if (watch.Destroyed())
        return;
    // Page Up .. Down move the selection: not while the linked field refuses to edit.
    if (Key >= 0x21 && Key <= 0x28)
        if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
            if (!link->Edit())
                Key = 0;
}

void TCustomListBox::DragCanceled()
{
    POINT cursor {};
    GetCursorPos(&cursor);
    const rtl::TPoint p = ScreenToClient({ cursor.x, cursor.y });
    TMessage message {};
    // A press and release at the cursor's client position are sent through the default handler, so
    // the list window takes a click where the drag ended. Each coordinate is cut to 16 bits.
    message.LParam = LPARAM(MakeLParam(WORD(p.X), WORD(p.Y)));
    message.Msg = WM_LBUTTONDOWN;
    DefaultHandler(message);
    message.Msg = WM_LBUTTONUP;
    DefaultHandler(message);
}

void TCustomListBox::findTyped()
{
    int idx;
    // The match is a prefix search over the whole list (LB_FINDSTRING with WParam -1), or
    // OnDataFind for a virtual list box. No match leaves the selection as it is.
    if (IsVirtual())
        idx = FOnDataFind ? FOnDataFind(this, FFilter) : -1;
    else
        idx = int(SendTextMessage(GetHandle(), LB_FINDSTRING, WPARAM(-1), FFilter));
    if (idx == -1)
        return;
    // With multiple selection only the found row is selected, and then the caret is put on it.
    if (FMultiSelect) {
        ClearSelection();
        SendMessage(GetHandle(), LB_SELITEMRANGE, 1, LPARAM(MakeLParam(WORD(idx), WORD(idx))));
    }
    SetItemIndex(idx);
    Click();
}

void TCustomListBox::KeyPress(char16_t& Key)
{
    // The item index before the key is kept so that a change can be reported at the end.
    const int before = GetItemIndex();
    TControlWatch watch(*this);
    TCustomMultiSelectListControl::KeyPress(Key);
    if (watch.Destroyed())
        return;
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this)) {
        // Esc resets the link. A printable key marks it modified when it allows editing and is
        // swallowed when it does not.
        if (Key == 27) {
            link->Reset();
        } else if (Key >= 32) {
            if (link->Edit())
                link->Modified();
            else
                Key = 0;
        }
    }
    // A key the link refused is no search character.
    if (!FAutoComplete || Key == 0)
        return;
    const DWORD now = tickCount();
    // A gap of at least the delay (500 by default) starts a new filter. The unsigned subtraction
    // wraps, so a tick counter overflow still gives the gap: last 1000 and now 1400 keeps the
    // filter, now 1600 clears it.
    if (DWORD(now - FLastTime) >= FAutoCompleteDelay)
        FFilter.clear();
    FLastTime = now;
    if (Key == u'\b') {
        if (!FFilter.empty()) {
            // Backspace removes a whole surrogate pair when the last two units form one, otherwise
            // one unit.
            const bool pair = FFilter.size() >= 2 && rtl::StartsSurrogatePair(FFilter, FFilter.size() - 2);
            FFilter.erase(FFilter.size() - (pair ? 2 : 1));
        }
        FPendingHighSurrogate = 0;
    } else if (rtl::IsHighSurrogate(Key)) {
        // The low half comes as the next character: the pair joins the filter then.
        FPendingHighSurrogate = Key;
        Key = 0;
        return;
    } else if (rtl::IsLowSurrogate(Key)) {
        // A low surrogate without a pending high half is dropped.
        if (!FPendingHighSurrogate) {
            Key = 0;
            return;
        }
        FFilter += FPendingHighSurrogate;
        FFilter += Key;
        FPendingHighSurrogate = 0;
    } else {
        // A high surrogate without its low half is dropped.
        FPendingHighSurrogate = 0;
        FFilter += Key;
    }
    if (FFilter.empty()) {
        // An empty filter, as after backspacing away the last character, selects row 0.
        SetItemIndex(0);
        Click();
    } else {
        findTyped();
    }
    // The key is consumed unless it is backspace, Enter or Esc, which go on.
    if (Key != u'\b' && Key != u'\r' && Key != 27)
        Key = 0;
    if (GetItemIndex() != before)
        rtl::ListSelectionChanged(*this);
}

// ---- TListBox --------------------------------------------------------------------------

void TListBoxStrings::DefineProperties(rtl::TFiler& Filer)
{
    // The rows stream as a list of strings, without objects. Reading clears and refills the rows
    // inside one update; writing writes each row's text. The property is stored only when there
    // are rows as DefineProperties runs.
    Filer.DefineProperty(
        u"Strings",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            BeginUpdate();
            Clear();
            while (!reader.EndOfList())
                Add(reader.ReadString());
            EndUpdate();
            reader.ReadListEnd();
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < GetCount(); ++i)
                writer.WriteString(Get(i));
            writer.WriteListEnd();
        },
        GetCount() > 0);
}

void TListBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TListBox>);
    // The published defaults match the constructor's values, such as ExtendedSelect on, ItemHeight
    // 16 and AutoCompleteDelay 500.
    builder.Boolean(u"MultiSelect", &TCustomListBox::GetMultiSelect, &TCustomListBox::SetMultiSelect).Default(0);
    builder.Boolean(u"ExtendedSelect", &TCustomListBox::GetExtendedSelect, &TCustomListBox::SetExtendedSelect)
        .Default(1);
    builder.Boolean(u"Sorted", &TCustomListBox::GetSorted, &TCustomListBox::SetSorted).Default(0);
    builder.Boolean(u"IntegralHeight", &TCustomListBox::GetIntegralHeight, &TCustomListBox::SetIntegralHeight)
        .Default(0);
    builder.Integer(u"ItemHeight", &TCustomListBox::GetItemHeight, &TCustomListBox::SetItemHeight).Default(16);
    builder.Integer(u"Columns", &TCustomListBox::GetColumns, &TCustomListBox::SetColumns).Default(0);
    builder.Integer(u"TabWidth", &TCustomListBox::GetTabWidth, &TCustomListBox::SetTabWidth).Default(0);
    builder.Boolean(u"AutoComplete", &TCustomListBox::GetAutoComplete, &TCustomListBox::SetAutoComplete).Default(1);
    builder.Boolean(u"TabStop", &TCustomListBox::GetTabStop, &TCustomListBox::SetTabStop).Default(1);
    // The names are in the order of the TListBoxStyle values.
    static const rtl::TTypeInfo style = rtl::TTypeInfo::Enumeration(u"TListBoxStyle",
        { u"lbStandard", u"lbOwnerDrawFixed", u"lbOwnerDrawVariable", u"lbVirtual", u"lbVirtualOwnerDraw" });
    builder.Enumeration(u"Style", style, &TCustomListBox::GetStyle, &TCustomListBox::SetStyle)
        .Default(int64_t(TListBoxStyle::lbStandard));
    builder.Integer(u"AutoCompleteDelay", &TCustomListBox::GetAutoCompleteDelay,
        &TCustomListBox::SetAutoCompleteDelay)
        .Default(500);
    builder.Enumeration(u"BorderStyle", TypeInfoBorderStyle(), &TCustomListBox::GetBorderStyle,
        &TCustomListBox::SetBorderStyle)
        .Default(int64_t(TListBorderStyle::bsSingle));
    // The cast picks the TListBoxStrings* overload of SetItems.
    builder.Object(u"Items", &TCustomListBox::GetItems,
        static_cast<void (TCustomListBox::*)(TListBoxStrings*)>(&TCustomListBox::SetItems));
    builder.Integer(u"ScrollWidth", &TCustomListBox::GetScrollWidth, &TCustomListBox::SetScrollWidth).Default(0);
    builder.Event(u"OnData", &TCustomListBox::GetOnData, &TCustomListBox::SetOnData);
    builder.Event(u"OnDataFind", &TCustomListBox::GetOnDataFind, &TCustomListBox::SetOnDataFind);
    builder.Event(u"OnDataObject", &TCustomListBox::GetOnDataObject, &TCustomListBox::SetOnDataObject);
    builder.Event(u"OnDrawItem", &TCustomListBox::GetOnDrawItem, &TCustomListBox::SetOnDrawItem);
    builder.Event(u"OnMeasureItem", &TCustomListBox::GetOnMeasureItem, &TCustomListBox::SetOnMeasureItem);
    PublishCommon(builder, u"Color").Default(0xFFFFFF);
    PublishCommon(builder, u"ParentColor").Default(0);
    PublishCommon(builder, { u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"BevelWidth",
        u"BiDiMode", u"Constraints", u"Ctl3D", u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode",
        u"Enabled", u"Font", u"ImeMode", u"ImeName", u"ParentBiDiMode", u"ParentCtl3D", u"ParentDoubleBuffered",
        u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder", u"Touch", u"Visible", u"StyleElements",
        u"OnClick", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag",
        u"OnEnter", u"OnExit", u"OnGesture", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseActivate",
        u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDock",
        u"OnStartDrag" });
}

}
