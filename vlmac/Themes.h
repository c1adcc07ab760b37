// VLMac.Themes: the theme interface the standard controls ask. Themes are never enabled
// here: every drawing request draws nothing, element details are empty and only three
// system colours are known, so controls take their unthemed paths.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Types.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <array>
#include <cstdint>

namespace vlmac {

enum class TThemedElement : uint8_t {
    teButton, teClock, teComboBox, teEdit, teExplorerBar, teHeader, teListView, teMenu,
    tePage, teProgress, teRebar, teScrollBar, teSpin, teStartPanel, teStatus, teTab,
    teTaskBand, teTaskBar, teToolBar, teToolTip, teTrackBar, teTrayNotify, teTreeview,
    teWindow,
};
constexpr size_t kThemedElementCount = 24;

struct TThemedElementDetails {
    TThemedElement Element = TThemedElement::teButton;
    int Part = 0;
    int State = 0;
};

// One theme handle per element; none is ever opened.
using TThemeData = std::array<uintptr_t, kThemedElementCount>;

class TThemeServices : public rtl::TObject {
    RTL_CLASS(TThemeServices)
public:
    // Themes unavailable, then UpdateThemes.
    TThemeServices();
    virtual void DoOnThemeChange();

    // Themes are off.
    void UpdateThemes() { FUseThemes = false; }
    // UpdateThemes, then OnThemeChange.
    void ApplyThemeChange();
    // Available, in use and new common controls: never here.
    bool GetThemesEnabled() const { return FThemesAvailable && FUseThemes && FNewComCtrls; }
    bool ThemesEnabled() const { return GetThemesEnabled(); }
    bool Enabled() const { return GetThemesEnabled(); }
    uintptr_t GetTheme(TThemedElement Element) const { return FThemeData[size_t(Element)]; }

    // Every themed part enumeration of the VCL interface gives empty details.
    template <class TThemedPart>
    TThemedElementDetails GetElementDetails(TThemedPart) const { return {}; }

    COLORREF ColorToRGB(COLORREF Color) const { return Color; }
    // A system colour with details: the element theme's colour for it, always 0 here.
    COLORREF ColorToRGB(COLORREF Color, const TThemedElementDetails* Details) const;
    // $FFFFFF, clBtnFace ($F0F0F0) and clBtnShadow ($A0A0A0); any other colour raises
    // EVLMACNotImplemented.
    COLORREF GetSystemColor(COLORREF Color) const;
    template <class... Args>
    rtl::TRect ContentRect(Args&&...) const { return {}; }
    // The drawing requests: nothing is drawn.
    template <class... Args>
    bool DrawEdge(Args&&...) const { return false; }
    template <class... Args>
    bool DrawElement(Args&&...) const { return false; }
    template <class... Args>
    bool DrawIcon(Args&&...) const { return false; }
    template <class... Args>
    bool DrawText(Args&&...) const { return false; }
    template <class... Args>
    bool DrawParentBackground(Args&&...) const { return false; }
    template <class... Args>
    void PaintBorder(Args&&...) const { }
    template <class... Args>
    bool HasTransparentParts(Args&&...) const { return false; }

    const rtl::TNotifyEvent& GetOnThemeChange() const { return FOnThemeChange; }
    void SetOnThemeChange(const rtl::TNotifyEvent& e) { FOnThemeChange = e; }

private:
    bool FNewComCtrls = false;
    bool FThemesAvailable = false;
    bool FUseThemes = false;
    TThemeData FThemeData {};
    rtl::TNotifyEvent FOnThemeChange;
};

// The style engine's hooks: the abstract two raise the abstract-method error, the
// registrations do nothing.
class TCustomStyleEngine : public rtl::TObject {
    RTL_CLASS(TCustomStyleEngine)
public:
    virtual bool HandleMessage(rtl::TObject* Control, TMessage& Message);
    virtual void Notification(int Operation, void* Data);
    virtual void RegisterStyleHook(rtl::TObject*, rtl::TObject*) { }
    virtual void UnRegisterStyleHook(rtl::TObject*, rtl::TObject*) { }
    static void RegisterSysStyleHook(const rtl::String&, rtl::TObject*) { }
    static void UnRegisterSysStyleHook(const rtl::String&, rtl::TObject*) { }
};

// Makes the theme object; the class variable names the class to make.
using TThemeServicesClass = TThemeServices* (*)();
TThemeServicesClass SetThemeServicesClass(TThemeServicesClass factory);

// The theme object, made on first use; the same object every time.
TThemeServices& ThemeServices();
TThemeServices& StyleServices();
// Frees the theme object (the unit's shut-down).
void FinalizeThemes();

}
