/*
 * Maps Win32 window geometry, visibility, focus and scroll calls onto the objects that own window
 * handles. Each call turns its HWND into an owner through HWNDToObject and then casts it to the
 * windowed pair of interfaces, to a platform control or to a form, choosing what to do by which
 * cast succeeds. Deferred positioning gathers moves in lists kept in a live-object registry and
 * applies them in EndDeferWindowPos while the parents' updates are held. The scroll calls widen
 * SCROLLINFO into an extended record and send it to the control with SBM_GETSCROLLINFO or
 * SBM_SETSCROLLINFO.
 */
#include "vlmac/Windows.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Caret.h"
#include "platform/fmx/Forms.h"
#include "platform/native/Cursor.h"
#include "platform/native/Input.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Cursors.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vlmac {

namespace {

// ---- Owners ---------------------------------------------------------------------------

rtl::TObject* ownerOf(HWND hWnd)
{
    return HWNDToObject(hWnd);
}

bool isDesktop(HWND hWnd)
{
    return hWnd == GetDesktopWindow();
}

// The owner as a windowed control of the controls layer: both interfaces, or nullptr.
struct TWindowed {
    IWinControl* Win = nullptr;
    IVclControl* Control = nullptr;
    // True only when the owner implements both interfaces; an owner with just one of them counts
    // as no windowed control.
    explicit operator bool() const { return Win && Control; }
};

TWindowed windowedOf(rtl::TObject* owner)
{
    TWindowed result;
    result.Win = dynamic_cast<IWinControl*>(owner);
    result.Control = dynamic_cast<IVclControl*>(owner);
    return result;
}

// A windowed control, or the run-time library's invalid-cast error.
TWindowed requireWindowed(HWND hWnd)
{
    // Raises instead of returning a failure, so GetWindowRect, GetClientRect and ClientToScreen
    // throw for any handle that is not a windowed control.
    TWindowed windowed = windowedOf(ownerOf(hWnd));
    if (!windowed)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return windowed;
}

// The window handle of the first of the screen's forms shown in the native window; 0
// for none.
HWND formWindowOf(const native::TNativeWindow* window)
{
    if (!window)
        return 0;
    fmx::TScreen& screen = fmx::Screen();
    for (int i = 0; i < screen.FormCount(); ++i) {
        fmx::TCommonCustomForm* form = screen.Forms(i);
        // Forms without an allocated handle are skipped, and the native window is matched by
        // address against each form's handle.
        if (form->HandleAllocated() && &form->GetHandle()->Wnd() == window)
            return ObjectToHWND(form);
    }
    return 0;
}

// ---- Deferred positioning -------------------------------------------------------------

struct TDeferWindowPosItem {
    HWND hWnd;
    HWND hWndInsertAfter;
    int32_t x, y, cx, cy;
    UINT uFlags;
};

// Derives from rtl::TObject so it can be held in the live-object registry; the list's address is
// the HDWP handed out.
class TDeferWindowPosList : public rtl::TObject {
    RTL_CLASS(TDeferWindowPosList)
public:
    std::vector<TDeferWindowPosItem> Items;
};

// The lists begun and not yet ended: a handle is looked up here before it is used.
TLiveObjects& deferLists()
{
    static TLiveObjects lists;
    return lists;
}

TDeferWindowPosList* deferListOf(HDWP value)
{
    // The registry is checked before the cast, so a handle that was never begun, or was already
    // ended, yields nullptr rather than being dereferenced.
    return deferLists().Contains(value) ? reinterpret_cast<TDeferWindowPosList*>(value) : nullptr;
}

// ---- Scroll information ---------------------------------------------------------------

constexpr UINT ScrollInfoSize = sizeof(tagSCROLLINFO);

TVLMacScrollInfo recordOf(const SCROLLINFO* lpsi, int nBar)
{
    TVLMacScrollInfo record {};
    // Always reads sizeof(SCROLLINFO) bytes from lpsi, whatever lpsi->cbSize says, into the start
    // of the record; nBar and cbSize are then overwritten so the receiver sees the extended
    // record's size.
    std::memcpy(&record, lpsi, ScrollInfoSize);
    record.nBar = nBar;
    record.cbSize = sizeof(TVLMacScrollInfo);
    return record;
}

}

// ---- Positioning ----------------------------------------------------------------------

BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags)
{
    // The insert-after handle is unnamed and never used. Owners that are platform window handles
    // raise not-implemented, and owners that are not windowed controls return FALSE without
    // setting an error code.
    rtl::TObject* owner = ownerOf(hWnd);
    if (dynamic_cast<fmx::TWindowHandle*>(owner))
        NotImplemented(u"SetWindowPos(TWindowHandle)");
    TWindowed windowed = windowedOf(owner);
    if (!windowed)
        return FALSE;
    IVclControl& control = *windowed.Control;
    // Hide runs before show, so when both flags are given the control ends up visible.
    if (uFlags & SWP_HIDEWINDOW)
        control.Hide();
    if (uFlags & SWP_SHOWWINDOW)
        control.SetVisible(true);
    const bool noSize = uFlags & SWP_NOSIZE;
    const bool noMove = uFlags & SWP_NOMOVE;
    // Both parts given means one SetBounds call; SWP_NOSIZE alone moves only left and top;
    // SWP_NOMOVE alone sizes only; with both flags nothing changes, yet the call still returns
    // TRUE.
    if (!noSize && !noMove) {
        control.SetBounds(X, Y, cx, cy);
    } else if (!noMove) {
        control.SetLeft(X);
        control.SetTop(Y);
    } else if (!noSize) {
        control.SetWidth(cx);
        control.SetHeight(cy);
    }
    return TRUE;
}

HDWP BeginDeferWindowPos(int)
{
    // The expected item count is ignored; the list grows as items are added, and it is registered
    // so that later calls can validate the handle.
    auto* list = new TDeferWindowPosList;
    deferLists().Add(list);
    return reinterpret_cast<HDWP>(list);
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    TDeferWindowPosList* list = deferListOf(hWinPosInfo);
    if (!list) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return 0;
    }
    // Nothing moves yet: items are applied only by EndDeferWindowPos, and the stored insert-after
    // handle is later dropped by SetWindowPos.
    list->Items.push_back({ hWnd, hWndInsertAfter, x, y, cx, cy, uFlags });
    return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo)
{
    // Out of the registry before anything else: ending it twice finds nothing to free.
    std::unique_ptr<TDeferWindowPosList> list(deferListOf(hWinPosInfo));
    // From here the unique_ptr owns the list, so it is freed on every path, including a rethrow;
    // an unknown handle owns nothing.
    if (!list)
        return failWith(ERROR_INVALID_DWP_HANDLE);
    deferLists().Remove(list.get());

    // Every parent whose update began gets its end, whatever raises on the way.
    std::vector<fmx::TControl*> updating;
    // Clearing after the loop keeps a second call from ending the same updates again.
    auto endUpdates = [&] {
        for (fmx::TControl* parent : updating)
            parent->EndUpdate();
        updating.clear();
    };
    try {
        // The first pass checks every item and begins its parent's update before any window moves.
        // A non-control item raises before anything moves, though updates already begun are still
        // ended by the handler. A parent shared by several items begins once for each item and is
        // ended the same number of times.
        for (const TDeferWindowPosItem& item : list->Items) {
            auto* control = dynamic_cast<fmx::TControl*>(ownerOf(item.hWnd));
            if (!control)
                throw rtl::EInvalidCast(u"Invalid class typecast");
            if (fmx::TControl* parent = control->ParentControl()) {
                parent->BeginUpdate();
                updating.push_back(parent);
            }
        }
        // The second pass moves the windows while every parent's update is held.
        for (const TDeferWindowPosItem& item : list->Items)
            SetWindowPos(item.hWnd, item.hWndInsertAfter, item.x, item.y, item.cx, item.cy, item.uFlags);
    } catch (...) {
        // Ends the held updates before passing the error on, so no parent stays in update mode.
        endUpdates();
        throw;
    }
    endUpdates();
    return TRUE;
}

// ---- Visibility and painting ----------------------------------------------------------

BOOL IsWindowVisible(HWND hWnd)
{
    // Any owner that is not a platform control, including an unknown handle, counts as visible.
    auto* control = dynamic_cast<fmx::TControl*>(ownerOf(hWnd));
    if (!control)
        return TRUE;
    // Walks up through the parents; one hidden ancestor makes the window invisible even when its
    // own flag is set.
    for (const fmx::TControl* c = control; c; c = c->ParentControl())
        if (!c->GetVisible())
            return FALSE;
    return TRUE;
}

