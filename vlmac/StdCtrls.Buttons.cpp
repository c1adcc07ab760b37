// Push, check and radio buttons and the styles they are drawn by.
#include "vlmac/StdCtrls.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ActnList.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <algorithm>

namespace vlmac {

// ---- The styles ------------------------------------------------------------------------

namespace {

constexpr WORD kKeyReturn = 0x0D;
constexpr WORD kKeyEscape = 0x1B;
constexpr WORD kKeySpace = 0x20;
constexpr UINT BS_RADIOBUTTON = 4;
constexpr UINT BS_LEFTTEXT = 0x20;
constexpr UINT BM_SETCHECK = 0xF1;
// Notification codes travel in the high word of a CN_COMMAND's WParam. The mouse and key handlers
// below build that message with the code shifted left by 16, and Dispatch reads it back as
// WORD(WParam >> 16).
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;

// What the three button styles draw; colours of GTK's light theme.
enum class TFace : uint8_t { Push, Check, Radio };

// The "text" part: the caption, drawn through the library's text layout in black in the
// canvas's VCL font, or, once a control handed it text settings, with those; grey while
// its control is disabled.
class TStyleText : public fmx::TControl {
public:
    // SetStyleText and TCustomCheckBox::ApplyStyle find this part by its style name "text" through
    // FindStyleResource; Settings starts with no owner.
    explicit TStyleText(rtl::TComponent* owner) : TControl(owner), Settings(nullptr) { SetStyleName(u"text"); }
    rtl::String Text;
    bool WordWrap = false;
    TTextAlign Horizontal = TTextAlign::Center;
    fmx::TTextSettings Settings;
    // Only TCustomCheckBox::ApplyTextSettings sets this. Until then PlatformPaint ignores Settings
    // and draws in black with WordWrap and Horizontal.
    bool OwnSettings = false;
    bool Disabled = false;

protected:
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        // With no canvas or an empty caption nothing is drawn, so a face without a caption shows
        // only its frame.
        if (!canvas || Text.empty())
            return;
        TFont& font = TCanvasCHelper::Font(*canvas);
        const rtl::TRect r { 0, 0, int(PlatformGetWidth()), int(PlatformGetHeight()) };
        constexpr TColor kDisabledText = 0x8F8B88;
        if (!OwnSettings) {
            font.SetColor(Disabled ? kDisabledText : clBlack);
            TCanvasCHelper::FillText(*canvas, r, Text, WordWrap, 1, 0, Horizontal, TTextAlign::Center);
            return;
        }
        // The platform font's size is in pixels.
        const fmx::TFont& f = Settings.GetFont();
        font.SetName(f.Family);
        // The height is at least one pixel: a Size of 12.6 rounds to 13 and gives a height of -13,
        // while a Size of 0.3 rounds to 0 and gives -1.
        font.SetHeight(-std::max(1, int(rtl::Round(f.Size))));
        font.SetStyle(TFontStyles::FromBits(f.Style));
        font.SetColor(Disabled ? kDisabledText : AlphaColorToColor(Settings.GetFontColor()));
        TCanvasCHelper::FillText(*canvas, r, Text, Settings.GetWordWrap(), 1, 0, Settings.GetHorzAlign(),
            Settings.GetVertAlign());
    }
};

// The style object: a face that shows the triggers it was given and its control's look
// (enabled, focused), with the text part.
class TButtonFaceStyle : public fmx::TControl {
public:
    // The face has no owner and creates its text part as an owned child. A push face's text covers
    // the whole face; a check or radio face's text starts 20 pixels in, past the box, which ends
    // at x 15.5.
    TButtonFaceStyle(TFace face, const char16_t* name) : TControl(nullptr), FFace(face)
    {
        SetStyleName(name);
        FText = new TStyleText(this);
        FText->SetParent(this);
        if (face == TFace::Push) {
            FText->SetAlign(fmx::TAlignLayout::Contents);
        } else {
            FText->SetAlign(fmx::TAlignLayout::Client);
            FText->SetMargins({ 20, 0, 0, 0 });
            FText->Horizontal = TTextAlign::Leading;
        }
    }
    void SetTrigger(rtl::StringView trigger, bool active)
    {
        // Two trigger names set the pushed look: "IsPressed" from TButtonControl::SetPressed and
        // "ButtonState=bsDown" from TCustomButton::ApplyStyle. Any other name changes no state but
        // still repaints.
        if (trigger == u"IsPressed" || trigger == u"ButtonState=bsDown")
            FPressed = active;
        else if (trigger == u"IsChecked")
            FChecked = active;
        Repaint();
    }
    // Taken from the control as it paints: a disabled face is paler with a grey caption,
    // a focused one has the focus ring.
    void SetLook(bool enabled, bool focused)
    {
        // No repaint happens here: PaintBackground calls this just before the face is painted, so
        // the values are current for that paint.
        FEnabled = enabled;
        FFocused = focused;
        FText->Disabled = !enabled;
    }

protected:
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        const float h = PlatformGetHeight();
        canvas->Fill().Kind = fmx::TBrushKind::Solid;
        // Stroke and fill are set again at the start of every paint, because the tick and the
        // focus ring leave other colours and thicknesses behind.
        canvas->Stroke().Kind = fmx::TBrushKind::Solid;
        canvas->Stroke().Thickness = 1;
        canvas->Stroke().Color = FEnabled ? 0xFFCDC7C2 : 0xFFE3E0DD;
        if (FFace == TFace::Push) {
            // The rectangle is inset by half a pixel so that the 1-pixel outline, centred on its
            // edge, stays inside the control.
            const fmx::TRectF r { 0.5f, 0.5f, PlatformGetWidth() - 0.5f, h - 0.5f };
            // A disabled face ignores the pressed state.
            canvas->Fill().Color = !FEnabled ? 0xFFFAFAF9 : (FPressed ? 0xFFD6D1CD : 0xFFF6F5F4);
            canvas->FillRect(r, 4, 4, fmx::AllCorners);
            canvas->DrawRect(r, 4, 4, fmx::AllCorners);
            if (FFocused)
                drawFocusRing(*canvas, { 3, 3, PlatformGetWidth() - 3, h - 3 }, 2);
            return;
        }
        // A 14-pixel box or circle at the left, centred in the height.
        const float top = std::max(0.0f, (h - 14) / 2);
        // For a height of 17, top is 1.5 and the box spans 2 to 16. A face shorter than 14 pixels
        // puts the box at the top, and the box runs past the bottom.
        const fmx::TRectF box { 1.5f, top + 0.5f, 15.5f, top + 14.5f };
        const bool on = FChecked;
        // The ring sits 1.5 pixels outside the box, making a 17-pixel square with radius 9 for the
        // radio face and 4 for the check face.
        if (FFocused)
            drawFocusRing(*canvas, { box.Left - 1.5f, box.Top - 1.5f, box.Right + 1.5f, box.Bottom + 1.5f },
                FFace == TFace::Radio ? 9 : 4);
        // A checked box keeps its colour while pressed; the pressed tint shows only on an
        // unchecked box.
        canvas->Fill().Color = on ? (FEnabled ? 0xFF3584E4 : 0xFF9CC2F1) : (FPressed ? 0xFFE8E6E3 : 0xFFFFFFFF);
        canvas->Stroke().Color = on ? (FEnabled ? 0xFF1C71D8 : 0xFF9CC2F1) : (FEnabled ? 0xFF9A9996 : 0xFFD0CECC);
        if (FFace == TFace::Radio) {
            canvas->FillEllipse(box);
            canvas->DrawEllipse(box);
            if (on) {
                canvas->Fill().Color = 0xFFFFFFFF;
                // The dot is inset 4 pixels on each side, leaving 6 pixels across inside the
                // 14-pixel circle.
                canvas->FillEllipse({ box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4 });
            }
            return;
        }
        canvas->FillRect(box, 3, 3, fmx::AllCorners);
        canvas->DrawRect(box, 3, 3, fmx::AllCorners);
        if (on) {
            // The tick: two white strokes.
            canvas->Stroke().Color = 0xFFFFFFFF;
            canvas->Stroke().Thickness = 2;
            // The points are relative to the box's corner, so the tick moves with the vertically
            // centred box.
            canvas->DrawPolyline({ { box.Left + 3, box.Top + 7 }, { box.Left + 6, box.Top + 10 }, { box.Left + 11, box.Top + 4 } });
        }
    }

private:
    // GTK's focus ring: a translucent outline in the accent colour.
    static void drawFocusRing(fmx::TCanvas& canvas, const fmx::TRectF& r, float radius)
    {
        // The thickness is set back to 1 but the colour is not, which is why the check face sets
        // its stroke colour after drawing the ring.
        canvas.Stroke().Color = 0x803584E4;
        canvas.Stroke().Thickness = 2;
        canvas.DrawRect(r, radius, radius, fmx::AllCorners);
        canvas.Stroke().Thickness = 1;
    }

