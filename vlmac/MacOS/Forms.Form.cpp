// [form] TForm: properties, form-resource values, window handle, constraints, menus,
// showing modally.
#include "vlmac/MacOS/Forms.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/native/Menu.h"
#include "platform/native/Window.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Menus.h"
#include "vlmac/WinInternal.h"

#include <cmath>

namespace vlmac {

namespace {

const rtl::TTypeInfo& typeInfoBorderStyle()
{
    // A function-local static is built once, on the first call, and the same object is returned
    // each time, so the reference handed to the class builder stays valid. The default below is
    // given as an integer, so the order of these names is what ties a stored name to a value.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TFormBorderStyle",
        { u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin" });
    return type;
}
const rtl::TTypeInfo& typeInfoPosition()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPosition",
        { u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly", u"poScreenCenter",
            u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter" });
    return type;
}
const rtl::TTypeInfo& typeInfoPopupMode()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPopupMode", { u"pmNone", u"pmAuto", u"pmExplicit" });
    return type;
}
const rtl::TTypeInfo& typeInfoDefaultMonitor()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TDefaultMonitor",
        { u"dmDesktop", u"dmPrimary", u"dmMainForm", u"dmActiveForm" });
    return type;
}
const rtl::TTypeInfo& typeInfoPrintScale()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPrintScale",
        { u"poNone", u"poProportional", u"poPrintToFit" });
    return type;
}
// Published properties stored only while the form is not a control's frame.
bool notControl(const rtl::TObject* form)
{
    return !static_cast<const TForm*>(form)->GetIsControl();
}

}

