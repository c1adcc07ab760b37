/*
 * Helpers that find the form holding a control, test a key against a caption's hotkey, and build
 * shift states from the held modifier keys or from mouse-key flags.
 */
#include "vlmac/MacOS/Forms.Helpers.h"

#include "platform/fmx/Forms.h"
#include "vlmac/Controls.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/Windows.h"

namespace vlmac {

namespace {

bool keyDown(int vk)
{
    // A negative state means the key is held down right now.
    return GetKeyState(vk) < 0;
}

}

fmx::TCustomForm* GetParentForm(fmx::TFmxObject* Control, bool TopForm)
{
    if (!Control)
        return nullptr;
    // At design time the search stops at the nearest form, whatever TopForm asks.
    if (Control->ComponentState() & rtl::csDesigning)
        TopForm = false;
    fmx::TFmxObject* object = Control;
    // With TopForm the climb reaches the root; otherwise the first form met wins. Null when the
    // object it stops on is no form.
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
    // Compares case-insensitively against the key code taken as a single character.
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

}
