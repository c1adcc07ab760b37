// Hotkey markers in captions: the "&" before a menu or button caption's access key.
// Pure helpers at the bottom of the library, so that the text functions of the system
// layer, the menus and the controls share one reading of a caption.
#pragma once

#include "platform/rtl/String.h"

namespace vlmac {

// The caption without its "&" markers. Scanning from the left, each "&" is deleted and
// the character after it is kept and passed over, so "&&" leaves one "&". With `farEast`
// an "&" between "(" and one unit followed by ")" goes with those three: "Datei(&F)" is
// "Datei". A surrogate pair is passed over whole, never split.
rtl::String StripHotkey(rtl::StringView text, bool farEast);
// As above, far-east when the system locale is (SysLocale.FarEast).
rtl::String StripHotkey(rtl::StringView text);
// The captions are equal without their hotkey markers and without regard to case.
bool AnsiSameCaption(rtl::StringView A, rtl::StringView B);

// The caption's hotkey character: the unit after the last single "&" ("&&" is passed
// over as a pair), or empty when there is none. A surrogate unit is never a hotkey.
rtl::String GetHotkey(rtl::StringView text);

}