// Registers each published property with its getter, setter and type info. Default and Stored
// decide what a writer puts into a form resource; a property marked Stored(false) can still be
// read but is never written.
void TForm::Publish(rtl::TClassBuilder& builder)
{
    builder.Enumeration(u"BorderStyle", typeInfoBorderStyle(), &TForm::GetBorderStyle, &TForm::SetBorderStyle)
        .Default(int(TFormBorderStyle::bsSizeable))
        .Stored(notControl);
    builder.Integer(u"Cursor", &TForm::GetCursor, &TForm::SetCursor, &fmx::TypeInfoCursor()).Default(0);
    builder.Enumeration(u"Position", typeInfoPosition(), &TForm::GetPosition, &TForm::SetPosition)
        .Default(int(TPosition::poDefaultPosOnly))
        .Stored(notControl);
    builder.Object(u"Constraints", &TForm::GetConstraints, &TForm::SetConstraints);
    builder.Boolean(u"ShowHint", &TForm::GetShowHint, &TForm::SetShowHint).Default(0);
    builder.Event(u"OnActivate", &TForm::GetOnActivate, &TForm::SetOnActivate);
    builder.Event(u"OnDeactivate", &TForm::GetOnDeactivate, &TForm::SetOnDeactivate);
    builder.Event(u"OnKeyDown", &TForm::GetOnKeyDown, &TForm::SetOnKeyDown);
    builder.Event(u"OnKeyUp", &TForm::GetOnKeyUp, &TForm::SetOnKeyUp);
    builder.Event(u"OnMouseDown", &TForm::GetOnMouseDown, &TForm::SetOnMouseDown);
    builder.Event(u"OnMouseUp", &TForm::GetOnMouseUp, &TForm::SetOnMouseUp);
    builder.Event(u"OnMouseMove", &TForm::GetOnMouseMove, &TForm::SetOnMouseMove);
    builder.Event(u"OnMouseWheel", &TForm::GetOnMouseWheel, &TForm::SetOnMouseWheel);
    builder.Event(u"OnPaint", &TForm::GetOnPaint, &TForm::SetOnPaint);
    builder.Boolean(u"AlphaBlend", &TForm::GetAlphaBlend, &TForm::SetAlphaBlend).Default(0);
    builder.Integer(u"AlphaBlendValue", &TForm::GetAlphaBlendValue, &TForm::SetAlphaBlendValue).Default(255);
    builder.Integer(u"Color", &TForm::GetColor, &TForm::SetColor, &TypeInfoColor());
    builder.Boolean(u"ParentFont", &TForm::GetParentFont, &TForm::SetParentFont).Default(0);
    builder.Object(u"Font", &TForm::GetFont, &TForm::SetFont);
    builder.Enumeration(u"PrintScale", typeInfoPrintScale(), &TForm::GetPrintScale, &TForm::SetPrintScale)
        .Default(int(TPrintScale::poProportional))
        .Stored(notControl);
    builder.Boolean(u"Enabled", &TForm::GetEnabled, &TForm::SetEnabled).Default(1);
    builder.Enumeration(u"PopupMode", typeInfoPopupMode(), &TForm::GetPopupMode, &TForm::SetPopupMode).Default(0);
    builder.Enumeration(u"DefaultMonitor", typeInfoDefaultMonitor(), &TForm::GetDefaultMonitor, &TForm::SetDefaultMonitor)
        .Default(int(TDefaultMonitor::dmActiveForm))
        .Stored(notControl);
    builder.Boolean(u"KeyPreview", &TForm::GetKeyPreview, &TForm::SetKeyPreview).Default(0).Stored(notControl);
    // A new form has no design resolution and so is not scaled: that is the default, so
    // that a scaled form writes Scaled and reads back scaled.
    builder.Boolean(u"Scaled", &TForm::GetScaled, &TForm::SetScaled).Default(0).Stored(notControl);
    builder.Event(u"OnKeyPress", &TForm::GetOnKeyPress, &TForm::SetOnKeyPress);
    builder.Event(u"OnMouseHWheel", &TForm::GetOnMouseHWheel, &TForm::SetOnMouseHWheel);
    builder.Event(u"OnMouseWheelDown", &TForm::GetOnMouseWheelDown, &TForm::SetOnMouseWheelDown);
    builder.Event(u"OnMouseWheelUp", &TForm::GetOnMouseWheelUp, &TForm::SetOnMouseWheelUp);
    builder.Event(u"OnMouseLeave", &TForm::GetOnMouseLeave, &TForm::SetOnMouseLeave);
    builder.Event(u"OnShortCut", &TForm::GetOnShortCut, &TForm::SetOnShortCut);
    builder.Object(u"Menu", &TForm::GetMenu, &TForm::SetMenu).Stored(notControl);
    builder.Enumeration(u"Align", fmx::TypeInfoAlignLayout(), &TForm::GetAlign, &TForm::SetAlign).Default(0);
    builder.Boolean(u"DoubleBuffered", &TForm::GetDoubleBuffered, &TForm::SetDoubleBuffered).Default(0);
    // HelpContext can be read from a resource but is never written back.
    builder.Integer(u"HelpContext", &TForm::GetHelpContext, &TForm::SetHelpContext).Stored(false);
    builder.Object(u"ActiveControl", &TForm::GetActiveControl, &TForm::SetActiveControl);
    // These type infos are statics, so they are built on the first Publish and shared by later
    // calls.
    static const rtl::TTypeInfo borderIcon = rtl::TTypeInfo::Enumeration(u"TBorderIcon",
        { u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp" });
    static const rtl::TTypeInfo borderIcons = rtl::TTypeInfo::SetOf(u"TBorderIcons", borderIcon);
    static const rtl::TTypeInfo formStyle = rtl::TTypeInfo::Enumeration(u"TFormStyle",
        { u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop" });
    // The platform window's own icons, bit for bit.
    builder.Set(u"BorderIcons", borderIcons, &fmx::TCommonCustomForm::GetBorderIcons,
        &fmx::TCommonCustomForm::SetBorderIcons)
        .Default(fmx::biSystemMenu | fmx::biMinimize | fmx::biMaximize);
    // The default is given as int64_t here, where the other enumerations pass int.
    builder.Enumeration(u"FormStyle", formStyle, &TForm::GetFormStyle, &TForm::SetFormStyle)
        .Default(int64_t(TFormStyle::fsNormal));
    builder.Boolean(u"AutoSize", &TForm::GetAutoSize, &TForm::SetAutoSize).Default(0);
    builder.Boolean(u"AutoScroll", &TForm::GetAutoScroll, &TForm::SetAutoScroll).Default(0);
    builder.Integer(u"BorderWidth", &TForm::GetBorderWidth, &TForm::SetBorderWidth).Default(0);
    builder.Boolean(u"Ctl3D", &TForm::GetCtl3D, &TForm::SetCtl3D).Default(1);
    builder.Object(u"Margins", &TForm::GetMargins, &TForm::SetMargins);
    // Older form files give the outer size; the client size is what is written.
    builder.Integer(u"Width", &TForm::GetWidth, &TForm::SetWidth).Stored(false);
    builder.Integer(u"Height", &TForm::GetHeight, &TForm::SetHeight).Stored(false);
}

// ---- Life cycle ------------------------------------------------------------------------

TForm::TForm(rtl::TComponent* AOwner) : fmx::TForm(AOwner)
{
}

TForm::TForm(rtl::TComponent* AOwner, fmx::TCreateNew tag) : fmx::TForm(AOwner, tag)
{
}

// Each owned object is made only when absent, so a second call keeps the existing font, margins
// and constraints. The white colour, full opacity and proportional print scale are the defaults
// that Publish declares.
void TForm::InitializeNewForm()
{
    fmx::TForm::InitializeNewForm();
    if (!FFont)
        FFont = new TFont();
    FEnabled = true;
    FColor = 0xFFFFFF;
    FAlphaBlend = false;
    FAlphaBlendValue = 255;
    // The base class's own activate and deactivate events are taken by this form's handlers;
    // assigning them again through the base setters would unhook platformActivated and
    // platformDeactivated.
    fmx::TForm::SetOnActivate(rtl::TNotifyEvent(this, &TForm::platformActivated));
    fmx::TForm::SetOnDeactivate(rtl::TNotifyEvent(this, &TForm::platformDeactivated));
    if (!FMargins)
        FMargins = rtl::New<TMargins>(nullptr);
    if (!FConstraints) {
        FConstraints = new TSizeConstraints(nullptr);
        // Any change to a constraint pushes the new limits to the native window at once, when
        // there is one.
        FConstraints->OnChange = rtl::TNotifyEvent(this, &TForm::constraintsChanged);
    }
    FPrintScale = TPrintScale::poProportional;
}

void TForm::AfterConstruction()
{
    // Set before the base AfterConstruction, so everything that runs during it already sees 96.
    FCurrentPPI = 96;
    fmx::TForm::AfterConstruction();
    // A form made without a resource must already have its font from InitializeNewForm.
    if (CreatedNew())
        rtl::Assert(FFont != nullptr, u"Assertion failure");
    // Runs last, so the OnFormCreate hook sees a fully built form.
    DoCreate();
}

void TForm::DoCreate()
{
    if (ApplicationHelper::OnFormCreate)
        ApplicationHelper::OnFormCreate(this);
}

void TForm::BeforeDestruction()
{
    // No exception may leave a destruction: a failing handle destruction is reported
    // and the form goes all the same.
    if (FHandle) {
        try {
            DestroyHandle();
        } catch (...) {
            fmx::Application().HandleException(this);
            // Zeroing the handle stops any later step from using a window whose destruction
            // failed.
            FHandle = 0;
        }
    }
    fmx::TForm::BeforeDestruction();
}

TForm::~TForm()
{
    // std::exchange nulls each field before its object is deleted, so code that runs during the
    // deletion finds null rather than a half-freed object. The margins are released with
    // rtl::Free, matching their creation with rtl::New.
    delete std::exchange(FConstraints, nullptr);
    rtl::Free(std::exchange(FMargins, nullptr));
    delete std::exchange(FFont, nullptr);
}

// ---- Window handle ---------------------------------------------------------------------

HWND TForm::GetHandle()
{
    // Creates the window on first use, so callers always receive a handle.
    HandleNeeded();
    return FHandle;
}

void TForm::HandleNeeded()
{
    if (!FHandle)
        CreateHandle();
}

void TForm::CreateHandle()
{
    // CreateParams fills the record and CreateWindowHandle consumes it, so an override of
    // CreateParams changes the window that gets made.
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
}

void TForm::CreateParams(TCreateParams& Params)
{
    // Starts from a fresh record, so nothing from an earlier call carries over.
    Params = TCreateParams();
    // The record points into the form's own copy, which lives until the next call.
    FParamsCaption = GetCaption();
    Params.Caption = FParamsCaption.c_str();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    static_assert((WS_CHILD | WS_CLIPSIBLINGS) == 0x44000000);
    // Outside design time a disabled form gets a disabled window; at design time the window stays
    // enabled.
    if (!(ComponentState() & rtl::csDesigning) && !FEnabled)
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = GetLeft();
    Params.Y = GetTop();
    Params.Width = GetWidth();
    Params.Height = GetHeight();
    Params.WindowClass.style = CS_DBLCLKS;
    Params.WindowClass.hbrBackground = 0;
    Params.WindowClass.hInstance = 0;   // the program's own module
    // The window class name comes from the form's class name, so each form class registers its own
    // class name.
    SetWinClassName(Params, ClassName());
}

void TForm::CreateWindowHandle(const TCreateParams& Params)
{
    // The form itself is passed as the first argument, and the menu argument is 0; a main menu is
    // attached later through SetMenu.
    FHandle = CreateWindowExW(this, Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X,
        Params.Y, Params.Width, Params.Height, Params.WndParent, 0, Params.WindowClass.hInstance, Params.Param);
}

void TForm::DestroyHandle()
{
    DestroyWindowHandleOf(FHandle, FControlState);
}

// The alpha, constraints and menu are only pushed while a native window exists. When one appears,
// they are applied again here so that values set earlier reach it.
void TForm::NativeHandleCreated()
{
    if (!FHandle)
        CreateHandle();
    applyConstraints();
    applyAlpha();
    // Re-running SetMenu with the current menu attaches it to the new window.
    if (FMenu)
        SetMenu(FMenu);
}

void TForm::NativeHandleDestroying()
{
    // Only direct children that are windowed controls are asked to drop their handles here.
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Children(i)))
            control->DestroyHandle();
}

void TForm::Recreate()
{
    // Marks windowed descendants with csRecreating while the base recreates the window. The walk
    // descends through plain controls but stops at windowed ones, so only the nearest windowed
    // control on each path is flagged.
    std::function<void(fmx::TFmxObject*, bool)> flag = [&](fmx::TFmxObject* parent, bool value) {
        for (int i = parent->ChildrenCount() - 1; i >= 0; --i) {
            fmx::TFmxObject* child = parent->Children(i);
            if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
                TControlState state = windowed->GetControlState();
                windowed->SetControlState(value ? state | csRecreating : state & ~csRecreating);
            } else if (dynamic_cast<fmx::TControl*>(child)) {
                flag(child, value);
            }
        }
    };
    flag(this, true);
    // The flag is cleared on both success and failure, and the exception is then rethrown, so no
    // control is left marked as recreating.
    try {
        fmx::TForm::Recreate();
    } catch (...) {
        flag(this, false);
        throw;
    }
    flag(this, false);
}

// ---- Form-resource values --------------------------------------------------------------

void TForm::DefineProperties(rtl::TFiler& Filer)
{
    fmx::TForm::DefineProperties(Filer);
    // PixelsPerInch and TextHeight are written only for a form that is not a control's frame.
    const bool notControl = !FIsControl;
    Filer.DefineProperty(
        u"PixelsPerInch", [this](rtl::TReader& reader) { SetPixelsPerInch(reader.ReadInteger()); },
        [this](rtl::TWriter& writer) { writer.WriteInteger(GetPixelsPerInch()); }, notControl);
    Filer.DefineProperty(
        u"TextHeight", [this](rtl::TReader& reader) { FTextHeight = reader.ReadInteger(); },
        [this](rtl::TWriter& writer) {
            // A form with no window yet measures on the measuring canvas.
            fmx::TCanvas* canvas = GetSceneCanvas();
            if (!canvas)
                canvas = &fmx::TCanvasManager::MeasureCanvas();
            // TFontRecall puts the canvas's font back when the writer returns, after the form's
            // font was borrowed to measure the height of "0".
            TFontRecall recall(&TCanvasCHelper::Font(*canvas));
            TCanvasCHelper::Font(*canvas).Assign(FFont);
            writer.WriteInteger(TCanvasCHelper::TextHeight(*canvas, u"0"));
        },
        notControl);
    Filer.DefineProperty(
        u"IgnoreFontProperty",
        [this](rtl::TReader& reader) {
            // Only a true value has an effect, setting ParentFont; false is read and dropped, and
            // the property is never written.
            if (reader.ReadBoolean())
                FParentFont = true;
        },
        nullptr, false);
    // The identifier is read and discarded so that it leaves the stream.
    Filer.DefineProperty(u"OldCreateOrder", [](rtl::TReader& reader) { reader.ReadIdent(); }, nullptr, false);
    // The native window's frame as four integers (left, top, right, bottom); the binary
    // format has no rectangle value, so it is found by this name and never written.
    Filer.DefineProperty(
        u"OSXBounds",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            rtl::TRect r;
            r.Left = reader.ReadInteger();
            r.Top = reader.ReadInteger();
            r.Right = reader.ReadInteger();
            r.Bottom = reader.ReadInteger();
            reader.ReadListEnd();
            // SetOSXBounds also switches Position to poDesigned, so a frame read from a resource
            // is not moved again by the position logic.
            SetOSXBounds(r);
        },
        nullptr, false);
    Filer.DefineBinaryProperty(
        u"Icon.Data",
        [this](rtl::TStream& stream) {
            // Rewinds to 0 and keeps every byte; the data is written back only when there is some.
            stream.SetPosition(0);
            FIconData = stream.ReadRemaining();
        },
        [this](rtl::TStream& stream) { stream.WriteBuffer(FIconData.data(), int64_t(FIconData.size())); },
        !FIconData.empty());
    // IsControl is written only when true; a missing value leaves FIsControl as it was.
    Filer.DefineProperty(
        u"IsControl", [this](rtl::TReader& reader) { FIsControl = reader.ReadBoolean(); },
        [this](rtl::TWriter& writer) { writer.WriteBoolean(FIsControl); }, FIsControl);
    Filer.DefineProperty(
        u"DesignSize",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            FDesignSize.X = reader.ReadInteger();
            FDesignSize.Y = reader.ReadInteger();
            reader.ReadListEnd();
            // Reading marks the form with sfDesignSize. The writer refreshes FDesignSize from the
            // client size, but because it is registered with false, the value is never written.
            FScalingFlags |= sfDesignSize;
        },
        [this](rtl::TWriter& writer) {
            FDesignSize = GetClientSize();
            writer.WriteListBegin();
            writer.WriteInteger(FDesignSize.X);
            writer.WriteInteger(FDesignSize.Y);
            writer.WriteListEnd();
        },
        false);
}

