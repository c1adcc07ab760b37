#include "platform/fmx/Forms.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "platform/fmx/CursorService.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/native/Display.h"
#include "platform/native/Input.h"
#include "platform/native/Menu.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/TypInfo.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace fmx {

TShiftState ShiftStateOf(uint32_t modifiers)
{
    TShiftState shift = 0;
    if (modifiers & native::modShift)
        shift |= ssShift;
    if (modifiers & native::modControl)
        shift |= ssCommand;
    if (modifiers & native::modSuper)
        shift |= ssCtrl;
    if (modifiers & native::modAlt)
        shift |= ssAlt;
    if (modifiers & native::modButton1)
        shift |= ssLeft;
    if (modifiers & native::modButton2)
        shift |= ssMiddle;
    if (modifiers & native::modButton3)
        shift |= ssRight;
    return shift;
}

namespace {

bool buttonOf(int button, TMouseButton& result, TShiftState& flag)
{
    switch (button) {
    case 1: result = TMouseButton::mbLeft; flag = ssLeft; return true;
    case 2: result = TMouseButton::mbMiddle; flag = ssMiddle; return true;
    case 3: result = TMouseButton::mbRight; flag = ssRight; return true;
    default: return false;
    }
}

// Is `object` the control or one of its parents?
bool isWithin(const TFmxObject* control, const TFmxObject* object)
{
    for (const TFmxObject* p = control; p; p = p->GetParent())
        if (p == object)
            return true;
    return false;
}

}

void TCommonCustomForm::Publish(rtl::TClassBuilder& builder)
{
    builder.Text(u"Caption", &TCommonCustomForm::GetCaption, &TCommonCustomForm::SetCaption);
    builder.Integer(u"Left", &TCommonCustomForm::GetLeft, &TCommonCustomForm::SetLeft);
    builder.Integer(u"Top", &TCommonCustomForm::GetTop, &TCommonCustomForm::SetTop);
    builder.Integer(u"ClientWidth", &TCommonCustomForm::GetClientWidth, &TCommonCustomForm::SetClientWidth);
    builder.Integer(u"ClientHeight", &TCommonCustomForm::GetClientHeight, &TCommonCustomForm::SetClientHeight);
    builder.Event(u"OnCreate", &TCommonCustomForm::GetOnCreate, &TCommonCustomForm::SetOnCreate);
    builder.Event(u"OnDestroy", &TCommonCustomForm::GetOnDestroy, &TCommonCustomForm::SetOnDestroy);
    builder.Event(u"OnShow", &TCommonCustomForm::GetOnShow, &TCommonCustomForm::SetOnShow);
    builder.Event(u"OnHide", &TCommonCustomForm::GetOnHide, &TCommonCustomForm::SetOnHide);
    builder.Event(u"OnClose", &TCommonCustomForm::GetOnClose, &TCommonCustomForm::SetOnClose);
    builder.Event(u"OnCloseQuery", &TCommonCustomForm::GetOnCloseQuery, &TCommonCustomForm::SetOnCloseQuery);
    builder.Event(u"OnResize", &TCommonCustomForm::GetOnResize, &TCommonCustomForm::SetOnResize);
}

// ---- TWindowHandle --------------------------------------------------------------------

TWindowHandle::TWindowHandle(TCommonCustomForm& form)
    : FForm(form), FWnd(std::make_unique<native::TNativeWindow>(static_cast<native::IWindowClient&>(form)))
{
}

TWindowHandle::~TWindowHandle() = default;

// ---- TCommonCustomForm: life cycle ----------------------------------------------------

TCommonCustomForm::TCommonCustomForm(rtl::TComponent* owner) : TFmxObject(owner)
{
    Screen().FForms.push_back(this);
}

TCommonCustomForm::TCommonCustomForm(rtl::TComponent* owner, TCreateNew) : TCommonCustomForm(owner)
{
    FCreatedNew = true;
}

TCommonCustomForm::~TCommonCustomForm()
{
    std::erase(Screen().FForms, this);
}

