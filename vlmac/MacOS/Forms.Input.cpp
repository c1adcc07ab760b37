// [input] TForm: the key chain, shortcuts, the mouse wheel, file drops, tab order and
// the focus on activation.
#include "vlmac/MacOS/Forms.h"

#include "platform/fmx/Application.h"
#include "platform/native/Window.h"
#include "vlmac/ActnList.h"
#include "vlmac/Menus.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Windows.h"

#include <cmath>
#include <cstring>
#include <cstdlib>

namespace vlmac {

// ---- Keys ------------------------------------------------------------------------------

bool TForm::firstResponderIsForm() const
{
    // The drawing area is the form's own view; a focused GTK widget is a hosted native
    // control, which takes its keys itself.
    fmx::TWindowHandle* handle = fmx::TForm::GetHandle();
    // Without a platform window handle no hosted widget can hold the focus, so the form counts as
    // the first responder.
    if (!handle)
        return true;
    void* focus = handle->Wnd().FocusWidget();
    // No focus widget at all also counts as the form.
    return !focus || focus == handle->Wnd().AreaWidget();
}

bool TForm::PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    // A disabled form swallows every key: Key and KeyChar are cleared and true reports the key as
    // used.
    if (!FEnabled) {
        Key = 0;
        KeyChar = 0;
        return true;
    }
    TMessage message;
    // The platform key becomes one TWMKey record, so the menu, form and application shortcut
    // checks all see the same message.
    KeyEventToWMKey(Key, KeyChar, Shift, message);
    TWMKey msg(message);
    if (FMenu && FMenu->IsShortCut(msg))
        return true;
    bool used = true;
    // Next come the form's own chain (OnShortCut, menu, action lists) and then the application's;
    // only a key that no shortcut took goes on to the key events.
    if (!IsShortCut(msg) && !ApplicationHelper::IsShortCut(msg)) {
        WORD vk = 0;
        char16_t ch = 0;
        MapFMXKeyToVirtualKey(Key, KeyChar, Shift, ch, vk);
        // The values from before the preview handlers show whether a handler zeroed them.
        const WORD vkBefore = vk;
        const char16_t chBefore = ch;
        if (FKeyPreview) {
            KeyDown(vk, Shift);
            KeyPress(ch);
        }
        // A handler stops the key by setting a nonzero key or character to 0; e.g. vk 0x41 set to
        // 0 by OnKeyDown gives stopped true.
        const bool stopped = (vkBefore != 0 && vk == 0) || (chBefore != 0 && ch == 0);
        // A hosted native control has the focus: it gets the key from GTK. Not Tab: GTK
        // would move its own focus off the control to the drawing area while the form's
        // focus stayed on the control, and the keys typed then went nowhere. Tab goes the
        // form's way (its tab order moves the keys along) and never on to GTK.
        if (!firstResponderIsForm()) {
            // A non-Tab key keeps Key and KeyChar so GTK can deliver it; the answer is only
            // whether a preview handler stopped it.
            if (vkBefore != VK_TAB)
                return stopped;
            if (!stopped)
                fmx::TForm::PlatformKeyDown(Key, KeyChar, Shift);
            // Tab is cleared and reported used whether or not it was stopped, so GTK never sees
            // it.
            Key = 0;
            KeyChar = 0;
            return true;
        }
        // Only an unstopped key reaches the platform's handling, whose answer becomes the result;
        // a stopped key stays counted as used.
        if (!stopped)
            used = fmx::TForm::PlatformKeyDown(Key, KeyChar, Shift);
    }
    // With the form focused the key is cleared after the chain; a matched shortcut also arrives
    // here with used true.
    if (firstResponderIsForm()) {
        Key = 0;
        KeyChar = 0;
    }
    return used;
}

void TForm::PlatformKeyUp(uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    WORD vk = 0;
    char16_t ch = 0;
    // Key-up gets no shortcut pass; it is mapped as on key-down and shown to OnKeyUp only when
    // KeyPreview is on.
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, ch, vk);
    if (FKeyPreview)
        KeyUp(vk, Shift);
    // An OnKeyUp handler that zeroes the key keeps it from the platform, and so does a key that
    // maps to no virtual key.
    if (vk != 0)
        fmx::TForm::PlatformKeyUp(Key, KeyChar, Shift);
}

