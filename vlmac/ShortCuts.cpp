/*
 * Converts between shortcuts and their texts through the platform's menu service, builds a
 * shortcut from a key and shift state or from a key message, and turns a shortcut into the one key
 * character and modifier mask that native menus take. Only the low byte of a shortcut names the
 * key; the modifier flags above it are read and written one at a time. keySymbolText supplies the
 * character for keys that ShortCutToKeyEquivalent's own cases do not cover.
 */
#include "vlmac/ShortCuts.h"

#include "platform/native/Menu.h"
#include "vlmac/Windows.h"

namespace vlmac {

namespace {

fmx::IFMXMenuService& menuService()
{
    return fmx::PlatformServices().Require<fmx::IFMXMenuService>(fmx::kMenuServiceName);
}

// The symbol text of a key, as native menus name keys.
rtl::String keySymbolText(uint8_t key)
{
    switch (key) {
    case 8: return u"\u232B";
    case 9: return u"\u21E5";
    case 13: return u"\u21B5";
    case 27: return u"\u238B";
    case 33: return u"\u21DE";
    case 34: return u"\u21DF";
    case 35: return u"\u2198";
    case 36: return u"\u2196";
    case 37: return u"\u2190";
    case 38: return u"\u2191";
    case 39: return u"\u2192";
    case 40: return u"\u2193";
    case 46: return u"\u2326";
    case 144: return u"\u2327";
    case 186: return u";";
    case 187: return u"=";
    case 188: return u",";
    case 189: return u"-";
    case 190: return u".";
    case 191: return u"/";
    case 192: return u"~";
    case 219: return u"[";
    case 220: return u"\\";
    case 221: return u"]";
    case 222: return u"'";
    default: break;
    }
    // Number-pad keys: 100 gives "Num4", and 107 gives "Num+", index 1 of the operator string.
    if (key >= 96 && key <= 105)
        return u"Num" + rtl::String(1, char16_t(u'0' + key - 96));
    if (key >= 106 && key <= 111)
        return u"Num" + rtl::String(1, u"*+,-./"[key - 106]);
    // 112 gives "F1" and 135 gives "F24".
    if (key >= 112 && key <= 135)
        return u"F" + rtl::IntToStr(key - 111);
    // Any other key from 33 up is shown as its own code as a character, so 65 gives "A".
    if (key >= 33)
        return rtl::String(1, char16_t(key));
    // Below 33 the key is offset into the control pictures: 20 gives U+2414.
    return rtl::String(1, char16_t(0x2400 + key));   // the control picture; a space gives U+2420
}

}

rtl::String ShortCutToText(TShortCut ShortCut)
{
    return menuService().ShortCutToText(ShortCut);
}

TShortCut TextToShortCut(rtl::StringView Text)
{
    return menuService().TextToShortCut(Text);
}

void ShortCutToKeyEquivalent(TShortCut ShortCut, char16_t& KeyChar, uint32_t& Modifiers)
{
    // Only the low byte selects the key; the flags above it are tested after the switch.
    const uint8_t key = uint8_t(ShortCut & 0xFF);
    Modifiers = 0;
    switch (key) {
    case 8:
    case 9:
    case 13: KeyChar = key; break;
    case 33: KeyChar = native::kPageUpFunctionKey; break;
    case 34: KeyChar = native::kPageDownFunctionKey; break;
    case 35: KeyChar = native::kEndFunctionKey; break;
    case 36: KeyChar = native::kHomeFunctionKey; break;
    case 37: KeyChar = native::kLeftArrowFunctionKey; break;
    case 38: KeyChar = native::kUpArrowFunctionKey; break;
    case 39: KeyChar = native::kRightArrowFunctionKey; break;
    case 40: KeyChar = native::kDownArrowFunctionKey; break;
    case 46: KeyChar = 127; break;
    default:
        if (key >= 112 && key <= 135) {
            // Function keys map one to one: 112 + 0xF694 gives U+F704, and so on up to key 135.
            KeyChar = char16_t(key + 0xF694);
        } else if (key >= 'A' && key <= 'Z') {
            // A letter key: its letter, upper-case with Shift.
            KeyChar = (ShortCut & scShift) ? char16_t(key) : char16_t(key + 32);
        } else if (key >= 96 && key <= 111) {
            // The number pad's keys (codes 97 to 111 are no letters): the digit or operator
            // they type, marked as the pad's so that the main keys' do not answer.
            KeyChar = key <= 105 ? char16_t(u'0' + key - 96) : u"*+,-./"[key - 106];
            Modifiers |= native::kKeyMaskNumericPad;
        } else {
            const rtl::String symbol = keySymbolText(key);
            // A one-character symbol text becomes the key character; any longer text falls back to
            // the key code itself.
            KeyChar = symbol.size() == 1 ? symbol[0] : char16_t(key);
        }
        break;
    }
    if (ShortCut & scCtrl)
        Modifiers |= native::kKeyMaskControl;
    if (ShortCut & scAlt)
        Modifiers |= native::kKeyMaskAlternate;
    if (ShortCut & scShift)
        Modifiers |= native::kKeyMaskShift;
    if (ShortCut & scCommand)
        Modifiers |= native::kKeyMaskCommand;
}

TShortCut ShortCut(uint16_t Key, fmx::TShiftState Shift)
{
    // Key 0x0141 has a high byte and gives 0, whatever the shift state.
    if (Key & 0xFF00)
        return 0;
    // Each modifier flag is added at most once to the key in the low byte.
    TShortCut result = Key;
    if (Shift & fmx::ssShift)
        result += scShift;
    if (Shift & fmx::ssCtrl)
        result += scCtrl;
    if (Shift & fmx::ssCommand)
        result += scCommand;
    if (Shift & fmx::ssAlt)
        result += scAlt;
    return result;
}

TShortCut ShortCutFromMessage(const TWMKey& Message)
{
    TShortCut result = Message.CharCode();
    if (GetKeyState(VK_SHIFT) < 0)
        result += scShift;
    if (GetKeyState(VK_CONTROL) < 0)
        result += scCtrl;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0)
        result += scCommand;
    if (Message.KeyData() & 0x20000000)
        result += scAlt;
    return result;
}

}
