// The platform's services, registered by name: what a layer asks of the platform
// without naming the class that provides it. The platform's own services are registered
// when the registry is first used.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <vector>

namespace fmx {

// Raised for a service the platform does not have: "Unsupported platform service: %s".
RTL_EXCEPTION_CLASS(EUnsupportedPlatformService, rtl::Exception);

// Base of every service.
class IPlatformService {
public:
    virtual ~IPlatformService() = default;
};

class TPlatformServices {
public:
    // Registers the service under the name (it must live while registered); a name
    // registered already keeps its service.
    void AddPlatformService(rtl::StringView name, IPlatformService* service);
    void RemovePlatformService(rtl::StringView name);
    bool SupportsPlatformService(rtl::StringView name) const;
    // The service, or nullptr.
    IPlatformService* GetPlatformService(rtl::StringView name) const;
    // The service as T; EUnsupportedPlatformService naming it when there is none.
    template <class T>
    T& Require(rtl::StringView name) const
    {
        auto* service = dynamic_cast<T*>(GetPlatformService(name));
        if (!service)
            unsupported(name);
        return *service;
    }

private:
    [[noreturn]] static void unsupported(rtl::StringView name);
    struct TEntry {
        rtl::String Name;
        IPlatformService* Service;
    };
    std::vector<TEntry> FServices;
};

TPlatformServices& PlatformServices();

// ---- The mouse service ------------------------------------------------------------------

inline constexpr const char16_t* kMouseServiceName = u"IFMXMouseService";

// The pointer on the screen.
class IFMXMouseService : public IPlatformService {
public:
    // The pointer's position in screen coordinates.
    virtual rtl::TPointF GetMousePos() = 0;
    // Moves the pointer there.
    virtual void SetMousePos(const rtl::TPointF& point) = 0;
};

// ---- The menu service -------------------------------------------------------------------

// A shortcut: the virtual key in bits 0-7, modifier bits above.
using TShortCut = uint16_t;
constexpr TShortCut scCommand = 0x1000;   // the Ctrl key here
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;      // the Super key here
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

inline constexpr const char16_t* kMenuServiceName = u"IFMXMenuService";

// The texts of shortcuts, as menus show them.
class IFMXMenuService : public IPlatformService {
public:
    // Modifiers as Linux users read them ("Ctrl", "Super", "Alt", "Shift", each with a
    // "+"), then the key's name: "Ctrl+Shift+S", "Alt+F4", "Ctrl+Num +". Empty for a key
    // without a name.
    virtual rtl::String ShortCutToText(TShortCut shortCut) = 0;
    // Reads what ShortCutToText writes, without regard to case; 0 for any other text.
    virtual TShortCut TextToShortCut(rtl::StringView text) = 0;
};

// ---- The clipboard service --------------------------------------------------------------

inline constexpr const char16_t* kClipboardServiceName = u"IFMXClipboardService";

// Text on the system clipboard (the X CLIPBOARD selection, shared with the Windows-style
// layer's clipboard).
class IFMXClipboardService : public IPlatformService {
public:
    // The clipboard's text; False when it holds none (an empty value).
    virtual bool GetClipboard(rtl::String& text) = 0;
    virtual void SetClipboard(rtl::StringView text) = 0;
};

// ---- The window service -----------------------------------------------------------------

inline constexpr const char16_t* kWindowServiceName = u"IFMXWindowService";

// The windows of forms: which forms run a modal loop, and the request that the innermost
// loop start again after a native modal panel ran inside it.
class IFMXWindowService : public IPlatformService {
public:
    // The forms whose ShowModal runs, innermost last.
    std::vector<TCommonCustomForm*> ModalStack;
    // Set when a native panel ran its own modal loop inside a modal form's; the form's
    // loop clears it and goes on (a GTK dialog's loop leaves the form's loop intact).
    bool RestartModal = false;
};

// The platform's window service, which the service registry holds.
IFMXWindowService& WindowService();

}
