// [input] of VLMac.FMXEdit: keys, mouse, and the clipboard commands.
#include "vlmac/FMXEdit.h"

#include "platform/fmx/Consts.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/Words.h"
#include "vlmac/Menus.h"

#include <algorithm>

namespace vlmac {

namespace {

// Command counts the same as Ctrl, so every shortcut below works with either modifier.
bool ctrlIn(TShiftState Shift) { return Shift & (fmx::ssCtrl | fmx::ssCommand); }

// Windows virtual-key codes, compared against the Key that KeyDown receives.
constexpr WORD kBack = 8;
constexpr WORD kReturn = 13;
constexpr WORD kEnd = 35;
constexpr WORD kHome = 36;
constexpr WORD kLeft = 37;
constexpr WORD kRight = 39;
constexpr WORD kInsert = 45;
constexpr WORD kDelete = 46;

}

// ---- Keys --------------------------------------------------------------------------------

void TFMXCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    // Without input support the key goes nowhere, not even to the inherited handler or OnKeyDown.
    if (!FInputSupport)
        return;
    // Keys that delete or paste: a linked field must agree first.
    if (Key == kBack || Key == kDelete || (Key == kInsert && (Shift & fmx::ssShift))) {
        // When the link refuses to edit, it is reset and the handler stops before OnKeyDown runs,
        // so the key has no effect.
        if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this)) {
            if (!link->Edit()) {
                link->Reset();
                return;
            }
            if (link->GetIsEditing())
                link->Modified();
        }
        // Value observers are told of the change whether or not a link is attached.
        rtl::ControlValueModified(*this);
    }
    // OnKeyDown may free the edit (Return ending an in-place edit).
    TControlWatch watch(*this);
    // The inherited handler fires OnKeyDown, which may free the edit; the watch lets the method
    // stop before it touches fields of a freed object.
    TWinControl::KeyDown(Key, Shift);
    if (watch.Destroyed())
        return;
    // The caret is taken before the switch so that the shift-selection step at the end can measure
    // how far the key moved it.
    const int oldCaret = FTextService->GetCaretPosition().X;
    FLastKey = Key;
    const bool ctrl = ctrlIn(Shift);
    const rtl::String text = GetText();
    const int caret = oldCaret;
    switch (Key) {
    case kInsert:
        // Only Shift with no other modifier pastes; with Ctrl or Command also held, Insert copies
        // instead.
        if ((Shift & (fmx::ssShift | fmx::ssAlt | fmx::ssCtrl | fmx::ssCommand)) == fmx::ssShift) {
            PasteFromClipboard();
            DoTyping();
        } else if (ctrl) {
            CopyToClipboard();
        }
        break;
    case 'V':
        if (ctrl) {
            PasteFromClipboard();
            DoTyping();
        }
        break;
    case 'C':
        if (ctrl)
            CopyToClipboard();
        break;
    case 'X':
        // Cut needs a writable edit, but Ctrl+C still copies from a read-only one.
        if (ctrl && !FReadOnly) {
            CutToClipboard();
            DoTyping();
        }
        break;
    case 'A':
        if (ctrl)
            SelectAll();
        break;
    case 'Z':
        // No undo of the edit's own: a linked field goes back to its value.
        if (ctrl) {
            if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
                link->Reset();
            if (rtl::IControlValueObserver* value = rtl::ControlValueObserver(*this))
                value->ValueUpdate();
        }
        break;
    case kHome:
        SetCaretPosition(0);
        break;
    case kEnd:
        // The caret positions count UTF-16 units, so End lands after the last unit.
        SetCaretPosition(int(text.size()));
        break;
    case kLeft:
        if (ctrl) {
            SetCaretPosition(rtl::PrevWordBegin(text, caret));
        } else if (caret >= 1 && !text.empty()) {
            // A surrogate pair is stepped over as one character: in "a" plus an emoji (3 units)
            // with the caret at 3, text[2] is a low surrogate, so the caret goes to 1.
            const int step = rtl::IsLowSurrogate(text[size_t(caret) - 1]) && caret >= 2 ? 2 : 1;
            SetCaretPosition(caret - step);
        }
        break;
    case kRight:
        if (ctrl) {
            SetCaretPosition(rtl::NextWordBegin(text, caret));
        } else if (caret < int(text.size())) {
            // With the same text and the caret at 1, text[1] is a high surrogate and 2 < 3, so the
            // caret moves to 3, past the whole pair.
            const int step = rtl::IsHighSurrogate(text[size_t(caret)]) && caret + 1 < int(text.size()) ? 2 : 1;
            SetCaretPosition(caret + step);
        }
        break;
    case kReturn:
        // Return ends a typing run. It commits the value to the link and the value observers, and
        // it can drop focus.
        FTyping = false;
        DoChange();
        if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this))
            link->Update();
        rtl::ControlValueUpdate(*this);
        if (FKillFocusByReturn)
            if (fmx::IRoot* root = Root())
                root->SetFocused(nullptr);
        break;
    case kBack:
        if (FReadOnly || !FInputSupport)
            break;
        // A selection is deleted whole, whatever the modifiers.
        if (GetSelLength() > 0) {
            DeleteSelection();
            DoTyping();
        } else if (!text.empty()) {
            int from = caret;
            if (ctrl) {
                // Ctrl+Backspace deletes back to the start of the previous word. A negative result
                // leaves the handler without DoTyping.
                from = rtl::PrevWordBegin(text, caret);
                if (from < 0)
                    return;
            } else if (caret > 0) {
                from = caret - (rtl::IsLowSurrogate(text[size_t(caret) - 1]) && caret >= 2 ? 2 : 1);
            }
            // When the caret is at 0, from equals caret, so nothing is erased, yet DoTyping still
            // runs.
            if (from < caret) {
                rtl::String shortened = text;
                shortened.erase(size_t(from), size_t(caret - from));
                SetTextInternal(shortened);
                SetCaretPosition(from);
            }
            DoTyping();
        }
        break;
    case kDelete:
        if (FReadOnly || !FInputSupport)
            break;
        if (GetSelLength() > 0) {
            // Shift+Delete with a selection cuts it to the clipboard instead of discarding it.
            if ((Shift & (fmx::ssShift | fmx::ssAlt | fmx::ssCtrl | fmx::ssCommand)) == fmx::ssShift)
                CutToClipboard();
            else
                DeleteSelection();
            DoTyping();
        } else if (!text.empty()) {
            int to = caret;
            if (ctrl) {
                // Ctrl+Delete removes up to the start of the next word. A negative result leaves
                // the handler.
                to = rtl::NextWordBegin(text, caret);
                if (to < 0)
                    return;
            } else if (caret < int(text.size())) {
                to = caret + (rtl::IsHighSurrogate(text[size_t(caret)]) && text.size() >= 2
                        && caret + 1 < int(text.size()) ? 2 : 1);
            }
            if (to > caret) {
                rtl::String shortened = text;
                shortened.erase(size_t(caret), size_t(to - caret));
                SetTextInternal(shortened);
            }
            // The caret keeps its index, because the deleted text lay after it.
            SetCaretPosition(caret);
            DoTyping();
        }
        break;
    default:
        break;
    }
    // For navigation keys, Shift stretches the selection. When the selection start was at the
    // caret, start plus length stays fixed: from caret 5 with length 0, Shift+Left gives start 4
    // and length 1, and Shift+Right gives start 6 and length -1.
    if (Key == kEnd || Key == kHome || Key == kLeft || Key == kRight) {
        if (Shift & fmx::ssShift) {
            const int now = FTextService->GetCaretPosition().X;
            FSelStart = now;
            SetSelLength(FSelLength - (now - oldCaret));
        } else {
            SetSelLength(0);
        }
        RepaintEdit();
    }
}