BOOL IsWindowEnabled(fmx::TWindowHandle* hWnd)
{
    // With no modal form every window is enabled; while a modal form is shown, only that form's
    // handle is, and a null handle gives FALSE.
    fmx::TCommonCustomForm* modal = fmx::Application().GetModalForm();
    if (!modal)
        return TRUE;
    return hWnd && &hWnd->Form() == modal ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd)
{
    rtl::TObject* owner = ownerOf(hWnd);
    // A form without an allocated handle still returns TRUE. A control is handled by recursing
    // with its top form's handle, which lands in this first branch.
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(owner)) {
        if (form->HandleAllocated())
            form->GetHandle()->Wnd().DisplayIfNeeded();
        return TRUE;
    }
    if (auto* platformHandle = dynamic_cast<fmx::TWindowHandle*>(owner)) {
        platformHandle->Wnd().DisplayIfNeeded();
        return TRUE;
    }
    if (auto* control = dynamic_cast<fmx::TControl*>(owner)) {
        fmx::TCommonCustomForm* form = ControlServices().GetParentForm(control, true);
        return form ? UpdateWindow(ControlServices().FormHandle(form)) : FALSE;
    }
    return FALSE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL)
{
    rtl::TObject* owner = ownerOf(hWnd);
    TWindowed windowed = windowedOf(owner);
    if (!windowed)
        return FALSE;
    // A rectangle is applied only to platform controls, converted to float left, top, right and
    // bottom; otherwise the whole windowed control is invalidated. The erase flag is unused.
    auto* control = dynamic_cast<fmx::TControl*>(owner);
    if (lpRect && control)
        control->InvalidateRect({ float(lpRect->left), float(lpRect->top), float(lpRect->right),
                                  float(lpRect->bottom) });
    else
        windowed.Win->Invalidate();
    return TRUE;
}

// ---- Rectangles -----------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, RECT* lpRect)
{
    // The desktop's rectangle is the screen's work area, not its full bounds.
    if (isDesktop(hWnd)) {
        *lpRect = ToRECT(fmx::Screen().WorkAreaRect());
        return TRUE;
    }
    IVclControl& control = *requireWindowed(hWnd).Control;
    // The position is relative to the parent, not the screen. For example, a control at (10, 20),
    // 100 wide and 50 high, gives {10, 20, 110, 70}.
    const rtl::TPoint position = control.GetParentPosition();
    *lpRect = { position.X, position.Y, position.X + control.GetWidth(), position.Y + control.GetHeight() };
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect)
{
    RECT window;
    // A non-windowed handle has already raised inside GetWindowRect, so this result is TRUE
    // whenever the code below runs.
    const BOOL result = GetWindowRect(hWnd, &window);
    NCCALCSIZE_PARAMS params {};
    // The control's WM_NCCALCSIZE handler may shrink rgrc[0] to the client area, and only its size
    // is kept, placed at 0,0. For example, a window {10, 20, 110, 70} inset by 2 on each side
    // gives rgrc[0] {12, 22, 108, 68}, reported as {0, 0, 96, 46}.
    params.rgrc[0] = params.rgrc[1] = params.rgrc[2] = window;
    if (!isDesktop(hWnd))
        requireWindowed(hWnd).Control->Perform(WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
    const RECT& client = params.rgrc[0];
    *lpRect = { 0, 0, client.right - client.left, client.bottom - client.top };
    return result;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint)
{
    // Desktop coordinates are already screen coordinates, so the point is left as it is.
    if (isDesktop(hWnd))
        return TRUE;
    const rtl::TPoint p = requireWindowed(hWnd).Control->ClientToScreen({ lpPoint->x, lpPoint->y });
    lpPoint->x = p.X;
    lpPoint->y = p.Y;
    return TRUE;
}

HWND WindowFromPoint(POINT Point)
{
    // Only the screen's forms are recognized, so a point over any other native window, or over
    // none, gives 0.
    return formWindowOf(native::WindowAtPoint({ Point.x, Point.y }));
}

// ---- Focus and activation -------------------------------------------------------------

HWND GetFocus()
{
    fmx::TCommonCustomForm* form = fmx::Screen().GetActiveForm();
    // Focus is the focused object of the active form; no active form, or nothing focused in it,
    // gives 0.
    if (!form || !form->GetFocused())
        return 0;
    return ObjectToHWND(form->GetFocused());
}

HWND SetFocus(HWND hWnd)
{
    // Read before anything changes, so the result is the focus as it was before this call.
    const HWND previous = GetFocus();
    rtl::TObject* owner = ownerOf(hWnd);
    // Forms are tested first, and windowed controls before plain platform controls, because one
    // owner can pass more than one of these casts.
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(owner))
        form->Activate();
    else if (auto* windowed = dynamic_cast<IWinControl*>(owner))
        windowed->SetFocus();
    else if (auto* control = dynamic_cast<fmx::TControl*>(owner))
        control->PlatformSetFocus();
    return previous;
}

