// [hint] The VCL-style hint window.
#include "vlmac/Controls.h"

#include "vlmac/MacOS/Graphics.Canvas.h"

namespace vlmac {

// ---- THintWindow -----------------------------------------------------------------------

THintWindow::THintWindow(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // The hint window's default background color.
    SetColor(0x0080FFFF);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A bordered popup. WS_EX_TOOLWINDOW is added only when NewStyleControls is set.
    Params.Style = WS_POPUP | WS_BORDER;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (NewStyleControls)
        Params.ExStyle = WS_EX_TOOLWINDOW;
}

bool THintWindow::IsHintMsg(const TMessage& Msg)
{
    const UINT m = Msg.Msg;
    // True for the keyboard messages up to 0x109, mouse buttons and wheels, nonclient mouse moves,
    // commands and the application's activation, key and system-command messages.
    return (m >= WM_KEYDOWN && m <= 0x109) || (m >= WM_LBUTTONDOWN && m <= WM_MOUSEHWHEEL) || m == WM_NCMOUSEMOVE
        || m == WM_COMMAND || m == CM_ACTIVATE || m == CM_DEACTIVATE || m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND;
}

void THintWindow::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // The window is transparent to hit tests, so mouse input goes to what lies beneath.
        Message.Result = -1;   // HTTRANSPARENT
        break;
    case WM_NCPAINT:
    case WM_PRINT:
        break;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        // While activating, the size is not changed.
        if (!FActivating) {
            // Sized to the caption as the paint canvas measures it.
            if (fmx::TCanvas* canvas = GetCanvas()) {
                // Adds 6 to the width and 4 to the height, so text 50 by 13 gives 56 by 17.
                SetWidth(TCanvasCHelper::TextWidth(*canvas, GetText()) + 6);
                SetHeight(TCanvasCHelper::TextHeight(*canvas, GetText()) + 4);
            }
        }
        break;
    default:
        TCustomControl::Dispatch(Message);
        break;
    }
}

}