namespace {

// The form resource's root values that are read ahead of the rest.
bool isPreloaded(rtl::StringView name)
{
    return rtl::SameText(name, u"BorderStyle") || rtl::SameText(name, u"Position")
           || rtl::SameText(name, u"WindowState");
}

// The root's preloaded values of a form resource, identifiers and texts only.
TPreloadedProperties readAhead(rtl::StringView className)
{
    TPreloadedProperties values;
    if (!rtl::ResourceExists(0, className, rtl::RT_RCDATA))
        return values;
    rtl::TResourceStream stream(0, className, rtl::RT_RCDATA);
    rtl::TReader reader(stream);
    reader.ReadSignature();
    rtl::TFilerFlags flags;
    int childPos = 0;
    reader.ReadPrefix(flags, childPos);
    reader.ReadStr();
    reader.ReadStr();
    while (!reader.EndOfList()) {
        rtl::String name = reader.ReadStr();
        const rtl::TValueType type = reader.NextValue();
        if (isPreloaded(name) && type == rtl::TValueType::vaIdent)
            values.emplace_back(name, reader.ReadIdent());
        else
            reader.SkipValue();
    }
    return values;
}

// A border style by the platform's name or the prefixed one of form resources.
bool borderStyleOf(rtl::StringView ident, TFmxFormBorderStyle& result)
{
    static constexpr std::pair<const char16_t*, TFmxFormBorderStyle> names[] = {
        { u"None", TFmxFormBorderStyle::None },             { u"Single", TFmxFormBorderStyle::Single },
        { u"Sizeable", TFmxFormBorderStyle::Sizeable },     { u"ToolWindow", TFmxFormBorderStyle::ToolWindow },
        { u"SizeToolWin", TFmxFormBorderStyle::SizeToolWin },
    };
    rtl::StringView bare = ident.size() > 2 && ident.substr(0, 2) == u"bs" ? ident.substr(2) : ident;
    for (const auto& [name, style] : names)
        if (rtl::SameText(bare, name)) {
            result = style;
            return true;
        }
    return false;
}

}

bool InitInheritedComponent(rtl::TComponent* instance, rtl::TClass rootAncestor)
{
    // The oldest class's resource first, so a descendant's values come last.
    std::vector<rtl::String> names;
    for (rtl::TClass type = instance->ClassType(); type && type != rootAncestor; type = type->Parent())
        if (rtl::ResourceExists(0, type->Name(), rtl::RT_RCDATA))
            names.push_back(type->Name());
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        rtl::TResourceStream stream(0, *name, rtl::RT_RCDATA);
        rtl::TReader reader(stream);
        reader.ReadRootComponent(instance);
    }
    return !names.empty();
}

rtl::TClass TCommonCustomForm::ResourceRootClass() const
{
    return TForm::StaticClassType();
}

void TCommonCustomForm::InitializeNewForm()
{
    FFormState = fsWasNotShown;
}

void TCommonCustomForm::PreloadProperties(TPreloadedProperties& properties)
{
    for (const auto& [name, value] : properties)
        if (rtl::SameText(name, u"BorderStyle"))
            borderStyleOf(value, FBorderStyle);
}

void TCommonCustomForm::AfterConstruction()
{
    InitializeNewForm();
    // The library's forms read the resource named after their class; the platform's own
    // form class has none to read.
    if (!FCreatedNew && ClassType() != ResourceRootClass()) {
        TPreloadedProperties preloaded = readAhead(ClassName());
        PreloadProperties(preloaded);
        if (!InitInheritedComponent(this, ResourceRootClass()))
            throw rtl::EResNotFound(rtl::Format(u"Resource %s not found", { ClassName() }));
    }
    Inherited::AfterConstruction();
    if (FOnCreate) {
        try {
            FOnCreate(this);
        } catch (...) {
            Application().HandleException(this);
        }
    }
}

void TCommonCustomForm::BeforeDestruction()
{
    if (FOnDestroy)
        FOnDestroy(this);
    std::erase(Screen().FForms, this);
    Application().PopModalForm(this);
    Inherited::BeforeDestruction();
    for (TCaretRectangle* flasher : FFlashers)
        flasher->FForm = nullptr;
    FFlashers.clear();
    DestroyHandle();
}

void TCommonCustomForm::HandleNeeded()
{
    if (FHandle)
        return;
    FHandle = std::make_unique<TWindowHandle>(*this);
    native::TNativeWindow& wnd = FHandle->Wnd();
    wnd.SetTitle(FCaption);
    wnd.SetBounds(FBounds);
    FCanvas = TCanvasManager::CreateCanvas(GetWidth(), GetHeight());
    applyWindowSettings();
    NativeHandleCreated();
}

void TCommonCustomForm::DestroyHandle()
{
    if (FHandle)
        NativeHandleDestroying();
    FCanvas.reset();
    FHandle.reset();
    FActive = false;
}

void TCommonCustomForm::SetCaption(const rtl::String& caption)
{
    FCaption = caption;
    if (FHandle)
        FHandle->Wnd().SetTitle(caption);
}

// ---- Geometry -------------------------------------------------------------------------

