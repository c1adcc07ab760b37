// The list window's rows: geometry, scrolling, painting, mouse, keys and focus.
#include "vlmac/WinInternal.ListBox_TList.h"

#include "platform/native/Input.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "Units/DUtil.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

constexpr TColor kSelectedRow = 0xD76E42;   // red 0x42, green 0x6E, blue 0xD7

// The virtual keys of the key table.
constexpr WORD kKeyBack = 0x08;
constexpr WORD kKeySpace = 0x20;
constexpr WORD kKeyPrior = 0x21;
constexpr WORD kKeyNext = 0x22;
constexpr WORD kKeyEnd = 0x23;
constexpr WORD kKeyHome = 0x24;
constexpr WORD kKeyLeft = 0x25;
constexpr WORD kKeyUp = 0x26;
constexpr WORD kKeyRight = 0x27;
constexpr WORD kKeyDown = 0x28;
constexpr WORD kKeyF8 = 0x77;

// Keeps only the Shift, Alt, Ctrl and Command flags, so mouse-button flags such as ssLeft in Shift
// never make a plain click or drag look modified; callers compare the result with 0 or with one
// single flag.
TShiftState modifierKeys(TShiftState Shift)
{
    return Shift & (fmx::ssShift | fmx::ssAlt | fmx::ssCtrl | fmx::ssCommand);
}

}

