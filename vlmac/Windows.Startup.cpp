// [start-up] The Windows unit's start-up and shut-down: the clipboard, the layer's cursor
// service, the cursors and the screen's device context.
#include "vlmac/WinInternal.Cursors.h"

#include "platform/fmx/CursorService.h"
#include "vlmac/Windows.h"

#include <memory>

namespace vlmac {

namespace {

std::unique_ptr<TWinCursorService> cursorService;
fmx::ICursorService* replacedService = nullptr;

}

void InitializeWindows()
{
    if (cursorService)
        return;
    InitializeClipboard();
    cursorService = std::make_unique<TWinCursorService>();
    replacedService = fmx::SetCursorService(cursorService.get());
}

void FinalizeWindows()
{
    if (cursorService) {
        fmx::SetCursorService(replacedService);
        cursorService.reset();
    }
    FreeCursors();
    FinalizeClipboard();
    FinalizeWindowsDC();
}

}
