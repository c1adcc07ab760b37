// The painted shapes: TShape, TPaintBox, TImage and TBevel.
#include "vlmac/ExtCtrls.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/MacOS/Graphics.Metafile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vlmac {

namespace {

// Draws four lightweight controls on their parent's canvas and registers them with the class
// registry, together with TSplitter. TShape fits a figure outlined by its pen into its bounds.
// TPaintBox prepares the canvas and hands it to an OnPaint handler. TImage scales a TPicture into
// a destination rectangle and keeps its csOpaque flag in step with that rectangle. TBevel draws
// two-colour etched edges. Each Publish gives a TClassBuilder the streamable properties and their
// defaults, using the enumeration type infos here for the enum properties, and InitializeExtCtrls
// and FinalizeExtCtrls register and unregister the same five classes.
const rtl::TTypeInfo& typeInfoShapeType()
{
    // Built once on the first call as a function-local static and returned by reference, so every
    // publication of the Shape property shares one type info.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TShapeType",
        { u"stRectangle", u"stSquare", u"stRoundRect", u"stRoundSquare", u"stEllipse", u"stCircle" });
    return type;
}

const rtl::TTypeInfo& typeInfoBevelStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBevelStyle", { u"bsLowered", u"bsRaised" });
    return type;
}

const rtl::TTypeInfo& typeInfoBevelShape()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBevelShape",
        { u"bsBox", u"bsFrame", u"bsTopLine", u"bsBottomLine", u"bsLeftLine", u"bsRightLine", u"bsSpacer" });
    return type;
}

bool isDesigning(const rtl::TComponent& component)
{
    // True only while the component is being edited in a designer, tested as the csDesigning bit
    // of its state; TPaintBox, TImage and TBevel use it for design-time outlines and auto-size.
    return component.ComponentState() & rtl::csDesigning;
}

}

// ---- TShape ----------------------------------------------------------------------------

TShape::TShape(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle |= csReplicatable;
    // Keeps the current position and gives a default size of 65 by 65 pixels.
    SetBounds(GetLeft(), GetTop(), 65, 65);
    FPen = new TPen();
    FPen->SetColor(clBlack);
    // The pen and the brush both report edits through StyleChanged, so changing a colour or width
    // on either one reaches the shape without a call to a TShape setter.
    FPen->OnChange = rtl::TNotifyEvent(this, &TShape::StyleChanged);
    FBrush = new TKWBrush();
    FBrush->SetColor(clWhite);
    FBrush->OnChange = rtl::TNotifyEvent(this, &TShape::StyleChanged);
}

TShape::~TShape()
{
    // std::exchange nulls each member as it is deleted, so neither member is left holding a freed
    // pointer.
    delete std::exchange(FPen, nullptr);
    delete std::exchange(FBrush, nullptr);
}

void TShape::SetShape(TShapeType Value)
{
    // An equal value returns before Invalidate, so assigning the same shape again causes no
    // repaint.
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

void TShape::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    // With no canvas there is nowhere to draw yet, so painting is skipped.
    if (!canvas)
        return;
    TCanvasCHelper::SetPen(*canvas, FPen);
    TCanvasCHelper::SetBrush(*canvas, FBrush);
    const int penWidth = FPen->GetWidth();
    // The outline is inset by half the pen width so a thick pen stays inside the bounds. Example:
    // 65 by 65 with pen width 3 gives x = y = 1 and w = h = 63, a figure from 1 to 64.
    int x = penWidth / 2;
    int y = x;
    int w = GetWidth() - penWidth + 1;
    int h = GetHeight() - penWidth + 1;
    // A zero-width pen gives no half-width inset, so one more pixel comes off each size: 65 by 65
    // with width 0 gives w = h = 64.
    if (penWidth == 0) {
        --w;
        --h;
    }
    // s is the shorter side, taken before squaring, so it also sets the corner size of
    // stRoundRect.
    const int s = std::min(w, h);
    // The square shapes are centred along the longer direction. Example: 100 by 60 with pen width
    // 1 gives w = 100, h = 60, s = 60, so x moves by 20 and the figure spans 20..80 by 0..60.
    if (FShape == TShapeType::stSquare || FShape == TShapeType::stRoundSquare || FShape == TShapeType::stCircle) {
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = s;
        h = s;
    }
    switch (FShape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare: TCanvasCHelper::Rectangle(*canvas, x, y, x + w, y + h); break;
    case TShapeType::stRoundRect:
    // The corner ellipse is a quarter of the shorter side in both directions, 15 for a 60-pixel
    // side.
    case TShapeType::stRoundSquare: TCanvasCHelper::RoundRect(*canvas, x, y, x + w, y + h, s / 4, s / 4); break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle: TCanvasCHelper::Ellipse(*canvas, x, y, x + w, y + h); break;
    }
}