    TFace FFace;
    TStyleText* FText = nullptr;
    bool FPressed = false;
    bool FChecked = false;
    bool FEnabled = true;
    bool FFocused = false;
};

// Each call makes a new face. The names given here are both the registered style names and the
// faces' own style names.
fmx::TControl* makeButtonStyle() { return new TButtonFaceStyle(TFace::Push, u"ButtonStyle"); }
fmx::TControl* makeCheckBoxStyle() { return new TButtonFaceStyle(TFace::Check, u"CheckBoxStyle"); }
fmx::TControl* makeRadioButtonStyle() { return new TButtonFaceStyle(TFace::Radio, u"RadioButtonStyle"); }

void resetSettings(fmx::TTextSettings& settings)
{
    // A fresh TTextSettings with no owner carries the defaults, and Assign copies them over
    // whatever the style had set.
    fmx::TTextSettings blank(nullptr);
    settings.Assign(&blank);
}

bool inside(TVclControl& control, int X, int Y)
{
    // Right and bottom edges are exclusive: for a width of 75, X 74 is inside and X 75 is outside.
    // Negative coordinates from a captured pointer count as outside.
    return X >= 0 && Y >= 0 && X < control.GetWidth() && Y < control.GetHeight();
}

}

void StartTriggerAnimation(fmx::TStyledControl& Control, rtl::StringView Trigger, bool Active)
{
    // Only a face made by this file takes triggers; a control whose style resource is of another
    // kind is left as it is.
    if (auto* face = dynamic_cast<TButtonFaceStyle*>(Control.GetResourceLink()))
        face->SetTrigger(Trigger, Active);
}

void SetStyleText(fmx::TStyledControl& Control, const rtl::String& Text, bool WordWrap)
{
    // Nothing happens when the style holds no TStyleText named "text".
    if (auto* text = dynamic_cast<TStyleText*>(Control.FindStyleResource(u"text"))) {
        text->Text = Text;
        text->WordWrap = WordWrap;
        text->Repaint();
    }
}

