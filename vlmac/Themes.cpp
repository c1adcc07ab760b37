/*
 * Keeps one process-wide theme object, made on first request by a replaceable factory and freed by
 * FinalizeThemes. ThemeServices and StyleServices both return that object, so
 * SetThemeServicesClass only changes what is made if it runs before the first request or after
 * FinalizeThemes. ApplyThemeChange resets themes to off before firing the change handler.
 */
#include "vlmac/Themes.h"

#include "platform/rtl/SysUtils.h"
#include "vlmac/Windows.h"

#include <memory>

namespace vlmac {

namespace {

TThemeServices* makeThemeServices()
{
    return new TThemeServices();
}

// The factory the next ThemeServices call uses while no object exists.
TThemeServicesClass themeServicesClass = makeThemeServices;
std::unique_ptr<TThemeServices> themeServices;

}

TThemeServices::TThemeServices()
{
    FThemesAvailable = false;
    FNewComCtrls = false;
    UpdateThemes();
}

void TThemeServices::DoOnThemeChange()
{
    if (FOnThemeChange)
        FOnThemeChange(this);
}

void TThemeServices::ApplyThemeChange()
{
    UpdateThemes();
    DoOnThemeChange();
}

COLORREF TThemeServices::ColorToRGB(COLORREF Color, const TThemedElementDetails* Details) const
{
    // No element theme is open: its system colours are all 0.
    if (int32_t(Color) < 0 && Details)
        return 0;
    // Ordinary RGB values, and system colours without details, pass through unchanged.
    return Color;
}

COLORREF TThemeServices::GetSystemColor(COLORREF Color) const
{
    switch (Color) {
    case 0xFFFFFF: return 0xFFFFFF;
    case 0xFF00000F: return 0xF0F0F0;   // clBtnFace
    case 0xFF000010: return 0xA0A0A0;   // clBtnShadow
    default: NotImplemented(u"TThemeServices.GetSystemColor: Color not implemented");
    }
}

bool TCustomStyleEngine::HandleMessage(rtl::TObject*, TMessage&)
{
    rtl::AbstractError();
}

void TCustomStyleEngine::Notification(int, void*)
{
    rtl::AbstractError();
}

TThemeServicesClass SetThemeServicesClass(TThemeServicesClass factory)
{
    TThemeServicesClass previous = themeServicesClass;
    // A null factory restores the default maker.
    themeServicesClass = factory ? factory : makeThemeServices;
    return previous;
}

TThemeServices& ThemeServices()
{
    // After FinalizeThemes this makes a fresh object from the current factory.
    if (!themeServices)
        themeServices.reset(themeServicesClass());
    return *themeServices;
}

TThemeServices& StyleServices()
{
    return ThemeServices();
}

void FinalizeThemes()
{
    themeServices.reset();
}

}
