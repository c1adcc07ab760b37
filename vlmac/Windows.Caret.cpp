// [caret] The caret class of the windowed controls and DestroyCaret.
#include "vlmac/WinInternal.Cursors.h"

#include "platform/fmx/Controls.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Windows.h"

namespace vlmac {

namespace {

// Set by each caret's constructor and cleared by any caret's destructor; DestroyCaret reaches the
// caret only through it.
TWinCaret* lastWinCaret = nullptr;

}

TWinCaret::TWinCaret(fmx::TControl* AOwner) : TCaret(AOwner)
{
    lastWinCaret = this;
}

TWinCaret::~TWinCaret()
{
    lastWinCaret = nullptr;
}

TWinCaret* LastWinCaret()
{
    return lastWinCaret;
}

BOOL DestroyCaret()
{
    if (!lastWinCaret)
        return TRUE;
    // No caret counts as success; a caret whose owner is not a windowed control fails with FALSE.
    auto* control = dynamic_cast<IWinControl*>(lastWinCaret->Owner());
    if (!control)
        return FALSE;
    control->ReplaceCaret(nullptr);
    return TRUE;
}

}