// LB_* messages go straight to handleLB and never reach the base class. The listed input messages
// run the base handlers first and are then forwarded unchanged to the parent window, so the parent
// sees the same keys and mouse events the list saw.
void TWinListBox::Dispatch(TMessage& Message)
{
    if (Message.Msg >= LB_ADDSTRING && Message.Msg <= LB_MSGMAX) {
        handleLB(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        TCustomControl::Dispatch(Message);
        // These flags ask the dialog manager to leave arrow keys and character messages to the
        // list instead of using them for dialog navigation.
        Message.Result |= DLGC_WANTARROWS | DLGC_WANTCHARS;
        break;
    case WM_VSCROLL: wmVScroll(Message); break;
    case WM_MOUSEWHEEL: wmMouseWheel(Message); break;
    case WM_LBUTTONDBLCLK:
        TCustomControl::Dispatch(Message);
        // The parent gets LBN_DBLCLK only when the list has LBS_NOTIFY; the raw double-click is
        // forwarded after it in either case.
        NotifyParent(LBN_DBLCLK);
        passOn(Message);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        // The list's own handlers may free it (and this window with it).
        TControlWatch watch(*this);
        TCustomControl::Dispatch(Message);
        if (!watch.Destroyed())
            passOn(Message);
        break;
    }
    case 0xA004: passOn(Message); break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

// Sends synchronously with the message's own parameters; nothing is sent while parentWindow gives
// 0, that is with no window parent, a parent without a handle, or a list being destroyed.
void TWinListBox::passOn(TMessage& Message)
{
    if (HWND parent = parentWindow())
        SendMessage(parent, Message.Msg, Message.WParam, Message.LParam);
}

// ---- Geometry --------------------------------------------------------------------------

void TWinListBox::UpdateScrollRange()
{
    // FItems is null once the destructor has taken it; there is nothing to measure then.
    if (!FItems)
        return;
    // Row height is the caption height plus tSpace unless a manual height exists. A fixed
    // owner-draw list asks the parent for item 0; MeasureItem gives 0 without a parent, which
    // leaves the default. Example: caption 16, tSpace 0 gives 16; a manual 20 gives 20.
    FCaptionHeight = GetCaptionHeight();
    if (FOwnerDrawFixed)
        FItemHeightManual = MeasureItem(0);
    FItemHeight = FCaptionHeight + tSpace;
    if (FItemHeightManual != 0)
        FItemHeight = FItemHeightManual;
    // ItemRect is in view coordinates, so adding FHiddenLines back makes the bottom of the last
    // row absolute. Example: 10 fixed rows of 16 scrolled by 32: the last rect ends at 160 - 32 =
    // 128, plus 32 gives 160. An empty fixed list gives 0.
    FFullHeight = ItemRect(FItems->Count() - 1).Bottom + FHiddenLines;
    const int height = GetHeight();
    // When the content shrank under the current offset, the offset is pulled back so the last row
    // ends at the bottom edge, never below 0. Example: full 160, client 100, offset 80: 160 < 180,
    // so the offset becomes 60.
    if (FFullHeight < FHiddenLines + height) {
        FHiddenLines = FFullHeight - height;
        if (FHiddenLines < 0)
            FHiddenLines = 0;
    }
    // The bar exists only while content is taller than the client area. The page is the client
    // height and the highest offset is full height minus page; the scroll range is inclusive,
    // hence nMax is full height minus 1. Example: full 160, client 100: offsets 0..60, range
    // 0..159, page 100.
    if (height < FFullHeight) {
        FPageAmount = height;
        FScrollBarMax = FFullHeight - FPageAmount;
        SCROLLINFO info {};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        info.nMax = FFullHeight - 1;
        info.nPage = UINT(FPageAmount);
        info.nPos = FHiddenLines;
        SetScrollInfo(GetHandle(), SB_VERT, &info, TRUE);
        ShowVScrollBar(true);
    } else {
        ShowVScrollBar(false);
    }
    // Rows stop short of the scroll bar while it is shown, so text and focus rectangles are not
    // drawn under it.
    FItemWidth = FScrollBarShown ? GetWidth() - GetSystemMetrics(SM_CXVSCROLL) : GetWidth();
}

// FScrollBarShown caches the state, so the scroll bar is only touched when visibility really
// changes, and UpdateScrollRange reads it for the row width.
void TWinListBox::ShowVScrollBar(bool Show)
{
    if (Show == FScrollBarShown)
        return;
    FScrollBarShown = Show;
    ShowScrollBar(GetHandle(), SB_VERT, Show);
}

// Returns client coordinates: absolute top minus the scroll offset. Fixed rows lie at Index times
// the row height; e.g. height 16, offset 20, index 3 gives 28..44. The fixed branch does no range
// check, so Count() - 1 on an empty list yields a rect ending at -FHiddenLines. Variable rows use
// the tops RecalcTops keeps, and out-of-range indexes get an empty rect.
rtl::TRect TWinListBox::ItemRect(int Index)
{
    if (!FOwnerDrawVariable) {
        const int top = Index * FItemHeight - FHiddenLines;
        return { 0, top, FItemWidth, top + FItemHeight };
    }
    if (!inRange(Index))
        return { 0, 0, 0, 0 };
    RecalcTops();
    const TWinListBoxItem* item = (*FItems)[Index];
    // A later item whose top is still 0 is given a zero-high rect at the bottom edge of the item
    // before it instead of being placed over row 0.
    if (Index >= 1 && item->FTop == 0) {
        const TWinListBoxItem* before = (*FItems)[Index - 1];
        const int bottom = before->FTop + before->FHeight - FHiddenLines;
        return { 0, bottom, FItemWidth, bottom };
    }
    const int top = item->FTop - FHiddenLines;
    return { 0, top, FItemWidth, top + item->FHeight };
}

// Tops are running sums of heights, rebuilt only when an item flagged a height change; e.g.
// heights 10, 20, 15 give tops 0, 10, 30. The flag is cleared before the loop.
void TWinListBox::RecalcTops()
{
    if (!FOwnerDrawVariable || !FItems->HeightChanged())
        return;
    FItems->SetHeightChanged(false);
    int top = 0;
    for (int i = 0; i < FItems->Count(); ++i) {
        (*FItems)[i]->FTop = top;
        top += (*FItems)[i]->FHeight;
    }
}

// X is ignored: rows span the full width. Variable rows: the last item whose top is at or above
// the absolute Y, found by a linear scan, so a Y above every row gives 0. Fixed rows: the absolute
// Y divided by the row height.
int TWinListBox::ItemAtPos(int, int Y)
{
    int result;
    if (FOwnerDrawVariable) {
        RecalcTops();
        result = 0;
        for (int i = 0; i < FItems->Count(); ++i)
            if ((*FItems)[i]->FTop <= Y + FHiddenLines)
                result = i;
    } else {
        // No row height before the first UpdateScrollRange: no row anywhere.
        if (FItemHeight <= 0)
            return -1;
        // Integer division rounds towards zero, so negative absolute positions are shifted down
        // one row before dividing and the result is then held at row 0. Example: height 16, Y +
        // offset = -5: -21 / 16 = -1, which max turns into 0.
        int dividend = Y + FHiddenLines;
        if (dividend < 0)
            dividend -= FItemHeight;
        result = std::max(dividend / FItemHeight, 0);
    }
    // A position below the last row, and any position in an empty list, gives -1.
    if (result > FItems->Count() - 1)
        return -1;
    return result;
}

// Only that row's rectangle is invalidated, with FALSE so the background is not erased first;
// negative indexes and a list without a handle do nothing.
void TWinListBox::InvalidateItem(int Index)
{
    if (Index < 0 || !HandleAllocated())
        return;
    const rtl::TRect r = ItemRect(Index);
    const RECT rect { r.Left, r.Top, r.Right, r.Bottom };
    vlmac::InvalidateRect(GetHandle(), &rect, FALSE);
}

// ---- Scrolling -------------------------------------------------------------------------

void TWinListBox::Scroll(int Code, int Pos)
{
    // For the line codes Pos counts lines of one caption height each; for the thumb codes it is
    // the absolute offset. Example: caption 16, offset 40, SB_LINEUP with Pos 3: 40 - 48 = -8,
    // which the clamp below brings to 0.
    const int old = FHiddenLines;
    switch (Code) {
    case SB_LINEUP:
        if (FHiddenLines > 0)
            FHiddenLines -= std::abs(Pos) * GetCaptionHeight();
        break;
    case SB_LINEDOWN:
        if (FHiddenLines < FScrollBarMax)
            FHiddenLines += std::abs(Pos) * GetCaptionHeight();
        break;
    case SB_PAGEUP: FHiddenLines = std::max(FHiddenLines - FPageAmount, 0); break;
    case SB_PAGEDOWN: FHiddenLines = std::min(FHiddenLines + FPageAmount, FScrollBarMax); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: FHiddenLines = Pos; break;
    case SB_TOP: FHiddenLines = 0; break;
    case SB_BOTTOM: FHiddenLines = FScrollBarMax; break;
    default: break;
    }
    // Every code ends in 0..FScrollBarMax; std::max keeps the upper bound at least 0 so the
    // clamp's bounds stay ordered.
    FHiddenLines = std::clamp(FHiddenLines, 0, std::max(FScrollBarMax, 0));
    // Content that fits the client area always shows from the top, whatever FScrollBarMax still
    // holds.
    if (FFullHeight < GetClientHeight())
        FHiddenLines = 0;
    // The bar position and the repaint follow only an actual change of the offset.
    if (FHiddenLines != old) {
        if (HandleAllocated())
            SetScrollPos(GetHandle(), SB_VERT, FHiddenLines, TRUE);
        Invalidate();
    }
}

// Indexes before the list scroll to the top, indexes past it to the bottom. A row above the view
// is brought to the top edge; a row below is brought to the bottom edge using FItemHeight.
// Example: rows of 16, client 100, offset 0, row 7 at 112..128: the offset becomes 112 + 16 - 100
// = 28. A row already fully shown leaves the offset alone.
void TWinListBox::ScrollIntoView(int Index)
{
    if (Index < 0) {
        Scroll(SB_TOP);
        return;
    }
    if (Index >= FItems->Count()) {
        Scroll(SB_BOTTOM);
        return;
    }
    const rtl::TRect r = ItemRect(Index);
    if (r.Top < 0)
        Scroll(SB_THUMBPOSITION, r.Top + FHiddenLines);
    else if (GetClientHeight() < r.Bottom)
        Scroll(SB_THUMBPOSITION, r.Top + FHiddenLines + FItemHeight - GetClientHeight());
}

// The row's absolute top becomes the offset; Scroll's clamp keeps the last rows from moving past
// FScrollBarMax.
void TWinListBox::ScrollIdxToTop(int Index)
{
    Scroll(SB_THUMBPOSITION, ItemRect(Index).Top + FHiddenLines);
}

// With no current item the caret row is used; GetCaretIndex holds it inside the list.
void TWinListBox::ScrollSelectedIntoView()
{
    ScrollIntoView(FItemIndex != -1 ? FItemIndex : GetCaretIndex());
}

// Places the current row in the middle: absolute top plus half of row height minus client height.
// Example: top 200, row 16, client 100: 200 + (16 - 100) / 2 = 158, so the row shows at 42..58.
void TWinListBox::CenterSelected()
{
    if (FItemIndex < 0)
        Scroll(SB_TOP);
    else if (FItemIndex >= FItems->Count())
        Scroll(SB_BOTTOM);
    else
        Scroll(SB_THUMBPOSITION, ItemRect(FItemIndex).Top + FHiddenLines + (FItemHeight - GetClientHeight()) / 2);
}

void TWinListBox::wmVScroll(TMessage& Message)
{
    // The whole scroll info is read so that nTrackPos, the thumb's current position, can be handed
    // to Scroll as Pos.
    SCROLLINFO info {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    GetScrollInfo(GetHandle(), SB_VERT, &info);
    // The scroll code is the low word: the high word carries the bar's position.
    Scroll(int(Message.WParam & 0xFFFF), info.nTrackPos);
}

void TWinListBox::wmMouseWheel(TMessage& Message)
{
    // GDK counts steps downwards; one notch moves three lines. What rounding leaves
    // of a smooth-scroll step is kept for the next wheel event.
    Message.Result = 1;
    // A positive WheelY gives a negative step, which scrolls down.
    const double step = -3.0 * native::CurrentEvent().WheelY;
    // A turn the other way starts afresh.
    if ((step < 0) != (FWheelRemainder < 0))
        FWheelRemainder = 0;
    // Example: WheelY 0.5 gives step -1.5; with remainder 0 the whole part is -1, one line down,
    // and -0.5 is kept; the next equal event makes -2.0, two lines down, remainder 0.
    const double lines = step + FWheelRemainder;
    const double whole = std::trunc(lines);
    FWheelRemainder = lines - whole;
    const int count = int(std::abs(whole));
    // Steps smaller than a line only add to the remainder.
    if (count == 0)
        return;
    if (whole < 0)
        Scroll(SB_LINEDOWN, count);
    else
        Scroll(SB_LINEUP, count);
}

void TWinListBox::CreateHandle()
{
    // The base class creates the handle first, because UpdateScrollRange sets the scroll bar on
    // it.
    TCustomControl::CreateHandle();
    UpdateScrollRange();
}

void TWinListBox::PlatformResize()
{
    // Client size changes the page, the highest offset and the row width.
    TCustomControl::PlatformResize();
    if (HandleAllocated())
        UpdateScrollRange();
}

// ---- Painting --------------------------------------------------------------------------

void TWinListBox::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    // Without a canvas nothing is painted.
    if (!canvas)
        return;
    TCanvasCHelper::Font(*canvas).Assign(FFont);
    TKWBrush& brush = TCanvasCHelper::Brush(*canvas);
    brush.SetStyle(bsSolid);
    brush.SetColor(clWhite);
    const rtl::TRect client = GetClientRect();
    // The whole client area is cleared to white so the space below the last row stays blank.
    TCanvasCHelper::FillRect(*canvas, client);
    const int count = FItems->Count();
    if (count == 0)
        return;
    int first = 0, last = count - 1;
    // Example: rows of 16, offset 40, client 100: first 40 / 16 = 2, last 140 / 16 = 8. Variable
    // rows walk every item and rely on RectVisible instead.
    if (!FOwnerDrawVariable && FItemHeight > 0) {
        // Only the rows that can show: from the scroll offset to the bottom edge.
        first = std::clamp(FHiddenLines / FItemHeight, 0, count - 1);
        last = std::clamp((FHiddenLines + client.Height()) / FItemHeight, 0, count - 1);
    }
    const HDC dc = TCanvasCHelper::Handle(*canvas);
    const bool focused = Focused();
    const int caret = GetCaretIndex();
    // An owner-draw handler may delete rows: only the rows that still exist are painted.
    for (int i = first; i <= last && i < FItems->Count(); ++i) {
        const rtl::TRect r = ItemRect(i);
        const RECT rect { r.Left, r.Top, r.Right, r.Bottom };
        // Rows outside the DC's clip region are skipped.
        if (!RectVisible(dc, &rect))
            continue;
        TOwnerDrawState state = (*FItems)[i]->FSelected ? TOwnerDrawState(odSelected) : 0;
        if (focused && i == caret)
            state |= odFocused;
        PaintItem(i, *canvas, r, state);
    }
}

// The background of R is filled even for indexes outside the list; text is drawn only for rows in
// range that reach into the client area. T is R inset by tSpace at top and bottom. In owner-draw
// lists the parent paints through WM_DRAWITEM with T as rcItem and the item's data, and no text or
// focus rectangle is drawn here.
void TWinListBox::PaintItem(int Index, fmx::TCanvas& Canvas, const rtl::TRect& R, TOwnerDrawState State)
{
    TPen& pen = TCanvasCHelper::Pen(Canvas);
    pen.SetStyle(psSolid);
    pen.SetColor(0x008000);
    pen.SetWidth(1);
    TKWBrush& brush = TCanvasCHelper::Brush(Canvas);
    brush.SetStyle(bsSolid);
    brush.SetColor((State & odSelected) ? kSelectedRow : clWhite);
    TCanvasCHelper::FillRect(Canvas, R);
    if (!inRange(Index) || R.Bottom < 0 || R.Top > GetClientHeight())
        return;
    rtl::TRect T { R.Left, R.Top + tSpace, R.Right, R.Bottom - tSpace };
    TFont& font = TCanvasCHelper::Font(Canvas);
    font.Assign(FFont);
    if (State & odSelected)
        font.SetColor(clWhite);
    const HDC dc = TCanvasCHelper::Handle(Canvas);
    const TWinListBoxItem* item = (*FItems)[Index];
    if (OwnerDraw()) {
        DRAWITEMSTRUCT record {};
        record.CtlType = ODT_LISTBOX;
        record.CtlID = UINT(FCtlID);
        record.itemID = UINT(Index);
        record.itemAction = ODA_DRAWENTIRE;
        record.itemState = ((State & odSelected) ? ODS_SELECTED : 0) | ((State & odFocused) ? ODS_FOCUS : 0);
        record.hwndItem = GetHandle();
        record.hDC = dc;
        record.rcItem = { T.Left, T.Top, T.Right, T.Bottom };
        record.itemData = item->FItemData;
        if (HWND parent = parentWindow())
            SendMessage(parent, WM_DRAWITEM, WPARAM(FCtlID), LPARAM(&record));
        return;
    }
    const int h = TCanvasCHelper::TextHeight(Canvas, item->FCaption);
    // The text is centred vertically in T. Example: T 0..20, text 16 high: top 0 + 10 - 8 = 2,
    // bottom 2 + FCaptionHeight.
    T.Top = T.Top + (T.Bottom - T.Top) / 2 - h / 2;
    T.Bottom = T.Top + FCaptionHeight;
    T.Left += 2;
    SetBkMode(dc, TRANSPARENT);
    if (FUseTabStops) {
        const std::vector<rtl::String> pieces = dutil::SplitString(item->FCaption, u'\t').Items;
        // Without stops set, one stop of 2 is used.
        const TWinListBoxTabStops stops = FTabStops.empty() ? TWinListBoxTabStops { 2 } : FTabStops;
        tagTEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        const double average = metrics.tmAveCharWidth;
        int previousEnd = T.Left;
        for (size_t k = 0; k < pieces.size(); ++k) {
            if (k >= 1) {
                // Tab stops are in quarters of the average character width, and each piece moves
                // right from the previous piece's left edge by stop number min(k, n - 1). Example:
                // average 8, stop 32: 8 / 4 * 32 = 64 pixels. If the previous text is wider, the
                // piece starts where it ended instead.
                T.Left += int(rtl::Round(average / 4 * stops[std::min(k, stops.size() - 1)]));
                T.Left = std::max(T.Left, previousEnd);
            }
            rtl::String piece = pieces[k];
            TCanvasCHelper::TextRect(Canvas, T, piece, { tfNoPrefix });
            previousEnd = T.Left + TCanvasCHelper::TextWidth(Canvas, pieces[k]);
        }
    } else {
        rtl::String caption = item->FCaption;
        TCanvasCHelper::TextRect(Canvas, T, caption, { tfEndEllipsis, tfNoPrefix });
    }
    // The focus rectangle surrounds the whole row R, not the inset text area.
    if (State & odFocused) {
        SetBkColor(dc, clWhite);
        SetTextColor(dc, clBlack);
        TCanvasCHelper::DrawFocusRect(Canvas, R);
    }
}

// ---- Mouse -----------------------------------------------------------------------------

void TWinListBox::DoItemClicked(TMouseButton Button, TShiftState Shift, int X, int Y, int Index,
    TWinListBoxItem* Item)
{
    if (FOnItemClicked)
        FOnItemClicked(this, Button, Shift, X, Y, Index, Item);
}

void TWinListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Other buttons only run the base handler.
    if (Button != TMouseButton::mbLeft) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Each left press gives the list keyboard focus before the selection changes.
    vlmac::SetFocus(GetHandle());
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const int i = ItemAtPos(X, Y);
    // Only an unmodified press moves the anchor that Shift ranges start from.
    const TShiftState m = modifierKeys(Shift);
    if (m == 0)
        FAnchorIndex = i;
    // Remembers whether the pressed row was unselected; a Command drag later gives each row it
    // crosses that state.
    FMouseMoveSelect = !IsItemSelected(i);
    // Multiple-selection lists toggle the row; extended lists select only it, toggle it with
    // Command or select from the anchor with Shift, and other combinations change nothing; single
    // lists ignore presses below the last row. LBN_SELCHANGE waits for the button's release.
    if (FMultipleSel) {
        ToggleItemSelected(i);
        SetCaretIndex(i);
        FSendSelChangeOnMouseUp = true;
    } else if (FExtendedSel) {
        if (m == 0) {
            SelectOnly(i);
            SetCaretIndex(i);
        } else if (m == fmx::ssCommand) {
            ToggleItemSelected(i);
            SetCaretIndex(i);
        } else if (m == fmx::ssShift) {
            SelectRange(i);
            SetCaretIndex(i);
        }
        FSendSelChangeOnMouseUp = true;
    } else if (i != -1) {
        SelectOnly(i);
        SetCaretIndex(i);
        FSendSelChangeOnMouseUp = true;
    }
    // The item-clicked event fires only over a row.
    if (inRange(i))
        DoItemClicked(Button, Shift, X, Y, i, (*FItems)[i]);
}

void TWinListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Only drags with the left button held change anything beyond the base handler.
    if (!(Shift & fmx::ssLeft))
        return;
    const int i = ItemAtPos(X, Y);
    const TShiftState m = modifierKeys(Shift);
    // Extended lists extend from the anchor as the pointer moves, or with Command paint the
    // remembered state onto each row crossed; multiple lists only move the caret; single lists
    // make the row under the pointer current.
    if (FExtendedSel) {
        if (m == 0 || m == fmx::ssShift) {
            SelectRange(i);
            SetCaretIndex(i);
        } else if (m == fmx::ssCommand) {
            if (inRange(i))
                (*FItems)[i]->SetSelected(FMouseMoveSelect);
            SetCaretIndex(i);
        }
    } else if (FMultipleSel) {
        SetCaretIndex(i);
    } else if (i != -1) {
        SetCurSel(i);
    }
    // The item-clicked event repeats on each move over a row, always reported as the left button.
    if (inRange(i))
        DoItemClicked(TMouseButton::mbLeft, Shift, X, Y, i, (*FItems)[i]);
}

void TWinListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base handler may free the list; nothing is touched afterwards then.
    TControlWatch watch(*this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed())
        return;
    if (Button == TMouseButton::mbLeft && FSendSelChangeOnMouseUp) {
        // Clearing the flag first gives one LBN_SELCHANGE per press.
        FSendSelChangeOnMouseUp = false;
        NotifyParent(LBN_SELCHANGE);
    }
}

// ---- Keys ------------------------------------------------------------------------------

void TWinListBox::finishKey(TShiftState Shift)
{
    // Unless Shift is held or keyboard-select mode is on, the anchor follows the caret, so a later
    // Shift move extends from here.
    if (!(Shift & fmx::ssShift) && !FKeyboardSelect)
        FAnchorIndex = GetCaretIndex();
    NotifyParent(LBN_SELCHANGE);
}

void TWinListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    // Base handlers run first and may free the list.
    TControlWatch watch(*this);
    TCustomControl::KeyDown(Key, Shift);
    if (watch.Destroyed())
        return;
    const TShiftState keys = Shift & (fmx::ssShift | fmx::ssAlt | fmx::ssCtrl | fmx::ssCommand);
    // The Ctrl key a user presses arrives as ssCommand here (ssCtrl is the Super key):
    // either one alone is the Ctrl of the list's keys. In an extended list, Ctrl held
    // works as add mode does: the caret moves without selecting and Space toggles.
    const bool ctrl = keys == fmx::ssCtrl || keys == fmx::ssCommand;
    // Alt, and any mix of modifiers other than Shift alone or Ctrl alone, leaves the navigation
    // keys alone.
    if (keys == 0 || keys == fmx::ssShift || ctrl) {
        const int count = FItems->Count();
        const int c = GetCaretIndex();
        const bool single = !FMultipleSel && !FExtendedSel;
        const bool addMode = FKeyboardSelect || (ctrl && FExtendedSel);
        // Shift extends from the anchor to the caret; without Shift the caret row alone is
        // selected unless add mode leaves the selection as it is.
        auto extendedStep = [&] {
            if (Shift & fmx::ssShift)
                SelectRange(GetCaretIndex());
            else if (!addMode)
                SelectOnly(GetCaretIndex());
        };
        // Moves the caret, updates the selection for the kind of list and notifies; a
        // multiple-selection list only moves the caret.
        auto toTarget = [&](int target) {
            SetCaretIndex(target);
            if (single)
                SelectOnly(GetCaretIndex());
            else if (FExtendedSel)
                extendedStep();
            finishKey(Shift);
        };
        switch (Key) {
        case kKeyBack:
            // Backspace goes to the first row; a single list also selects it.
            if (single)
                SelectOnly(0);
            SetCaretIndex(0);
            NotifyParent(LBN_SELCHANGE);
            break;
        case kKeySpace:
            // Space selects the caret row in single lists and toggles it in multiple lists and in
            // add mode.
            if (single)
                SelectOnly(c);
            else if (FMultipleSel || addMode)
                ToggleItemSelected(c);
            else
                SelectOnly(c);
            NotifyParent(LBN_SELCHANGE);
            break;
        case kKeyPrior: {
            // Page up: the row under a point one client height above the caret row's bottom, plus
            // half a row. Example: rows of 16, client 100, offset 0, caret row 10 at 160..176: Y =
            // 176 - 100 + 8 = 84, which is row 5.
            int target = ItemAtPos(0, ItemRect(c).Bottom - GetClientHeight() + FItemHeight / 2);
            toTarget(std::clamp(target, 0, std::max(count - 1, 0)));
            break;
        }
        case kKeyNext: {
            // Page down mirrors it: caret row 10 gives Y = 160 + 100 - 8 = 252, row 15; a point
            // past the last row means the last row. The clamp keeps 0 on an empty list.
            int target = ItemAtPos(0, ItemRect(c).Top + GetClientHeight() - FItemHeight / 2);
            if (target == -1)
                target = count - 1;
            toTarget(std::clamp(target, 0, std::max(count - 1, 0)));
            break;
        }
        case kKeyEnd: toTarget(count - 1); break;
        case kKeyHome: toTarget(0); break;
        case kKeyLeft:
        case kKeyUp:
        case kKeyRight:
        case kKeyDown: {
            const int step = (Key == kKeyLeft || Key == kKeyUp) ? -1 : 1;
            // In a single list a first arrow press on an unselected caret row only selects it;
            // later presses move. SetCaretIndex turns -1 into 0 and ignores indexes past the end,
            // so the caret stops at both ends.
            if (single) {
                if (IsItemSelected(c)) {
                    SetCaretIndex(c + step);
                    SelectOnly(GetCaretIndex());
                } else {
                    SelectOnly(c);
                }
            } else {
                SetCaretIndex(c + step);
                if (FExtendedSel)
                    extendedStep();
            }
            finishKey(Shift);
            break;
        }
        default: break;
        }
    }
    // Shift+F8 toggles keyboard-select (add) mode, only in extended lists; it is checked whatever
    // the navigation did.
    if (Key == kKeyF8 && (Shift & (fmx::ssShift | fmx::ssAlt | fmx::ssCtrl | fmx::ssCommand)) == fmx::ssShift
        && FExtendedSel)
        FKeyboardSelect = !FKeyboardSelect;
}