void TForm::PreloadProperties(fmx::TPreloadedProperties& Properties)
{
    // The platform has no dialog border: it makes the window with a single one, and the
    // published BorderStyle then takes the dialog look's icons away.
    for (auto& [name, value] : Properties)
        if (rtl::SameText(name, u"BorderStyle") && !value.empty() && rtl::SameText(value, u"bsDialog"))
            value = u"bsSingle";
    // Only the preloaded copy is altered, so the base class never sees bsDialog.
    fmx::TForm::PreloadProperties(Properties);
}

void TForm::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    // The base's children are reported first, then the windowed child controls through the same
    // Proc.
    fmx::TForm::GetChildren(Proc, Root);
    TWinControl::GetChildControls(*this, Proc, Root);
}

void TForm::Loaded()
{
    fmx::TForm::Loaded();
    // The form's own windowed children take the tab order they were read with, as those
    // of a windowed parent do.
    TWinControl::FixupTabOrders(*this);
    // The active control is cleared and focused again only if it can take focus. A parented form
    // at design time keeps the value as it was read.
    auto* active = dynamic_cast<TWinControl*>(GetActiveControl());
    if (active && (!GetParent() || !(ComponentState() & rtl::csDesigning))) {
        SetActiveControl(nullptr);
        if (active->VclCanFocus())
            SetFocused(active);
    }
}

