// [input] The bridge from platform events to Win32-style messages, and the key
// translation the form and the controls share.
// The whole road of a click, from GTK's signal through the platform form to the
// message handlers and Click, is drawn in docs/ARCHITECTURE.md ("The path of one click").
#include "vlmac/Controls.h"

#include "platform/fmx/Forms.h"
#include "platform/native/Input.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/Hotkeys.h"

#include <array>
#include <cmath>

namespace vlmac {

namespace {

// Mouse-key word bit -> shift-state flag; one row per bit, both directions read it.
struct TKeyBit {
    WORD Key;
    TShiftState Shift;
};
constexpr std::array<TKeyBit, 11> kKeyBits { {
    { MK_SHIFT, fmx::ssShift },
    { MK_CONTROL, fmx::ssCtrl },
    { MK_LBUTTON, fmx::ssLeft },
    { MK_RBUTTON, fmx::ssRight },
    { MK_MBUTTON, fmx::ssMiddle },
    { 0x0020, fmx::ssCommand },
    { 0x0040, fmx::ssAlt },
    { 0x0080, fmx::ssTouch },
    { 0x0100, fmx::ssPen },
    { 0x0200, fmx::ssDouble },
    { 0x0400, fmx::ssHorizontal },
} };

// One mouse message for a platform mouse event: Keys in WParam, the client point
// (rounded, 16 bits each) in LParam.
TMessage mouseMessage(UINT Msg, WORD Keys, float X, float Y)
{
    TMessage message;
    message.Msg = Msg;
    message.WParam = Keys;
    message.LParam = MakeLParam(WORD(int16_t(std::lround(X))), WORD(int16_t(std::lround(Y))));
    return message;
}

bool hasClassDoubleClicks(TVclControl& control)
{
    auto* windowed = dynamic_cast<TWinControl*>(&control);
    return windowed && (WinControlClassStyle(*windowed) & CS_DBLCLKS);
}

}

WORD MouseKeysOf(TShiftState Shift, WORD Mask)
{
    WORD keys = 0;
    for (const TKeyBit& bit : kKeyBits)
        if ((Mask & bit.Key) && (Shift & bit.Shift))
            keys |= bit.Key;
    return keys;
}

TShiftState ShiftOfMouseKeys(WORD Keys, WORD Mask)
{
    TShiftState shift = 0;
    for (const TKeyBit& bit : kKeyBits)
        if (Keys & Mask & bit.Key)
            shift |= bit.Shift;
    return shift;
}

void MapFMXKeyToVirtualKey(WORD, char16_t KeyChar, TShiftState Shift, char16_t& NewKeyChar, WORD& VirtualKey)
{
    VirtualKey = 0;
    const native::TInputEvent& event = native::CurrentEvent();
    if (event.Kind == native::TInputKind::KeyDown || event.Kind == native::TInputKind::KeyUp) {
        // The key's character without modifiers, as the native event has it.
        const char16_t plain = native::CharacterOf(event.KeyValue);
        if (KeyChar == 0 && plain != 0)
            KeyChar = plain;
        VirtualKey = event.KeyCode;
    }
    NewKeyChar = KeyChar;
    // The space bar has no key code of its own: with the Ctrl key alone held (ssCommand
    // here, or ssCtrl) it is still the Space key, as a list's Ctrl+Space wants it.
    if (VirtualKey == 0 && KeyChar == u' ' && (Shift == fmx::ssCommand || Shift == fmx::ssCtrl))
        VirtualKey = 0x20;
    if (Shift == fmx::ssCtrl) {
        if (VirtualKey == 0x08)
            NewKeyChar = 0x7F;
        else if (VirtualKey == 0x0D)
            NewKeyChar = 0x0D;
        else if (VirtualKey >= 0x41 && VirtualKey <= 0x5A)
            NewKeyChar = char16_t(VirtualKey - 0x40);
    } else if (Shift == 0) {
        if (VirtualKey == 0x0D)
            NewKeyChar = 0x0D;
        else if (NewKeyChar != 0) {
            const char16_t c = NewKeyChar;
            if (c == u' ')
                VirtualKey = 0x20;
            else if (c == u'+')
                VirtualKey = 0xBB;
            else if (c == u'-')
                VirtualKey = 0xBD;
            else if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
                VirtualKey = c;
            else if (c >= u'a' && c <= u'z')
                VirtualKey = WORD(c & ~0x20);
        } else if (VirtualKey == 0x08)
            NewKeyChar = 0x08;
        else if (VirtualKey == 0x1B)
            NewKeyChar = 0x1B;
    }
}

void DispatchKeyMessages(TVclControl& Control, TShiftState Shift, char16_t& KeyChar, WORD& Key, bool IsKeyDown,
    bool SendChar, bool CheckShortCut)
{
    Control.FKeyEventShiftState = Shift;
    TMessage message;
    message.Msg = IsKeyDown ? WM_KEYDOWN : WM_KEYUP;
    message.WParam = Key;
    if (Shift & fmx::ssAlt)
        message.LParam = 0x20000000;
    // Every caller here leaves the shortcuts to the form's own key handling.
    if (IsKeyDown && CheckShortCut) {
        TWMKey key(message);
        if (auto* form = dynamic_cast<IVclParentForm*>(GetParentForm(&Control, true)))
            if (form->IsShortCut(key))
                return;
        if (IFormServices* forms = FormServices(); forms && forms->IsApplicationShortCut(key))
            return;
    }
    // A handler of the key may free the control: then no character follows.
    TControlWatch watch(Control);
    Control.Dispatch(message);
    Key = TWMKey(message).CharCode();
    if (watch.Destroyed())
        return;
    if (IsKeyDown && SendChar) {
        message = TMessage {};
        message.Msg = WM_CHAR;
        message.WParam = KeyChar;
        Control.Dispatch(message);
        KeyChar = char16_t(TWMKey(message).CharCode());
    }
}

void KeyEventToWMKey(WORD Key, char16_t KeyChar, TShiftState Shift, TMessage& Message)
{
    char16_t newChar = 0;
    WORD vk = 0;
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, newChar, vk);
    Message = TMessage {};
    Message.Msg = WM_KEYDOWN;
    Message.WParam = vk;
}