void TShape::Publish(rtl::TClassBuilder& builder)
{
    // The factory lets the class registry create a TShape by class, Brush and Pen are published as
    // sub-objects through their getters and setters, and Shape gets stRectangle as its default.
    builder.Factory(rtl::ComponentFactory<TShape>);
    builder.Object(u"Brush", &TShape::GetBrush, &TShape::SetBrush);
    builder.Object(u"Pen", &TShape::GetPen, &TShape::SetPen);
    builder.Enumeration(u"Shape", typeInfoShapeType(), &TShape::GetShape, &TShape::SetShape)
        .Default(int64_t(TShapeType::stRectangle));
    builder.Method(u"StyleChanged", &TShape::StyleChanged);
    // PublishCommon exposes inherited properties and events by name, and only the ones listed
    // become visible for TShape.
    PublishCommon(builder, { u"Constraints", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
        u"ParentShowHint", u"ShowHint", u"Touch", u"Visible", u"OnContextPopup", u"OnDragDrop", u"OnDragOver",
        u"OnEndDock", u"OnEndDrag", u"OnGesture", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter",
        u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDock", u"OnStartDrag" });
}

// ---- TPaintBox -------------------------------------------------------------------------

TPaintBox::TPaintBox(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle |= csReplicatable;
    // Keeps the current position and gives a default size of 105 by 105 pixels.
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

void TPaintBox::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // The canvas takes the box's Font and Color before anything else is drawn, so an OnPaint
    // handler starts from these settings.
    TCanvasCHelper::SetFont(*canvas, GetFont());
    TKWBrush& brush = TCanvasCHelper::Brush(*canvas);
    brush.SetColor(GetColor());
    // In a designer the box would otherwise show nothing, so a dashed outline with a clear brush
    // marks its bounds; at run time only the handler draws.
    if (isDesigning(*this)) {
        TPen& pen = TCanvasCHelper::Pen(*canvas);
        pen.SetStyle(psDash);
        brush.SetStyle(bsClear);
        TCanvasCHelper::Rectangle(*canvas, 0, 0, GetWidth(), GetHeight());
    }
    // With OnPaint unassigned the box stays undrawn at run time.
    if (FOnPaint)
        FOnPaint(this);
}

void TPaintBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TPaintBox>);
    // Color is streamed as an integer that uses the colour type info, with the default given here.
    builder.Integer(u"Color", &TPaintBox::GetColor, &TPaintBox::SetColor, &TypeInfoColor()).Default(0xFFFFFF);
    builder.Object(u"Font", &TPaintBox::GetFont, &TPaintBox::SetFont);
    builder.Event(u"OnPaint", &TPaintBox::GetOnPaint, &TPaintBox::SetOnPaint);
    PublishCommon(builder, { u"OnClick", u"OnDblClick", u"Constraints", u"DragCursor", u"DragKind",
        u"DragMode", u"Enabled", u"ParentColor", u"ParentFont", u"ParentShowHint", u"PopupMenu", u"ShowHint",
        u"Touch", u"Visible", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag",
        u"OnGesture", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove",
        u"OnMouseUp", u"OnStartDock", u"OnStartDrag" });
}

// ---- TImage ----------------------------------------------------------------------------

TImage::TImage(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    // csPannable is added alongside csReplicatable. The picture is owned by the control and
    // deleted in the destructor, and its change and progress notifications come back to
    // PictureChanged and Progress.
    FControlStyle |= csReplicatable | csPannable;
    FPicture = new TPicture();
    FPicture->OnChange = rtl::TNotifyEvent(this, &TImage::PictureChanged);
    FPicture->OnProgress = TProgressEvent(this, &TImage::Progress);
    SetBounds(GetLeft(), GetTop(), 105, 105);
}

TImage::~TImage()
{
    delete std::exchange(FPicture, nullptr);
}

HPALETTE TImage::GetPalette()
{
    // With no graphic loaded, the palette handle is 0.
    TGraphic* graphic = FPicture->GetGraphic();
    return graphic ? graphic->GetPalette() : 0;
}