HWND GetActiveWindow()
{
    // The form whose native window received the current input event, not the screen's active form.
    return formWindowOf(native::CurrentEvent().Window);
}

// ---- Scroll information ---------------------------------------------------------------

BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi)
{
    TVLMacScrollInfo record = recordOf(lpsi, nBar);
    BOOL result = FALSE;
    if (TWindowed windowed = windowedOf(ownerOf(hWnd))) {
        windowed.Control->Perform(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&record));
        result = TRUE;
    }
    // Copies back only when the caller's cbSize is exactly SCROLLINFO's size; any other size
    // leaves lpsi untouched even when the result is TRUE. Without a windowed owner the copy still
    // happens and hands back the caller's own values.
    if (lpsi->cbSize == ScrollInfoSize) {
        std::memcpy(lpsi, &record, ScrollInfoSize);
        lpsi->cbSize = ScrollInfoSize;
    }
    return result;
}

int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL bRedraw)
{
    TVLMacScrollInfo record = recordOf(lpsi, nBar);
    // Fields left out of the mask are filled from the current state, so the clamping below always
    // works on a complete range, page and position.
    if ((lpsi->fMask & (SIF_RANGE | SIF_PAGE | SIF_POS)) != (SIF_RANGE | SIF_PAGE | SIF_POS)) {
        SCROLLINFO current {};
        current.cbSize = ScrollInfoSize;
        current.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        GetScrollInfo(hWnd, nBar, &current);
        if (!(lpsi->fMask & SIF_RANGE)) {
            record.nMin = current.nMin;
            record.nMax = current.nMax;
        }
        if (!(lpsi->fMask & SIF_PAGE))
            record.nPage = current.nPage;
        if (!(lpsi->fMask & SIF_POS))
            record.nPos = current.nPos;
    }
    // In 64 bits, the upper bound before the lower one: a range whose maximum lies below
    // its minimum gives page 0 and the minimum, never an overflow or crossed bounds.
    const int64_t range = int64_t(record.nMax) - int64_t(record.nMin) + 1;
    // Worked example: nMin 0, nMax 99, nPage 10 and nPos 95 give range 100, page 10, lastPos 90
    // and pos 90. With nMin 10 and nMax 5, range is -4, page 0, lastPos 5, and pos becomes
    // max(min(nPos, 5), 10), which is 10.
    const int64_t page = std::max<int64_t>(std::min<int64_t>(record.nPage, range), 0);
    const int64_t lastPos = int64_t(record.nMax) - std::max<int64_t>(page - 1, 0);
    const int64_t pos = std::max<int64_t>(std::min<int64_t>(record.nPos, lastPos), record.nMin);
    record.nPage = UINT(page);
    record.nPos = int32_t(pos);
    if (TWindowed windowed = windowedOf(ownerOf(hWnd)))
        return int(windowed.Control->Perform(SBM_SETSCROLLINFO, WPARAM(bRedraw), reinterpret_cast<LPARAM>(&record)));
    return 0;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO info {};
    info.cbSize = ScrollInfoSize;
    info.fMask = SIF_POS;
    GetScrollInfo(hWnd, nBar, &info);
    // Zero when there is no windowed owner, since the copy-back then returns the zeroed request.
    return info.nPos;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    // Read first so the old position can be returned after the change.
    const int previous = GetScrollPos(hWnd, nBar);
    SCROLLINFO info {};
    info.cbSize = ScrollInfoSize;
    info.fMask = SIF_POS;
    info.nPos = nPos;
    // Only the position is masked, so range and page come from the current state and the clamp
    // applies. For example, 150 on a range of 0..99 with page 10 becomes 90.
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return previous;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info {};
    info.cbSize = ScrollInfoSize;
    info.fMask = SIF_RANGE;
    info.nMin = nMinPos;
    info.nMax = nMaxPos;
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    // Returns TRUE even when the handle has no windowed owner and nothing was set.
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    TWindowed windowed = windowedOf(ownerOf(hWnd));
    if (!windowed)
        return FALSE;
    TVLMacScrollInfo record {};
    record.cbSize = sizeof(TVLMacScrollInfo);
    record.nBar = wBar;
    // Only the visibility extension is masked; the other fields stay zero, and redraw is not
    // requested.
    record.fMaskEx = vlmsi_Visible;
    record.bVisible = bShow != 0;
    windowed.Control->Perform(SBM_SETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&record));
    return TRUE;
}

