#include "vlmac/Windows.h"

#include "platform/native/Input.h"

#include <array>

namespace vlmac {

namespace {

constexpr WORD NoKey = 0xFFFF;

// Windows virtual key -> Mac key code at that key's position on a German ISO keyboard
// (Y and Z on each other's places); NoKey for keys without one.
constexpr std::array<WORD, 256> macKeyCodes = [] {
    std::array<WORD, 256> t {};
    t.fill(NoKey);
    // control keys
    t[8] = 51; t[9] = 48; t[12] = 71; t[13] = 36;
    t[16] = 56; t[160] = 56;     // Shift, left Shift
    t[17] = 59; t[162] = 59;     // Control, left Control
    t[18] = 58; t[164] = 58;     // Alt (Option), left Alt
    t[20] = 57; t[27] = 53; t[32] = 49;
    // navigation
    t[33] = 116; t[34] = 121; t[35] = 119; t[36] = 115;
    t[37] = 123; t[38] = 126; t[39] = 124; t[40] = 125; t[46] = 117;
    // digits 0..9
    constexpr WORD digits[] = { 29, 18, 19, 20, 21, 23, 22, 26, 28, 25 };
    for (int i = 0; i < 10; ++i)
        t[48 + i] = digits[i];
    // letters A..Z
    constexpr WORD letters[] = { 0, 11, 8, 2, 14, 3, 5, 4, 34, 38, 40, 37, 46,
                                 45, 31, 35, 12, 15, 1, 17, 32, 9, 13, 7, 6, 16 };
    for (int i = 0; i < 26; ++i)
        t[65 + i] = letters[i];
    // Windows keys
    t[91] = 55; t[92] = 55;
    // numeric keypad
    for (int i = 0; i < 8; ++i)
        t[96 + i] = WORD(82 + i);
    t[104] = 91; t[105] = 92; t[106] = 67; t[107] = 69; t[109] = 78; t[110] = 65; t[111] = 75;
    // F1..F19
    constexpr WORD functionKeys[] = { 122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                      103, 111, 105, 107, 113, 106, 64, 79, 80 };
    for (int i = 0; i < 19; ++i)
        t[112 + i] = functionKeys[i];
    // volume
    t[173] = 74; t[174] = 73; t[175] = 72;
    // punctuation (German layout)
    t[186] = 33; t[187] = 30; t[188] = 43; t[189] = 44; t[190] = 47; t[191] = 42; t[192] = 41;
    t[219] = 27; t[220] = 10; t[221] = 24; t[222] = 39; t[226] = 50;
    return t;
}();

// Keys the Mac reports as a change of modifiers, not as a key-down of their own.
bool isModifierKey(uint16_t virtualKey)
{
    switch (virtualKey) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_LWIN: case VK_RWIN:
    case VK_LSHIFT: case VK_RSHIFT: case VK_LCONTROL: case VK_RCONTROL: case VK_LMENU: case VK_RMENU:
        return true;
    default:
        return false;
    }
}

}

WORD VirtualKeyToMacKeyCode(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey >= int(macKeyCodes.size()))
        return NoKey;
    return macKeyCodes[size_t(nVirtKey)];
}

int16_t GetKeyState(int nVirtKey)
{
    constexpr int16_t Down = int16_t(0xFF80);
    const native::TInputEvent& event = native::CurrentEvent();
    // The keys' roles here: Ctrl plays the Mac Command key (the Windows keys), Super
    // the Mac Control key.
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT: down = event.Modifiers & native::modShift; break;
    case VK_CONTROL: down = event.Modifiers & native::modSuper; break;
    case VK_MENU: down = event.Modifiers & native::modAlt; break;
    case VK_LWIN:
    case VK_RWIN: down = event.Modifiers & native::modControl; break;
    default: {
        if (event.Kind != native::TInputKind::KeyDown || isModifierKey(event.KeyCode))
            break;
        const WORD code = VirtualKeyToMacKeyCode(nVirtKey);
        down = code != NoKey && code == VirtualKeyToMacKeyCode(event.KeyCode);
        break;
    }
    }
    return down ? Down : 0;
}

}
