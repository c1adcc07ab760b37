// The graphics module's start-up, shut-down and state: the screen's resolution, the
// stock objects, the shared-record managers of fonts, pens and brushes.
#include "vlmac/MacOS/Graphics.Attributes.h"

#include "platform/fmx/Canvas.h"
#include "vlmac/MacOS/Graphics.Caret.h"
#include "vlmac/MacOS/Graphics.Patterns.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/WinInternal.WinDC.h"

#include <memory>

namespace vlmac {

namespace {

std::unique_ptr<TResourceManager> fontManager;
std::unique_ptr<TResourceManager> penManager;
std::unique_ptr<TResourceManager> brushManager;
bool graphicsStarted = false;

}

int32_t ScreenLogPixels = 96;
HGDIOBJ StockPen = 0;
HGDIOBJ StockBrush = 0;
HGDIOBJ StockFont = 0;

TResourceManager& FontManager()
{
    // The first font may come before start-up.
    if (!fontManager)
        fontManager = std::make_unique<TResourceManager>(uint16_t(sizeof(TFontData)));
    return *fontManager;
}

TResourceManager& PenManager()
{
    if (!penManager)
        penManager = std::make_unique<TResourceManager>(uint16_t(sizeof(TPenData)));
    return *penManager;
}

TResourceManager& BrushManager()
{
    if (!brushManager)
        brushManager = std::make_unique<TBrushResourceManager>();
    return *brushManager;
}

void InitializeGraphics()
{
    if (graphicsStarted)
        return;
    graphicsStarted = true;
    ScreenLogPixels = 96;
    StockPen = GetStockObject(BLACK_PEN);
    StockBrush = GetStockObject(NULL_BRUSH);
    StockFont = GetStockObject(SYSTEM_FONT);
    InitDefFontData();
    FontManager();
    PenManager();
    BrushManager();
    CreatePatternManager();
    CreateCanvasList();
    rtl::RegisterIntegerConsts(FontCharsetType(), [](const rtl::String& ident, int32_t& value) {
        return IdentToCharset(ident, value);
    }, [](int32_t value, rtl::String& ident) { return CharsetToIdent(value, ident); });
    RegisterWinCaretShape();
}

void FinalizeGraphics()
{
    if (!graphicsStarted)
        return;
    graphicsStarted = false;
    UnregisterWinCaretShape();
    // The platform canvas manager's shared canvases go first.
    fmx::TCanvasManager::UnInitialize();
    FreePatternManager();
    FreeCanvasList();
    // Records still in use stay allocated; their objects release them into new
    // managers, which free them (and their handles) when the last user goes.
    fontManager.reset();
    penManager.reset();
    brushManager.reset();
}

}
