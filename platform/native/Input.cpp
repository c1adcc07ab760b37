#include "platform/native/Input.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Window.h"

namespace native {

namespace {

TInputEvent currentEvent;

// Keys whose key value does not follow from a range below. One row per key; the
// punctuation rows are the US layout's, shifted and unshifted sharing their key.
uint16_t virtualKeyOfSpecial(uint32_t keyValue)
{
    switch (keyValue) {
    case 0xff08: return 0x08;   // BackSpace -> VK_BACK
    case 0xff09: return 0x09;   // Tab -> VK_TAB
    case 0xfe20: return 0x09;   // ISO_Left_Tab (Shift+Tab) -> VK_TAB
    case 0xff0b: return 0x0C;   // Clear -> VK_CLEAR
    case 0xff9d: return 0x0C;   // KP_Begin -> VK_CLEAR
    case 0xff0d: return 0x0D;   // Return -> VK_RETURN
    case 0xff8d: return 0x0D;   // KP_Enter -> VK_RETURN
    case 0xffe1: return 0x10;   // Shift_L -> VK_SHIFT
    case 0xffe2: return 0x10;   // Shift_R -> VK_SHIFT
    case 0xffe3: return 0x11;   // Control_L -> VK_CONTROL
    case 0xffe4: return 0x11;   // Control_R -> VK_CONTROL
    case 0xffe9: return 0x12;   // Alt_L -> VK_MENU
    case 0xffea: return 0x12;   // Alt_R -> VK_MENU
    case 0xff13: return 0x13;   // Pause -> VK_PAUSE
    case 0xffe5: return 0x14;   // Caps_Lock -> VK_CAPITAL
    case 0xff1b: return 0x1B;   // Escape -> VK_ESCAPE
    case 0x0020: return 0x20;   // space -> VK_SPACE
    case 0xff55: return 0x21;   // Prior -> VK_PRIOR
    case 0xff9a: return 0x21;   // KP_Prior
    case 0xff56: return 0x22;   // Next -> VK_NEXT
    case 0xff9b: return 0x22;   // KP_Next
    case 0xff57: return 0x23;   // End -> VK_END
    case 0xff9c: return 0x23;   // KP_End
    case 0xff50: return 0x24;   // Home -> VK_HOME
    case 0xff95: return 0x24;   // KP_Home
    case 0xff51: return 0x25;   // Left -> VK_LEFT
    case 0xff96: return 0x25;   // KP_Left
    case 0xff52: return 0x26;   // Up -> VK_UP
    case 0xff97: return 0x26;   // KP_Up
    case 0xff53: return 0x27;   // Right -> VK_RIGHT
    case 0xff98: return 0x27;   // KP_Right
    case 0xff54: return 0x28;   // Down -> VK_DOWN
    case 0xff99: return 0x28;   // KP_Down
    case 0xff61: return 0x2C;   // Print -> VK_SNAPSHOT
    case 0xff63: return 0x2D;   // Insert -> VK_INSERT
    case 0xff9e: return 0x2D;   // KP_Insert
    case 0xffff: return 0x2E;   // Delete -> VK_DELETE
    case 0xff9f: return 0x2E;   // KP_Delete
    case 0xff6a: return 0x2F;   // Help -> VK_HELP
    case 0x0029: return 0x30;   // parenright -> '0'
    case 0x0021: return 0x31;   // exclam -> '1'
    case 0x0040: return 0x32;   // at -> '2'
    case 0x0023: return 0x33;   // numbersign -> '3'
    case 0x0024: return 0x34;   // dollar -> '4'
    case 0x0025: return 0x35;   // percent -> '5'
    case 0x005e: return 0x36;   // asciicircum -> '6'
    case 0x0026: return 0x37;   // ampersand -> '7'
    case 0x002a: return 0x38;   // asterisk -> '8'
    case 0x0028: return 0x39;   // parenleft -> '9'
    case 0xffeb: return 0x5B;   // Super_L -> VK_LWIN
    case 0xffec: return 0x5C;   // Super_R -> VK_RWIN
    case 0xff67: return 0x5D;   // Menu -> VK_APPS
    case 0xffaa: return 0x6A;   // KP_Multiply -> VK_MULTIPLY
    case 0xffab: return 0x6B;   // KP_Add -> VK_ADD
    case 0xffac: return 0x6C;   // KP_Separator -> VK_SEPARATOR
    case 0xffad: return 0x6D;   // KP_Subtract -> VK_SUBTRACT
    case 0xffae: return 0x6E;   // KP_Decimal -> VK_DECIMAL
    case 0xffaf: return 0x6F;   // KP_Divide -> VK_DIVIDE
    case 0xff7f: return 0x90;   // Num_Lock -> VK_NUMLOCK
    case 0xff14: return 0x91;   // Scroll_Lock -> VK_SCROLL
    case 0x003b: return 0xBA;   // semicolon -> VK_OEM_1
    case 0x003a: return 0xBA;   // colon
    case 0x003d: return 0xBB;   // equal -> VK_OEM_PLUS
    case 0x002b: return 0xBB;   // plus
    case 0x002c: return 0xBC;   // comma -> VK_OEM_COMMA
    case 0x003c: return 0xBC;   // less
    case 0x002d: return 0xBD;   // minus -> VK_OEM_MINUS
    case 0x005f: return 0xBD;   // underscore
    case 0x002e: return 0xBE;   // period -> VK_OEM_PERIOD
    case 0x003e: return 0xBE;   // greater
    case 0x002f: return 0xBF;   // slash -> VK_OEM_2
    case 0x003f: return 0xBF;   // question
    case 0x0060: return 0xC0;   // grave -> VK_OEM_3
    case 0x007e: return 0xC0;   // asciitilde
    case 0x005b: return 0xDB;   // bracketleft -> VK_OEM_4
    case 0x007b: return 0xDB;   // braceleft
    case 0x005c: return 0xDC;   // backslash -> VK_OEM_5
    case 0x007c: return 0xDC;   // bar
    case 0x005d: return 0xDD;   // bracketright -> VK_OEM_6
    case 0x007d: return 0xDD;   // braceright
    case 0x0027: return 0xDE;   // apostrophe -> VK_OEM_7
    case 0x0022: return 0xDE;   // quotedbl
    default: return 0;
    }
}

}

uint16_t VirtualKeyOf(uint32_t keyValue)
{
    if (keyValue >= 'a' && keyValue <= 'z')
        return static_cast<uint16_t>(keyValue - 'a' + 'A');   // VK_A..VK_Z are the capitals
    if ((keyValue >= 'A' && keyValue <= 'Z') || (keyValue >= '0' && keyValue <= '9'))
        return static_cast<uint16_t>(keyValue);
    if (keyValue >= 0xffb0 && keyValue <= 0xffb9)   // KP_0..KP_9 -> VK_NUMPAD0..9
        return static_cast<uint16_t>(0x60 + keyValue - 0xffb0);
    if (keyValue >= 0xffbe && keyValue <= 0xffd5)   // F1..F24 -> VK_F1..VK_F24
        return static_cast<uint16_t>(0x70 + keyValue - 0xffbe);
    return virtualKeyOfSpecial(keyValue);
}

void DispatchInput(const TInputEvent& event)
{
    currentEvent = event;
    if (event.Kind == TInputKind::KeyDown || event.Kind == TInputKind::KeyUp)
        currentEvent.KeyCode = VirtualKeyOf(event.KeyValue);
    // Delivered from the recorded copy, so the client reads the very event that
    // CurrentEvent reports. Guarded here rather than in GTK's handlers alone, so an
    // injected event meets the same exception handling as a real one.
    TInputEvent delivered = currentEvent;
    if (delivered.Window)
        Guarded([&] { delivered.Window->Client().WindowInput(delivered); });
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