rtl::TRect TImage::DestRect()
{
    // Starts from the picture's natural size and replaces it only when Stretch is on, or when
    // Proportional is on and the picture is larger than the client in either direction; a smaller
    // picture with only Proportional set keeps its natural size.
    int w = FPicture->GetWidth();
    int h = FPicture->GetHeight();
    const int cw = GetClientWidth();
    const int ch = GetClientHeight();
    if (FStretch || (FProportional && (w > cw || h > ch))) {
        // Proportional scaling fits the longer side first, then scales down again if the other
        // side overflows. Example: a 200 by 100 picture in a 100 by 100 client has aspect 2, so w
        // = 100 and h = trunc(100 / 2) = 50.
        if (FProportional && w > 0 && h > 0) {
            const double aspect = double(w) / double(h);
            if (w > h) {
                w = cw;
                h = int(std::trunc(cw / aspect));
                if (h > ch) {
                    h = ch;
                    w = int(std::trunc(ch * aspect));
                }
            } else {
                // A picture at least as tall as it is wide fits the height first. Example: 100 by
                // 200 in a 200 by 150 client gives aspect 0.5, so h = 150 and w = 75, which fits
                // within 200.
                h = ch;
                w = int(std::trunc(ch * aspect));
                if (w > cw) {
                    w = cw;
                    h = int(std::trunc(cw / aspect));
                }
            }
        } else {
            // Stretch without Proportional, or a picture with a zero side, fills the whole client
            // area.
            w = cw;
            h = ch;
        }
    }
    rtl::TRect result { 0, 0, w, h };
    // Centring shifts the rectangle by half the spare space, which is negative when the picture is
    // larger than the client. Continuing the first example, dy = (100 - 50) / 2 = 25, giving {0,
    // 25, 100, 75}.
    if (FCenter) {
        const int dx = (cw - w) / 2, dy = (ch - h) / 2;
        result = { result.Left + dx, result.Top + dy, result.Right + dx, result.Bottom + dy };
    }
    return result;
}

void TImage::Paint()
{
    // PaintCanvas is used here because TImage::GetCanvas returns the picture's bitmap canvas, not
    // the control's.
    fmx::TCanvas* canvas = PaintCanvas();
    TGraphic* graphic = FPicture->GetGraphic();
    if (!canvas || !graphic)
        return;
    // FDrawing is raised for the draw so that a PictureChanged fired during drawing does not call
    // Invalidate. The earlier value is restored on both the normal and the exception path, so
    // nested draws keep the outer value.
    const bool wasDrawing = FDrawing;
    FDrawing = true;
    try {
        TCanvasCHelper::StretchDraw(*canvas, DestRect(), *graphic);
    } catch (...) {
        FDrawing = wasDrawing;
        throw;
    }
    FDrawing = wasDrawing;
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // At design time an empty picture leaves the proposed size untouched while still allowing the
    // resize.
    if (isDesigning(*this) && (FPicture->GetWidth() <= 0 || FPicture->GetHeight() <= 0))
        return true;
    const TAlignLayout alignment = fmx::TControl::GetAlign();
    // Only the sides that the alignment does not stretch follow the picture: Left and Right
    // alignment take its width, Top and Bottom take its height, and None takes both.
    if (alignment == TAlignLayout::None || alignment == TAlignLayout::Left || alignment == TAlignLayout::Right)
        NewWidth = FPicture->GetWidth();
    if (alignment == TAlignLayout::None || alignment == TAlignLayout::Top || alignment == TAlignLayout::Bottom)
        NewHeight = FPicture->GetHeight();
    return true;
}

fmx::TCanvas& TImage::GetCanvas()
{
    // With no graphic yet, a bitmap of the control's current size is created and handed to the
    // picture; the local bitmap is freed whether or not that hand-over throws.
    if (!FPicture->GetGraphic()) {
        TBitmap* bitmap = rtl::New<TBitmap>();
        try {
            bitmap->SetSize(GetWidth(), GetHeight());
            FPicture->SetGraphic(bitmap);
        } catch (...) {
            rtl::Free(bitmap);
            throw;
        }
        rtl::Free(bitmap);
    }
    // Drawing works only on a bitmap, and any other graphic type raises EInvalidOperation.
    auto* bitmap = dynamic_cast<TBitmap*>(FPicture->GetGraphic());
    if (!bitmap)
        throw rtl::EInvalidOperation(u"Can only modify an image if it contains a bitmap");
    return bitmap->Canvas();
}