fmx::TTextSettings* StyleTextSettings(fmx::TFmxObject* TextObject)
{
    // The result is null for a null object or for one that is not this file's text part, so
    // callers test it.
    auto* text = dynamic_cast<TStyleText*>(TextObject);
    return text ? &text->Settings : nullptr;
}

void RegisterButtonStyles(bool Register)
{
    // Registering maps each style name to its factory; unregistering removes the same three names.
    if (Register) {
        fmx::TStyleManager::RegisterStyle(u"ButtonStyle", makeButtonStyle);
        fmx::TStyleManager::RegisterStyle(u"CheckBoxStyle", makeCheckBoxStyle);
        fmx::TStyleManager::RegisterStyle(u"RadioButtonStyle", makeRadioButtonStyle);
    } else {
        fmx::TStyleManager::UnregisterStyle(u"ButtonStyle");
        fmx::TStyleManager::UnregisterStyle(u"CheckBoxStyle");
        fmx::TStyleManager::UnregisterStyle(u"RadioButtonStyle");
    }
}

// ---- TButtonControl --------------------------------------------------------------------

TButtonControl::TButtonControl(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    FIsStyledControl = true;
    FControlStyle |= csParentBackground;
}

void TButtonControl::Dispatch(TMessage& Message)
{
    // A press takes the focus first; a click that changes a checked state while the
    // focus moves is not a click.
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
        // At design time no focus is taken. While SetFocus runs, FClicksDisabled holds back
        // CN_COMMAND below and the Click calls of TCustomCheckBox::SetState and
        // TRadioButton::SetChecked.
        if (!(ComponentState() & rtl::csDesigning) && !Focused()) {
            FClicksDisabled = true;
            SetFocus();
            // The flag is cleared at once, so only changes made during the focus move are
            // affected.
            FClicksDisabled = false;
        }
    }
    if (Message.Msg == CN_COMMAND && FClicksDisabled)
        return;
    TCustomControl::Dispatch(Message);
    // The face shows the focus ring and the disabled look.
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS || Message.Msg == CM_ENABLEDCHANGED)
        Repaint();
}

void TButtonControl::PaintBackground(fmx::TCanvas& Canvas)
{
    // ApplyStyleLookup makes sure the style resource exists before the cast. SetLook then gives
    // the face the current enabled and focused state for the paint that the base step does.
    ApplyStyleLookup();
    if (auto* face = dynamic_cast<TButtonFaceStyle*>(GetResourceLink()))
        face->SetLook(GetEnabled(), Focused());
    TCustomControl::PaintBackground(Canvas);
}

void TButtonControl::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    RecreateWnd();
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == TMouseButton::mbLeft) {
        // This marks that the left press began on this control; EndPress reads and clears the mark
        // on release.
        FMouseDown = true;
        SetPressed(true);
    }
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Only a drag that began on this control with the left button held changes the pressed look.
    if (!(Shift & fmx::ssLeft) || !FMouseDown)
        return;
    // Pressed while over the control, up while the held pointer is outside.
    const bool in = inside(*this, X, Y);
    // SetPressed runs only when the pointer crosses the control's edge, not on every move.
    if (in != FIsPressed)
        SetPressed(in);
}

bool TButtonControl::EndPress()
{
    // Answers whether a left press was in progress and clears it, so a second call during the same
    // release answers false.
    const bool held = FMouseDown;
    FMouseDown = false;
    return held;
}

void TButtonControl::SetPressed(bool Value)
{
    FIsPressed = Value;
    // The face learns of the change through the "IsPressed" trigger.
    StartTriggerAnimation(*this, u"IsPressed", Value);
}

// ---- TImageMargins ---------------------------------------------------------------------

void TImageMargins::Publish(rtl::TClassBuilder& builder)
{
    // The four sides share one indexed getter and setter.
    static constexpr const char16_t* names[] = { u"Left", u"Top", u"Right", u"Bottom" };
    using TSide = int (TImageMargins::*)() const;
    using TSetSide = void (TImageMargins::*)(int);
    // Entry i of names, getters and setters belongs together, in the order GetMargin uses: 0 Left,
    // 1 Top, 2 Right, 3 Bottom.
    static constexpr TSide getters[] = { &TImageMargins::side<0>, &TImageMargins::side<1>, &TImageMargins::side<2>,
        &TImageMargins::side<3> };
    static constexpr TSetSide setters[] = { &TImageMargins::setSide<0>, &TImageMargins::setSide<1>,
        &TImageMargins::setSide<2>, &TImageMargins::setSide<3> };
    // Each side defaults to 0, so a zero side is not written.
    for (int i = 0; i < 4; ++i)
        builder.Integer(names[i], getters[i], setters[i]).Default(0);
}

int TImageMargins::GetMargin(int Index) const
{
    switch (Index) {
    case 0: return FLeft;
    case 1: return FTop;
    case 2: return FRight;
    // Any index other than 0, 1 or 2 reads FBottom, including negative indexes and 4.
    default: return FBottom;
    }
}

void TImageMargins::SetMargin(int Index, int Value)
{
    // This follows the same rule as GetMargin: any index outside 0 to 2 writes FBottom.
    int& field = Index == 0 ? FLeft : Index == 1 ? FTop : Index == 2 ? FRight : FBottom;
    // Setting a side to its current value fires no OnChange.
    if (field == Value)
        return;
    field = Value;
    Change();
}

