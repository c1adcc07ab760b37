/*
 * Provides the platform's default services and the registry that holds them by name.
 * PlatformServices() builds the registry once, on first call. At that point it registers the menu,
 * mouse, clipboard, dialog, window and picker services, all held in function-local or static
 * objects that outlive the registry. Lookups compare names exactly and scan the list in order. The
 * menu service turns shortcuts into text and back through the shared key and modifier tables.
 */
#include "platform/fmx/PlatformServices.h"

#include "platform/fmx/Dialogs.h"
#include "platform/fmx/Pickers.h"
#include "platform/native/Cursor.h"
#include "platform/native/Pasteboard.h"

#include <array>
#include <memory>

namespace fmx {

namespace {

// The key names, by virtual key.
struct TKeyName {
    uint8_t Key;
    const char16_t* Name;
};
// A key missing from this table and outside the ranges that keyName computes has no name, so its
// shortcuts have no text.
constexpr TKeyName kNamedKeys[] = {
    { 8, u"Backspace" }, { 9, u"Tab" }, { 13, u"Enter" }, { 27, u"Esc" }, { 32, u"Space" },
    { 33, u"Page Up" }, { 34, u"Page Down" }, { 35, u"End" }, { 36, u"Home" },
    { 37, u"Left" }, { 38, u"Up" }, { 39, u"Right" }, { 40, u"Down" }, { 45, u"Insert" }, { 46, u"Delete" },
    { 106, u"Num *" }, { 107, u"Num +" }, { 108, u"Num ," }, { 109, u"Num -" }, { 110, u"Num ." }, { 111, u"Num /" },
    { 144, u"Num Lock" }, { 145, u"Scroll Lock" },
    { 186, u";" }, { 187, u"=" }, { 188, u"," }, { 189, u"-" }, { 190, u"." }, { 191, u"/" }, { 192, u"`" },
    { 219, u"[" }, { 220, u"\\" }, { 221, u"]" }, { 222, u"'" },
};

// The modifiers in the order they are written.
struct TModifierName {
    TShortCut Bit;
    const char16_t* Name;
};
// The order of this table sets the order of modifiers in the text. For example, scCommand|scShift
// with 'S' gives "Ctrl+Shift+S".
constexpr TModifierName kModifierNames[] = {
    { scCommand, u"Ctrl+" },
    { scCtrl, u"Super+" },
    { scAlt, u"Alt+" },
    { scShift, u"Shift+" },
};

rtl::String keyName(uint8_t key)
{
    // Digits and capital letters use their own code as their name. For example, key 65 gives "A".
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return rtl::String(1, char16_t(key));
    // Keys 96 to 105 are the keypad digits: key 99 gives "Num 3".
    if (key >= 96 && key <= 105)
        return u"Num " + rtl::String(1, char16_t(u'0' + key - 96));
    // Keys 112 to 135 give F1 to F24: key 115 gives "F4".
    if (key >= 112 && key <= 135)
        return u"F" + rtl::IntToStr(key - 111);
    for (const TKeyName& named : kNamedKeys) {
        if (named.Key == key)
            return named.Name;
    }
    return {};
}

bool startsWithText(rtl::StringView text, rtl::StringView prefix)
{
    return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

class TMenuService final : public IFMXMenuService {
public:
    rtl::String ShortCutToText(TShortCut shortCut) override
    {
        rtl::String name = keyName(uint8_t(shortCut & 0xFF));
        // A key without a name gives empty text, even when modifiers are set.
        if (name.empty())
            return {};
        rtl::String text;
        for (const TModifierName& modifier : kModifierNames) {
            if (shortCut & modifier.Bit)
                text += modifier.Name;
        }
        return text + name;
    }

    TShortCut TextToShortCut(rtl::StringView text) override
    {
        TShortCut modifiers = 0;
        // Passes repeat until none of them strips a modifier, so modifiers are accepted in any
        // order. For example, "shift+alt+f4" strips Shift, then Alt, and leaves "f4".
        for (bool found = true; found;) {
            found = false;
            for (const TModifierName& modifier : kModifierNames) {
                const rtl::StringView name = modifier.Name;
                // A modifier is stripped only when text remains after it, so "Alt+" alone is kept
                // whole, matches no key, and gives 0.
                if (text.size() > name.size() && startsWithText(text, name)) {
                    modifiers |= modifier.Bit;
                    text.remove_prefix(name.size());
                    found = true;
                }
            }
        }
        if (text.empty())
            return 0;
        // Every key code is tried, and the first one whose name matches without regard to case is
        // returned. For example, "f4" with Shift and Alt gives 0xA000 | 115.
        for (int key = 1; key < 256; ++key) {
            const rtl::String name = keyName(uint8_t(key));
            if (!name.empty() && rtl::SameText(name, text))
                return TShortCut(modifiers | key);
        }
        return 0;
    }
};

class TMouseService final : public IFMXMouseService {
public:
    rtl::TPointF GetMousePos() override
    {
        const rtl::TPoint p = native::PointerPosition();
        return { float(p.X), float(p.Y) };
    }
    void SetMousePos(const rtl::TPointF& point) override
    {
        // The conversion to int truncates fractional coordinates toward zero.
        native::WarpPointer({ int(point.X), int(point.Y) });
    }
};

class TClipboardService final : public IFMXClipboardService {
public:
    bool GetClipboard(rtl::String& text) override
    {
        native::TPasteboard& board = native::GeneralPasteboard();
        // Another program may have taken the selection since we last looked.
        if (!board.Owned())
            board.Refresh();
        // The result is whatever the pasteboard's ReadString reports.
        return board.ReadString(text);
    }
    void SetClipboard(rtl::StringView text) override { native::GeneralPasteboard().WriteString(text); }
};

}

void TPlatformServices::AddPlatformService(rtl::StringView name, IPlatformService* service)
{
    // A name that is already registered keeps its first service; the new one is ignored.
    if (!SupportsPlatformService(name))
        FServices.push_back({ rtl::String(name), service });
}

void TPlatformServices::RemovePlatformService(rtl::StringView name)
{
    // Every entry with this exact name is removed; a missing name does nothing.
    std::erase_if(FServices, [&](const TEntry& entry) { return entry.Name == name; });
}

bool TPlatformServices::SupportsPlatformService(rtl::StringView name) const
{
    return GetPlatformService(name) != nullptr;
}

IPlatformService* TPlatformServices::GetPlatformService(rtl::StringView name) const
{
    // The list is scanned in order and names are compared exactly, so case matters.
    for (const TEntry& entry : FServices) {
        if (entry.Name == name)
            return entry.Service;
    }
    return nullptr;
}

void TPlatformServices::unsupported(rtl::StringView name)
{
    // The exception names the missing service in its message; Require calls this when the lookup
    // or the cast fails.
    throw EUnsupportedPlatformService(rtl::Format(u"Unsupported platform service: %s", { name }));
}

IFMXWindowService& WindowService()
{
    // One window service object is made on first call, and the registry holds this same object.
    static IFMXWindowService service;
    return service;
}

namespace {

// The platform's picker factory: its pickers hold the values and events; a library that
// shows lists natively makes its own pickers from this factory.
class TPickerService final : public IFMXPickerService {
public:
    // Each call returns a new picker, which the caller owns, bound to this service.
    TCustomListPicker* CreateListPicker() override { return new TCustomListPicker(this); }
};

}

TPlatformServices& PlatformServices()
{
    // These statics are built before the registry that points at them, so they are destroyed after
    // it.
    static TPickerService pickerService;
    static TMenuService menuService;
    static TMouseService mouseService;
    static TClipboardService clipboardService;
    // The lambda runs once, during the thread-safe initialization of the static, and the registry
    // it fills is moved into services.
    static TPlatformServices services = [] {
        TPlatformServices s;
        s.AddPlatformService(kMenuServiceName, &menuService);
        s.AddPlatformService(kMouseServiceName, &mouseService);
        s.AddPlatformService(kClipboardServiceName, &clipboardService);
        s.AddPlatformService(kDialogServiceName, &PlatformDialogService());
        s.AddPlatformService(kWindowServiceName, &WindowService());
        s.AddPlatformService(kPickerServiceName, &pickerService);
        return s;
    }();
    return services;
}

}