void TCommonCustomForm::SetBounds(int left, int top, int width, int height)
{
    rtl::TRect bounds { left, top, left + std::max(0, width), top + std::max(0, height) };
    if (bounds == FBounds)
        return;
    const int oldWidth = GetWidth();
    const int oldHeight = GetHeight();
    FBounds = bounds;
    if (FHandle)
        FHandle->Wnd().SetBounds(FBounds);
    sizeChanged(oldWidth, oldHeight);
}

void TCommonCustomForm::sizeChanged(int oldWidth, int oldHeight)
{
    if (GetWidth() == oldWidth && GetHeight() == oldHeight)
        return;
    if (FCanvas)
        FCanvas->SetSize(GetWidth(), GetHeight());
    AnchorChildren(*this, float(GetWidth() - oldWidth), float(GetHeight() - oldHeight));
    Realign();
    PlatformResize();
}

void TCommonCustomForm::Realign()
{
    if (FDisableAlign)
        return;
    RealignChildren(*this, ClientRect());
}

rtl::TPoint TCommonCustomForm::ClientOrigin() const
{
    // Form coordinates start at the drawing area, below a menu bar.
    return FHandle ? FHandle->Wnd().AreaOrigin() : rtl::TPoint { FBounds.Left, FBounds.Top };
}

TPointF TCommonCustomForm::LocalToScreen(const TPointF& point) const
{
    const rtl::TPoint origin = ClientOrigin();
    return { point.X + origin.X, point.Y + origin.Y };
}

TPointF TCommonCustomForm::ScreenToLocal(const TPointF& point) const
{
    const rtl::TPoint origin = ClientOrigin();
    return { point.X - origin.X, point.Y - origin.Y };
}

// ---- Showing and closing --------------------------------------------------------------

void TCommonCustomForm::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    if (visible) {
        HandleNeeded();
        if (FFormState & fsWasNotShown)
            placeByPosition();
        FFormState &= ~fsWasNotShown;
        FVisible = true;
        FHandle->Wnd().Show();
        FHandle->Wnd().Activate();
        if (FActiveControl && !FFocused && FActiveControl->CanTakeFocus())
            SetFocused(FActiveControl);
        DoShow();
    } else {
        DoHide();
        FVisible = false;
        if (FHandle)
            FHandle->Wnd().Hide();
    }
}

void TCommonCustomForm::DoShow()
{
    if (FOnShow)
        FOnShow(this);
}

void TCommonCustomForm::DoHide()
{
    if (FOnHide)
        FOnHide(this);
}

void TCommonCustomForm::SetActiveControl(TControl* control)
{
    FActiveControl = control;
    if (control && FVisible && control->CanTakeFocus())
        SetFocused(control);
}

void TCommonCustomForm::SetBorderStyle(TFmxFormBorderStyle value)
{
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    applyWindowSettings();
}

void TCommonCustomForm::SetBorderIcons(TBorderIcons value)
{
    if (value == FBorderIcons)
        return;
    FBorderIcons = value;
    applyWindowSettings();
}

void TCommonCustomForm::applyWindowSettings()
{
    if (!FHandle)
        return;
    native::TWindowFrame frame;
    frame.Decorated = FBorderStyle != TFmxFormBorderStyle::None;
    frame.Resizable = FBorderStyle == TFmxFormBorderStyle::Sizeable || FBorderStyle == TFmxFormBorderStyle::SizeToolWin;
    frame.Utility = FBorderStyle == TFmxFormBorderStyle::ToolWindow || FBorderStyle == TFmxFormBorderStyle::SizeToolWin;
    frame.Minimize = (FBorderIcons & biMinimize) && !frame.Utility;
    frame.Maximize = (FBorderIcons & biMaximize) && frame.Resizable;
    FHandle->Wnd().SetFrame(frame);
}

void TCommonCustomForm::placeByPosition()
{
    // Centred on the work area of the display the form is on (the primary one), or on
    // the form it belongs to.
    rtl::TRect area;
    switch (FPosition) {
    case TFormPosition::ScreenCenter:
    case TFormPosition::DesktopCenter:
        area = Screen().WorkAreaRect();
        break;
    case TFormPosition::MainFormCenter:
    case TFormPosition::OwnerFormCenter: {
        TCommonCustomForm* other = Application().GetMainForm();
        if (FPosition == TFormPosition::OwnerFormCenter)
            if (auto* owner = dynamic_cast<TCommonCustomForm*>(Owner()))
                other = owner;
        area = other && other != this ? other->GetBoundsRect() : Screen().WorkAreaRect();
        break;
    }
    default:
        return;
    }
    if (area.Width() <= 0 || area.Height() <= 0)
        return;
    SetBounds(area.Left + (area.Width() - GetWidth()) / 2, area.Top + (area.Height() - GetHeight()) / 2, GetWidth(),
              GetHeight());
}