void TForm::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    fmx::TForm::Notification(AComponent, Operation);
    // On removal, references to the freed component are dropped; the menu is dropped through
    // SetMenu so that the menu bar detaches as well. For other operations, the first main menu
    // owned by this form and added outside loading becomes the form's menu when it has none.
    if (Operation == rtl::TOperation::opRemove) {
        if (AComponent == FMenu)
            SetMenu(nullptr);
        if (AComponent == FPopupParent)
            SetPopupParent(nullptr);
        if (AComponent == FInternalPopupParent)
            FInternalPopupParent = nullptr;
    } else if (!FMenu && !(ComponentState() & rtl::csLoading) && AComponent->Owner() == this) {
        if (auto* menu = dynamic_cast<TMainMenu*>(AComponent))
            SetMenu(menu);
    }
}

// ---- Properties ------------------------------------------------------------------------

TFormBorderStyle TForm::GetBorderStyle() const
{
    // The platform has no dialog border: a single border without minimize and maximize icons reads
    // as bsDialog. For example, Single with only biSystemMenu gives bsDialog, while Single with
    // biMinimize gives bsSingle.
    switch (fmx::TForm::GetBorderStyle()) {
    case fmx::TFmxFormBorderStyle::None: return TFormBorderStyle::bsNone;
    case fmx::TFmxFormBorderStyle::Single:
        return (GetBorderIcons() & (fmx::biMinimize | fmx::biMaximize)) ? TFormBorderStyle::bsSingle
                                                                          : TFormBorderStyle::bsDialog;
    case fmx::TFmxFormBorderStyle::Sizeable: return TFormBorderStyle::bsSizeable;
    case fmx::TFmxFormBorderStyle::ToolWindow: return TFormBorderStyle::bsToolWindow;
    case fmx::TFmxFormBorderStyle::SizeToolWin: return TFormBorderStyle::bsSizeToolWin;
    }
    // Reached only for a platform value outside the five handled above.
    rtl::AssertionFailed(u"GetBorderStyle: Unknown BorderStyle");
}

