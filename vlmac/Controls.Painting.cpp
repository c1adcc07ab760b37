// [painted] TGraphicControl, TCustomControl and TWinControlContent.
#include "vlmac/Controls.h"

#include "vlmac/MacOS/Graphics.Canvas.h"

#include <cairo.h>

namespace vlmac {

// Holds the recall objects for the canvas's platform state, font, pen and brush. Members are built
// in declaration order and destroyed in reverse, so the brush is put back first and the platform
// state last.
struct TPaintCanvasRecall::TState {
    explicit TState(fmx::TCanvas& canvas)
        : Platform(canvas), Font(&TCanvasCHelper::Font(canvas)), Pen(&TCanvasCHelper::Pen(canvas)),
          Brush(&TCanvasCHelper::Brush(canvas))
    {
    }
    TCanvasRecall Platform;
    TFontRecall Font;
    TPenRecall Pen;
    TBrushRecall Brush;
};

// With no cairo context, only the canvas objects are saved and restored.
TPaintCanvasRecall::TPaintCanvasRecall(fmx::TCanvas& Canvas) : FContext(TCanvasCHelper::GetCGContext(Canvas))
{
    // The cairo state first, so it is put back last.
    if (FContext)
        cairo_save(FContext);
    // If building the recalls throws, the destructor never runs. The cairo save is undone here
    // before the exception is rethrown, so the context's save and restore calls stay paired.
    try {
        FState = std::make_unique<TState>(Canvas);
    } catch (...) {
        if (FContext)
            cairo_restore(FContext);
        throw;
    }
}

TPaintCanvasRecall::~TPaintCanvasRecall()
{
    // The canvas recalls go first, while the painted cairo state is still current, and the cairo
    // state is restored last. This mirrors the order of construction.
    FState.reset();
    if (FContext)
        cairo_restore(FContext);
}

// ---- TGraphicControl -------------------------------------------------------------------

void TGraphicControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINT)
        WMPaint(Message);
    else
        TVclControl::Dispatch(Message);
}

// The message's contents are not used. Without a canvas nothing is painted.
void TGraphicControl::WMPaint(TMessage&)
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // The canvas's font, pen, brush and drawing state come back even when Paint raises.
    TPaintCanvasRecall recall(*canvas);
    // The pen position starts at the control's origin for every Paint.
    TCanvasCHelper::MoveTo(*canvas, 0, 0);
    Paint();
}

// ---- TCustomControl --------------------------------------------------------------------

void TCustomControl::Dispatch(TMessage& Message)
{
    if (Message.Msg == WM_PAINT)
        WMPaint(Message);
    else
        TWinControl::Dispatch(Message);
}

// The flag marks the span in which PaintHandler runs on behalf of the custom control.
void TCustomControl::WMPaint(TMessage& Message)
{
    // Left set when Paint raises, as the paint handler leaves it.
    FControlState |= csCustomPaint;
    PaintHandler(Message);
    FControlState &= ~csCustomPaint;
}

// The device context is ignored; drawing goes to the control's own canvas. The pen is reset to
// width 1 and style 0, and the brush is taken from the control, before Paint runs.
void TCustomControl::PaintWindow(HDC)
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    TPen& pen = TCanvasCHelper::Pen(*canvas);
    pen.SetWidth(1);
    pen.SetStyle(TPenStyle(0));
    TCanvasCHelper::SetBrush(*canvas, GetBrush());
    Paint();
}

// ---- TWinControlContent --------------------------------------------------------------

TWinControlContent::TWinControlContent(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    // The content control refuses child controls, counts as styled, and takes its parent's
    // background.
    FControlStyle &= ~csAcceptsControls;
    FIsStyledControl = true;
    SetParentBackground(true);
}

void TWinControlContent::Loaded()
{
    TWinControl::Loaded();
    // The tab list is fixed up after the inherited loading is complete.
    FixupTabList();
}

// Its own realign is skipped while the parent is still loading. The control then asks its parent
// to realign, unless the control itself is loading.
void TWinControlContent::Realign()
{
    fmx::TFmxObject* parent = GetParent();
    const bool parentLoading = parent && (parent->ComponentState() & rtl::csLoading);
    if (parent && !parentLoading)
        TWinControl::Realign();
    // FParentAligning stops recursion when the parent's realign calls back into this control. The
    // flag is cleared on both the normal and the exception path, so a failed realign does not
    // block later ones.
    if (parent && !FParentAligning && !(ComponentState() & rtl::csLoading)) {
        FParentAligning = true;
        try {
            parent->Realign();
        } catch (...) {
            FParentAligning = false;
            throw;
        }
        FParentAligning = false;
    }
}

}