void TCommonCustomForm::Recreate()
{
    if (!FHandle)
        return;
    const bool visible = FVisible;
    // The toolbar outlives the window it shows in; the new window shows it again. (The main
    // menu comes back through NativeHandleCreated.)
    native::TToolbar* toolbar = FHandle->Wnd().Toolbar();
    FFormState |= fsRecreating;
    if (visible)
        FHandle->Wnd().Hide();
    DestroyHandle();
    HandleNeeded();
    if (toolbar)
        FHandle->Wnd().SetToolbar(toolbar);
    if (visible) {
        FHandle->Wnd().Show();
        FHandle->Wnd().Activate();
    }
    FFormState &= ~fsRecreating;
}

bool TCommonCustomForm::CloseQuery()
{
    bool canClose = true;
    if (FOnCloseQuery)
        FOnCloseQuery(this, canClose);
    return canClose;
}

void TCommonCustomForm::Close()
{
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    if (FOnClose)
        FOnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    if (Application().GetMainForm() == this) {
        Application().Terminate();
        return;
    }
    if (action == TCloseAction::caFree)
        Release();
    else
        Hide();
}

int TCommonCustomForm::ShowModal()
{
    FModalResult = mrNone;
    Application().PushModalForm(this);
    FFormState |= fsModal;
    try {
        HandleNeeded();
        // The modal window stays above the form that was active and takes all input.
        TCommonCustomForm* active = Screen().GetActiveForm();
        if (active && active != this && active->FHandle)
            FHandle->Wnd().SetTransientFor(&active->FHandle->Wnd());
        FHandle->Wnd().SetModal(true);
        Show();
        // The loop starts idle, also on a form that was already showing (no paint then).
        Application().WakeIdle();
        // Closing hides or releases the form (or ends the application): any of them
        // ends the loop.
        while (FModalResult == mrNone && FVisible && !(FFormState & fsReleased) && !Application().Terminated()) {
            Application().HandleMessage();
            // A native panel that ran its own loop in here asked for a restart: this
            // loop was never left, so it just goes on.
            WindowService().RestartModal = false;
        }
    } catch (...) {
        endModal();
        throw;
    }
    endModal();
    if (FModalResult == mrNone)
        FModalResult = mrCancel;
    Hide();
    return FModalResult;
}

void TCommonCustomForm::endModal()
{
    FFormState &= ~fsModal;
    if (FHandle)
        FHandle->Wnd().SetModal(false);
    Application().PopModalForm(this);
    // Freed in the next idle pass, after ShowModal has returned.
    if (FFormState & fsReleased)
        Application().ReleaseLater(this);
}

void TCommonCustomForm::Release()
{
    // A form released during its modal run (Close with caFree, or Release from one of
    // its handlers) ends the run and goes once ShowModal has returned: freed inside the
    // run, it would be gone under the loop that reads it.
    if (FFormState & fsModal) {
        FFormState |= fsReleased;
        Application().WakeIdle();
        return;
    }
    Application().ReleaseLater(this);
}

void TCommonCustomForm::Activate()
{
    if (FHandle && FVisible)
        FHandle->Wnd().Activate();
}

void TCommonCustomForm::SetFill(TAlphaColor color)
{
    if (color == FFill)
        return;
    FFill = color;
    Invalidate();
}

// ---- Painting -------------------------------------------------------------------------

void TCommonCustomForm::Invalidate()
{
    if (FHandle)
        FHandle->Wnd().Invalidate();
}

void TCommonCustomForm::AddUpdateRect(const TRectF& rect)
{
    if (FHandle)
        FHandle->Wnd().InvalidateRect(CoveringRect(rect));
}

std::unique_ptr<TBitmap> TCommonCustomForm::MakeScreenshot()
{
    // The form paints itself into a bitmap of its size, as it paints its window: the
    // picture is what the form draws, whatever other windows cover it on the screen.
    if (!FHandle || !FVisible)
        return std::make_unique<TBitmap>(0, 0);
    native::TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, GetWidth(), GetHeight()));
    cairo_t* context = cairo_create(surface.get());
    try {
        PaintInto(context, rtl::TRect { 0, 0, GetWidth(), GetHeight() });
    } catch (...) {
        cairo_destroy(context);
        throw;
    }
    cairo_destroy(context);
    cairo_surface_flush(surface.get());
    return std::make_unique<TBitmap>(std::move(surface));
}

void TCommonCustomForm::WindowPaint(cairo_t* context, const rtl::TRect& dirty)
{
    PaintInto(context, dirty);
    Application().WakeIdle();
}

