// The objects behind cursor handles, the cursor list, the layer's cursor service and
// the caret class of the windowed controls.
#pragma once

#include "platform/fmx/Caret.h"
#include "platform/fmx/CursorService.h"
#include "platform/native/Cursor.h"
#include "vlmac/WinInternal.h"

#include <memory>
#include <vector>

namespace vlmac {

// The object behind a cursor handle (its address): a native cursor and the id or name
// it was loaded by.
class TCursorObjectImpl : public THandleObject {
    RTL_CLASS(TCursorObjectImpl)
public:
    // ACursorName: an id below 0x10000, else a zero-terminated name.
    TCursorObjectImpl(LPCWSTR ACursorName, std::unique_ptr<native::TNativeCursor> ACursor);
    // Makes the cursor the application's current one; nothing without a native cursor.
    void Set();
    // Loaded by this id (a value below 0x10000), or by this name (case-sensitive).
    bool IsCursor(LPCWSTR ACursorName) const;
    const native::TNativeCursor* Cursor() const { return FCursor.get(); }

    std::unique_ptr<native::TNativeCursor> FCursor;
    rtl::String FCursorName;
    uint64_t FCursorID = 0;
};

// Every cursor loaded, kept until program end.
class TCursorInternalList : public rtl::TObject {
    RTL_CLASS(TCursorInternalList)
public:
    // The cursor loaded by this id or name; loaded now (LoadNSCursor) when there is none.
    HCURSOR LoadCursor(HINSTANCE Instance, LPCWSTR ACursorName);
    // Removes the cursor from the list and frees it.
    void DestroyCursor(HCURSOR cursor);
    // The cursor behind a handle, or nullptr when the value is none of the list's.
    TCursorObjectImpl* Find(HCURSOR cursor) const;
    int Count() const { return static_cast<int>(FItems.size()); }

private:
    std::vector<std::unique_ptr<TCursorObjectImpl>> FItems;
    TLiveObjects FLive;
};

// The list, made on first use and freed by FinalizeWindows.
TCursorInternalList& CursorInternalList();
// The cursors' part of FinalizeWindows: no application cursor, no current cursor, and
// the list with every cursor freed.
void FreeCursors();

// The platform's cursor service as the layer provides it: cursor ids go to the screen
// of the controls layer (TScreenHelper.SetCursor), which keeps the current one.
class TWinCursorService : public fmx::ICursorService {
public:
    void SetCursor(fmx::TCursor ACursor) override;
    fmx::TCursor GetCursor() override;
};

// The caret class of the layer; the most recent one is what DestroyCaret drops.
class TWinCaret : public fmx::TCaret {
    RTL_CLASS(TWinCaret)
public:
    explicit TWinCaret(fmx::TControl* AOwner);
    ~TWinCaret() override;
};

// The most recently created TWinCaret; nullptr once any TWinCaret is destroyed.
TWinCaret* LastWinCaret();

}
