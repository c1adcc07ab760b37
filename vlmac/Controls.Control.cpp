// [control] TVclControl: construction, properties, the size check and the platform steps
// it takes over. [sizing] The constraints, margins and padding objects.
#include "vlmac/Controls.h"

#include "vlmac/ActnList.h"
#include "vlmac/Menus.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.WinDC.h"

#include <cairo.h>

#include <cassert>
#include <cmath>

namespace vlmac {

// ---- [sizing] TSizeConstraints ------------------------------------------------------

void TSizeConstraints::Publish(rtl::TClassBuilder& builder)
{
    // The four limits are published with default 0. In SetConstraints and DoConstrainedResize, 0
    // means no limit on that side.
    builder.Integer(u"MaxHeight", &TSizeConstraints::GetMaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    builder.Integer(u"MaxWidth", &TSizeConstraints::GetMaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    builder.Integer(u"MinHeight", &TSizeConstraints::GetMinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    builder.Integer(u"MinWidth", &TSizeConstraints::GetMinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

// OnChange is set to ConstraintsChanged by TVclControl's constructor, so any real change reaches
// the owning control. It is a no-op while unassigned.
void TSizeConstraints::Change()
{
    if (OnChange)
        OnChange(this);
}

// The four fields are copied directly, not through SetConstraints, so there is no clamping of min
// against max and the target raises one Change instead of four. Destinations of other types fall
// back to the base class.
void TSizeConstraints::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* target = dynamic_cast<TSizeConstraints*>(Dest)) {
        target->FMinHeight = FMinHeight;
        target->FMaxHeight = FMaxHeight;
        target->FMinWidth = FMinWidth;
        target->FMaxWidth = FMaxWidth;
        target->Change();
        return;
    }
    rtl::TPersistent::AssignTo(Dest);
}

// Index 0 is MaxHeight, 1 MaxWidth, 2 MinHeight and 3 MinWidth. Negative values become 0. An
// unchanged value or an unknown index returns without Change.
void TSizeConstraints::SetConstraints(int Index, int Value)
{
    Value = std::max(0, Value);
    switch (Index) {
    case 0:
        if (Value == FMaxHeight)
            return;
        FMaxHeight = Value;
        // Lowering a nonzero max below the min pulls the min down with it: with MinHeight 50,
        // setting MaxHeight 30 leaves both at 30. A max of 0 means unbounded and leaves the min
        // alone.
        if (Value > 0 && Value < FMinHeight)
            FMinHeight = Value;
        break;
    case 1:
        if (Value == FMaxWidth)
            return;
        FMaxWidth = Value;
        if (Value > 0 && Value < FMinWidth)
            FMinWidth = Value;
        break;
    case 2:
        if (Value == FMinHeight)
            return;
        FMinHeight = Value;
        // Raising a min above a nonzero max pushes the max up: with MaxHeight 40, setting
        // MinHeight 60 makes both 60. With MaxHeight 0 the max stays unbounded.
        if (FMaxHeight > 0 && Value > FMaxHeight)
            FMaxHeight = Value;
        break;
    case 3:
        if (Value == FMinWidth)
            return;
        FMinWidth = Value;
        if (FMaxWidth > 0 && Value > FMaxWidth)
            FMaxWidth = Value;
        break;
    default:
        return;
    }
    // Change is reached only after a field actually changed; every early return above skips it.
    Change();
}

// ---- [sizing] TMargins, TPadding ----------------------------------------------------

TMargins::TMargins(TVclControl* Control) : FControl(Control)
{
}

void TMargins::Publish(rtl::TClassBuilder& builder)
{
    // Margins publish 3 on each side as their default, matching InitDefaults. TPadding publishes
    // the same accessors with default 0.
    builder.Integer(u"Left", &TMargins::GetLeft, &TMargins::SetLeft).Default(3);
    builder.Integer(u"Top", &TMargins::GetTop, &TMargins::SetTop).Default(3);
    builder.Integer(u"Right", &TMargins::GetRight, &TMargins::SetRight).Default(3);
    builder.Integer(u"Bottom", &TMargins::GetBottom, &TMargins::SetBottom).Default(3);
}

void TPadding::Publish(rtl::TClassBuilder& builder)
{
    builder.Integer(u"Left", &TMargins::GetLeft, &TMargins::SetLeft).Default(0);
    builder.Integer(u"Top", &TMargins::GetTop, &TMargins::SetTop).Default(0);
    builder.Integer(u"Right", &TMargins::GetRight, &TMargins::SetRight).Default(0);
    builder.Integer(u"Bottom", &TMargins::GetBottom, &TMargins::SetBottom).Default(0);
}

void TMargins::InitDefaults()
{
    FLeft = FTop = FRight = FBottom = 3;
}

void TMargins::Change()
{
    if (OnChange)
        OnChange(this);
}

// Like TSizeConstraints::AssignTo, this copies raw fields and raises a single Change on the
// target.
void TMargins::AssignTo(rtl::TPersistent* Dest)
{
    if (auto* target = dynamic_cast<TMargins*>(Dest)) {
        target->FLeft = FLeft;
        target->FTop = FTop;
        target->FRight = FRight;
        target->FBottom = FBottom;
        target->Change();
        return;
    }
    rtl::TPersistent::AssignTo(Dest);
}

// Index 0 to 3 selects Left, Top, Right or Bottom, and any other index is ignored. Unlike the
// constraints, negative values are stored as given.
void TMargins::SetMargin(int Index, int Value)
{
    int* field = Index == 0 ? &FLeft : Index == 1 ? &FTop : Index == 2 ? &FRight : Index == 3 ? &FBottom : nullptr;
    if (!field || *field == Value)
        return;
    *field = Value;
    Change();
}

// Setting all four sides at once raises one Change, where four SetMargin calls would raise up to
// four.
void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom)
{
    if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom)
        return;
    FLeft = ALeft;
    FTop = ATop;
    FRight = ARight;
    FBottom = ABottom;
    Change();
}

// Indices 0 to 3 read the control's current left, top, width and height; 4 to 7 read its explicit
// bounds. The answer is 0 without a control.
int TMargins::GetControlBound(int Index) const
{
    if (!FControl)
        return 0;
    int value = 0;
    switch (Index) {
    case 0: value = FControl->GetLeft(); break;
    case 1: value = FControl->GetTop(); break;
    case 2: value = FControl->GetWidth(); break;
    case 3: value = FControl->GetHeight(); break;
    case 4: value = FControl->GetExplicitLeft(); break;
    case 5: value = FControl->GetExplicitTop(); break;
    case 6: value = FControl->GetExplicitWidth(); break;
    case 7: value = FControl->GetExplicitHeight(); break;
    default: return 0;
    }
    // With csAlignWithMargins and a parent, the answer is the outer box including margins, and
    // Index % 4 gives explicit indices the same side rule. Left 10 with margin Left 3 gives 7;
    // width 100 with Left and Right 3 gives 106.
    if ((FControl->GetControlStyle() & csAlignWithMargins) && FControl->GetParent()) {
        switch (Index % 4) {
        case 0: value -= FLeft; break;
        case 1: value -= FTop; break;
        case 2: value += FLeft + FRight; break;
        default: value += FTop + FBottom; break;
        }
    }
    return value;
}

// This is the inverse of GetControlBound: the rectangle given includes the margins and is shrunk
// before reaching the control. (0, 0, 106, 50) with all margins 3 becomes SetBounds(3, 3, 100,
// 44).
void TMargins::SetControlBounds(int ALeft, int ATop, int AWidth, int AHeight, bool Aligning)
{
    if (!FControl)
        return;
    // csAligning tells TVclControl::SetBounds that the bounds come from layout, so it does not
    // record them as explicit bounds. The flag is cleared on both the normal and the exception
    // path.
    if (Aligning)
        FControl->SetControlState(FControl->GetControlState() | csAligning);
    try {
        if ((FControl->GetControlStyle() & csAlignWithMargins) && FControl->GetParent())
            FControl->SetBounds(ALeft + FLeft, ATop + FTop, AWidth - FLeft - FRight, AHeight - FTop - FBottom);
        else
            FControl->SetBounds(ALeft, ATop, AWidth, AHeight);
    } catch (...) {
        if (Aligning)
            FControl->SetControlState(FControl->GetControlState() & ~csAligning);
        throw;
    }
    if (Aligning)
        FControl->SetControlState(FControl->GetControlState() & ~csAligning);
}

void TMargins::SetControlBounds(const rtl::TRect& R, bool Aligning)
{
    SetControlBounds(R.Left, R.Top, R.Width(), R.Height(), Aligning);
}

// ---- [control] construction -----------------------------------------------------------

namespace {

const rtl::TTypeInfo& typeInfoAnchors()
{
    // Both type infos are built once on first use and shared by every Publish call. The set refers
    // to the enumeration, which is also static, so it lives as long as the set does.
    static const rtl::TTypeInfo kind =
        rtl::TTypeInfo::Enumeration(u"TAnchorKind", { u"akLeft", u"akTop", u"akRight", u"akBottom" });
    static const rtl::TTypeInfo anchors = rtl::TTypeInfo::SetOf(u"TAnchors", kind);
    return anchors;
}

}

void TVclControl::Publish(rtl::TClassBuilder& builder)
{
    // AlignWithMargins is published with default 0 and ParentCustomHint with default 1. Cursor
    // takes the platform's cursor type info for its values.
    builder.Set(u"Anchors", typeInfoAnchors(), &fmx::TControl::GetAnchors, &fmx::TControl::SetAnchors)
        .Default(fmx::DefaultAnchors);
    builder.Event(u"OnClick", &TVclControl::GetOnClick, &TVclControl::SetOnClick);
    builder.Event(u"OnKeyDown", &TVclControl::GetOnKeyDown, &TVclControl::SetOnKeyDown);
    builder.Boolean(u"AlignWithMargins", &TVclControl::GetAlignWithMargins, &TVclControl::SetAlignWithMargins)
        .Default(0);
    builder.Object(u"Margins", &TVclControl::GetMargins, &TVclControl::SetMargins);
    builder.Text(u"Hint", &TVclControl::GetHint, &TVclControl::SetHint);
    builder.Boolean(u"ParentCustomHint", &TVclControl::GetParentCustomHint, &TVclControl::SetParentCustomHint)
        .Default(1);
    builder.Integer(u"Left", &TVclControl::GetLeft, &TVclControl::SetLeft);
    builder.Integer(u"Top", &TVclControl::GetTop, &TVclControl::SetTop);
    builder.Integer(u"Width", &TVclControl::GetWidth, &TVclControl::SetWidth);
    builder.Integer(u"Height", &TVclControl::GetHeight, &TVclControl::SetHeight);
    builder.Integer(u"Cursor", &TVclControl::GetCursor, &TVclControl::SetCursor, &fmx::TypeInfoCursor()).Default(0);
    builder.Object(u"Action", &TVclControl::GetAction, &TVclControl::SetAction);
    builder.Object(u"PopupMenu", &TVclControl::GetPopupMenuProperty, &TVclControl::SetPopupMenu);
}


TVclControl::TVclControl(rtl::TComponent* AOwner) : TStyledControlIntermediate(AOwner)
{
    // The font's height is cached in FFontHeight so FontChanged can tell a height change from
    // other font edits. Constraints and margins are wired to this control's change handlers before
    // anything can modify them.
    FIsStyledControl = false;
    SetAutoCapture(true);
    FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csGestures;
    // Pins the combined style value at compile time, so a change to any of these flag constants
    // cannot go unnoticed.
    static_assert((csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csGestures) == 0x2000AA);
    FFont = new TFont();
    FFont->SetColor(0);
    FFont->OnChange = rtl::TNotifyEvent(this, &TVclControl::FontChanged);
    FFontHeight = FFont->GetHeight();
    FConstraints = new TSizeConstraints(this);
    FConstraints->OnChange = rtl::TNotifyEvent(this, &TVclControl::ConstraintsChanged);
    FMargins = rtl::New<TMargins>(this);
    FMargins->OnChange = rtl::TNotifyEvent(this, &TVclControl::MarginsChanged);
    FTouch = new TTouchManager();
}

TVclControl::~TVclControl()
{
    delete std::exchange(FActionLink, nullptr);
    delete std::exchange(FTouch, nullptr);
    delete std::exchange(FConstraints, nullptr);
    // FMargins was made with rtl::New and is released with rtl::Free. The other owned objects came
    // from new and are deleted.
    rtl::Free(std::exchange(FMargins, nullptr));
    delete std::exchange(FFont, nullptr);
}

void TVclControl::BeforeDestruction()
{
    // Whoever watches this control learns that it goes, before the steps below run
    // anything.
    ForgetWatches();
    // The capture does not outlive its control.
    if (GetCaptureControl() == this)
        SetCaptureControl(nullptr);
    // The control is removed from the capture, drag and canvas bookkeeping, so no later event or
    // TControlCanvas reaches the freed control.
    ForgetCaptureControl(this);
    ForgetDragControl(this);
    ForgetCanvasControl(this);
    TStyledControlIntermediate::BeforeDestruction();
}

// Any font edit ends parent and desktop font inheritance. sfFont is set only when the height
// changed: a height change from 13 to 16 sets it and caches 16, while a colour change does not.
void TVclControl::FontChanged(rtl::TObject*)
{
    FParentFont = false;
    FDesktopFont = false;
    if (FFont->GetHeight() != FFontHeight) {
        FScalingFlags |= sfFont;
        FFontHeight = FFont->GetHeight();
    }
    Perform(CM_FONTCHANGED, 0, 0);
}

// ---- [control] new virtual operations ------------------------------------------------

void TVclControl::SetEnabled(bool Value)
{
    // Returning early keeps CM_ENABLEDCHANGED to real changes only.
    if (Value == fmx::TControl::GetEnabled())
        return;
    fmx::TControl::PlatformSetEnabled(Value);
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TVclControl::CanResize(int& NewWidth, int& NewHeight)
{
    // The answer starts as true. OnCanResize may veto it or adjust the requested size through the
    // references.
    bool resize = true;
    if (FOnCanResize)
        FOnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

// The event may rewrite the limits it is handed; DoConstrainedResize applies whatever comes back.
void TVclControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)
{
    if (FOnConstrainedResize)
        FOnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// The client area is the whole control, with origin (0, 0). GetClientWidth, GetClientHeight and
// SetClientSize depend on that.
rtl::TRect TVclControl::GetClientRect()
{
    return { 0, 0, GetWidth(), GetHeight() };
}

// A control without a parent throws. Otherwise WindowHandle is set to 0 and the context is a clone
// of the paint canvas's handle, or 0 when there is no paint canvas. TControlCanvas::CreateHandle
// calls this with its FWindowHandle.
HDC TVclControl::GetDeviceContext(HWND& WindowHandle)
{
    if (!GetParent())
        throw rtl::EInvalidOperation(rtl::Format(u"Control '%s' has no parent window", { GetName() }));
    WindowHandle = 0;
    fmx::TCanvas* canvas = PaintCanvas();
    if (!canvas)
        return 0;
    return CloneDC(TCanvasCHelper::Handle(*canvas));
}

void TVclControl::RequestAlign()
{
    // Platform margins follow the library margins only while AlignWithMargins is on. Turning it
    // off zeroes them, so the spacing disappears on the next alignment.
    if (FControlStyle & csAlignWithMargins)
        fmx::TControl::SetMargins({ float(FMargins->GetLeft()), float(FMargins->GetTop()), float(FMargins->GetRight()),
            float(FMargins->GetBottom()) });
    else
        fmx::TControl::SetMargins({ 0, 0, 0, 0 });
    Perform(CM_REQUESTALIGN, 0, 0);
}

void TVclControl::SetAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    // Enabling AutoSize adjusts the size at once; disabling it keeps the current size.
    FAutoSize = Value;
    if (Value)
        AdjustSize();
}

void TVclControl::SetParentBiDiMode(bool Value)
{
    if (Value == FParentBiDiMode)
        return;
    FParentBiDiMode = Value;
    // No notification is sent without a parent or while reading. ReadState sends
    // CM_PARENTBIDIMODECHANGED itself once reading ends.
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TVclControl::SetBiDiMode(TBiDiMode Value)
{
    if (Value == FBiDiMode)
        return;
    // Setting a mode explicitly stops inheriting it from the parent.
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TVclControl::Click()
{
    const rtl::TNotifyEvent onClick = fmx::TControl::GetOnClick();
    rtl::TBasicAction* action = GetAction();
    // When OnClick and an action both exist and OnClick is not the action's OnExecute, only the
    // user handler runs. Otherwise, outside design time, the action link executes, and with
    // neither the plain OnClick runs.
    if (onClick && action && !(onClick == action->GetOnExecute()))
        onClick(this);
    else if (!designing() && FActionLink)
        FActionLink->Execute(this);
    else if (onClick)
        onClick(this);
}

void TVclControl::DragDrop(rtl::TObject* Source, int X, int Y)
{
    if (FOnDragDrop)
        FOnDragDrop(this, Source, X, Y);
}

rtl::TPoint TVclControl::GetClientOrigin()
{
    // The screen position of the local origin is rounded to the nearest integer; lround takes 10.5
    // to 11.
    const fmx::TPointF p = LocalToScreen({ 0, 0 });
    return { int(std::lround(p.X)), int(std::lround(p.Y)) };
}

void TVclControl::Update()
{
    // Only a windowed parent is asked to update. Otherwise nothing happens.
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->Update();
}

void TVclControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // CheckNewSize may change AWidth and AHeight before the comparison below, so the size
    // constraints are applied before deciding there is nothing to do.
    if (!CheckNewSize(AWidth, AHeight))
        return;
    if (ALeft == GetLeft() && ATop == GetTop() && AWidth == GetWidth() && AHeight == GetHeight())
        return;
    // The old area is invalidated before the move so the parent repaints what the control leaves.
    // Invalidate after the move covers the new area.
    InvalidateControl(fmx::TControl::GetVisible(), false);
    fmx::TStyledControl::PlatformSetBounds(float(ALeft), float(ATop), float(AWidth), float(AHeight));
    // The bounds the layout gives an aligned control are not its own.
    if (!(ComponentState() & rtl::csReading) && !IsAligning() && !(FControlState & csAligning))
        updateExplicitBounds();
    Invalidate();
    // Listeners of WM_WINDOWPOSCHANGED see the new bounds before realignment. PlatformResize is
    // skipped while loading.
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!loading())
        PlatformResize();
}

void TVclControl::SetBounds(float X, float Y, float Width, float Height)
{
    // Each coordinate is rounded to the nearest integer and taken through the integer SetBounds
    // with its size check.
    SetBounds(int(std::lround(X)), int(std::lround(Y)), int(std::lround(Width)), int(std::lround(Height)));
}

void TVclControl::updateExplicitBounds()
{
    // The explicit bounds are the control's own bounds, as set by the user or by streaming, kept
    // apart from what alignment gives it.
    FExplicitBounds = GetBoundsRect();
}

// ---- [control] platform steps --------------------------------------------------------

void TVclControl::SetVisible(bool Value)
{
    if (Value == fmx::TControl::GetVisible())
        return;
    // VisibleChanging runs before the change. CM_VISIBLECHANGED carries 1 or 0 in WParam, and
    // RequestAlign lets the layout account for the shown or hidden control.
    VisibleChanging();
    fmx::TControl::PlatformSetVisible(Value);
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

void TVclControl::SetParent(fmx::TFmxObject* NewParent)
{
    // The object's own parent assignment: it refuses a child as the new parent.
    fmx::TFmxObject::SetParent(NewParent);
}

void TVclControl::DefineProperties(rtl::TFiler& Filer)
{
    TStyledControlIntermediate::DefineProperties(Filer);
    // IsControl is read and written as a boolean, with FIsControl passed as the last argument.
    Filer.DefineProperty(
        u"IsControl", [this](rtl::TReader& reader) { FIsControl = reader.ReadBoolean(); },
        [this](rtl::TWriter& writer) { writer.WriteBoolean(FIsControl); }, FIsControl);
    DefineExplicitBounds(Filer, FExplicitBounds);
}

// The four explicit-bounds entries have no writer and pass false, so they are only read.
// ExplicitLeft and ExplicitTop move the rectangle and keep its size: (0, 0, 100, 50) with
// ExplicitLeft 20 becomes (20, 0, 120, 50). ExplicitWidth and ExplicitHeight set Right and Bottom
// from the current Left and Top.
void DefineExplicitBounds(rtl::TFiler& Filer, rtl::TRect& Bounds)
{
    Filer.DefineProperty(u"ExplicitLeft", [&Bounds](rtl::TReader& reader) {
        const int value = reader.ReadInteger();
        Bounds = { value, Bounds.Top, value + Bounds.Width(), Bounds.Bottom };
    }, nullptr, false);
    Filer.DefineProperty(u"ExplicitTop", [&Bounds](rtl::TReader& reader) {
        const int value = reader.ReadInteger();
        Bounds = { Bounds.Left, value, Bounds.Right, value + Bounds.Height() };
    }, nullptr, false);
    Filer.DefineProperty(u"ExplicitWidth", [&Bounds](rtl::TReader& reader) {
        Bounds.Right = Bounds.Left + reader.ReadInteger();
    }, nullptr, false);
    Filer.DefineProperty(u"ExplicitHeight", [&Bounds](rtl::TReader& reader) {
        Bounds.Bottom = Bounds.Top + reader.ReadInteger();
    }, nullptr, false);
}

void TVclControl::Loaded()
{
    TStyledControlIntermediate::Loaded();
    // The action is applied after loading with CheckDefaults true, so text, hint and other
    // properties that were streamed are not overwritten by the action's values.
    if (rtl::TBasicAction* action = GetAction())
        ActionChange(action, true);
}

void TVclControl::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TStyledControlIntermediate::Notification(AComponent, Operation);
    if (Operation != rtl::TOperation::opRemove)
        return;
    // When the popup menu or the linked action is freed, the reference is cleared here so the
    // control never keeps a freed one.
    if (AComponent == FPopupMenu)
        SetPopupMenu(nullptr);
    if (FActionLink && AComponent == GetAction())
        SetAction(nullptr);
}

rtl::TBasicAction* TVclControl::GetAction() const
{
    return FActionLink ? FActionLink->GetAction() : nullptr;
}

void TVclControl::SetAction(rtl::TBasicAction* Value)
{
    // csActionClient is set before linking and cleared only after unlinking with nullptr.
    // SetClientAction creates the link through CreateActionLink and applies the action through
    // ActionChange.
    if (Value)
        FControlStyle |= csActionClient;
    rtl::SetClientAction(*this, FActionLink, Value, rtl::TNotifyEvent(this, &TVclControl::DoActionChange),
        [this] { return CreateActionLink(); }, [&](bool checkDefaults) { ActionChange(Value, checkDefaults); });
    if (!Value)
        FControlStyle &= ~csActionClient;
}

TControlActionLink* TVclControl::CreateActionLink()
{
    return new TControlActionLink(this);
}

void TVclControl::DoActionChange(rtl::TObject* Sender)
{
    // Changes from any action other than the linked one are ignored.
    if (Sender == GetAction())
        ActionChange(Sender, false);
}

void TVclControl::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // Classes other than TCustomAction are ignored. With CheckDefaults, only properties still at
    // their defaults take the action's value: the caption when the text is empty or equals the
    // name, the hint when empty, OnClick when none is set. Enabled and Visible are taken only
    // while still true, so a control that was disabled or hidden stays that way.
    if (!CheckDefaults || GetText().empty() || GetText() == GetName())
        SetText(action->GetCaption());
    if (!CheckDefaults || GetEnabled())
        SetEnabled(action->GetEnabled());
    if (!CheckDefaults || GetHint().empty())
        SetHint(action->GetHint());
    if (!CheckDefaults || GetVisible())
        SetVisible(action->GetVisible());
    if (!CheckDefaults || !GetOnClick())
        SetOnClick(action->GetOnExecute());
}

void TVclControl::SetPopupMenu(TPopupMenu* Value)
{
    // The old menu's free notification is dropped and the new menu's added, so Notification clears
    // FPopupMenu when that menu is freed. The new menu also hears of this control through
    // ParentBiDiModeChanged.
    if (FPopupMenu && FPopupMenu != Value)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value) {
        Value->ParentBiDiModeChanged(this);
        Value->FreeNotification(this);
    }
}

void TVclControl::ReadState(rtl::TReader& Reader)
{
    // csReadingState covers the whole read and is cleared on the exception path as well. The
    // parent comes from the reader before any property is read.
    FControlState |= csReadingState;
    try {
        if (auto* parent = dynamic_cast<TWinControl*>(Reader.Parent()))
            SetParent(parent);
        rtl::TComponent::ReadState(Reader);
    } catch (...) {
        FControlState &= ~csReadingState;
        throw;
    }
    FControlState &= ~csReadingState;
    if (GetParent()) {
        // The parent-dependent setters skip their messages while reading, so each parent change is
        // sent once here after reading, and only when a parent exists.
        for (UINT msg : { CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTSHOWHINTCHANGED, CM_SYSFONTCHANGED,
                 CM_PARENTBIDIMODECHANGED, CM_PARENTDOUBLEBUFFEREDCHANGED, CM_PARENTTABLETOPTIONSCHANGED })
            Perform(msg, 0, 0);
    }
}

void TVclControl::PlatformPaint()
{
    // The platform paints first. The canvas's pen style is set to 0 for this scope, with
    // TPaintCanvasRecall held on the canvas, before WM_PAINT reaches the message methods.
    fmx::TStyledControl::PlatformPaint();
    fmx::TCanvas* canvas = PaintCanvas();
    if (!canvas)
        return;
    TPaintCanvasRecall recall(*canvas);
    TCanvasCHelper::Pen(*canvas).SetStyle(TPenStyle(0));
    Perform(WM_PAINT, 0, 0);
}

// ---- [control] public methods --------------------------------------------------------

LRESULT TVclControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Result starts at 0, so a message no method handles answers 0.
    TMessage message { Msg, WParam, LParam, 0 };
    Dispatch(message);
    return message.Result;
}