void TFMXCustomEdit::KeyPress(char16_t& Key)
{
    if (!FInputSupport)
        return;
    TControlWatch watch(*this);
    TWinControl::KeyPress(Key);
    if (watch.Destroyed())
        return;
    // The character is recorded after OnKeyPress, so any change the handler made to Key is what
    // gets kept.
    FLastChar = Key;
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this)) {
        // Backspace (8) needs the link's consent to edit; a refusal resets the link.
        if (Key == 8 && !link->Edit()) {
            link->Reset();
            return;
        }
        // A printable character that the link rejects is swallowed; the link keeps its state.
        if (Key >= 32 && !link->IsValidChar(Key)) {
            Key = 0;
            return;
        }
        // Escape (27) reverts the link's value and selects the whole text.
        if (Key == 27) {
            link->Reset();
            SelectAll();
            Key = 0;
            return;
        }
        // Backspace, Ctrl+V, Ctrl+X and characters change the text.
        if ((Key == 8 || Key == 22 || Key == 24 || Key >= 32) && !link->Edit()) {
            Key = 0;
            link->Reset();
            return;
        }
        if (link->GetIsEditing())
            link->Modified();
    }
    rtl::ControlValueModified(*this);
    // A non-empty filter lets through only the characters it lists. Control characters are also
    // blocked while a filter is set.
    if (Key != 0 && !FFilterChar.empty() && FFilterChar.find(Key) == rtl::String::npos)
        Key = 0;
    // Characters below 32 are never inserted here; Backspace and the shortcuts are handled in
    // KeyDown.
    if (Key >= 32 && !FReadOnly && FInputSupport) {
        // Half a pair never reaches the text: a high half waits for its low half, and
        // one that something else follows is dropped, as is a low half on its own.
        if (!FCharsBuffer.empty() && !rtl::IsLowSurrogate(Key))
            FCharsBuffer.clear();
        if (rtl::IsLowSurrogate(Key) && FCharsBuffer.empty()) {
            Key = 0;
            return;
        }
        // A high surrogate stays in the buffer. When its low half arrives, the buffer holds the
        // pair, and InsertText adds both units together.
        FCharsBuffer += Key;
        if (!rtl::IsHighSurrogate(Key)) {
            FTyping = true;
            InsertText(FCharsBuffer);
            FCharsBuffer.clear();
            DoTyping();
        }
        // Key is cleared so that the character is not handled a second time further on.
        Key = 0;
    }
}

