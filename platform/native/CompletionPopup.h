// A drop-down list of suggestions under a text field: a popup window of its own that
// never takes the keyboard focus, so typing goes on in the field while it is open. The
// field's owner moves the current entry and takes entries; a click on an entry is
// reported. It closes itself when the window it belongs to moves, hides or loses the
// focus.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

namespace native {

class TCompletionPopup {
public:
    TCompletionPopup();
    ~TCompletionPopup();
    TCompletionPopup(const TCompletionPopup&) = delete;
    TCompletionPopup& operator=(const TCompletionPopup&) = delete;

    // Shows the entries under `anchor` (screen coordinates, the field's rectangle) as
    // wide as the field, above `owner`; no entry is current. Showing again replaces them.
    void Show(TNativeWindow& owner, const rtl::TRect& anchor, const std::vector<rtl::String>& entries);
    // Closes the list (OnClosed is not called).
    void Hide();
    bool IsVisible() const;

    int Count() const { return int(FEntries.size()); }
    const rtl::String& Entry(int index) const { return FEntries[size_t(index)]; }
    // The current entry, -1 for none; setting it shows it selected and scrolled into view.
    int Current() const { return FCurrent; }
    void SetCurrent(int index);
    // The popup's screen rectangle while it is shown.
    rtl::TRect Bounds() const;
    // The GtkTreeView that lists the entries (tests click its rows).
    void* GtkView() const { return FView; }

    // A click on an entry (its index); the popup stays open for the handler to close.
    std::function<void(int index)> OnPicked;
    // The popup closed itself: its window moved, hid or lost the focus.
    std::function<void()> OnClosed;

private:
    struct Handlers;
    friend struct Handlers;
    void disconnectOwner();
    void closeBySelf();

    void* FWindow = nullptr;   // GtkWindow of type popup
    void* FView = nullptr;     // GtkTreeView
    void* FStore = nullptr;    // GtkListStore
    void* FOwner = nullptr;    // the owner's GtkWindow while shown
    rtl::TPoint FOwnerPosition;
    std::vector<rtl::String> FEntries;
    int FCurrent = -1;
};

}
