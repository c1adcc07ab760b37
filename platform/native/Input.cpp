#include "platform/native/Input.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Window.h"

#include <gdk/gdk.h>

namespace native {

namespace {

TInputEvent currentEvent;

// Keys mapped by what they are, whatever the layout: the function keys F1 to F19, Tab,
// the navigation keys, Insert and Help, Clear and Num Lock, Return and keypad Enter,
// BackSpace and Escape. The keypad's navigation keys (Num Lock off) count as the
// navigation keys they are. One row per key value.
uint16_t virtualKeyByValue(uint32_t keyValue)
{
    if (keyValue >= 0xffbe && keyValue <= 0xffd0)   // F1..F19 -> VK_F1..VK_F19
        return static_cast<uint16_t>(0x70 + keyValue - 0xffbe);
    switch (keyValue) {
    case 0xff09: return 0x09;   // Tab -> VK_TAB
    case 0xfe20: return 0x09;   // ISO_Left_Tab (Shift+Tab) -> VK_TAB
    case 0xff63: return 0x2D;   // Insert -> VK_INSERT
    case 0xff9e: return 0x2D;   // KP_Insert
    case 0xff6a: return 0x2D;   // Help (the Insert key's place on Mac keyboards) -> VK_INSERT
    case 0xffff: return 0x2E;   // Delete -> VK_DELETE
    case 0xff9f: return 0x2E;   // KP_Delete
    case 0xff50: return 0x24;   // Home -> VK_HOME
    case 0xff95: return 0x24;   // KP_Home
    case 0xff57: return 0x23;   // End -> VK_END
    case 0xff9c: return 0x23;   // KP_End
    case 0xff55: return 0x21;   // Prior -> VK_PRIOR
    case 0xff9a: return 0x21;   // KP_Prior
    case 0xff56: return 0x22;   // Next -> VK_NEXT
    case 0xff9b: return 0x22;   // KP_Next
    case 0xff52: return 0x26;   // Up -> VK_UP
    case 0xff97: return 0x26;   // KP_Up
    case 0xff54: return 0x28;   // Down -> VK_DOWN
    case 0xff99: return 0x28;   // KP_Down
    case 0xff51: return 0x25;   // Left -> VK_LEFT
    case 0xff96: return 0x25;   // KP_Left
    case 0xff53: return 0x27;   // Right -> VK_RIGHT
    case 0xff98: return 0x27;   // KP_Right
    case 0xff0b: return 0x90;   // Clear (the Num Lock key's place on Mac keyboards) -> VK_NUMLOCK
    case 0xff7f: return 0x90;   // Num_Lock -> VK_NUMLOCK
    case 0xff8d: return 0x0D;   // KP_Enter -> VK_RETURN
    case 0xff08: return 0x08;   // BackSpace -> VK_BACK
    case 0xff0d: return 0x0D;   // Return -> VK_RETURN
    case 0xff1b: return 0x1B;   // Escape -> VK_ESCAPE
    default: return 0;
    }
}

// Keys mapped by where they sit: the keypad, the digit row, the punctuation keys, the
// ISO key beside the left Shift and the letter keys, by the Linux input code (the X key
// code less 8) of the key in that place.
uint16_t virtualKeyByPosition(uint16_t evdevCode)
{
    switch (evdevCode) {
    case 82: return 0x60;   // KEY_KP0 -> VK_NUMPAD0
    case 79: return 0x61;   // KEY_KP1
    case 80: return 0x62;   // KEY_KP2
    case 81: return 0x63;   // KEY_KP3
    case 75: return 0x64;   // KEY_KP4
    case 76: return 0x65;   // KEY_KP5
    case 77: return 0x66;   // KEY_KP6
    case 71: return 0x67;   // KEY_KP7
    case 72: return 0x68;   // KEY_KP8
    case 73: return 0x69;   // KEY_KP9
    case 98: return 0x6F;   // KEY_KPSLASH -> VK_DIVIDE
    case 55: return 0x6A;   // KEY_KPASTERISK -> VK_MULTIPLY
    case 74: return 0x6D;   // KEY_KPMINUS -> VK_SUBTRACT
    case 78: return 0x6B;   // KEY_KPPLUS -> VK_ADD
    case 83: return 0x6E;   // KEY_KPDOT -> VK_DECIMAL
    case 39: return 0xBA;   // KEY_SEMICOLON -> VK_OEM_1
    case 13: return 0xBB;   // KEY_EQUAL -> VK_OEM_PLUS
    case 51: return 0xBC;   // KEY_COMMA -> VK_OEM_COMMA
    case 12: return 0xBD;   // KEY_MINUS -> VK_OEM_MINUS
    case 52: return 0xBE;   // KEY_DOT -> VK_OEM_PERIOD
    case 53: return 0xBF;   // KEY_SLASH -> VK_OEM_2
    case 41: return 0xC0;   // KEY_GRAVE -> VK_OEM_3
    case 26: return 0xDB;   // KEY_LEFTBRACE -> VK_OEM_4
    case 43: return 0xDC;   // KEY_BACKSLASH -> VK_OEM_5
    case 27: return 0xDD;   // KEY_RIGHTBRACE -> VK_OEM_6
    case 40: return 0xDE;   // KEY_APOSTROPHE -> VK_OEM_7
    case 86: return 0xA7;   // KEY_102ND, the ISO key
    case 2: return 0x31;    // KEY_1
    case 3: return 0x32;    // KEY_2
    case 4: return 0x33;    // KEY_3
    case 5: return 0x34;    // KEY_4
    case 6: return 0x35;    // KEY_5
    case 7: return 0x36;    // KEY_6
    case 8: return 0x37;    // KEY_7
    case 9: return 0x38;    // KEY_8
    case 10: return 0x39;   // KEY_9
    case 11: return 0x30;   // KEY_0
    case 30: return 'A';    // KEY_A
    case 31: return 'S';
    case 32: return 'D';
    case 33: return 'F';
    case 34: return 'G';
    case 35: return 'H';
    case 36: return 'J';
    case 37: return 'K';
    case 38: return 'L';
    case 44: return 'Z';
    case 45: return 'X';
    case 46: return 'C';
    case 47: return 'V';
    case 48: return 'B';
    case 49: return 'N';
    case 50: return 'M';
    case 16: return 'Q';
    case 17: return 'W';
    case 18: return 'E';
    case 19: return 'R';
    case 20: return 'T';
    case 21: return 'Y';
    case 22: return 'U';
    case 23: return 'I';
    case 24: return 'O';
    case 25: return 'P';
    default: return 0;
    }
}

}

char16_t CharacterOf(uint32_t keyValue)
{
    const uint32_t c = gdk_keyval_to_unicode(keyValue);
    return c > 0 && c <= 0xFFFF ? static_cast<char16_t>(c) : u'\0';
}

uint16_t VirtualKeyOf(uint32_t keyValue, uint16_t hardwareCode)
{
    // Letters by the character the layout gives the key, so a German keyboard's Z key
    // is VK_Z wherever it sits.
    const char16_t c = CharacterOf(keyValue);
    if (c >= u'a' && c <= u'z')
        return static_cast<uint16_t>(c - u'a' + u'A');
    if (c >= u'A' && c <= u'Z')
        return static_cast<uint16_t>(c);
    if (uint16_t vk = virtualKeyByValue(keyValue))
        return vk;
    // X key codes are the Linux input codes plus 8; an injected event without one has
    // no position.
    if (hardwareCode >= 8)
        return virtualKeyByPosition(static_cast<uint16_t>(hardwareCode - 8));
    return 0;
}

bool DispatchInput(const TInputEvent& event)
{
    currentEvent = event;
    if (event.Kind == TInputKind::KeyDown || event.Kind == TInputKind::KeyUp)
        currentEvent.KeyCode = VirtualKeyOf(event.KeyValue, event.HardwareCode);
    // Delivered from the recorded copy, so the client reads the very event that
    // CurrentEvent reports. Guarded here rather than in GTK's handlers alone, so an
    // injected event meets the same exception handling as a real one.
    TInputEvent delivered = currentEvent;
    if (!delivered.Window)
        return false;
    bool used = true;
    Guarded([&] { used = delivered.Window->Client().WindowInput(delivered); });
    return used;
}

const TInputEvent& CurrentEvent()
{
    return currentEvent;
}

void ForgetWindow(const TNativeWindow* window)
{
    if (currentEvent.Window == window)
        currentEvent.Window = nullptr;
}

}
