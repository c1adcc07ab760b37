#include "vlmac/Units.h"

#include "vlmac/ActnList.h"
#include "vlmac/AppEvnts.h"
#include "vlmac/Clipbrd.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/Controls.h"
#include "vlmac/Buttons.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/FMXEdit.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Menus.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/NativeBitmap.h"
#include "vlmac/Themes.h"
#include "vlmac/pngimage.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/UnitList.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"
#include "vlmac/WinInternal.h"

#include <array>

namespace vlmac {

namespace {

// In link order: the lower units first. Shut-down runs from the end.
constexpr std::array kUnits {
    TUnitEntry { "VLMac.WinInternal", nullptr, FinalizeWinInternal },   // handle tables; no start-up
    TUnitEntry { "VLMac.WinInternal.WinDC", nullptr, FinalizeWinDC },   // stock objects; no start-up
    TUnitEntry { "VLMac.Fonts", nullptr, FinalizeFonts },                // font layout cache; no start-up
    // the command-id pool, the popup list and the item stack; the menu classes
    TUnitEntry { "VLMac.Menus", InitializeMenus, FinalizeMenus },
    // the action classes for form resources
    TUnitEntry { "VLMac.ActnList", RegisterActionClasses, nullptr },
    // the edit's enumeration aliases ("smNone" ... "vtFloat") and its style
    TUnitEntry { "VLMac.FMXEdit", InitializeFMXEdit, FinalizeFMXEdit },
    // the formats "Vantrel Picture" and "Vantrel Component"; at shut-down the singleton
    TUnitEntry { "VLMac.Clipbrd", InitializeClipbrd, FinalizeClipbrd },
    // "PNG" with the picture class
    TUnitEntry { "VLMac.pngimage", InitializePngImage, FinalizePngImage },
    // the application-events components join the control class group of form streams
    TUnitEntry { "VLMac.AppEvnts", InitializeAppEvnts, FinalizeAppEvnts },
    // the canvas class behind every platform canvas, the stock font
    TUnitEntry { "VLMac.FMXCanvasEx", InitializeFMXCanvasEx, FinalizeFMXCanvasEx },
    // the palette BMP reader in front of the platform's image decoders
    TUnitEntry { "VLMac.NativeBitmap", InitializeNativeBitmap, FinalizeNativeBitmap },
    // graphics: the screen resolution, stock handles, default font, shared attribute
    // records and charset identifiers; at shut-down first the platform canvas manager's
    // shared canvases
    TUnitEntry { "VLMac.Graphics", InitializeGraphics, FinalizeGraphics },
    // the registries of picture file formats and clipboard formats, made on first use
    TUnitEntry { "VLMac.Graphics.Formats", nullptr, FreeGraphicFormats },
    // the theme object, made on first use; no start-up
    TUnitEntry { "VLMac.Themes", nullptr, FinalizeThemes },
    // the enumeration aliases and cursor names of form resources, the control-canvas
    // list, the control class group; at shut-down also the mouse object
    TUnitEntry { "VLMac.Controls", InitializeControls, FinalizeControls },
    // the cursor service; at shut-down also GetDC(0)'s shared bitmap
    TUnitEntry { "VLMac.Windows", InitializeWindows, FinalizeWindows },
    // the screen's cursors and resolution, TForm in the control class group, the
    // controls layer's services for the system layer, the frame and scroll-box styles;
    // at shut-down the screen's fonts
    TUnitEntry { "VLMac.Forms", InitializeForms, FinalizeForms },
    // the standard controls' styles; TScrollBar as the own scroll bars of windowed controls
    TUnitEntry { "VLMac.StdCtrls", InitializeStdCtrls, FinalizeStdCtrls },
    // the open and save dialog classes for form resources
    TUnitEntry { "VLMac.Dialogs", InitializeDialogs, FinalizeDialogs },
    // the shapes, image and splitter classes for form resources
    TUnitEntry { "VLMac.ExtCtrls", InitializeExtCtrls, FinalizeExtCtrls },
    // the common controls' classes for form resources and their styles
    TUnitEntry { "VLMac.ComCtrls", InitializeComCtrls, FinalizeComCtrls },
    // nothing at start-up; at shut-down the stock buttons' glyphs
    TUnitEntry { "VLMac.Buttons", InitializeButtons, FinalizeButtons },
};

TUnitList unitList { kUnits };

}

std::vector<const char*> UnitNames()
{
    return unitList.Names();
}

void InitializeUnits()
{
    unitList.Initialize();
}

void FinalizeUnits()
{
    unitList.Finalize();
}

}