// The key is passed by reference, so a handler can change or zero it; PlatformKeyDown and
// PlatformKeyUp read the value back.
void TForm::KeyDown(WORD& Key, TShiftState Shift)
{
    if (FOnKeyDown)
        FOnKeyDown(this, Key, Shift);
}

void TForm::KeyUp(WORD& Key, TShiftState Shift)
{
    if (FOnKeyUp)
        FOnKeyUp(this, Key, Shift);
}

void TForm::KeyPress(char16_t& Key)
{
    if (FOnKeyPress)
        FOnKeyPress(this, Key);
}

bool TForm::IsShortCut(TWMKey& Message)
{
    bool handled = false;
    // The OnShortCut handler comes first and claims the key by setting Handled.
    if (FOnShortCut) {
        FOnShortCut(Message, handled);
        if (handled)
            return true;
    }
    // The menu is asked only once it has a window handle.
    if (FMenu && FMenu->GetWindowHandle() && FMenu->IsShortCut(Message))
        return true;
    bool found = false;
    // Last, the form's owned components are searched depth-first for an action list whose shortcut
    // matches.
    componentWalk(this, Message, found);
    return found;
}

void TForm::componentWalk(rtl::TComponent* Component, TWMKey& Message, bool& Found)
{
    // The walk stops at the first matching action list; the components an action list owns are not
    // searched.
    for (int i = 0; i < Component->ComponentCount() && !Found; ++i) {
        rtl::TComponent* child = Component->Components(i);
        if (auto* actionList = dynamic_cast<TCustomActionList*>(child))
            Found = actionList->IsShortCut(Message);
        else
            componentWalk(child, Message, Found);
    }
}

bool ApplicationHelper::IsShortCut(TWMKey& Message)
{
    bool handled = false;
    if (OnShortCut) {
        OnShortCut(Message, handled);
        if (handled)
            return true;
    }
    fmx::TCommonCustomForm* main = fmx::Application().GetMainForm();
    // The application's OnShortCut comes first; the main form's chain runs only when that form's
    // window is enabled.
    if (!main || !IsWindowEnabled(main->GetHandle()))
        return false;
    // A main form that is not of this TForm class gets no shortcut pass.
    auto* form = dynamic_cast<TForm*>(main);
    return form && form->IsShortCut(Message);
}

// ---- Mouse wheel -----------------------------------------------------------------------

void TForm::PlatformMouseWheel(TShiftState Shift, int WheelDelta, float X, float Y)
{
    const fmx::TPointF screen = LocalToScreen({ X, Y });
    // Screen coordinates are rounded to whole pixels, e.g. 10.5 becomes 11 through lround.
    const rtl::TPoint mousePos { int(std::lround(screen.X)), int(std::lround(screen.Y)) };
    if (Shift & fmx::ssHorizontal) {
        TMessage message { WM_MOUSEHWHEEL, 0, 0, 0 };
        // The delta goes in WParam's high word as a signed 16-bit value with the mouse keys in the
        // low word, e.g. -120 becomes 0xFF88; LParam holds x low and y high, each cut to 16 bits.
        message.WParam = (uintptr_t(uint16_t(int16_t(WheelDelta))) << 16) | ShiftStateToKeys(Shift);
        message.LParam = LPARAM(uint32_t(uint16_t(int16_t(mousePos.X))) | (uint32_t(uint16_t(int16_t(mousePos.Y))) << 16));
        Dispatch(message);
        return;
    }
    // The horizontal path has already returned above, so only vertical deltas reach DoMouseWheel.
    DoMouseWheel(Shift, WheelDelta, mousePos);
}