void TVclControl::SetText(const rtl::String& Value)
{
    // Unchanged text sends neither message. WM_SETTEXT is dispatched before FText changes and
    // CM_TEXTCHANGED after, so its handlers see the new text.
    if (GetText() == Value)
        return;
    Perform(WM_SETTEXT, 0, Value.c_str());
    FText = Value;
    Perform(CM_TEXTCHANGED, 0, 0);
}

int TVclControl::GetTextBuf(char16_t* Buffer, int BufSize) const
{
    // Nothing fits, not even the terminating zero: nothing is written.
    if (BufSize <= 0 || !Buffer)
        return 0;
    const rtl::String text = GetText();
    // Up to BufSize - 1 characters are copied, then the terminating zero: with "Hello" and BufSize
    // 4 the buffer holds "Hel" and 3 is returned.
    const int count = std::min(int(text.size()), BufSize - 1);
    std::copy_n(text.data(), count, Buffer);
    Buffer[count] = 0;
    return count;
}

void TVclControl::SetTextBuf(const char16_t* Buffer)
{
    // A null buffer sets empty text.
    SetText(Buffer ? rtl::String(Buffer) : rtl::String());
}

void TVclControl::SetColor(TColor Value)
{
    setColorInternal(Value, true);
}

void TVclControl::setColorInternal(TColor Value, bool designStep)
{
    if (Value == FColor)
        return;
    FColor = Value;
    FParentColor = false;
    // Clears ParentColor. Only from SetColor at design time, outside reading, does a windowed
    // control also stop painting its parent's background.
    if (designStep && designing() && !(ComponentState() & rtl::csReading))
        if (auto* windowed = dynamic_cast<TWinControl*>(this))
            windowed->SetParentBackground(false);
    Perform(CM_COLORCHANGED, 0, 0);
}