void TImage::PictureChanged(rtl::TObject*)
{
    // AutoSize resizes to the picture only when both of its sides are positive, so clearing the
    // picture leaves the control's size alone.
    if (GetAutoSize() && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
        SetBounds(GetLeft(), GetTop(), FPicture->GetWidth(), FPicture->GetHeight());
    if (TGraphic* graphic = FPicture->GetGraphic()) {
        // Metafiles and icons are left out of the Transparent setting; for every other graphic the
        // control's flag is pushed down to the graphic.
        if (!dynamic_cast<TMetafile*>(graphic) && !dynamic_cast<TIcon*>(graphic))
            graphic->SetTransparent(FTransparent);
        const rtl::TRect d = DestRect();
        // csOpaque is set only when a non-transparent graphic's destination covers the whole
        // control; any gap, any transparency or a missing graphic clears it.
        if (!graphic->GetTransparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= GetWidth()
            && d.Bottom >= GetHeight())
            FControlStyle |= csOpaque;
        else
            FControlStyle &= ~csOpaque;
    } else {
        FControlStyle &= ~csOpaque;
    }
    // Inside Paint FDrawing is set, so a change raised by the draw itself does not queue another
    // repaint.
    if (!FDrawing)
        Invalidate();
}

void TImage::Progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
    const rtl::TRect& R, const rtl::String& Msg)
{
    // With IncrementalDisplay on, each progress report that asks for a redraw paints the partial
    // picture at once, before the OnProgress handler sees it.
    if (FIncrementalDisplay && RedrawNow)
        Paint();
    if (FOnProgress)
        FOnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}

void TImage::SetCenter(bool Value)
{
    if (Value == FCenter)
        return;
    FCenter = Value;
    // Center, Proportional, Stretch and Transparent each change the destination rectangle or the
    // transparency, so each setter goes through PictureChanged, which recomputes csOpaque and
    // repaints.
    PictureChanged(this);
}

void TImage::SetProportional(bool Value)
{
    if (Value == FProportional)
        return;
    FProportional = Value;
    PictureChanged(this);
}

void TImage::SetStretch(bool Value)
{
    if (Value == FStretch)
        return;
    FStretch = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    PictureChanged(this);
}

void TImage::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TImage>);
    // All the Boolean properties of TImage default to false, given as 0.
    builder.Boolean(u"AutoSize", &TImage::GetAutoSize, &TImage::SetAutoSize).Default(0);
    builder.Boolean(u"Center", &TImage::GetCenter, &TImage::SetCenter).Default(0);
    builder.Boolean(u"IncrementalDisplay", &TImage::GetIncrementalDisplay, &TImage::SetIncrementalDisplay)
        .Default(0);
    builder.Object(u"Picture", &TImage::GetPicture, &TImage::SetPicture);
    builder.Boolean(u"Proportional", &TImage::GetProportional, &TImage::SetProportional).Default(0);
    builder.Boolean(u"Stretch", &TImage::GetStretch, &TImage::SetStretch).Default(0);
    builder.Boolean(u"Transparent", &TImage::GetTransparent, &TImage::SetTransparent).Default(0);
    builder.Event(u"OnProgress", &TImage::GetOnProgress, &TImage::SetOnProgress);
    PublishCommon(builder, { u"Constraints", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
        u"ParentShowHint", u"PopupMenu", u"ShowHint", u"Touch", u"Visible", u"OnClick", u"OnContextPopup",
        u"OnDblClick", u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnGesture",
        u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp",
        u"OnStartDock", u"OnStartDrag" });
}

// ---- TBevel ----------------------------------------------------------------------------

