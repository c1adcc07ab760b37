// VLMac.Forms, helpers (Forms.cpp): the parent form of a control, accelerator
// characters, and the mouse-key words as shift states.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/String.h"

#include <cstdint>

namespace fmx {
class TCustomForm;
}

namespace vlmac {

using fmx::TShiftState;

// The platform form a control sits on: with TopForm the object at the top of its parent
// chain, else the first platform form up the chain; nullptr when that object is no
// platform form. A control being designed always looks for the nearest form.
fmx::TCustomForm* GetParentForm(fmx::TFmxObject* Control, bool TopForm = true);

// The caption's hotkey character is the character of the virtual key VK, compared
// without regard to case. A caption without hotkey never matches.
bool IsAccel(uint16_t VK, rtl::StringView Str);

// The mouse-key word of a mouse message (all the bits of the table beside MouseKeysOf in
// Controls.h) as a shift state; ssAlt also when the Alt key is down now.
TShiftState KeysToShiftState(uint16_t Keys);
// The shift state as a mouse-key word (the reverse, all bits).
uint16_t ShiftStateToKeys(TShiftState Shift);
// The modifier keys down now (GetKeyState): Shift, Ctrl (the Super key here), Alt and
// Command (the Ctrl key here).
TShiftState GetShiftState();

}