// ---- Parent form, accelerators, shift states -------------------------------------------

namespace {

bool keyDown(int vk)
{
    return GetKeyState(vk) < 0;
}

}

fmx::TCustomForm* GetParentForm(fmx::TFmxObject* Control, bool TopForm)
{
    if (!Control)
        return nullptr;
    if (Control->ComponentState() & rtl::csDesigning)
        TopForm = false;
    fmx::TFmxObject* object = Control;
    while (object->GetParent()) {
        if (!TopForm && dynamic_cast<fmx::TCustomForm*>(object))
            break;
        object = object->GetParent();
    }
    return dynamic_cast<fmx::TCustomForm*>(object);
}

bool IsAccel(uint16_t VK, rtl::StringView Str)
{
    const rtl::String hotkey = GetHotkey(Str);
    if (hotkey.empty())
        return false;
    return rtl::AnsiUpperCase(hotkey) == rtl::AnsiUpperCase(rtl::String(1, char16_t(VK)));
}

TShiftState KeysToShiftState(uint16_t Keys)
{
    TShiftState shift = ShiftOfMouseKeys(Keys, kAllMouseKeys);
    if (keyDown(VK_MENU))
        shift |= fmx::ssAlt;
    return shift;
}

uint16_t ShiftStateToKeys(TShiftState Shift)
{
    return MouseKeysOf(Shift, kAllMouseKeys);
}

TShiftState GetShiftState()
{
    TShiftState shift = 0;
    if (keyDown(VK_SHIFT))
        shift |= fmx::ssShift;
    if (keyDown(VK_CONTROL))
        shift |= fmx::ssCtrl;
    if (keyDown(VK_MENU))
        shift |= fmx::ssAlt;
    if (keyDown(VK_LWIN))
        shift |= fmx::ssCommand;
    return shift;
}

// ---- TStyledControlIntermediate -----------------------------------------------------

TVclControl& TStyledControlIntermediate::vcl()
{
    // Every instance is a TVclControl: the class adds nothing public of its own.
    return static_cast<TVclControl&>(*this);
}

void TStyledControlIntermediate::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_KEYDOWN: {
        // Where a key reaches the platform's default key handling.
        FKeyAtDefault = true;
        uint16_t key = TWMKey(Message).CharCode();
        char16_t keyChar = TWMKey(Message).Unused();
        fmx::TStyledControl::PlatformKeyDown(key, keyChar, FKeyEventShiftState);
        return;
    }
    case WM_KEYUP: {
        uint16_t key = TWMKey(Message).CharCode();
        char16_t keyChar = TWMKey(Message).Unused();
        fmx::TStyledControl::PlatformKeyUp(key, keyChar, FKeyEventShiftState);
        return;
    }
    case WM_CHAR:
        FCharAtDefault = true;
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return;
    case WM_RBUTTONUP: {
        // The platform's right-button release still happens.
        const TWMMouse mouse(Message);
        const TShiftState shift = ShiftOfMouseKeys(WORD(mouse.Keys()));
        fmx::TStyledControl::PlatformMouseUp(TMouseButton::mbRight, shift, mouse.XPos(), mouse.YPos());
        return;
    }
    default:
        fmx::TStyledControl::Dispatch(Message);
    }
}