TBevel::TBevel(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    FControlStyle |= csReplicatable;
    FStyle = TBevelStyle::bsLowered;
    FShape = TBevelShape::bsBox;
    // Keeps the current position and gives a default size of 50 by 50, drawn as a lowered box.
    SetBounds(GetLeft(), GetTop(), 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    TPen& pen = TCanvasCHelper::Pen(*canvas);
    TKWBrush& brush = TCanvasCHelper::Brush(*canvas);
    // In a designer a spacer is shown only as a dotted outline because it draws nothing at run
    // time; the other shapes first get a solid black pen and a solid brush.
    if (isDesigning(*this)) {
        if (FShape == TBevelShape::bsSpacer) {
            pen.SetStyle(psDot);
            pen.SetColor(0xFFD8CE);
            brush.SetStyle(bsClear);
            TCanvasCHelper::Rectangle(*canvas, 0, 0, GetClientWidth(), GetClientHeight());
            return;
        }
        pen.SetStyle(psSolid);
        pen.SetColor(clBlack);
        brush.SetStyle(bsSolid);
    }
    pen.SetWidth(1);
    // Lowered puts the shadow colour on the top and left and white on the bottom and right; Raised
    // swaps them.
    TColor c1 = clBtnShadow, c2 = clWhite;
    if (FStyle == TBevelStyle::bsRaised)
        std::swap(c1, c2);
    // Draws the top-left edges in c1 and the bottom-right edges in c2. The lambda captures c1 and
    // c2 by reference, so bsFrame can change them between calls.
    const auto bevelRect = [&](const rtl::TRect& r) {
        pen.SetColor(c1);
        TCanvasCHelper::Polyline(*canvas, { { r.Left, r.Bottom }, { r.Left, r.Top }, { r.Right, r.Top } });
        pen.SetColor(c2);
        TCanvasCHelper::Polyline(*canvas, { { r.Right, r.Top }, { r.Right, r.Bottom }, { r.Left, r.Bottom } });
    };
    const auto bevelLine = [&](TColor c, int x1, int y1, int x2, int y2) {
        pen.SetColor(c);
        TCanvasCHelper::MoveTo(*canvas, x1, y1);
        TCanvasCHelper::LineTo(*canvas, x2, y2);
    };
    const int w = GetWidth(), h = GetHeight();
    switch (FShape) {
    // w - 1 and h - 1 put the right and bottom edges on the last pixel inside the control; 50 by
    // 50 draws from 0 to 49.
    case TBevelShape::bsBox: bevelRect({ 0, 0, w - 1, h - 1 }); break;
    case TBevelShape::bsFrame: {
        // The etched look: a frame in C2 one pixel in, then one in C1 over it.
        const TColor t = c1;
        c1 = c2;
        // For 50 by 50, the first frame spans 1..49 entirely in the old c2, and the second spans
        // 0..48 entirely in the old c1, overlapping it.
        bevelRect({ 1, 1, w - 1, h - 1 });
        c1 = t;
        c2 = t;
        bevelRect({ 0, 0, w - 2, h - 2 });
        break;
    }
    case TBevelShape::bsTopLine:
        // Draws two adjacent one-pixel lines, c1 outside and c2 inside. The other line shapes do
        // the same against their own edge, for example rows h - 2 and h - 1 for bsBottomLine.
        bevelLine(c1, 0, 0, w, 0);
        bevelLine(c2, 0, 1, w, 1);
        break;
    case TBevelShape::bsBottomLine:
        bevelLine(c1, 0, h - 2, w, h - 2);
        bevelLine(c2, 0, h - 1, w, h - 1);
        break;
    case TBevelShape::bsLeftLine:
        bevelLine(c1, 0, 0, 0, h);
        bevelLine(c2, 1, 0, 1, h);
        break;
    case TBevelShape::bsRightLine:
        bevelLine(c1, w - 2, 0, w - 2, h);
        bevelLine(c2, w - 1, 0, w - 1, h);
        break;
    case TBevelShape::bsSpacer: break;
    }
}

void TBevel::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TBevel>);
    builder.Enumeration(u"Shape", typeInfoBevelShape(), &TBevel::GetShape, &TBevel::SetShape)
        .Default(int64_t(TBevelShape::bsBox));
    builder.Enumeration(u"Style", typeInfoBevelStyle(), &TBevel::GetStyle, &TBevel::SetStyle)
        .Default(int64_t(TBevelStyle::bsLowered));
    PublishCommon(builder, { u"Constraints", u"ParentShowHint", u"ShowHint", u"Touch", u"Visible",
        u"OnGesture" });
}

// ---- [unit] ----------------------------------------------------------------------------

namespace {

std::array<rtl::TClass, 5> extCtrlsClasses()
{
    // Built afresh on each call, so InitializeExtCtrls and FinalizeExtCtrls always walk the same
    // five classes in the same order.
    return { TShape::StaticClassType(), TPaintBox::StaticClassType(), TImage::StaticClassType(),
        TBevel::StaticClassType(), TSplitter::StaticClassType() };
}

}

void InitializeExtCtrls()
{
    for (rtl::TClass type : extCtrlsClasses())
        rtl::RegisterClass(type);
}

void FinalizeExtCtrls()
{
    for (rtl::TClass type : extCtrlsClasses())
        rtl::UnRegisterClass(type);
}

}