void TImageMargins::Change()
{
    if (OnChange)
        OnChange(this);
}

void TImageMargins::Assign(rtl::TPersistent* Source)
{
    // All four sides are copied and Change fires once, even when nothing differed; a source of
    // another class goes to the base Assign.
    if (auto* other = dynamic_cast<TImageMargins*>(Source)) {
        FLeft = other->FLeft;
        FTop = other->FTop;
        FRight = other->FRight;
        FBottom = other->FBottom;
        Change();
        return;
    }
    rtl::TPersistent::Assign(Source);
}

// ---- TCustomButton ---------------------------------------------------------------------

TCustomButton::TCustomButton(rtl::TComponent* AOwner) : TButtonControl(AOwner)
{
    // The styles are assigned, not added, so the base constructor's styles are replaced; that is
    // why csParentBackground is listed again.
    FControlStyle = csClickEvents | csSetCaption | csDoubleClicks | csParentBackground;
    // The position is kept and the default size is 75 by 25.
    SetBounds(GetLeft(), GetTop(), 75, 25);
    SetTabStop(true);
    // Created here and freed in BeforeDestruction, where FreeAndNil leaves the pointer null.
    FImageMargins = rtl::New<TImageMargins>();
    SetCanFocus(true);
    SetAutoCapture(true);
}

void TCustomButton::BeforeDestruction()
{
    rtl::FreeAndNil(FImageMargins);
    TButtonControl::BeforeDestruction();
}

void TCustomButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); break;
    case CM_TEXTCHANGED:
        // The caption reaches the face with its hotkey marker stripped; check boxes and radio
        // buttons do the same.
        SetStyleText(*this, StripHotkey(GetText()), FWordWrap);
        Repaint();
        break;
    default: TButtonControl::Dispatch(Message); break;
    }
}

void TCustomButton::ApplyStyle()
{
    TButtonControl::ApplyStyle();
    // A newly applied face starts unpressed, so a button held down while its style changes is
    // shown pressed again.
    if (FButtonState == TButtonState::bsDown)
        StartTriggerAnimation(*this, u"ButtonState=bsDown", true);
    // This pushes the caption into the new face's text part.
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TCustomButton::Click()
{
    if (FModalResult != 0) {
        // Up from the button through its parents (its scene) and owners to the first form.
        rtl::TComponent* o = this;
        // For a button on a panel on a form, the parent chain reaches the form; an object without
        // a parent goes on through its owner. When no form is found the modal result is not set,
        // but the click still runs.
        while (o && !dynamic_cast<fmx::TCommonCustomForm*>(o)) {
            auto* object = dynamic_cast<fmx::TFmxObject*>(o);
            o = object && object->GetParent() ? object->GetParent() : dynamic_cast<rtl::TComponent*>(o->GetOwner());
        }
        if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(o))
            form->SetModalResult(FModalResult);
    }
    // The base click runs after the form's modal result is set.
    TButtonControl::Click();
}

void TCustomButton::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    FDefault = Value;
    Invalidate();
    // The form passes it to all its controls: every button works out again whether it
    // answers Return.
    if (HandleAllocated())
        if (fmx::TCustomForm* form = GetParentForm(this, true)) {
            // The form receives CM_FOCUSCHANGED with its focused control in LParam, as
            // CMFocusChanged expects, and each button works out FActive again from it.
            TMessage message {};
            message.Msg = CM_FOCUSCHANGED;
            message.LParam = LPARAM(form->GetFocused());
            form->Dispatch(message);
        }
}

void TCustomButton::SetPressed(bool Value)
{
    // FButtonState follows the pressed look so that ApplyStyle can restore it.
    FButtonState = Value ? TButtonState::bsDown : TButtonState::bsUp;
    TButtonControl::SetPressed(Value);
}

void TCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Up before the base step, whose click may close the form.
    if (EndPress())
        SetPressed(false);
    TButtonControl::MouseUp(Button, Shift, X, Y);
}

void TCustomButton::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == kKeySpace) {
        // Space shows the button pressed and marks it down; KeyUp clicks only if it is still down.
        FButtonState = TButtonState::bsDown;
        PlatformMouseEnter();
        SetPressed(true);
    }
    TButtonControl::KeyDown(Key, Shift);
}

void TCustomButton::KeyUp(WORD& Key, TShiftState Shift)
{
    if (Key == kKeySpace) {
        // The click's OnClick may free the button.
        TControlWatch watch(*this);
        // The button clicks only while it is down, so a space release without a press on this
        // button does nothing.
        if (FButtonState == TButtonState::bsDown)
            Click();
        if (watch.Destroyed())
            return;
        // This point is reached only while the button still exists; its state goes up and the
        // pressed look is cleared.
        FButtonState = TButtonState::bsUp;
        PlatformMouseLeave();
        SetPressed(false);
    }
    TButtonControl::KeyUp(Key, Shift);
}