// bsSingle and bsDialog both map to the platform's Single border; only bsDialog removes icons.
// Choosing bsSingle leaves the icons as they are, so a form without minimize or maximize still
// reads back as bsDialog.
void TForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (Value == GetBorderStyle())
        return;
    using fmx::TFmxFormBorderStyle;
    switch (Value) {
    case TFormBorderStyle::bsNone:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::None);
        // Only a borderless form is made transparent; the tool-window styles leave transparency as
        // it was.
        SetTransparency(true);
        break;
    case TFormBorderStyle::bsSingle:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::Single);
        SetTransparency(false);
        break;
    case TFormBorderStyle::bsSizeable:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::Sizeable);
        SetTransparency(false);
        break;
    case TFormBorderStyle::bsDialog:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::Single);
        SetBorderIcons(GetBorderIcons() & ~(fmx::biMinimize | fmx::biMaximize));
        SetTransparency(false);
        break;
    case TFormBorderStyle::bsToolWindow:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::ToolWindow);
        break;
    case TFormBorderStyle::bsSizeToolWin:
        fmx::TForm::SetBorderStyle(TFmxFormBorderStyle::SizeToolWin);
        break;
    }
}

TPosition TForm::GetPosition() const
{
    const int value = int(fmx::TForm::GetPosition());
    // The eight TPosition names are passed through by number, so only 0..7 are accepted in either
    // direction.
    if (value < 0 || value > 7) {
        rtl::AssertionFailed(u"Unknown Position");
    }
    return TPosition(value);
}