bool TForm::DoMouseWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos)
{
    bool handled = false;
    // A control holding the mouse capture gets the wheel alone; nothing else is asked.
    if (fmx::TControl* captured = GetCaptured()) {
        ControlMouseWheel(*captured, Shift, WheelDelta, handled);
        return handled;
    }
    if (FOnMouseWheel)
        FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    // Unhandled deltas go into FWheelAccumulator through TakeWheelNotches, whose callback picks
    // DoMouseWheelDown or DoMouseWheelUp by direction.
    if (!handled)
        handled = TakeWheelNotches(FWheelAccumulator, WheelDelta, [&](bool down) {
            return down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
        });
    if (!handled) {
        // A library control passes an unhandled wheel up its own parents (CM_MOUSEWHEEL);
        // this walk goes on only over the platform's controls, so no delta counts twice.
        const fmx::TPointF local = ScreenToLocal({ float(MousePos.X), float(MousePos.Y) });
        bool libraryControlAsked = false;
        // The walk starts at the control under the mouse and climbs parent controls until one
        // handles the wheel.
        for (fmx::TControl* obj = ObjectAtPoint(local); obj && !handled; obj = obj->ParentControl()) {
            if (dynamic_cast<TVclControl*>(obj)) {
                // Only the first library control met is asked; later ones up the chain are
                // skipped, while platform controls above them still are asked.
                if (libraryControlAsked)
                    continue;
                libraryControlAsked = true;
            }
            ControlMouseWheel(*obj, Shift, WheelDelta, handled);
        }
    }
    return handled;
}

bool TForm::DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseWheelDown)
        FOnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TForm::DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseWheelUp)
        FOnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TForm::WMMouseHWheel(TMessage& Message)
{
    // A captured control gets the message directly.
    if (fmx::TControl* captured = GetCaptured()) {
        captured->Dispatch(Message);
        return;
    }
    // Coordinates are read back as signed 16-bit values, so negative positions survive the
    // packing.
    const int x = int16_t(Message.LParam & 0xFFFF);
    const int y = int16_t((Message.LParam >> 16) & 0xFFFF);
    const fmx::TPointF local = ScreenToLocal({ float(x), float(y) });
    for (fmx::TControl* obj = ObjectAtPoint(local); obj; obj = obj->ParentControl()) {
        obj->Dispatch(Message);
        // A nonzero Result from a control stops the climb up the parents.
        if (Message.Result != 0)
            break;
    }
}

// ---- File drop -------------------------------------------------------------------------

HGLOBAL MakeDropFilesBlock(const std::vector<rtl::String>& Files, const rtl::TPoint& Point)
{
    constexpr size_t header = 20;
    // The header, each name's UTF-16 units plus a terminator, then the final zero; e.g. "a.txt"
    // and "b" give 20 + 12 + 4 + 2 = 38 bytes.
    size_t size = header;
    for (const rtl::String& name : Files)
        size += (name.size() + 1) * 2;
    size += 2;
    HGLOBAL block = GlobalAlloc(0, size);
    // A failed allocation answers 0 with nothing written.
    if (!block)
        return 0;
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    // Zeroing the block writes every terminator, so the copy loop places only the characters.
    std::memset(bytes, 0, size);
    const int32_t pFiles = int32_t(header);
    const int32_t fNC = 0;
    const int32_t fWide = -1;
    std::memcpy(bytes, &pFiles, 4);
    std::memcpy(bytes + 4, &Point.X, 4);
    std::memcpy(bytes + 8, &Point.Y, 4);
    std::memcpy(bytes + 12, &fNC, 4);
    std::memcpy(bytes + 16, &fWide, 4);
    size_t at = header;
    for (const rtl::String& name : Files) {
        // Names are copied as 2-byte units; at then moves past the units and the zero left by
        // memset.
        std::memcpy(bytes + at, name.data(), name.size() * 2);
        at += (name.size() + 1) * 2;
    }
    GlobalUnlock(block);
    return block;
}

void TForm::DragOver(const fmx::TDragObject& Data, const rtl::TPointF& Point, fmx::TDragOperation& Operation)
{
    const THWNDImpl* window = UserObjects().GetHWND(GetHandle());
    // Copy is offered only for drags carrying files over a window whose FAcceptDropFiles is set;
    // otherwise Operation stays as it came, and the base DragOver always runs after.
    if (!Data.Files.empty() && window && window->FAcceptDropFiles)
        Operation = fmx::TDragOperation::Copy;
    fmx::TForm::DragOver(Data, Point, Operation);
}