// ---- Scrolling ------------------------------------------------------------------------

BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect)
{
    UINT flags = SW_INVALIDATE | SW_ERASE | 0x8000;
    // Children are moved along only when the whole window scrolls, meaning no rectangle was given.
    if (!lpRect)
        flags |= SW_SCROLLCHILDREN;
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, 0, nullptr, flags);
}

BOOL ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT*, HRGN, RECT*, UINT flags)
{
    rtl::TObject* owner = ownerOf(hWnd);
    auto* form = dynamic_cast<fmx::TCommonCustomForm*>(owner);
    auto* control = dynamic_cast<IVclControl*>(owner);
    auto* platformControl = dynamic_cast<fmx::TControl*>(owner);
    rtl::TRect base;
    // The base is the control's rectangle on its form, or a form's client area at 0,0; any other
    // owner raises not-implemented before the caret is touched.
    if (control && platformControl)
        base = control->GetFormRect();
    else if (form)
        base = { 0, 0, form->GetClientWidth(), form->GetClientHeight() };
    else
        NotImplemented(u"ScrollWindowEx");

    TWindowed windowed = windowedOf(owner);
    bool caretHidden = false;
    // A visible caret is hidden for the repaint and shown again on each return path below.
    if (windowed) {
        fmx::TCaret* caret = windowed.Win->ICaret_GetCaret();
        if (caret && caret->GetVisible()) {
            windowed.Win->ICaret_HideCaret();
            caretHidden = true;
        }
    }
    auto showCaret = [&] {
        if (caretHidden)
            windowed.Win->ICaret_ShowCaret();
    };

    rtl::TRect scroll = base;
    if (prcScroll) {
        // prcScroll is relative to the base, then clipped to it. For example, base {100, 50, 300,
        // 250} and prcScroll {0, 0, 500, 20} give moved {100, 50, 600, 70} and scroll {100, 50,
        // 300, 70}.
        rtl::TRect moved { prcScroll->left + base.Left, prcScroll->top + base.Top, prcScroll->right + base.Left,
                           prcScroll->bottom + base.Top };
        scroll = { std::max(moved.Left, base.Left), std::max(moved.Top, base.Top), std::min(moved.Right, base.Right),
                   std::min(moved.Bottom, base.Bottom) };
    }

    // Only a control gets a view, its top form; a form owner has none here, so scrolling a form
    // itself returns FALSE.
    fmx::TCommonCustomForm* view = platformControl && !form ? ControlServices().GetParentForm(platformControl, true)
                                                            : nullptr;
    if (!view) {
        showCaret();
        return FALSE;
    }
    // No picture is kept to move: controls paint from their state, so the whole scrolled
    // area is painted again, which shows the same as moving its pixels would.
    if (scroll.Right > scroll.Left && scroll.Bottom > scroll.Top)
        view->AddUpdateRect({ float(scroll.Left), float(scroll.Top), float(scroll.Right), float(scroll.Bottom) });
    showCaret();

    // Each windowed child that is not a scroll bar is shifted by dx and dy from its
    // parent-relative position. The clip rectangle, region and update rectangle parameters are
    // unused.
    if ((flags & SW_SCROLLCHILDREN) && windowed) {
        for (int i = 0; i < windowed.Win->GetControlCount(); ++i) {
            IVclControl* child = windowed.Win->GetControl(i);
            if (!child || !dynamic_cast<IWinControl*>(child) || child->IsScrollBar())
                continue;
            const rtl::TPoint position = child->GetParentPosition();
            child->SetLeft(position.X + dx);
            child->SetTop(position.Y + dy);
        }
    }
    return TRUE;
}

}