void TCommonCustomForm::PaintInto(cairo_t* context, const rtl::TRect& dirty)
{
    if (!FCanvas)
        return;
    FCanvas->SetContext(context);
    if (FCanvas->BeginScene()) {
        try {
            const TRectF rect { float(dirty.Left), float(dirty.Top), float(dirty.Right), float(dirty.Bottom) };
            FCanvas->Clear(FFill);
            PlatformPaint(*FCanvas, rect);
            for (int i = 0; i < ChildrenCount(); ++i)
                if (auto* control = dynamic_cast<TControl*>(Children(i)))
                    control->PaintTree(*FCanvas);
            for (TCaretRectangle* flasher : std::vector<TCaretRectangle*>(FFlashers))
                if (flasher->Caret().GetDisplayed())
                    flasher->Paint(*FCanvas);
        } catch (...) {
            FCanvas->EndScene();
            FCanvas->SetContext(nullptr);
            throw;
        }
        FCanvas->EndScene();
    }
    FCanvas->SetContext(nullptr);
}

void TCommonCustomForm::PlatformPaint(TCanvas& canvas, const TRectF& rect)
{
    if (FOnPaint)
        FOnPaint(this, canvas, rect);
}

// ---- Input ----------------------------------------------------------------------------

bool TCommonCustomForm::WindowInput(const native::TInputEvent& event)
{
    bool used = true;
    switch (event.Kind) {
    case native::TInputKind::MouseDown:
    case native::TInputKind::MouseUp:
    case native::TInputKind::MouseMove:
    case native::TInputKind::MouseWheel:
        deliverMouse(event);
        break;
    case native::TInputKind::MouseLeave:
        setHovered(nullptr);
        PlatformMouseLeave();
        break;
    case native::TInputKind::KeyDown:
    case native::TInputKind::KeyUp:
        used = deliverKey(event);
        break;
    case native::TInputKind::FocusIn:
        PlatformActivate();
        break;
    case native::TInputKind::FocusOut:
        PlatformDeactivate();
        break;
    }
    Application().WakeIdle();
    return used;
}

void TCommonCustomForm::deliverMouse(const native::TInputEvent& event)
{
    const float x = float(event.X);
    const float y = float(event.Y);
    if (FDragging) {
        if (event.Kind == native::TInputKind::MouseMove)
            dragMove(x, y);
        else if (event.Kind == native::TInputKind::MouseUp)
            dragFinish(true, x, y);
        return;
    }
    TShiftState shift = ShiftStateOf(event.Modifiers);
    TMouseButton button = TMouseButton::mbLeft;
    TShiftState buttonFlag = 0;
    switch (event.Kind) {
    case native::TInputKind::MouseDown:
        if (!buttonOf(event.Button, button, buttonFlag))
            return;
        // The pressed button is part of the state it starts, as are double clicks.
        shift |= buttonFlag;
        if (event.ClickCount == 2)
            shift |= ssDouble;
        PlatformMouseDown(button, shift, x, y);
        break;
    case native::TInputKind::MouseUp:
        if (!buttonOf(event.Button, button, buttonFlag))
            return;
        PlatformMouseUp(button, shift & ~buttonFlag, x, y);
        break;
    case native::TInputKind::MouseMove:
        updateCursor(x, y);
        setHovered(ObjectAtPoint({ x, y }));
        PlatformMouseMove(shift, x, y);
        break;
    default: {
        // One wheel step is 120, upwards positive; horizontal steps say so in the state.
        const bool horizontal = event.WheelY == 0 && event.WheelX != 0;
        const double steps = horizontal ? event.WheelX : event.WheelY;
        if (horizontal)
            shift |= ssHorizontal;
        PlatformMouseWheel(shift, static_cast<int>(std::lround(-steps * 120)), x, y);
        break;
    }
    }
}

bool TCommonCustomForm::deliverKey(const native::TInputEvent& event)
{
    if (FDragging) {
        // Escape cancels a drag session; other keys wait for its end.
        if (event.Kind == native::TInputKind::KeyDown && event.KeyCode == 0x1B)
            dragFinish(false, 0, 0);
        return true;
    }
    uint16_t key = event.KeyCode;
    char16_t keyChar = event.Text.empty() ? u'\0' : event.Text[0];
    const TShiftState shift = ShiftStateOf(event.Modifiers);
    // A release goes where its press went; GTK acts on presses only.
    if (event.Kind != native::TInputKind::KeyDown) {
        PlatformKeyUp(key, keyChar, shift);
        return true;
    }
    // The window's menu bar sees each key-down first: a key equivalent chooses its item
    // and goes no further.
    if (FHandle && native::PerformKeyEquivalent(FHandle->Wnd(), event.KeyValue, event.Modifiers))
        return true;
    bool used = PlatformKeyDown(key, keyChar, shift);
    // A key that types more than one UTF-16 unit (a character outside the BMP, a
    // composed sequence) delivers the further units as key-downs without a key code.
    for (size_t i = 1; i < event.Text.size(); ++i) {
        uint16_t noKey = 0;
        char16_t unit = event.Text[i];
        used = PlatformKeyDown(noKey, unit, shift) || used;
    }
    return used;
}

