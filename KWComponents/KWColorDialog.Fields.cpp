/*
 * Colour swatch controls for the colour dialog. TColorField paints one colour and alpha in a
 * sunken frame, turns a shift-click into a reset to its default colour, and starts a drag once the
 * pointer moves past a threshold, so one field's colour can be dropped onto another.
 * TKWColorFieldOldNew paints the new colour above the old one, and a click on the old half
 * restores it. TColorRect places twelve fields round its border with hues stepping back from its
 * colour, and a click on any field makes that field's colour the new base. FStartDragPoint links
 * the mouse handlers: MouseDown sets it, MouseMove reads it, and -1 means no press.
 */
#include "KWComponents/KWColorDialog.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

#include <cmath>
#include <cstdlib>

namespace kwcomponents {

using namespace vlmac;

namespace {

void sunkenFrame(fmx::TCanvas& canvas, RECT rect)
{
    DrawEdge(TCanvasCHelper::Handle(canvas), &rect, BDR_SUNKENOUTER, BF_RECT);
}

// The pointer must move more than this many pixels along either axis before a drag begins.
constexpr int kDragThreshold = 3;

}

// ---- TColorField -------------------------------------------------------------------------------

void TColorField::Publish(rtl::TClassBuilder& builder)
{
    using T = TColorField;
    builder.Factory(rtl::ComponentFactory<T>);
    builder.Integer(u"Color", &T::GetColor, &T::SetColor, &TypeInfoColor());
    builder.Integer(u"Alpha", &T::GetAlpha, &T::SetAlpha).Default(255);
    builder.Integer(u"DefaultColor", &T::GetDefaultColor, &T::SetDefaultColor, &TypeInfoColor());
    builder.Boolean(u"AcceptColorDrag", &T::GetAcceptColorDrag, &T::SetAcceptColorDrag);
    // The default matches the hand cursor the constructor sets.
    builder.Integer(u"Cursor", &TVclControl::GetCursor, &TVclControl::SetCursor, &fmx::TypeInfoCursor())
        .Default(fmx::crHandPoint);
    builder.Event(u"OnChange", &T::OnChange, &T::OnChange);
    builder.Event(u"OnColorDropped", &T::OnColorDropped, &T::OnColorDropped);
    PublishCommon(builder,
        { u"Enabled", u"Visible", u"OnContextPopup", u"OnMouseDown", u"OnMouseMove", u"OnMouseUp" });
}

TColorField::TColorField(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // Opaque, with no mouse capture and no double clicks; each field starts at 49 by 33 pixels.
    FControlStyle = (FControlStyle | csOpaque) & ~(csCaptureMouse | csDoubleClicks);
    SetBounds(GetLeft(), GetTop(), 49, 33);
    SetCursor(fmx::crHandPoint);
}

void TColorField::Dispatch(TMessage& Message)
{
    // The change is this control's own: it goes no further.
    if (Message.Msg == CM_CHANGED) {
        // CM_CHANGED becomes OnChange here and is not passed to the inherited handler.
        Change();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TColorField::Change()
{
    if (OnChange)
        OnChange(this);
}

void TColorField::Reset()
{
    // With no default colour, clNone, the field keeps its colour; otherwise alpha returns to 255
    // before the colour is set.
    if (FDefaultColor == clNone)
        return;
    SetAlpha(255);
    SetColor(FDefaultColor);
}

void TColorField::SetColor(TColor Value)
{
    // An equal value returns before Changed, so a change is only reported when the colour really
    // changes.
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
    Invalidate();
}

void TColorField::SetAlpha(uint8_t Value)
{
    if (Value == FAlpha)
        return;
    FAlpha = Value;
    Changed();
    Invalidate();
}

void TColorField::SetEnabled(bool Value)
{
    TCustomControl::SetEnabled(Value);
    // Repaints because Paint draws a disabled field's swatch differently.
    Invalidate();
}

void TColorField::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    DrawColorSwatch(*this, *canvas, { 0, 0, GetWidth(), GetHeight() }, FColor, FAlpha, !GetEnabled());
    // The frame is drawn last, over the swatch's edge.
    sunkenFrame(*canvas, { 0, 0, GetWidth(), GetHeight() });
}

void TColorField::colorDropped()
{
    if (OnColorDropped)
        OnColorDropped(this);
}

void TColorField::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    // Shift with the left button resets the field, clears csClicked so no click follows, and
    // reports the result as a drop.
    if (Shift & fmx::ssShift) {
        Reset();
        FControlState &= ~csClicked;
        colorDropped();
    }
    FStartDragPoint = { X, Y };
}

void TColorField::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // A negative X means no button is held since the last MouseUp.
    if (FStartDragPoint.X < 0 || Dragging())
        return;
    // Pressed at (10, 10) and moved to (14, 10), the 4-pixel step passes the threshold of 3 and
    // the drag starts; clearing csClicked keeps the release from counting as a click.
    if (std::abs(X - FStartDragPoint.X) > kDragThreshold || std::abs(Y - FStartDragPoint.Y) > kDragThreshold) {
        FControlState &= ~csClicked;
        BeginDrag(true, -1);
    }
}

