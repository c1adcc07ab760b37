// VLMac.CommDlg: the Win32-style colour chooser. ChooseColor runs the library's own
// colour dialog, which lives in a layer above this one: that layer registers it here
// as a colour chooser when its units start.
#pragma once

#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.WinTypes.h"

namespace vlmac {

constexpr DWORD CC_RGBINIT = 0x1;
constexpr DWORD CC_FULLOPEN = 0x2;
constexpr DWORD CC_PREVENTFULLOPEN = 0x4;
constexpr DWORD CC_SHOWHELP = 0x8;
constexpr DWORD CC_ENABLEHOOK = 0x10;
constexpr DWORD CC_SOLIDCOLOR = 0x80;
constexpr DWORD CC_ANYCOLOR = 0x100;

struct TChooseColor {
    DWORD lStructSize = 0;
    HWND hWndOwner = 0;
    HINSTANCE hInstance = 0;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr;
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCWSTR lpTemplateName = nullptr;
};

// The colour dialog behind ChooseColor: shows Color and, on OK, returns true with the
// chosen colour in Color.
class IColorChooser {
public:
    virtual ~IColorChooser() = default;
    virtual bool ChooseColor(TColor& Color) = 0;
};

// Not owned; nullptr removes it. Returns the previous one.
IColorChooser* SetColorChooser(IColorChooser* Chooser);

// Runs the colour dialog on CC.rgbResult; on OK the chosen colour replaces it and the
// result is TRUE. Nothing else of the record is read or written. Without a registered
// chooser raises EVLMACNotImplemented "ChooseColor".
BOOL ChooseColor(TChooseColor& CC);

}