void TCommonCustomForm::updateCursor(float x, float y)
{
    TControl* target = FCaptured ? FCaptured : ObjectAtPoint({ x, y });
    const TCursor cursor = target ? target->InheritedCursor() : crDefault;
    if (CursorService().GetCursor() != cursor)
        CursorService().SetCursor(cursor);
}

void TCommonCustomForm::AddFlasher(TCaretRectangle* flasher)
{
    if (std::find(FFlashers.begin(), FFlashers.end(), flasher) == FFlashers.end())
        FFlashers.push_back(flasher);
}

void TCommonCustomForm::RemoveFlasher(TCaretRectangle* flasher)
{
    std::erase(FFlashers, flasher);
}

TControl* TCommonCustomForm::ObjectAtPoint(const TPointF& point)
{
    for (int i = ChildrenCount() - 1; i >= 0; --i)
        if (auto* control = dynamic_cast<TControl*>(Children(i)))
            if (TControl* hit = control->ObjectAtPoint(point))
                return hit;
    return nullptr;
}

void TCommonCustomForm::PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    TControl* target = ObjectAtPoint({ x, y });
    if (!target)
        return;
    FMouseTarget = target;
    if (target->GetCanFocus())
        target->PlatformSetFocus();
    FPressed = FMouseTarget;
    // A control that captures on press gets the moves and the release, wherever they are.
    if (FMouseTarget && target->GetAutoCapture())
        SetCaptured(target);
    if (FMouseTarget) {
        TPointF local = target->AbsoluteToLocal({ x, y });
        target->PlatformMouseDown(button, shift, local.X, local.Y);
    }
    FMouseTarget = nullptr;
}

void TCommonCustomForm::PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    TControl* captured = FCaptured;
    TControl* pressed = FPressed;
    TControl* target = captured ? captured : ObjectAtPoint({ x, y });
    SetCaptured(nullptr);
    FPressed = nullptr;
    if (!target)
        return;
    FMouseTarget = target;
    TPointF local = target->AbsoluteToLocal({ x, y });
    target->PlatformMouseUp(button, shift, local.X, local.Y);
    // A click is a press and a release on the same control.
    if (FMouseTarget && target == pressed && button == TMouseButton::mbLeft && PtInRect(target->LocalRect(), local))
        target->PlatformClick();
    FMouseTarget = nullptr;
}

void TCommonCustomForm::PlatformMouseMove(TShiftState shift, float x, float y)
{
    TControl* target = FCaptured ? FCaptured : ObjectAtPoint({ x, y });
    if (!target)
        return;
    TPointF local = target->AbsoluteToLocal({ x, y });
    target->PlatformMouseMove(shift, local.X, local.Y);
}

void TCommonCustomForm::PlatformMouseWheel(TShiftState shift, int wheelDelta, float x, float y)
{
    // The control under the mouse first, then its parents until one takes the turn.
    TControl* target = ObjectAtPoint({ x, y });
    FMouseTarget = target;
    bool handled = false;
    while (FMouseTarget && !handled) {
        FMouseTarget->PlatformMouseWheel(shift, wheelDelta, handled);
        if (FMouseTarget)
            FMouseTarget = FMouseTarget->ParentControl();
    }
    FMouseTarget = nullptr;
}

bool TCommonCustomForm::PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    // A step takes a key by clearing it; a key that was nothing to begin with (a
    // modifier alone) is taken by nobody.
    const bool something = key != 0 || keyChar != 0;
    if (!FFocused) {
        if (FOnKeyDown)
            FOnKeyDown(this, key, keyChar, shift);
        if (key == kTabKey)
            return SelectNext(!(shift & ssShift));
        return something && key == 0 && keyChar == 0;
    }
    TControl* target = FFocused;
    TControlWatch targetWatch(*target);
    target->PlatformKeyDown(key, keyChar, shift);
    // A key that moved the focus elsewhere (or freed the control) did something.
    bool used = targetWatch.Destroyed() || FFocused != target || (something && target->PlatformKeyUsed(key, keyChar));
    // What the focused control left goes to the dialog-key step of it and its parents.
    // A step's handler may free the control it ran for (the default button's OnClick
    // freeing the focused edit): the walk ends there.
    const uint16_t left = key;
    for (TControl* control = FFocused; control && key != 0;) {
        TControlWatch watch(*control);
        control->DialogKey(key, shift);
        control = watch.Destroyed() ? nullptr : control->ParentControl();
    }
    if (left != 0 && key == 0)
        used = true;
    if (key == kTabKey) {
        used = SelectNext(!(shift & ssShift)) || used;
        key = 0;
    }
    return used;
}