void TForm::SetPosition(TPosition Value)
{
    const int value = int(Value);
    if (value < 0 || value > 7)
        rtl::AssertionFailed(u"Unknown Position");
    fmx::TForm::SetPosition(fmx::TFormPosition(value));
}

int TForm::GetPixelsPerInch() const
{
    // 0 means the form has no resolution of its own, and the screen's is reported instead.
    return FPixelsPerInch != 0 ? FPixelsPerInch : TScreenHelper::PixelsPerInch();
}

void TForm::SetPixelsPerInch(int Value)
{
    // Values below 36 are ignored, except 0, which clears the setting. While loading, a value is
    // taken only when a nonzero one is already there, as SetScaled(true) leaves; an unscaled form
    // drops the PixelsPerInch it reads.
    if (Value == GetPixelsPerInch() || (Value != 0 && Value < 36))
        return;
    if ((ComponentState() & rtl::csLoading) && FPixelsPerInch == 0)
        return;
    FPixelsPerInch = Value;
}

void TForm::SetScaled(bool Value)
{
    if (Value == GetScaled())
        return;
    // Clearing first means false leaves 0, while true stores the screen's current resolution, for
    // example 144 on such a screen.
    FPixelsPerInch = 0;
    if (Value)
        FPixelsPerInch = TScreenHelper::PixelsPerInch();
}

void TForm::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    TMessage message { CM_COLORCHANGED, 0, 0, 0 };
    // The message reaches CMColorChanged through Dispatch, and that handler repaints the form.
    Dispatch(message);
}

void TForm::SetAlphaBlend(bool Value)
{
    FAlphaBlend = Value;
    applyAlpha();
}

void TForm::SetAlphaBlendValue(int Value)
{
    // Clamped before the narrowing cast, so 300 becomes 255 and -5 becomes 0 instead of wrapping.
    FAlphaBlendValue = uint8_t(std::clamp(Value, 0, 255));
    applyAlpha();
}

void TForm::applyAlpha()
{
    // Opacity is the value over 255, for example 128 gives about 0.502; with blending off the
    // window is fully opaque. Without a native window nothing happens until NativeHandleCreated.
    if (fmx::TWindowHandle* handle = fmx::TForm::GetHandle())
        handle->Wnd().SetOpacity(FAlphaBlend ? FAlphaBlendValue / 255.0 : 1.0);
}

void TForm::constraintsChanged(rtl::TObject*)
{
    applyConstraints();
}

void TForm::applyConstraints()
{
    // An unlimited maximum (0 or less) becomes the window system's "no limit".
    if (fmx::TWindowHandle* handle = fmx::TForm::GetHandle())
        handle->Wnd().SetSizeLimits(FConstraints->GetMinWidth(), FConstraints->GetMinHeight(),
            FConstraints->GetMaxWidth(), FConstraints->GetMaxHeight());
}

void TForm::SetPopupParent(fmx::TCustomForm* Value)
{
    // Setting the form as its own parent, or the current parent again, is ignored. Free
    // notification moves from the old parent to the new one, so a freed parent is cleared through
    // Notification; setting nil leaves PopupMode unchanged.
    if (Value == FPopupParent || Value == this)
        return;
    if (FPopupParent)
        FPopupParent->RemoveFreeNotification(this);
    FPopupParent = Value;
    if (Value) {
        Value->FreeNotification(this);
        FPopupMode = TPopupMode::pmExplicit;
    }
}

bool TForm::GetShowing() const
{
    fmx::TWindowHandle* handle = fmx::TForm::GetHandle();
    // True only while a native window exists and is visible.
    return handle && handle->Wnd().IsVisible();
}

rtl::TRect TForm::GetOSXBounds() const
{
    // The native window's frame when there is one; otherwise the form's bounds rectangle.
    if (fmx::TWindowHandle* handle = fmx::TForm::GetHandle())
        return handle->Wnd().GetBounds();
    return GetBoundsRect();
}

void TForm::SetOSXBounds(const rtl::TRect& Value)
{
    SetPosition(TPosition::poDesigned);
    FOSXBounds = Value;
    // The base SetBounds is called here, not the override, so this does not recurse through
    // SetBounds.
    fmx::TForm::SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height());
    if (fmx::TWindowHandle* handle = fmx::TForm::GetHandle())
        handle->Wnd().DisplayIfNeeded();
}