void TVclControl::SetParentFont(bool Value)
{
    if (Value == FParentFont)
        return;
    // SetParentFont, SetParentColor and SetParentShowHint share one rule: a parent-change message
    // is sent only with a parent and outside reading, and ReadState sends it after reading.
    FParentFont = Value;
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TVclControl::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TVclControl::SetShowHint(bool Value)
{
    if (Value == FShowHint)
        return;
    // Setting ShowHint explicitly stops inheriting it from the parent.
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TVclControl::SetParentShowHint(bool Value)
{
    if (Value == FParentShowHint)
        return;
    FParentShowHint = Value;
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TVclControl::SetAlignWithMargins(bool Value)
{
    if (Value == GetAlignWithMargins())
        return;
    // The style bit is what RequestAlign and TMargins test, so it is changed before realigning.
    if (Value)
        FControlStyle |= csAlignWithMargins;
    else
        FControlStyle &= ~csAlignWithMargins;
    RequestAlign();
}

int TVclControl::GetLeft() const
{
    // Position is held as floats and rounded to the nearest integer here and in the other bound
    // getters.
    return int(std::lround(GetPosition().X));
}

int TVclControl::GetTop() const
{
    return int(std::lround(GetPosition().Y));
}

int TVclControl::GetWidth() const
{
    return int(std::lround(PlatformGetWidth()));
}

int TVclControl::GetHeight() const
{
    return int(std::lround(PlatformGetHeight()));
}

void TVclControl::SetLeft(int Value)
{
    SetBounds(Value, GetTop(), GetWidth(), GetHeight());
    // sfLeft is set. While reading, SetBounds does not record explicit bounds, so they are moved
    // here, keeping their width.
    FScalingFlags |= sfLeft;
    if (ComponentState() & rtl::csReading)
        FExplicitBounds = { Value, FExplicitBounds.Top, Value + FExplicitBounds.Width(), FExplicitBounds.Bottom };
}

void TVclControl::SetTop(int Value)
{
    SetBounds(GetLeft(), Value, GetWidth(), GetHeight());
    FScalingFlags |= sfTop;
    if (ComponentState() & rtl::csReading)
        FExplicitBounds = { FExplicitBounds.Left, Value, FExplicitBounds.Right, Value + FExplicitBounds.Height() };
}

void TVclControl::SetWidth(int Value)
{
    // Width goes straight to the platform, not through SetBounds and its size check.
    PlatformSetWidth(float(Value));
}

void TVclControl::SetHeight(int Value)
{
    PlatformSetHeight(float(Value));
}

int TVclControl::GetClientWidth()
{
    // At least 1 even for a zero-width control; GetClientHeight does the same.
    return std::max(1, GetClientRect().Right);
}

int TVclControl::GetClientHeight()
{
    return std::max(1, GetClientRect().Bottom);
}

void TVclControl::SetClientWidth(int Value)
{
    SetClientSize({ Value, GetClientHeight() });
}

void TVclControl::SetClientHeight(int Value)
{
    SetClientSize({ GetClientWidth(), Value });
}

void TVclControl::SetClientSize(const rtl::TPoint& Value)
{
    const rtl::TRect client = GetClientRect();
    // The outer size changes by the difference between the requested and the current client size:
    // width 100, client right 100 and a request of 80 give width 80.
    SetBounds(GetLeft(), GetTop(), GetWidth() + Value.X - client.Right, GetHeight() + Value.Y - client.Bottom);
}

rtl::TRect TVclControl::GetBoundsRect() const
{
    return { GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight() };
}

void TVclControl::SetBoundsRect(const rtl::TRect& Value)
{
    SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height());
}

rtl::TPoint TVclControl::ScreenToClient(const rtl::TPoint& P)
{
    // Uses the rounded client origin, so this inverts ClientToScreen only up to rounding.
    const rtl::TPoint origin = GetClientOrigin();
    return { P.X - origin.X, P.Y - origin.Y };
}

rtl::TPoint TVclControl::ClientToScreen(const rtl::TPoint& P) const
{
    const fmx::TPointF s = LocalToScreen({ float(P.X), float(P.Y) });
    return { int(std::lround(s.X)), int(std::lround(s.Y)) };
}

void TVclControl::SetCursor(TCursor Value)
{
    // A cursor of -1 is ignored and the current one stays.
    if (Value == -1)
        return;
    fmx::TControl::SetCursor(Value);
}

bool TVclControl::GetMouseCapture() const
{
    return GetCaptureControl() == this;
}

void TVclControl::SetMouseCapture(bool Value)
{
    if (Value == GetMouseCapture())
        return;
    // Setting capture to the current state does nothing; false releases the capture only when this
    // control holds it.
    SetCaptureControl(Value ? this : nullptr);
}

int TVclControl::ScaleValue(int Value) const
{
    // The scale factor is rounded to a percentage first: with 1.5, ScaleValue(10) is MulDiv(10,
    // 150, 100) = 15.
    return MulDiv(Value, int(std::lround(FScaleFactor * 100)), 100);
}

rtl::TRect TVclControl::ScaleValue(const rtl::TRect& Value) const
{
    return { ScaleValue(Value.Left), ScaleValue(Value.Top), ScaleValue(Value.Right), ScaleValue(Value.Bottom) };
}

rtl::TRect TVclControl::ScaleRectSize(const rtl::TRect& R) const
{
    // Only Right and Bottom are scaled; the top-left corner stays where it is.
    return { R.Left, R.Top, ScaleValue(R.Right), ScaleValue(R.Bottom) };
}

bool TVclControl::UseRightToLeftReading() const
{
    // Right-to-left applies only under a Middle-East locale. Reading is right-to-left for every
    // mode but bdLeftToRight, alignment only for bdRightToLeft, and the scroll bar for
    // bdRightToLeft or bdRightToLeftNoAlign.
    return rtl::SysLocaleMiddleEast() && FBiDiMode != TBiDiMode::bdLeftToRight;
}

bool TVclControl::UseRightToLeftAlignment() const
{
    return rtl::SysLocaleMiddleEast() && FBiDiMode == TBiDiMode::bdRightToLeft;
}

bool TVclControl::UseRightToLeftScrollBar() const
{
    return rtl::SysLocaleMiddleEast()
        && (FBiDiMode == TBiDiMode::bdRightToLeft || FBiDiMode == TBiDiMode::bdRightToLeftNoAlign);
}

UINT TVclControl::DrawTextBiDiModeFlagsReadingOnly() const
{
    return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

UINT TVclControl::DrawTextBiDiModeFlags(UINT Flags) const
{
    // Under right-to-left alignment the horizontal flags are mirrored: DT_RIGHT is removed,
    // centred text stays centred, and other text gains DT_RIGHT. The reading flag is added in
    // every case.
    if (UseRightToLeftAlignment()) {
        if (Flags & DT_RIGHT)
            Flags &= ~DT_RIGHT;
        else if (!(Flags & DT_CENTER))
            Flags |= DT_RIGHT;
    }
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

void TVclControl::FreeNotification(rtl::TComponent* Component)
{
    // The component's own method, called directly.
    assert(Component);
    Component->FreeNotification(this);
}

rtl::String TVclControl::DebugPrintComponentTree(int Level)
{
    // Each level is indented by two more spaces. Library controls recurse into their children;
    // other platform controls are listed one level deeper without recursion; non-control children
    // are skipped.
    rtl::String text = rtl::String(size_t(Level) * 2, u' ') + u"VLMac.Controls." + ClassName() + u"\n";
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TVclControl*>(Children(i)))
            text += child->DebugPrintComponentTree(Level + 1);
        else if (auto* other = dynamic_cast<fmx::TControl*>(Children(i)))
            text += rtl::String(size_t(Level + 1) * 2, u' ') + u"FMX.Controls." + other->ClassName() + u"\n";
    return text;
}

TVclControl* TVclControl::ControlAtPos(const rtl::TPoint& P, bool, bool)
{
    // Both boolean arguments are ignored. The point is converted to absolute coordinates. Nothing
    // found, or this control itself, gives nullptr, and a platform control that is not a
    // TVclControl throws EInvalidCast.
    fmx::TControl* found = ObjectAtPoint(LocalToAbsolute({ float(P.X), float(P.Y) }));
    if (!found || found == this)
        return nullptr;
    auto* control = dynamic_cast<TVclControl*>(found);
    if (!control)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return control;
}

// ---- [control] the size check ----------------------------------------------------------

bool TVclControl::CheckNewSize(int& NewWidth, int& NewHeight)
{
    int w = NewWidth;
    int h = NewHeight;
    // The resize check and constraints run on copies: a width of 300 with MaxWidth 200 becomes
    // 200. The caller's values are written only when the size is accepted.
    if (!DoCanResize(w, h))
        return false;
    int w2 = w;
    int h2 = h;
    bool accepted = true;
    if (FAutoSize) {
        // Auto-size's answer is taken as-is only when it accepts without changing the size.
        // Otherwise the changed size goes through the resize check again, so constraints still
        // bind it.
        if (DoCanAutoSize(w2, h2) && w2 == w && h2 == h)
            accepted = true;
        else
            accepted = DoCanResize(w2, h2);
    }
    if (accepted) {
        NewWidth = w2;
        NewHeight = h2;
    }
    return accepted;
}

bool TVclControl::DoCanResize(int& NewWidth, int& NewHeight)
{
    const bool result = CanResize(NewWidth, NewHeight);
    if (result)
        DoConstrainedResize(NewWidth, NewHeight);
    return result;
}

void TVclControl::DoConstrainedResize(int& NewWidth, int& NewHeight)
{
    int minWidth = FConstraints->GetMinWidth();
    int minHeight = FConstraints->GetMinHeight();
    int maxWidth = FConstraints->GetMaxWidth();
    int maxHeight = FConstraints->GetMaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    // A limit of 0 is no limit. The max is tested before the min on each axis: a request of 300
    // with MaxWidth 200 gives 200.
    if (maxWidth > 0 && NewWidth > maxWidth)
        NewWidth = maxWidth;
    else if (minWidth > 0 && NewWidth < minWidth)
        NewWidth = minWidth;
    if (maxHeight > 0 && NewHeight > maxHeight)
        NewHeight = maxHeight;
    else if (minHeight > 0 && NewHeight < minHeight)
        NewHeight = minHeight;
}

bool TVclControl::DoCanAutoSize(int& NewWidth, int& NewHeight)
{
    const TAlignLayout align = GetAlign();
    // Client alignment accepts the size unchanged. Otherwise only the dimension the alignment
    // leaves free is taken: width for None, Left or Right, height for None, Top or Bottom.
    if (align == TAlignLayout::Client)
        return true;
    int w = NewWidth;
    int h = NewHeight;
    const bool result = CanAutoSize(w, h);
    if (align == TAlignLayout::None || align == TAlignLayout::Left || align == TAlignLayout::Right)
        NewWidth = w;
    if (align == TAlignLayout::None || align == TAlignLayout::Top || align == TAlignLayout::Bottom)
        NewHeight = h;
    return result;
}

void TVclControl::InvalidateControl(bool IsVisible, bool)
{
    fmx::TFmxObject* parent = GetParent();
    if (!parent)
        return;
    // Without a parent nothing is invalidated. A hidden control is invalidated only at design
    // time, and then not when designer-hidden or csNoDesignVisible.
    if (!IsVisible) {
        if (!designing() || (FControlState & csDesignerHide) || (FControlStyle & csNoDesignVisible))
            return;
    }
    // A control parent invalidates just this control's bounds; any other parent falls back to
    // repainting this control. The second argument is ignored.
    if (auto* parentControl = dynamic_cast<fmx::TControl*>(parent)) {
        const rtl::TRect r = GetBoundsRect();
        parentControl->InvalidateRect({ float(r.Left), float(r.Top), float(r.Right), float(r.Bottom) });
    } else {
        Repaint();
    }
}

// ---- Middle-east locale -------------------------------------------------------------

}