bool TCommonCustomForm::SelectNext(bool forward)
{
    std::vector<TControl*> order;
    CollectTabOrder(order);
    std::erase_if(order, [](TControl* c) { return !c->CanTakeFocus(); });
    if (order.empty())
        return false;
    const auto current = std::find(order.begin(), order.end(), FFocused);
    size_t next = 0;
    if (current == order.end())
        next = forward ? 0 : order.size() - 1;
    else if (forward)
        next = (size_t(current - order.begin()) + 1) % order.size();
    else
        next = (size_t(current - order.begin()) + order.size() - 1) % order.size();
    SetFocused(order[next]);
    return true;
}

// ---- Drag session ---------------------------------------------------------------------

namespace {

// The form running the drag session: one at a time, since the session holds the pointer.
TCommonCustomForm* dragSession = nullptr;

}

void TCommonCustomForm::BeginDragDrop(const TDragObject& data)
{
    if (FDragging || dragSession)
        return;
    HandleNeeded();
    FDragging = true;
    FDragEnded = false;
    FDragData = data;
    FDragSource = dynamic_cast<TControl*>(data.Source);
    FDragTarget = nullptr;
    FDragOperation = TDragOperation::None;
    dragSession = this;
    const bool grabbed = FHandle->Wnd().GrabPointer();
    auto finish = [&] {
        if (grabbed && FHandle)
            FHandle->Wnd().UngrabPointer();
        dragSession = nullptr;
        FDragging = false;
        FDragTarget = nullptr;
        FDragSource = nullptr;
        FDragData = TDragObject();
    };
    try {
        while (!FDragEnded && !Application().Terminated())
            Application().HandleMessage();
        if (FDragTarget)
            FDragTarget->PlatformDragLeave();
        TControl* source = FDragSource;
        finish();
        if (source)
            source->PlatformDragEnd();
    } catch (...) {
        finish();
        throw;
    }
}

TCommonCustomForm* TCommonCustomForm::dragFormAt(float x, float y, TPointF& formPoint)
{
    const TPointF screen = LocalToScreen({ x, y });
    for (TCommonCustomForm* other : Screen().FForms) {
        const rtl::TRect b = other->GetBoundsRect();
        if (other != this && other->GetVisible()
            && PtInRect(TRectF { float(b.Left), float(b.Top), float(b.Right), float(b.Bottom) }, screen)) {
            formPoint = other->ScreenToLocal(screen);
            return other;
        }
    }
    // The grabbed pointer reports points outside this form's window too.
    if (x < 0 || y < 0 || x >= float(GetClientWidth()) || y >= float(GetClientHeight()))
        return nullptr;
    formPoint = { x, y };
    return this;
}

void TCommonCustomForm::dragMove(float x, float y)
{
    TPointF formPoint;
    TCommonCustomForm* form = dragFormAt(x, y, formPoint);
    FDragOperation = TDragOperation::None;
    if (form)
        form->DragOver(FDragData, formPoint, FDragOperation);
    else
        dragOverControl(nullptr, {}, FDragOperation);
}

void TCommonCustomForm::dragOverControl(TCommonCustomForm* form, const TPointF& point, TDragOperation& operation)
{
    TControl* target = form ? form->ObjectAtPoint(point) : nullptr;
    if (target != FDragTarget) {
        TControl* old = std::exchange(FDragTarget, target);
        if (old)
            old->PlatformDragLeave();
        // The leave may have ended the session or freed the new target, and so may the
        // enter.
        if (!FDragging || FDragEnded || FDragTarget != target)
            return;
        if (target) {
            target->PlatformDragEnter(FDragData, target->AbsoluteToLocal(point));
            if (!FDragging || FDragEnded || FDragTarget != target)
                return;
        }
    }
    if (target)
        target->PlatformDragOver(FDragData, target->AbsoluteToLocal(point), operation);
}

void TCommonCustomForm::DragOver(const TDragObject&, const TPointF& point, TDragOperation& operation)
{
    if (dragSession)
        dragSession->dragOverControl(this, point, operation);
}

void TCommonCustomForm::dragFinish(bool drop, float x, float y)
{
    if (FDragEnded)
        return;
    FDragEnded = true;
    if (!drop)
        return;
    TPointF formPoint;
    if (TCommonCustomForm* form = dragFormAt(x, y, formPoint))
        form->DragDrop(FDragData, formPoint);
}