// ---- Focus and drag --------------------------------------------------------------------

void TWinListBox::PlatformEnter()
{
    // Notifies the parent, repaints for the focus rectangle and calls the parent control's OnEnter
    // handler directly.
    TCustomControl::PlatformEnter();
    NotifyParent(LBN_SETFOCUS);
    Invalidate();
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        if (parent->GetOnEnter())
            parent->GetOnEnter()(parent);
}

void TWinListBox::PlatformExit()
{
    TCustomControl::PlatformExit();
    // Leaving the list ends keyboard-select mode.
    FKeyboardSelect = false;
    NotifyParent(LBN_KILLFOCUS);
    Invalidate();
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent())) {
        // The list box is left with its list window: its links take the selection.
        parent->Perform(CM_EXIT, 0, 0);
        if (parent->GetOnExit())
            parent->GetOnExit()(parent);
    }
}

void TWinListBox::DragOver(rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // Drag and drop is handed to the parent control as if it happened over the parent; without a
    // TWinControl parent nothing happens. The drag methods below do the same.
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->DragOver(Source, X, Y, State, Accept);
}

void TWinListBox::DragDrop(rtl::TObject* Source, int X, int Y)
{
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->DragDrop(Source, X, Y);
}

void TWinListBox::DragCanceled()
{
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->DragCanceled();
}

void TWinListBox::DoEndDrag(rtl::TObject* Target, int X, int Y)
{
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->DoEndDrag(Target, X, Y);
}

void TWinListBox::DoStartDrag(rtl::TObject*& DragObject)
{
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->DoStartDrag(DragObject);
}

}