void TFMXCustomEdit::KeyUp(WORD& Key, TShiftState Shift)
{
    if (FInputSupport)
        TWinControl::KeyUp(Key, Shift);
}

// ---- Mouse -------------------------------------------------------------------------------

void TFMXCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The inherited handler runs for every button and state; only a left click with input support
    // moves the caret.
    TWinControl::MouseDown(Button, Shift, X, Y);
    if (Button != fmx::TMouseButton::mbLeft || !FInputSupport)
        return;
    const int p = GetPositionAtX(float(X));
    // Shift+click stretches the selection from its current start to the clicked position.
    if (Shift & fmx::ssShift)
        SetSelLength(p - FSelStart);
    else
        SetSelLength(0);
    SetCaretPosition(p);
    // A double-click selects a word and starts no drag selection.
    if (Shift & fmx::ssDouble) {
        SetSelectionMode(TSelectionMode::None);
        SelectWord();
    } else {
        SetSelectionMode(TSelectionMode::TextSelection);
        // A plain click starts a drag selection, which MouseMove extends and MouseUp ends.
        FTextService->BeginSelection();
    }
}

void TFMXCustomEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    auto positionOf = [this](int x) {
        int p = GetPositionAtX(float(x));
        // Past the right edge the drag reaches one more character.
        if (float(x) > ContentRect().Right)
            p = std::min(p + 1, int(GetText().size()));
        // For example, with the pointer past the right edge over the last of 4 characters, p
        // becomes 4, the end of the text, and the min clamp keeps it there.
        return p;
    };
    switch (FSelectionMode) {
    case TSelectionMode::CursorPosChanging:
        UpdateSelectionPointPositions();
        SetCaretPosition(positionOf(X));
        break;
    // This uses the same start and length arithmetic as the keyboard selection in KeyDown.
    case TSelectionMode::TextSelection: {
        const int oldCaret = FTextService->GetCaretPosition().X;
        SetCaretPosition(positionOf(X));
        FSelStart = FTextService->GetCaretPosition().X;
        SetSelLength(FSelLength + oldCaret - FSelStart);
        break;
    }
    case TSelectionMode::None:
        break;
    }
}

void TFMXCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControlWatch watch(*this);
    TWinControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed())
        return;
    // EndSelection is called only in CursorPosChanging mode, yet every release resets the mode to
    // None.
    if (FSelectionMode == TSelectionMode::CursorPosChanging)
        FTextService->EndSelection();
    SetSelectionMode(TSelectionMode::None);
    UpdateSelectionPointPositions();
}

// ---- Clipboard commands ------------------------------------------------------------------

void TFMXCustomEdit::CopyToClipboard()
{
    // A password's text never reaches the clipboard.
    if (!FClipboardSvc || FPassword)
        return;
    // Without input support there is no usable selection, so the whole text is copied.
    if (FInputSupport) {
        const rtl::String selected = GetSelText();
        if (!selected.empty())
            FClipboardSvc->SetClipboard(selected);
    } else {
        const rtl::String text = GetText();
        if (!text.empty())
            FClipboardSvc->SetClipboard(text);
    }
}

// Returns false, after resetting the link, when the link refuses to edit. Cut and paste both stop
// on false.
bool TFMXCustomEdit::dataLinkCheck()
{
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this)) {
        if (!link->Edit()) {
            link->Reset();
            return false;
        }
        link->Modified();
    }
    rtl::ControlValueModified(*this);
    return true;
}

