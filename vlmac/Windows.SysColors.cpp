#include "vlmac/Windows.h"

#include <array>

namespace vlmac {

namespace {

// The platform's colour scheme as this layer reports it: a fixed light scheme (the
// platform answers in its own colours; here they are fixed once so that drawing does
// not depend on the desktop theme). Values are 0x00BBGGRR.
constexpr COLORREF black = 0x000000;
constexpr COLORREF white = 0xFFFFFF;
constexpr COLORREF scrollBarGray = 0xC0C0C0;
constexpr COLORREF frameGray = 0xC2C7CD;
constexpr COLORREF disabledTextGray = 0x8F8E8B;
constexpr COLORREF selectionBlue = 0xE48435;
constexpr COLORREF controlHighlight = 0xFFFFFF;

constexpr std::array<COLORREF, 30> sysColors = {
    scrollBarGray,      // COLOR_SCROLLBAR: scroll-bar colour
    white,              // COLOR_BACKGROUND: control background
    black,              // COLOR_ACTIVECAPTION: window-frame text
    disabledTextGray,   // COLOR_INACTIVECAPTION: disabled control text
    frameGray,          // COLOR_MENU: window frame
    0xFFFFFF,           // COLOR_WINDOW
    frameGray,          // COLOR_WINDOWFRAME: window frame
    white,              // COLOR_MENUTEXT: selected menu-item text
    black,              // COLOR_WINDOWTEXT: text
    black,              // COLOR_CAPTIONTEXT: control text
    frameGray,          // COLOR_ACTIVEBORDER: window frame
    frameGray,          // COLOR_INACTIVEBORDER: window frame
    white,              // COLOR_APPWORKSPACE: control background
    controlHighlight,   // COLOR_HIGHLIGHT: control highlight
    black,              // COLOR_HIGHLIGHTTEXT: selected text
    0xF0F0F0,           // COLOR_BTNFACE
    0xA0A0A0,           // COLOR_BTNSHADOW
    black,              // COLOR_GRAYTEXT: control text
    0x000000,           // COLOR_BTNTEXT
    disabledTextGray,   // COLOR_INACTIVECAPTIONTEXT: disabled control text
    0xFFFFFF,           // COLOR_BTNHIGHLIGHT
    black,              // COLOR_3DDKSHADOW
    black,              // COLOR_3DLIGHT
    black,              // COLOR_INFOTEXT
    black,              // COLOR_INFOBK
    black,              // 25 (no Win32 name)
    black,              // COLOR_HOTLIGHT
    black,              // COLOR_GRADIENTACTIVECAPTION
    black,              // COLOR_GRADIENTINACTIVECAPTION
    selectionBlue,      // COLOR_MENUHILIGHT: selected menu item
};
static_assert(sysColors.size() == COLOR_MENUHILIGHT + 1);

}

COLORREF GetSysColor(int nIndex)
{
    // COLOR_MENUBAR and everything past it, or below 0, answer black.
    if (nIndex < 0 || nIndex >= static_cast<int>(sysColors.size()))
        return black;
    return sysColors[static_cast<size_t>(nIndex)];
}

}
