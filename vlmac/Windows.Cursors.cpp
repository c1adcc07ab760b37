// [cursors] The objects behind cursor handles, the cursor list, the cursor functions and
// the layer's cursor service.
#include "vlmac/WinInternal.Cursors.h"

#include "platform/fmx/Controls.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/ControlServices.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/Windows.h"

#include <cmath>

namespace vlmac {

namespace {

// Made on first use by CursorInternalList and released by FreeCursors; handles from before
// FreeCursors are unknown to the new list.
std::unique_ptr<TCursorInternalList> cursorList;
// The handle last passed to SetCursor (the id-0 cursor's handle when 0 was passed); the next call
// returns it as the previous one.
HCURSOR currentCursor = 0;

}

// ---- TCursorObjectImpl ----------------------------------------------------------------

TCursorObjectImpl::TCursorObjectImpl(LPCWSTR ACursorName, std::unique_ptr<native::TNativeCursor> ACursor)
    : FCursor(std::move(ACursor))
{
    // An integer resource id is kept as a number and a name as a string, so IsCursor can compare
    // like with like.
    if (IS_INTRESOURCE(ACursorName))
        FCursorID = reinterpret_cast<uintptr_t>(ACursorName);
    else
        FCursorName = ACursorName;
}

void TCursorObjectImpl::Set()
{
    if (FCursor)
        native::SetApplicationCursor(FCursor.get());
}

bool TCursorObjectImpl::IsCursor(LPCWSTR ACursorName) const
{
    // A cursor loaded by name has id 0 too: it must not answer for id 0 (the empty
    // cursor SetCursor(0) shows).
    if (IS_INTRESOURCE(ACursorName))
        return FCursorName.empty() && FCursorID == reinterpret_cast<uintptr_t>(ACursorName);
    return FCursorName == ACursorName;
}

// ---- TCursorInternalList --------------------------------------------------------------

HCURSOR TCursorInternalList::LoadCursor(HINSTANCE Instance, LPCWSTR ACursorName)
{
    // Each name or id is loaded once; a repeat returns the existing item, whose address is the
    // handle.
    for (const auto& item : FItems)
        if (item->IsCursor(ACursorName))
            return reinterpret_cast<HCURSOR>(item.get());
    auto item = std::make_unique<TCursorObjectImpl>(ACursorName, LoadNSCursor(Instance, ACursorName));
    // FLive records the address so Find can tell a live handle from any other value before casting
    // it.
    FLive.Add(item.get());
    FItems.push_back(std::move(item));
    return reinterpret_cast<HCURSOR>(FItems.back().get());
}

void TCursorInternalList::DestroyCursor(HCURSOR cursor)
{
    TCursorObjectImpl* item = Find(cursor);
    if (!item)
        return;
    // Taken out of FLive before the item is freed, so its stale address no longer passes Find.
    FLive.Remove(item);
    std::erase_if(FItems, [&](const auto& p) { return p.get() == item; });
}

TCursorObjectImpl* TCursorInternalList::Find(HCURSOR cursor) const
{
    return FLive.Contains(cursor) ? reinterpret_cast<TCursorObjectImpl*>(cursor) : nullptr;
}

TCursorInternalList& CursorInternalList()
{
    if (!cursorList)
        cursorList = std::make_unique<TCursorInternalList>();
    return *cursorList;
}

// ---- [cursors] ------------------------------------------------------------------------

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    // Instance 0 is the program's own module; resources are the program's either way.
    return CursorInternalList().LoadCursor(hInstance, lpCursorName);
}

// Returns TRUE without releasing anything, so the handle stays usable until FreeCursors.
BOOL DestroyCursor(HCURSOR)
{
    return TRUE;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    // Handle 0 stands for the cursor loaded under id 0, created in the list on first use.
    if (hCursor == 0)
        hCursor = CursorInternalList().LoadCursor(0, MAKEINTRESOURCE(0));
    // A cursor handle is an address: look it up before it is used.
    TCursorObjectImpl* cursor = CursorInternalList().Find(hCursor);
    // An unknown handle raises here instead of being cast to a cursor object.
    if (!cursor)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    cursor->Set();
    HCURSOR previous = currentCursor;
    currentCursor = hCursor;
    return previous;
}

HCURSOR GetCursor()
{
    return currentCursor;
}

BOOL GetCursorPos(POINT* lpPoint)
{
    rtl::TPoint p = native::PointerPosition();
    lpPoint->x = p.X;
    lpPoint->y = p.Y;
    return TRUE;
}

// ---- TWinCursorService ----------------------------------------------------------------

void TWinCursorService::SetCursor(fmx::TCursor ACursor)
{
    ControlServices().SetScreenCursor(ACursor);
}

fmx::TCursor TWinCursorService::GetCursor()
{
    return ControlServices().GetScreenCursor();
}

void FreeCursors()
{
    // The application cursor is dropped before the list that owns the native cursors is freed.
    native::SetApplicationCursor(nullptr);
    currentCursor = 0;
    cursorList.reset();
}

}