void TCustomButton::CMDialogKey(TMessage& Message)
{
    // FActive is worked out anew on each dialog key. A focused button makes only itself active;
    // any other focused control leaves the default button active. With no form or no focused
    // control, FActive keeps its last value.
    if (fmx::TCustomForm* form = GetParentForm(this, true))
        if (fmx::TControl* focused = form->GetFocused()) {
            if (dynamic_cast<TCustomButton*>(focused))
                FActive = focused == this;
            else
                FActive = FDefault;
        }
    const WORD key = WORD(Message.WParam);
    // Return clicks the active button and Escape clicks a cancel button, but only with no shift
    // key held and only when the button can take focus. Result 1 tells the sender the key was
    // used.
    if (((key == kKeyReturn && FActive) || (key == kKeyEscape && FCancel)) && GetShiftState() == 0 && VclCanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    // Keys this button does not take go on to the base handler.
    TButtonControl::Dispatch(Message);
}

void TCustomButton::CMFocusChanged(TMessage& Message)
{
    // LParam carries the newly focused control, as SetDefault sends it.
    auto* sender = reinterpret_cast<fmx::TControl*>(Message.LParam);
    if (dynamic_cast<TCustomButton*>(sender))
        FActive = sender == this;
    else
        FActive = FDefault;
    TButtonControl::Dispatch(Message);
}

namespace {

const rtl::TTypeInfo& typeInfoImageAlignment()
{
    // Built once on first use. The order of the names must follow the enum's values, since the
    // defaults are given as int64_t of the enum.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TImageAlignment",
        { u"iaLeft", u"iaRight", u"iaTop", u"iaBottom", u"iaCenter" });
    return type;
}

const rtl::TTypeInfo& typeInfoLeftRight()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TLeftRight", { u"taLeftJustify", u"taRightJustify" });
    return type;
}

const rtl::TTypeInfo& typeInfoCheckBoxState()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TCheckBoxState", { u"cbUnchecked", u"cbChecked", u"cbGrayed" });
    return type;
}

// What check boxes and radio buttons both publish; TabStop with the constructor's value as
// its default, so that the other value is written.
template <class T>
void publishCheckControl(rtl::TClassBuilder& builder, bool TabStopDefault)
{
    builder.Factory(rtl::ComponentFactory<T>);
    // The default is right-justified, matching what the constructors set.
    builder.Enumeration(u"Alignment", typeInfoLeftRight(), &T::GetAlignment, &T::SetAlignment)
        .Default(int64_t(TLeftRight::taRightJustify));
    // Always written, as a checked box is.
    builder.Boolean(u"Checked", &TButtonControl::GetChecked, &TButtonControl::SetChecked).NoDefault();
    builder.Boolean(u"WordWrap", &TButtonControl::GetWordWrap, &TButtonControl::SetWordWrap).Default(0);
    T::PublishCommon(builder, { u"Caption", u"BiDiMode", u"Color", u"Constraints", u"DoubleBuffered",
        u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentBiDiMode", u"ParentColor",
        u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder", u"Visible",
        u"OnClick", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDrag", u"OnEnter", u"OnExit",
        u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave",
        u"OnMouseMove", u"OnMouseUp", u"OnStartDrag" });
    // TabStop comes last, with the default the caller passes: true for check boxes, false for
    // radio buttons.
    T::PublishCommon(builder, u"TabStop").Default(TabStopDefault);
}

}

void TCustomButton::Publish(rtl::TClassBuilder& builder)
{
    // Published with a getter only, so the property is read-only.
    builder.Boolean(u"IsPressed", &TCustomButton::GetIsDown);
}

void TButton::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TButton>);
    builder.Boolean(u"Default", &TCustomButton::GetDefault, &TCustomButton::SetDefault).Default(0);
    builder.Boolean(u"Cancel", &TCustomButton::GetCancel, &TCustomButton::SetCancel).Default(0);
    builder.Integer(u"ModalResult", &TCustomButton::GetModalResult, &TCustomButton::SetModalResult).Default(0);
    builder.Enumeration(u"ImageAlignment", typeInfoImageAlignment(), &TCustomButton::GetImageAlignment,
        &TCustomButton::SetImageAlignment)
        .Default(int64_t(TImageAlignment::iaLeft));
    builder.Boolean(u"WordWrap", &TButtonControl::GetWordWrap, &TButtonControl::SetWordWrap).Default(0);
    PublishCommon(builder, { u"Caption", u"BiDiMode", u"Constraints", u"DoubleBuffered", u"DragCursor",
        u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentBiDiMode", u"ParentDoubleBuffered", u"ParentFont",
        u"ShowHint", u"TabOrder", u"Visible", u"OnClick", u"OnContextPopup", u"OnDragDrop", u"OnDragOver",
        u"OnEndDrag", u"OnEnter", u"OnExit", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseDown",
        u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDrag" });
    PublishCommon(builder, u"TabStop").Default(1);
}

// ---- TCustomCheckBox -------------------------------------------------------------------

TCheckBoxTextControlSettings::TCheckBoxTextControlSettings(rtl::TPersistent* AOwner)
    : TTextSettings(AOwner), FTextControl(dynamic_cast<TCustomCheckBox*>(AOwner))
{
}

void TCheckBoxTextControlSettings::Change()
{
    // Changes pass on to the check box only outside BeginUpdate. The text control is null when the
    // owner is not a TCustomCheckBox.
    if (FTextControl && !Updating())
        FTextControl->Change();
    TTextSettings::Change();
}

TCustomCheckBox::TCustomCheckBox(rtl::TComponent* AOwner) : TButtonControl(AOwner)
{
    SetBounds(GetLeft(), GetTop(), 97, 17);
    SetTabStop(true);
    FControlStyle = csSetCaption | csDoubleClicks | csParentBackground;
    FAlignment = TLeftRight::taRightJustify;
    // This keeps Change from running while the constructor sets the text settings;
    // AfterConstruction clears it.
    FIsChanging = true;
    FIsDisableDesign = true;
    // There are three settings objects. FTextSettings holds the box's own alignment, wrapping and
    // trimming; FDefaultTextSettings holds the style's values; FLastTextSettings holds the merge
    // that ApplyTextSettings hands to the text part.
    FTextSettings = rtl::New<TCheckBoxTextControlSettings>(this);
    FDefaultTextSettings = rtl::New<fmx::TTextSettings>(this);
    FLastTextSettings = rtl::New<fmx::TTextSettings>(this);
    // This call must follow the creation of FTextSettings, because this SetWordWrap also sets it.
    SetWordWrap(false);
    FTextSettings->SetHorzAlign(TTextAlign::Leading);
    SetCanFocus(true);
    SetAutoCapture(true);
}

TCustomCheckBox::~TCustomCheckBox()
{
    rtl::Free(FTextSettings);
    rtl::Free(FDefaultTextSettings);
    rtl::Free(FLastTextSettings);
}

void TCustomCheckBox::AfterConstruction()
{
    TButtonControl::AfterConstruction();
    FIsChanging = false;
}

void TCustomCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(WORD(Message.WParam), GetText()) && VclCanFocus()) {
            SetFocus();
            // The box toggles only if the focus was actually taken.
            if (Focused())
                Toggle();
            Message.Result = 1;
        } else {
            DefaultHandler(Message);
        }
        break;
    case CM_TEXTCHANGED:
        SetStyleText(*this, StripHotkey(GetText()), FWordWrap);
        Repaint();
        break;
    case CM_FONTCHANGED:
        TButtonControl::Dispatch(Message);
        FontChanged();
        break;
    case CN_COMMAND:
        // The notification code is in the high word; BN_CLICKED toggles the box, and other codes
        // are dropped.
        if (WORD(Message.WParam >> 16) == BN_CLICKED)
            Toggle();
        break;
    default: TButtonControl::Dispatch(Message); break;
    }
}