void TFMXCustomEdit::CutToClipboard()
{
    if (!dataLinkCheck())
        return;
    // Copy runs before the delete, so the clipboard receives the selection before it is removed.
    CopyToClipboard();
    DeleteSelection();
    DoChangeTracking();
}

void TFMXCustomEdit::PasteFromClipboard()
{
    // The order of the tests matters: the read-only tests short-circuit before dataLinkCheck, so a
    // read-only edit never puts its link into edit mode.
    if (FReadOnly || !FInputSupport || !dataLinkCheck() || !FClipboardSvc)
        return;
    rtl::String content;
    if (!FClipboardSvc->GetClipboard(content) || content.empty())
        return;
    // The first line only; the carriage return of a CR LF line end goes with the line
    // feed, so a line copied from a Windows-style text file pastes without it.
    const size_t lf = content.find(u'\n');
    // For example, "ab\r\ncd" has its line feed at 3, so end becomes 2 and "ab" is pasted.
    if (lf != rtl::String::npos) {
        size_t end = lf;
        if (end > 0 && content[end - 1] == u'\r')
            --end;
        content.resize(end);
    }
    // InsertText tells OnChangeTracking of the change it makes.
    InsertText(content);
}

// ---- Context menu ------------------------------------------------------------------------

TFMXCustomEdit::TContextMenuState TFMXCustomEdit::ContextMenuState() const
{
    const rtl::String selected = GetSelText();
    const bool hasSelText = !selected.empty();
    bool clipboardHasText = false;
    if (FClipboardSvc) {
        rtl::String content;
        // An empty clipboard counts as having no text, matching PasteFromClipboard, which does
        // nothing then.
        clipboardHasText = FClipboardSvc->GetClipboard(content) && !content.empty();
    }
    TContextMenuState state;
    state.Cut = hasSelText && !FReadOnly && FInputSupport && !FPassword;
    state.Copy = hasSelText && !FPassword;
    state.Paste = clipboardHasText && !FReadOnly && FInputSupport;
    state.Delete = hasSelText && !FReadOnly && FInputSupport;
    // Select All is offered unless the selection already equals the whole text; an empty edit,
    // whose empty selection matches its empty text, disables it.
    state.SelectAll = selected != GetText();
    return state;
}

TPopupMenu* TFMXCustomEdit::NewContextMenu()
{
    const TContextMenuState state = ContextMenuState();
    // The menu is owned by the edit and is made anew for each context-menu request.
    auto* menu = rtl::New<TPopupMenu>(this);
    menu->SetPopupComponent(this);
    struct TEntry {
        rtl::String Caption;
        bool Enabled;
        void (TFMXCustomEdit::*Command)(rtl::TObject*);
    };
    // The separator has no command, so it gets no handler and keeps its default enabled state.
    const TEntry entries[] = {
        { fmx::SEditCut, state.Cut, &TFMXCustomEdit::ContextCut },
        { fmx::SEditCopy, state.Copy, &TFMXCustomEdit::ContextCopy },
        { fmx::SEditPaste, state.Paste, &TFMXCustomEdit::ContextPaste },
        { fmx::SEditDelete, state.Delete, &TFMXCustomEdit::ContextDelete },
        { u"-", true, nullptr },
        { fmx::SEditSelectAll, state.SelectAll, &TFMXCustomEdit::ContextSelectAll },
    };
    try {
        for (const TEntry& entry : entries) {
            auto* item = rtl::New<TMenuItem>(menu);
            item->SetCaption(entry.Caption);
            if (entry.Command) {
                item->SetEnabled(entry.Enabled);
                item->SetOnClick(rtl::TNotifyEvent(this, entry.Command));
            }
            menu->GetItems()->Add(item);
        }
    } catch (...) {
        rtl::Free(menu);
        throw;
    }
    return menu;
}

void TFMXCustomEdit::WMContextMenu(TMessage& Message)
{
    // An assigned popup menu takes precedence; the default dispatch shows it.
    if (GetPopupMenu()) {
        TWinControl::Dispatch(Message);
        return;
    }
    const TWMContextMenu position(Message);
    rtl::TPoint at { position.XPos(), position.YPos() };
    // From the keyboard (no point): under the edit's left edge.
    if (at.X == -1 && at.Y == -1)
        at = ClientToScreen(rtl::TPoint { 0, GetHeight() });
    TPopupMenu* menu = NewContextMenu();
    try {
        // Popup is expected to return after the menu closes, and then the menu is freed.
        menu->Popup(at.X, at.Y);
    } catch (...) {
        rtl::Free(menu);
        throw;
    }
    rtl::Free(menu);
    // A result of 1 marks the message as handled.
    Message.Result = 1;
}

}