// A visible borderless form that exactly covers a screen turns presentation mode on. Bounds that
// do not cover a screen turn it off; covering bounds on a bordered or hidden form leave it as it
// was.
void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const rtl::TRect r { ALeft, ATop, ALeft + AWidth, ATop + AHeight };
    const bool covers = coversScreen(r);
    if (covers && GetBorderStyle() == TFormBorderStyle::bsNone && GetVisible())
        ApplicationHelper::SetPresentationOptions(true);
    else if (!covers)
        ApplicationHelper::SetPresentationOptions(false);
    fmx::TForm::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Until the form is first shown, a remembered native frame wins over bounds set later and is
    // applied again after them.
    if ((GetFormState() & fmx::fsWasNotShown) && FOSXBounds.Width() > 0 && FOSXBounds.Height() > 0) {
        const rtl::TRect bounds = FOSXBounds;
        SetOSXBounds(bounds);
    }
}

// Requires an exact match with the nearest monitor's bounds. For example, (0,0,1440,900) on a
// 1440x900 monitor at the origin covers it, but a rectangle one pixel smaller does not.
bool TForm::coversScreen(const rtl::TRect& R) const
{
    IMonitorPtr monitor = TScreenHelper::MonitorFromRect(R, TMonitorDefaultTo::mdNearest);
    return monitor && monitor->BoundsRect() == R;
}

void TForm::updatePresentation()
{
    const rtl::TRect r = GetBoundsRect();
    const IMonitorPtr monitor = TFormHelper::Monitor(*this);
    // Unlike SetBounds, this also requires the form's monitor to be the primary one.
    ApplicationHelper::SetPresentationOptions(GetVisible() && coversScreen(r)
                                              && GetBorderStyle() == TFormBorderStyle::bsNone && monitor
                                              && monitor->Primary());
}

// The calls nest; alignment stays disabled until each DisableAlign is matched by an EnableAlign.
void TForm::DisableAlign()
{
    ++FAlignLevel;
    SetDisableAlign(FAlignLevel != 0);
}

void TForm::EnableAlign()
{
    // Extra EnableAlign calls at level 0 are ignored. A pending realignment runs only when the
    // last level is released.
    if (FAlignLevel == 0)
        return;
    if (--FAlignLevel == 0) {
        SetDisableAlign(false);
        if (FControlState & csAlignmentNeeded)
            Realign();
    }
}

// ---- Menu ------------------------------------------------------------------------------

void TForm::SetMenu(TMainMenu* Value)
{
    // The old menu is detached from the window first. A destroying form, or a destroying menu,
    // ends up with no menu.
    if (FMenu)
        FMenu->SetWindowHandle(0);
    if ((ComponentState() & rtl::csDestroying) || (Value && (Value->ComponentState() & rtl::csDestroying)))
        Value = nullptr;
    FMenu = Value;
    if (Value)
        Value->FreeNotification(this);
    // A main menu inserted into the form is still being made (its items come after):
    // it is shown once the message loop gets to it.
    if (Value && !Value->GetItems()) {
        // GetHandle creates the window if needed. Dispatch answers CM_MENUCHANGED by calling
        // SetMenu(FMenu) again, once the items exist.
        PostMessage(GetHandle(), CM_MENUCHANGED, 0, 0);
        return;
    }
    // A dialog-style form keeps its menu without showing it, as does a form whose menu
    // merges into another. Setting nil removes the menu bar the form showed.
    const bool designing = ComponentState() & rtl::csDesigning;
    // For example, a dialog-style form outside design time, or a menu with AutoMerge at run time,
    // keeps FMenu but shows no bar.
    const bool show = Value && (designing || GetBorderStyle() != TFormBorderStyle::bsDialog)
                      && (!Value->GetAutoMerge() || designing);
    if (show)
        Value->SetWindowHandle(GetHandle());
    // With no native window yet, only FMenu and the menu's window handle change;
    // NativeHandleCreated calls SetMenu again later.
    if (fmx::TWindowHandle* window = fmx::TForm::GetHandle())
        native::SetWindowMenu(window->Wnd(), show ? native::TMenu::FromHandle(uintptr_t(Value->GetHandle())) : nullptr);
}

// ---- Showing, closing, modal -----------------------------------------------------------

bool TForm::CloseQuery()
{
    // Only a true answer is cached, so a form that refused to close is asked again next time.
    // DoShow and ShowModal reset the cache.
    if (FSavedCanClose)
        return true;
    FSavedCanClose = fmx::TForm::CloseQuery();
    return FSavedCanClose;
}

void TForm::DoShow()
{
    fmx::TForm::DoShow();
    FSavedCanClose = false;
    applyConstraints();
    updatePresentation();
}

void TForm::DoHide()
{
    fmx::TForm::DoHide();
    updatePresentation();
}

int TForm::ShowModal()
{
    FSavedCanClose = false;
    // Any mouse capture is cancelled before the modal loop starts.
    if (const HWND capture = GetCapture())
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    // A maximized, non-dialog form is given the monitor's work area as its frame and then set to
    // the normal state, so it is shown modally at that size.
    if (GetWindowState() == fmx::TWindowState::wsMaximized && GetBorderStyle() != TFormBorderStyle::bsDialog) {
        if (IMonitorPtr monitor = TFormHelper::Monitor(*this))
            SetOSXBounds(monitor->WorkareaRect());
        SetWindowState(fmx::TWindowState::wsNormal);
    }
    return fmx::TForm::ShowModal();
}