void TForm::DragDrop(const fmx::TDragObject& Data, const rtl::TPointF& Point)
{
    const THWNDImpl* window = UserObjects().GetHWND(GetHandle());
    if (!Data.Files.empty() && window && window->FAcceptDropFiles) {
        const rtl::TPoint point { int(std::lround(Point.X)), int(std::lround(Point.Y)) };
        // The block goes out as WParam and is not freed here.
        TMessage message { WM_DROPFILES, WPARAM(MakeDropFilesBlock(Data.Files, point)), 0, 0 };
        Dispatch(message);
    }
    fmx::TForm::DragDrop(Data, Point);
}

// ---- Tab order and focus ---------------------------------------------------------------

void TForm::GetTabOrderList(rtl::TList* List)
{
    // The walk recurses at once, so a container's own entries come right after it and before its
    // next sibling.
    std::function<void(const fmx::TFmxObject&)> walk = [&](const fmx::TFmxObject& parent) {
        for (int i = 0; i < parent.TabCount(); ++i) {
            fmx::TFmxObject* entry = parent.TabItem(i);
            List->Add(entry);
            if (entry->TabCount() > 0)
                walk(*entry);
        }
    };
    walk(*this);
}

fmx::TControl* TForm::FindNextControl(fmx::TControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent)
{
    rtl::TList list;
    GetTabOrderList(&list);
    const int count = list.Count();
    if (count == 0)
        return nullptr;
    int startIndex = list.IndexOf(CurControl);
    // When CurControl is not in the list, the start sits one step before the first candidate, so
    // the search begins at entry 0 going forward or at the last entry going back.
    if (startIndex == -1)
        startIndex = GoForward ? count - 1 : 0;
    int i = startIndex;
    // The loop steps first and wraps, visiting each other entry once and the start entry last;
    // e.g. with 3 entries and start 1 going forward it checks 2, 0, then 1.
    do {
        if (GoForward) {
            if (++i == count)
                i = 0;
        } else {
            if (i == 0)
                i = count;
            --i;
        }
        auto* candidate = dynamic_cast<fmx::TControl*>(static_cast<fmx::TFmxObject*>(list[i]));
        auto* windowed = dynamic_cast<TWinControl*>(candidate);
        // Only a control that can take the focus (for a windowed one that includes its tab
        // stop, which sets whether it can) is chosen: the focus would not move to another.
        if (candidate && candidate->CanTakeFocus()) {
            // A non-windowed control always passes the tab-stop check.
            const bool tabStop = !windowed || windowed->GetTabStop();
            // CheckParent limits the choice to the form's direct children.
            if ((!CheckTabStop || tabStop) && (!CheckParent || candidate->GetParent() == this))
                return candidate;
        }
    } while (i != startIndex);
    return nullptr;
}

void TForm::SelectNext(fmx::TControl* CurControl, bool GoForward, bool CheckTabStop)
{
    // CheckParent is the inverse of CheckTabStop: when tab stops are not checked, only direct
    // children qualify.
    fmx::TControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop);
    if (!next)
        return;
    // Windowed controls take the focus through SetFocus, platform controls through
    // PlatformSetFocus; with no next control the focus stays where it is.
    if (auto* windowed = dynamic_cast<TWinControl*>(next))
        windowed->SetFocus();
    else
        next->PlatformSetFocus();
}

void TForm::Activate()
{
    // The focused control is kept only when it is windowed; otherwise the first tab-stop control
    // in tab order gets the focus.
    fmx::TControl* control = dynamic_cast<TWinControl*>(GetFocused());
    if (!control)
        control = FindNextControl(nullptr, true, true, false);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        SetFocus(ObjectToHWND(windowed));
    else if (control)
        control->PlatformSetFocus();
    // OnActivate runs after the focus is placed.
    if (FOnActivateVcl)
        FOnActivateVcl(this);
}

void TForm::Deactivate()
{
    // Deactivation only raises OnDeactivate; the focus is left as it is.
    if (FOnDeactivateVcl)
        FOnDeactivateVcl(this);
}

}