void TCustomCheckBox::ApplyStyle()
{
    // Change notices are held back while the style is applied. EndUpdate runs on both the normal
    // and the exception path, and Change then runs once.
    FTextSettings->BeginUpdate();
    try {
        FIsDisableDesign = true;
        TButtonControl::ApplyStyle();
        FTextObject = dynamic_cast<fmx::TControl*>(FindStyleResource(u"text"));
        // The style's own text settings become the defaults; a style without this file's text part
        // leaves blank defaults.
        if (fmx::TTextSettings* offered = StyleTextSettings(FTextObject))
            FDefaultTextSettings->Assign(offered);
        else
            resetSettings(*FDefaultTextSettings);
        // When the defaults carry the colour that ColorToAlphaColor(0) gives, a "foreground" brush
        // in the style supplies the colour.
        if (auto* foreground = dynamic_cast<fmx::TBrushObject*>(FindStyleResource(u"foreground")))
            if (FDefaultTextSettings->GetFontColor() == ColorToAlphaColor(0))
                FDefaultTextSettings->SetFontColor(foreground->Brush().Color);
        // The box's own alignment and wrapping are applied later from FTextSettings, so the
        // defaults are fixed to leading and unwrapped.
        FDefaultTextSettings->SetHorzAlign(TTextAlign::Leading);
        FDefaultTextSettings->SetWordWrap(false);
    } catch (...) {
        FTextSettings->EndUpdate();
        throw;
    }
    FTextSettings->EndUpdate();
    SetStyleText(*this, StripHotkey(GetText()), FWordWrap);
    Change();
    // A new face starts unchecked, so a checked box sends the trigger again.
    if (GetChecked())
        StartTriggerAnimation(*this, u"IsChecked", true);
}

void TCustomCheckBox::FreeStyle()
{
    // The text part goes away with the style, so the pointer is dropped and the defaults are
    // blanked before the base frees it.
    FTextObject = nullptr;
    resetSettings(*FDefaultTextSettings);
    TButtonControl::FreeStyle();
}

void TCustomCheckBox::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    FTextSettings->SetWordWrap(Value);
}

void TCustomCheckBox::FontChanged()
{
    if (fmx::TTextSettings* settings = StyleTextSettings(FTextObject)) {
        // This reaches only a text part that is still present; the font and colour go straight
        // into its settings.
        settings->SetFont(GetFont()->FMXFont());
        settings->SetFontColor(ColorToAlphaColor(GetFont()->GetColor()));
    }
    Repaint();
}

void TCustomCheckBox::ApplyTextSettings()
{
    fmx::TTextSettings* target = StyleTextSettings(FTextObject);
    // Without a text part there is nothing to merge into, so the control is just repainted.
    if (!target) {
        Repaint();
        return;
    }
    // The style's values, the box's own alignment, wrapping and trimming, and its Font.
    FLastTextSettings->BeginUpdate();
    // Order matters: the style's values come first, then the box's own alignment, wrapping and
    // trimming, then its Font over the style's font.
    FLastTextSettings->Assign(FDefaultTextSettings);
    FLastTextSettings->SetHorzAlign(FTextSettings->GetHorzAlign());
    FLastTextSettings->SetVertAlign(FTextSettings->GetVertAlign());
    FLastTextSettings->SetWordWrap(FTextSettings->GetWordWrap());
    FLastTextSettings->SetTrimming(FTextSettings->GetTrimming());
    FLastTextSettings->SetFont(GetFont()->FMXFont());
    FLastTextSettings->SetFontColor(ColorToAlphaColor(GetFont()->GetColor()));
    FLastTextSettings->EndUpdate();
    target->Assign(FLastTextSettings);
    // FTextObject is a TStyleText here, since StyleTextSettings answered non-null for it.
    auto* text = static_cast<TStyleText*>(FTextObject);
    // From now on its PlatformPaint draws with Settings instead of the fixed black font.
    text->OwnSettings = true;
    text->Text = StripHotkey(GetText());
    text->Repaint();
    Repaint();
}

