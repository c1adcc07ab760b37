#include "vlmac/MacOS/Forms.Helpers.h"

#include "platform/fmx/Forms.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/Windows.h"

#include <array>

namespace vlmac {

namespace {

// Mouse-key word bit -> shift-state flag; one row per bit, both directions read it.
struct TKeyBit {
    uint16_t Key;
    TShiftState Shift;
};
constexpr std::array<TKeyBit, 11> kKeyBits { {
    { 0x0004, fmx::ssShift },        // MK_SHIFT
    { 0x0008, fmx::ssCtrl },         // MK_CONTROL
    { 0x0001, fmx::ssLeft },         // MK_LBUTTON
    { 0x0002, fmx::ssRight },        // MK_RBUTTON
    { 0x0010, fmx::ssMiddle },       // MK_MBUTTON
    { 0x0020, fmx::ssCommand },
    { 0x0040, fmx::ssAlt },
    { 0x0080, fmx::ssTouch },
    { 0x0100, fmx::ssPen },
    { 0x0200, fmx::ssDouble },
    { 0x0400, fmx::ssHorizontal },
} };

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
    TShiftState shift = 0;
    for (const TKeyBit& bit : kKeyBits)
        if (Keys & bit.Key)
            shift |= bit.Shift;
    if (keyDown(VK_MENU))
        shift |= fmx::ssAlt;
    return shift;
}

uint16_t ShiftStateToKeys(TShiftState Shift)
{
    uint16_t keys = 0;
    for (const TKeyBit& bit : kKeyBits)
        if (Shift & bit.Shift)
            keys |= bit.Key;
    return keys;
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