void TColorField::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Cleared before the inherited handler, so a move after the release never starts a drag.
    FStartDragPoint = { -1, -1 };
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TColorField::DragOver(rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    TCustomControl::DragOver(Source, X, Y, State, Accept);
    // Only another colour field is judged here, by AcceptColorDrag; any other source keeps the
    // inherited answer.
    if (dynamic_cast<TColorField*>(Source))
        Accept = FAcceptColorDrag;
}

void TColorField::DragDrop(rtl::TObject* Source, int X, int Y)
{
    TCustomControl::DragDrop(Source, X, Y);
    if (auto* field = dynamic_cast<TColorField*>(Source)) {
        // Colour and alpha come from the dragged field; each setter reports a change only if its
        // value differs.
        SetColor(field->GetColor());
        SetAlpha(field->GetAlpha());
        colorDropped();
    }
}

// ---- TKWColorFieldOldNew ----------------------------------------------------------------------

void TKWColorFieldOldNew::Publish(rtl::TClassBuilder& builder)
{
    using T = TKWColorFieldOldNew;
    builder.Factory(rtl::ComponentFactory<T>);
    builder.Integer(u"OldColor", &T::GetOldColor, &T::SetOldColor, &TypeInfoColor());
    builder.Integer(u"OldAlpha", &T::GetOldAlpha, &T::SetOldAlpha).Default(255);
}

TKWColorFieldOldNew::TKWColorFieldOldNew(rtl::TComponent* AOwner) : TColorField(AOwner)
{
    // Twice a plain field's height: the top half shows the new colour, the bottom half the old
    // one.
    SetBounds(GetLeft(), GetTop(), 49, 66);
}

void TKWColorFieldOldNew::SetOldColor(TColor Value)
{
    // The old colour and alpha repaint but fire no OnChange.
    FOldColor = Value;
    Invalidate();
}

void TKWColorFieldOldNew::SetOldAlpha(uint8_t Value)
{
    FOldAlpha = Value;
    Invalidate();
}

void TKWColorFieldOldNew::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    const int half = GetHeight() / 2;
    DrawColorSwatch(*this, *canvas, { 0, 0, GetWidth(), half }, GetColor(), GetAlpha(), !GetEnabled());
    DrawColorSwatch(*this, *canvas, { 0, half, GetWidth(), GetHeight() }, FOldColor, FOldAlpha, false);
    sunkenFrame(*canvas, { 0, 0, GetWidth(), GetHeight() });
}