void TForm::Refresh()
{
    // Invalidates the form, then has the native window redraw at once if it needs to.
    Invalidate();
    if (fmx::TWindowHandle* handle = fmx::TForm::GetHandle())
        handle->Wnd().DisplayIfNeeded();
}

// ---- Messages --------------------------------------------------------------------------

void TForm::Dispatch(TMessage& Message)
{
    // Messages handled here do not reach the base Dispatch; everything else goes to it.
    switch (Message.Msg) {
    case WM_DESTROY: WMDestroy(Message); return;
    case WM_MOUSEHWHEEL: WMMouseHWheel(Message); return;
    case WM_ENTERMENULOOP:
        // The focused control gets CM_CANCELMODE before the menu loop begins.
        SendCancelMode(nullptr);
        DefaultHandler(Message);
        return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_FOCUSCHANGED: Broadcast(Message); return;
    case CM_COLORCHANGED: CMColorChanged(Message); return;
    case CM_MENUCHANGED: SetMenu(FMenu); return;
    case CM_ISSHORTCUT: CMIsShortCut(Message); return;
    default: fmx::TForm::Dispatch(Message); return;
    }
}

void TForm::WMDestroy(TMessage& Message)
{
    // The menu lets go of the window before the window is destroyed.
    if (FMenu)
        FMenu->SetWindowHandle(0);
    DefaultHandler(Message);
}

void TForm::CMDialogKey(TMessage& Message)
{
    Broadcast(Message);
}

void TForm::CMColorChanged(TMessage& Message)
{
    DefaultHandler(Message);
    Invalidate();
}

void TForm::CMIsShortCut(TMessage& Message)
{
    TWMKey key(Message);
    // Result is 1 when the key is one of the form's shortcuts, and 0 otherwise.
    Message.Result = IsShortCut(key) ? 1 : 0;
}

void TForm::Broadcast(TMessage& Message)
{
    // Each library control gets the message once; a windowed one hands it on to its own
    // children where its handler does (CM_DIALOGKEY, CM_FOCUSCHANGED).
    BroadcastToChildren(*this, Message);
}

void TForm::SendCancelMode(TVclControl* Sender)
{
    fmx::TControl* active = GetFocused();
    // Sent only while the form is active and has a focused control; Sender travels in LPARAM.
    if (GetActive() && active) {
        TMessage message { CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender), 0 };
        active->Dispatch(message);
    }
}

// ---- Children and painting -------------------------------------------------------------

void TForm::DoAddObject(fmx::TFmxObject* Child)
{
    fmx::TForm::DoAddObject(Child);
    // Controls join FTabList in the order they are added; other objects are not listed.
    if (dynamic_cast<fmx::TControl*>(Child))
        FTabList.push_back(Child);
}

void TForm::DoRemoveObject(fmx::TFmxObject* Child)
{
    fmx::TForm::DoRemoveObject(Child);
    RemoveChildEntry(FTabList, Child);
}

void TForm::DoPaint()
{
    // Runs after the base painting, so the handler draws on top of it.
    if (FOnPaintVcl)
        FOnPaintVcl(this);
}

void TForm::PlatformPaint(fmx::TCanvas& Canvas, const fmx::TRectF& Rect)
{
    fmx::TForm::PlatformPaint(Canvas, Rect);
    DoPaint();
}

void TForm::PlatformMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    fmx::TForm::PlatformMouseDown(Button, Shift, X, Y);
    // The base handler runs first. Coordinates are rounded to the nearest integer, with halves
    // rounded away from zero, so 10.5 gives 11 and -0.5 gives -1.
    if (FOnMouseDown)
        FOnMouseDown(this, Button, Shift, int(std::lround(X)), int(std::lround(Y)));
}

void TForm::PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y)
{
    fmx::TForm::PlatformMouseUp(Button, Shift, X, Y);
    if (FOnMouseUp)
        FOnMouseUp(this, Button, Shift, int(std::lround(X)), int(std::lround(Y)));
}

void TForm::PlatformMouseMove(TShiftState Shift, float X, float Y)
{
    fmx::TForm::PlatformMouseMove(Shift, X, Y);
    if (FOnMouseMove)
        FOnMouseMove(this, Shift, int(std::lround(X)), int(std::lround(Y)));
}

void TForm::PlatformMouseLeave()
{
    // The base handler runs before the form's OnMouseLeave.
    fmx::TForm::PlatformMouseLeave();
    if (FOnMouseLeave)
        FOnMouseLeave(this);
}

}