void TCustomCheckBox::Change()
{
    // Re-entrant calls return at once, and nothing happens while the component loads or is
    // destroyed; the flag is cleared again on both paths.
    if (FIsChanging || (ComponentState() & (rtl::csLoading | rtl::csDestroying)))
        return;
    FIsChanging = true;
    try {
        ApplyTextSettings();
    } catch (...) {
        FIsChanging = false;
        throw;
    }
    FIsChanging = false;
}

void TCustomCheckBox::Click()
{
    // A Click made from inside OnClick, for example by setting State, returns here.
    if (FInClick)
        return;
    // OnClick may free the box.
    TControlWatch watch(*this);
    FInClick = true;
    try {
        Changed();
        TButtonControl::Click();
    } catch (...) {
        // The flag is left alone when the box was freed, since its fields are gone.
        if (!watch.Destroyed())
            FInClick = false;
        throw;
    }
    if (!watch.Destroyed())
        FInClick = false;
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (Value == FState)
        return;
    FState = Value;
    // Only cbChecked shows the tick; cbGrayed shows as unchecked.
    StartTriggerAnimation(*this, u"IsChecked", FState == TCheckBoxState::cbChecked);
    // No click fires while a press is taking the focus.
    if (!FClicksDisabled)
        Click();
}

void TCustomCheckBox::SetAlignment(TLeftRight Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    RecreateWnd();
}

void TCustomCheckBox::Toggle()
{
    // A linked field that is read-only keeps the box as it is.
    rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this);
    if (link) {
        if (link->GetIsReadOnly())
            return;
        // When Edit() answers true, the link marks the field modified.
        if (link->Edit())
            link->Modified();
    }
    TControlWatch watch(*this);
    switch (FState) {
    case TCheckBoxState::cbUnchecked:
        // With AllowGrayed the cycle is unchecked, grayed, checked, then unchecked again; without
        // it, unchecked and checked alternate.
        SetState(FAllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked: SetState(TCheckBoxState::cbUnchecked); break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbChecked); break;
    }
    // The click's handler may have freed the box.
    if (watch.Destroyed())
        return;
    // Looked up again: a handler of the click may have taken the link off.
    link = rtl::EditLinkObserver(*this);
    // The link is told to update only while its field is being edited.
    if (link && link->GetIsEditing())
        link->Update();
}

void TCustomCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControlWatch watch(*this);
    // The base step may free the box, so that is checked before going on.
    TButtonControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed())
        return;
    // EndPress answers true only when the left press began on this box.
    if (EndPress()) {
        // The release position is not tested: released outside, the box still toggles.
        TMessage message {};
        message.Msg = CN_COMMAND;
        message.WParam = WPARAM(BN_CLICKED) << 16;
        // This is sent as a click notification, which toggles the box through the CN_COMMAND case.
        Dispatch(message);
        if (watch.Destroyed())
            return;
    }
    // The pressed look is cleared even when no press was in progress.
    SetPressed(false);
}

void TCustomCheckBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TControlWatch watch(*this);
    TButtonControl::KeyDown(Key, Shift);
    // Space shows the box pressed once the base step has run.
    if (!watch.Destroyed() && Key == kKeySpace)
        SetPressed(true);
}

void TCustomCheckBox::KeyUp(WORD& Key, TShiftState Shift)
{
    TControlWatch watch(*this);
    TButtonControl::KeyUp(Key, Shift);
    if (watch.Destroyed() || Key != kKeySpace)
        return;
    // Releasing Space toggles the box; the pressed look is then cleared if the box still exists.
    Toggle();
    if (!watch.Destroyed())
        SetPressed(false);
}

void TCustomCheckBox::KeyPress(char16_t& Key)
{
    TControlWatch watch(*this);
    TButtonControl::KeyPress(Key);
    if (watch.Destroyed())
        return;
    // Space and Backspace change the state: a read-only link drops the key.
    if (Key != u' ' && Key != u'\b')
        return;
    if (rtl::IEditLinkObserver* link = rtl::EditLinkObserver(*this)) {
        // A read-only link swallows the key; otherwise the field is put into edit mode and marked
        // modified.
        if (link->GetIsReadOnly())
            Key = 0;
        else if (link->Edit())
            link->Modified();
    }
}

bool TCustomCheckBox::CanObserve(int ID) const
{
    // Only the edit-link observer is accepted.
    return ID == rtl::TObserverMapping::EditLinkID;
}