void TKWColorFieldOldNew::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TColorField::MouseDown(Button, Shift, X, Y);
    // A shift-click was already handled by the inherited reset, so only a plain left click goes
    // on.
    if (Button != TMouseButton::mbLeft || (Shift & fmx::ssShift))
        return;
    // A click inside the lower half restores the old alpha and colour; clearing FStartDragPoint
    // keeps that press from turning into a drag.
    if (Y >= GetHeight() / 2 && Y < GetHeight() && X >= 0 && X < GetWidth()) {
        SetAlpha(FOldAlpha);
        SetColor(FOldColor);
        FControlState &= ~csClicked;
        FStartDragPoint = { -1, -1 };
        colorDropped();
    }
}

// ---- TColorRect -------------------------------------------------------------------------------

void TColorRect::Publish(rtl::TClassBuilder& builder)
{
    using T = TColorRect;
    builder.Factory(rtl::ComponentFactory<T>);
    builder.Integer(u"Color", &T::GetColor, &T::SetColor, &TypeInfoColor());
    builder.Event(u"OnChange", &T::OnChange, &T::OnChange);
}

TColorRect::TColorRect(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    FControlStyle &= ~(csClickEvents | csDoubleClicks);
    // Tags 1 to 12 let fieldClick find a field's slot in FColorFields.
    for (int k = 1; k <= 12; ++k) {
        auto* field = rtl::New<TColorField>(this);
        field->SetTag(k);
        field->SetParent(this);
        field->SetOnClick(rtl::TNotifyEvent(this, &TColorRect::fieldClick));
        FColorFields[size_t(k - 1)] = field;
    }
    SetBounds(GetLeft(), GetTop(), 228, 164);
    placeFields();
}

void TColorRect::Dispatch(TMessage& Message)
{
    // Only a CM_CHANGED carrying this control in LParam becomes OnChange; every other message goes
    // to the inherited handler.
    if (Message.Msg == CM_CHANGED && Message.LParam == reinterpret_cast<intptr_t>(this)) {
        Change();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TColorRect::Change()
{
    if (OnChange)
        OnChange(this);
}

void TColorRect::PlatformResize()
{
    TCustomControl::PlatformResize();
    placeFields();
}

void TColorRect::placeFields()
{
    // (column, row) of swatches 1..12, clockwise round the border from the top left.
    static constexpr int cells[12][2] = {
        { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 3, 3 }, { 2, 3 }, { 1, 3 }, { 0, 3 }, { 0, 2 }, { 0, 1 },
    };
    // For 228 by 164, cw = 51 and ch = 35, with 8-pixel gaps: column 3 starts at 177 and row 3 at
    // 129, so the last swatches end at the control's edges.
    const int cw = (GetWidth() - 24) / 4, ch = (GetHeight() - 24) / 4;
    for (int k = 0; k < 12; ++k)
        if (FColorFields[size_t(k)])
            FColorFields[size_t(k)]->SetBounds(cells[k][0] * (cw + 8), cells[k][1] * (ch + 8), cw, ch);
}

void TColorRect::SetColor(TColor Value)
{
    FColor = Value;
    const dutil::THSV hsv = dutil::RGBToHSV(Value);
    FColorFields[0]->SetColor(Value);
    for (int k = 2; k <= 12; ++k) {
        // FloatMod: the hue steps back by a twelfth of the turn per swatch.
        const double h = std::fmod(1.0 + hsv.H - (k - 1) / 12.0, 1.0);
        // With H = 0.25, swatch 5 gets fmod(1.25 - 4/12, 1) = 0.9167; adding 1.0 keeps the
        // argument from going below 0 for a hue in 0..1.
        FColorFields[size_t(k - 1)]->SetColor(dutil::HSVComponentsToColor(float(h), hsv.S, hsv.V));
    }
    // Called even when the colour is unchanged.
    Changed();
}

void TColorRect::fieldClick(rtl::TObject* Sender)
{
    // The clicked field's colour becomes the base, so it moves to the first swatch and the ring is
    // built again around it.
    if (auto* field = dynamic_cast<TColorField*>(Sender))
        SetColor(FColorFields[size_t(field->GetTag() - 1)]->GetColor());
}

}
