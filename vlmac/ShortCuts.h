// Shortcuts: their texts and their key equivalents on native menus. Below the controls,
// so that the menu functions of the system layer and the menu unit share them.
#pragma once

#include "platform/fmx/PlatformServices.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/String.h"
#include "vlmac/Messages.h"

#include <cstdint>

namespace vlmac {

// A shortcut: the virtual key in bits 0-7; scCommand (the Ctrl key here), scShift,
// scCtrl (the Super key here) and scAlt above.
using fmx::TShortCut;
using fmx::scAlt;
using fmx::scCommand;
using fmx::scCtrl;
using fmx::scNone;
using fmx::scShift;

// The shortcut's text through the platform's menu service ("Ctrl+Shift+S"); raises
// EUnsupportedPlatformService naming "IFMXMenuService" when the platform has none.
rtl::String ShortCutToText(TShortCut ShortCut);
// The shortcut a text names, through the same service; 0 for a text it does not read.
TShortCut TextToShortCut(rtl::StringView Text);

// The key equivalent of a shortcut as native menus take it: one character (the function
// keys' characters U+F700 and up for keys that type none) and the modifier mask
// (native::kKeyMask*).
void ShortCutToKeyEquivalent(TShortCut ShortCut, char16_t& KeyChar, uint32_t& Modifiers);

// The shortcut of a key and shift state: 0 for a key with a high byte; otherwise the key
// plus scShift, scCtrl, scCommand and scAlt for the modifiers held.
TShortCut ShortCut(uint16_t Key, fmx::TShiftState Shift);
// The shortcut of a key message: its key code plus the modifiers GetKeyState reports now
// (Shift, Ctrl as the Super key, the Windows keys as the Ctrl key) and scAlt for key
// data bit 29.
TShortCut ShortCutFromMessage(const TWMKey& Message);

}