void TCheckBox::Publish(rtl::TClassBuilder& builder)
{
    publishCheckControl<TCheckBox>(builder, true);
    builder.Boolean(u"AllowGrayed", &TCustomCheckBox::GetAllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(0);
    builder.Enumeration(u"State", typeInfoCheckBoxState(), &TCustomCheckBox::GetState, &TCustomCheckBox::SetState)
        .Default(int64_t(TCheckBoxState::cbUnchecked));
}

// ---- TRadioButton ----------------------------------------------------------------------

void TRadioButton::Publish(rtl::TClassBuilder& builder)
{
    // A radio button is a tab stop while it is checked: a new one is none.
    publishCheckControl<TRadioButton>(builder, false);
    // Radio buttons also publish Ctl3D, ParentCtl3D and OnDblClick.
    PublishCommon(builder, { u"Ctl3D", u"ParentCtl3D", u"OnDblClick" });
}

TRadioButton::TRadioButton(rtl::TComponent* AOwner) : TButtonControl(AOwner)
{
    // The position is kept and the default size is 113 by 17.
    SetBounds(GetLeft(), GetTop(), 113, 17);
    FControlStyle = csSetCaption | csDoubleClicks | csParentBackground;
    FAlignment = TLeftRight::taRightJustify;
    SetCanFocus(true);
    SetAutoCapture(true);
}

void TRadioButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        // The accelerator only focuses the radio button; it does not check it.
        if (IsAccel(WORD(Message.WParam), GetText()) && VclCanFocus()) {
            SetFocus();
            Message.Result = 1;
        } else {
            DefaultHandler(Message);
        }
        break;
    case CN_COMMAND: {
        const WORD code = WORD(Message.WParam >> 16);
        // A click notification checks the button; a double-click notification is passed on as a
        // double-click.
        if (code == BN_CLICKED)
            SetChecked(true);
        else if (code == BN_DOUBLECLICKED)
            PlatformDblClick();
        break;
    }
    case CM_TEXTCHANGED:
        SetStyleText(*this, StripHotkey(GetText()), FWordWrap);
        Repaint();
        break;
    case CM_CTL3DCHANGED: RecreateWnd(); break;
    default: TButtonControl::Dispatch(Message); break;
    }
}

void TRadioButton::ApplyStyle()
{
    TButtonControl::ApplyStyle();
    // As with check boxes, a new face starts unchecked, so a checked button sends the trigger
    // again.
    if (FChecked)
        StartTriggerAnimation(*this, u"IsChecked", true);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    // The new window gets the current check state.
    SendMessage(GetHandle(), BM_SETCHECK, FChecked ? 1 : 0, 0);
}

namespace {

// The radio buttons among the object's children.
std::vector<TRadioButton*> childRadioButtons(fmx::TFmxObject& object)
{
    std::vector<TRadioButton*> list;
    // Only direct children are collected; radio buttons further down belong to their own
    // containers.
    for (int i = 0; i < object.ChildrenCount(); ++i)
        if (auto* radio = dynamic_cast<TRadioButton*>(object.Children(i)))
            list.push_back(radio);
    return list;
}

}

void TRadioButton::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    // A radio button is a tab stop exactly while it is checked.
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessage(GetHandle(), BM_SETCHECK, Value ? 1 : 0, 0);
    StartTriggerAnimation(*this, u"IsChecked", Value);
    // Unchecking runs no sibling pass, no Changed and no click.
    if (!Value)
        return;
    // Only the radio buttons of the same parent: those in another container (a group
    // box, a radio group, a panel) are a choice of their own.
    if (fmx::TFmxObject* parent = GetParent()) {
        // Take siblings A, B and C with B checked: checking A unchecks B and C. C returns at once
        // because it was already unchecked, and B's own SetChecked(false) stops before its click.
        for (TRadioButton* other : childRadioButtons(*parent)) {
            if (other == this)
                continue;
            // An auto-checking action goes unchecked with its button, so that the button's
            // next click checks it again instead of toggling it off.
            if (auto* action = dynamic_cast<TCustomAction*>(other->GetAction()); action && action->GetAutoCheck())
                action->SetChecked(false);
            other->SetChecked(false);
        }
    }
    // Only the button that became checked reports the change and, unless a focus move is under
    // way, clicks.
    Changed();
    if (!FClicksDisabled)
        Click();
}

void TRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControlWatch watch(*this);
    TButtonControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed())
        return;
    // Unlike a check box, a radio button is checked only when the mouse is released inside its
    // bounds.
    if (EndPress() && inside(*this, X, Y)) {
        TMessage message {};
        message.Msg = CN_COMMAND;
        message.WParam = WPARAM(BN_CLICKED) << 16;
        Dispatch(message);
        if (watch.Destroyed())
            return;
    }
    SetPressed(false);
}

void TRadioButton::KeyDown(WORD& Key, TShiftState Shift)
{
    // Return or Space on an unchecked radio button shows it pressed and keeps the key from the
    // base handler; on a checked button the key goes to the base.
    if ((Key == kKeyReturn || Key == kKeySpace) && !FChecked) {
        SetPressed(true);
        return;
    }
    TButtonControl::KeyDown(Key, Shift);
}

void TRadioButton::KeyUp(WORD& Key, TShiftState Shift)
{
    // The key release checks the button through the click notification.
    if ((Key == kKeyReturn || Key == kKeySpace) && !FChecked) {
        TControlWatch watch(*this);
        TMessage message {};
        message.Msg = CN_COMMAND;
        message.WParam = WPARAM(BN_CLICKED) << 16;
        Dispatch(message);
        if (!watch.Destroyed())
            SetPressed(false);
        return;
    }
    TButtonControl::KeyUp(Key, Shift);
}

}