void TStyledControlIntermediate::PlatformSetBounds(float X, float Y, float Width, float Height)
{
    vcl().SetBounds(X, Y, Width, Height);
}

void TStyledControlIntermediate::PlatformSetEnabled(bool Value)
{
    vcl().SetEnabled(Value);
}

void TStyledControlIntermediate::PlatformMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    UINT msg = Button == TMouseButton::mbLeft ? WM_LBUTTONDOWN
        : Button == TMouseButton::mbRight     ? WM_RBUTTONDOWN
                                              : WM_MBUTTONDOWN;
    // Only a window class with double clicks turns the second click into a double-click
    // message; anywhere else it stays a button-down whose Keys carry 0x0200.
    if ((Shift & fmx::ssDouble) && hasClassDoubleClicks(vcl()))
        msg = Button == TMouseButton::mbLeft ? WM_LBUTTONDBLCLK
            : Button == TMouseButton::mbRight ? WM_RBUTTONDBLCLK
                                              : WM_MBUTTONDBLCLK;
    TMessage message = mouseMessage(msg, MouseKeysOf(Shift), X, Y);
    Dispatch(message);
}

void TStyledControlIntermediate::PlatformMouseMove(TShiftState Shift, float X, float Y)
{
    TMessage message = mouseMessage(WM_MOUSEMOVE, MouseKeysOf(Shift), X, Y);
    Dispatch(message);
}

void TStyledControlIntermediate::PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    UINT msg = WM_LBUTTONUP;
    WORD released = MK_LBUTTON;
    if (Button == TMouseButton::mbRight) {
        msg = WM_RBUTTONUP;
        released = MK_RBUTTON;
    } else if (Button == TMouseButton::mbMiddle) {
        msg = WM_MBUTTONUP;
        released = MK_MBUTTON;
    }
    TMessage message = mouseMessage(msg, WORD(MouseKeysOf(Shift) & ~released), X, Y);
    Dispatch(message);
}

void TStyledControlIntermediate::PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    char16_t newChar = 0;
    WORD vk = 0;
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, newChar, vk);
    const bool sendChar = KeyChar != 0 || (newChar >= 1 && newChar <= 31);
    const WORD sentKey = vk;
    const bool systemKey = (Shift & fmx::ssAlt) || sentKey == VK_F10;
    FKeyAtDefault = false;
    FCharAtDefault = false;
    TControlWatch watch(*this);
    DispatchKeyMessages(vcl(), Shift, newChar, vk, true, sendChar, false);
    // A control freed by the key's handler was used by it; the form asks no more.
    if (!watch.Destroyed())
        FKeyUsed = (sentKey != 0 && !(systemKey && FKeyAtDefault)) || (sendChar && !(systemKey && FCharAtDefault));
}

void TStyledControlIntermediate::PlatformKeyUp(uint16_t& Key, char16_t& KeyChar, TShiftState Shift)
{
    char16_t newChar = 0;
    WORD vk = 0;
    MapFMXKeyToVirtualKey(Key, KeyChar, Shift, newChar, vk);
    DispatchKeyMessages(vcl(), Shift, newChar, vk, false, false, false);
}

void TStyledControlIntermediate::PlatformEnter()
{
    // OnEnter, and the messages after it, may free the control.
    TControlWatch watch(*this);
    fmx::TStyledControl::PlatformEnter();
    if (watch.Destroyed())
        return;
    TMessage message;
    message.Msg = WM_SETFOCUS;
    Dispatch(message);
    if (!watch.Destroyed())
        FFocused = true;
}

void TStyledControlIntermediate::PlatformExit()
{
    // An in-place editor frees itself in its OnExit: nothing of it is touched after.
    TControlWatch watch(*this);
    fmx::TStyledControl::PlatformExit();
    if (watch.Destroyed())
        return;
    TMessage message;
    message.Msg = WM_KILLFOCUS;
    Dispatch(message);
    if (!watch.Destroyed())
        FFocused = false;
}

void TStyledControlIntermediate::PlatformMouseEnter()
{
    fmx::TStyledControl::PlatformMouseEnter();
    TMessage message;
    message.Msg = CM_MOUSEENTER;
    Dispatch(message);
}

void TStyledControlIntermediate::PlatformMouseLeave()
{
    fmx::TStyledControl::PlatformMouseLeave();
    TMessage message;
    message.Msg = WM_MOUSELEAVE;
    Dispatch(message);
}

}