void TCommonCustomForm::dropOnControl(TCommonCustomForm& form, const TPointF& point)
{
    TControl* target = form.ObjectAtPoint(point);
    if (!target || target != FDragTarget)
        return;
    // The control under the pointer gets the drop even when it refused the drag: it
    // decides what a refused drop does.
    FDragTarget = nullptr;
    target->PlatformDragDrop(FDragData, target->AbsoluteToLocal(point));
}

void TCommonCustomForm::DragDrop(const TDragObject&, const TPointF& point)
{
    if (dragSession)
        dragSession->dropOnControl(*this, point);
}

void TCommonCustomForm::setHovered(TControl* control)
{
    if (control == FHovered)
        return;
    TControl* old = FHovered;
    FHovered = control;
    if (old)
        old->PlatformMouseLeave();
    // The leave may have freed or moved the new one: only a control still hovered enters.
    if (FHovered == control && control)
        control->PlatformMouseEnter();
}

void TCommonCustomForm::PlatformKeyUp(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    if (FFocused)
        FFocused->PlatformKeyUp(key, keyChar, shift);
    else if (FOnKeyUp)
        FOnKeyUp(this, key, keyChar, shift);
}

void TCommonCustomForm::PlatformActivate()
{
    FActive = true;
    if (FOnActivate)
        FOnActivate(this);
}

void TCommonCustomForm::PlatformDeactivate()
{
    FActive = false;
    if (FOnDeactivate)
        FOnDeactivate(this);
}

void TCommonCustomForm::PlatformResize()
{
    if (FOnResize)
        FOnResize(this);
}

// ---- Focus ----------------------------------------------------------------------------

void TCommonCustomForm::SetFocused(TControl* control)
{
    if (control == FFocused)
        return;
    TControl* old = FFocused;
    FFocused = control;
    // The exit and enter handlers may free their control (an in-place editor freeing
    // itself in OnExit): what is gone is not painted.
    if (old) {
        TControlWatch watch(*old);
        old->PlatformExit();
        if (!watch.Destroyed())
            old->Repaint();
    }
    // The exit handler may have moved the focus on already.
    if (control && FFocused == control) {
        TControlWatch watch(*control);
        control->PlatformEnter();
        if (!watch.Destroyed())
            control->Repaint();
    }
}

void TCommonCustomForm::ObjectLeaving(TFmxObject* object)
{
    if (isWithin(FFocused, object))
        SetFocused(nullptr);
    if (isWithin(FCaptured, object))
        FCaptured = nullptr;
    if (isWithin(FMouseTarget, object))
        FMouseTarget = nullptr;
    if (isWithin(FPressed, object))
        FPressed = nullptr;
    // A hovered control that leaves the form is left by the pointer too (one going away
    // altogether is told nothing).
    if (isWithin(FHovered, object)) {
        TControl* hovered = std::exchange(FHovered, nullptr);
        if (!(object->ComponentState() & rtl::csDestroying))
            hovered->PlatformMouseLeave();
    }
    if (isWithin(FDragTarget, object))
        FDragTarget = nullptr;
    if (isWithin(FDragSource, object))
        FDragSource = nullptr;
}

// ---- Window events --------------------------------------------------------------------

void TCommonCustomForm::WindowResized(int width, int height)
{
    const int oldWidth = GetWidth();
    const int oldHeight = GetHeight();
    FBounds.Right = FBounds.Left + width;
    FBounds.Bottom = FBounds.Top + height;
    sizeChanged(oldWidth, oldHeight);
    Application().WakeIdle();
}

void TCommonCustomForm::WindowMoved(int left, int top)
{
    const int width = GetWidth();
    const int height = GetHeight();
    FBounds = { left, top, left + width, top + height };
}

void TCommonCustomForm::WindowCloseRequest()
{
    Close();
    Application().WakeIdle();
}

// ---- TScreen --------------------------------------------------------------------------

TCommonCustomForm* TScreen::GetActiveForm() const
{
    for (TCommonCustomForm* form : FForms)
        if (form->GetActive())
            return form;
    return nullptr;
}

int TScreen::DisplayCount() const
{
    return static_cast<int>(native::Monitors().size());
}

TDisplay TScreen::Displays(int index) const
{
    std::vector<native::TMonitor> monitors = native::Monitors();
    const native::TMonitor& m = monitors.at(static_cast<size_t>(index));
    return { index, m.Primary, m.Bounds, m.WorkArea };
}

TDisplay TScreen::PrimaryDisplay() const
{
    std::vector<native::TMonitor> monitors = native::Monitors();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Primary)
            return Displays(static_cast<int>(i));
    return monitors.empty() ? TDisplay() : Displays(0);
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

}
