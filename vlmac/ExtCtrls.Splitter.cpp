// The splitter: finds the aligned sibling beside it and resizes it while dragged.
#include "vlmac/ExtCtrls.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Colors.h"

namespace vlmac {

namespace {

using fmx::TAlignLayout;

// The alignments of a splitter between side-by-side controls, and of one between stacked
// controls.
bool horizontal(TAlignLayout a)
{
    // Lets the user drag a thin bar to resize the aligned sibling on one side of it. A press finds
    // that sibling with FindControl, records the press point and works out FMaxSize from the
    // parent's free space. Each move turns the mouse offset into a clamped size with CalcSplitSize
    // and applies it with UpdateControlSize, which fires OnMoved; releasing the button ends sizing
    // through StopSizing. GetControlSize and SetControlSize do the same lookup and resize from
    // code, and FNewSize, FOldSize, FSplit and FDownPos carry the drag state between calls.
    return a == TAlignLayout::Left || a == TAlignLayout::Right || a == TAlignLayout::MostLeft
        || a == TAlignLayout::MostRight;
}

bool vertical(TAlignLayout a)
{
    return a == TAlignLayout::Top || a == TAlignLayout::Bottom || a == TAlignLayout::MostTop
        || a == TAlignLayout::MostBottom;
}

// The platform bounds of a control in its parent.
fmx::TRectF boundsOf(const fmx::TControl& control)
{
    return control.GetBoundsRect();
}

int roundToInt(double value)
{
    // rtl::Round rounds the float coordinates before they are used as pixel sizes.
    return int(rtl::Round(value));
}

}

TSplitter::TSplitter(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    // Defaults are Left alignment, width 2, the horizontal-split cursor, a minimum size of 30 and
    // dragging allowed, with csAcceptsControls cleared from the style.
    setAlign(TAlignLayout::Left);
    SetWidth(2);
    SetColor(0xEBE5E1);
    FIsStyledControl = false;
    SetAutoCapture(true);
    setAlign(TAlignLayout::Left);
    SetCursor(fmx::crHSplit);
    FControlStyle &= ~csAcceptsControls;
    FAllowDrag = true;
    FMinSize = 30;
}

void TSplitter::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // Two vertical lines whatever the alignment.
    TPen& pen = TCanvasCHelper::Pen(*canvas);
    // The first line is drawn in the splitter's Color and the second in a fixed colour.
    pen.SetColor(GetColor());
    TCanvasCHelper::MoveTo(*canvas, 0, 0);
    TCanvasCHelper::LineTo(*canvas, 0, GetHeight());
    pen.SetColor(0xB8B8B8);
    TCanvasCHelper::MoveTo(*canvas, 1, 0);
    TCanvasCHelper::LineTo(*canvas, 1, GetHeight());
}

bool TSplitter::CanResize(int& NewSize)
{
    // Accepted unless an OnCanResize handler clears accept; the handler may also change NewSize
    // through the reference.
    bool accept = true;
    if (FOnCanResize)
        FOnCanResize(this, NewSize, accept);
    return accept;
}

bool TSplitter::CheckMinSize(int& NewSize)
{
    // A size at or below FMinSize is raised to it. The result is always true, so callers go on
    // with the raised size.
    if (FMinSize >= NewSize)
        NewSize = FMinSize;
    return true;
}

void TSplitter::StopSizing()
{
    // FControl is cleared before OnMoved runs.
    FControl = nullptr;
    if (FOnMoved)
        FOnMoved(this);
}

fmx::TControl* TSplitter::FindControl()
{
    const TAlignLayout a = align();
    const fmx::TRectF own = boundsOf(*this);
    // The probe point lies one pixel outside the splitter on the side it resizes: a Left splitter
    // at x = 100 probes x = 99, and a Right or Bottom splitter probes one pixel beyond its far
    // edge. Any other alignment, MostTop and MostBottom included, finds nothing.
    fmx::TPointF p { own.Left, own.Top };
    switch (a) {
    case TAlignLayout::Top: p.Y -= 1; break;
    case TAlignLayout::Left:
    case TAlignLayout::MostLeft: p.X -= 1; break;
    case TAlignLayout::Right:
    case TAlignLayout::MostRight: p.X = p.X + own.Width() + 1; break;
    case TAlignLayout::Bottom: p.Y = p.Y + own.Height() + 1; break;
    default: return nullptr;
    }
    fmx::TFmxObject* parent = GetParent();
    if (!parent)
        return nullptr;
    // leading is true when the sibling lies before the splitter, above it or to its left.
    const bool leading = a == TAlignLayout::Top || a == TAlignLayout::Left || a == TAlignLayout::MostLeft;
    for (int i = 0; i < parent->ChildrenCount(); ++i) {
        auto* child = dynamic_cast<fmx::TControl*>(parent->Children(i));
        if (!child)
            continue;
        const TAlignLayout childAlign = child->GetAlign();
        // Only siblings aligned in the same direction qualify: side-aligned ones for a side
        // splitter and stacked ones for a stacked splitter.
        if (horizontal(a) && !horizontal(childAlign))
            continue;
        if (vertical(a) && !vertical(childAlign))
            continue;
        if (!child->GetVisible())
            continue;
        fmx::TRectF r = boundsOf(*child);
        // A control of no width or height still counts along the splitter's side.
        if (r.Width() == 0) {
            // Example: a collapsed sibling with Left = Right = 100 beside a Left splitter at 100
            // widens to 99..100, which contains the probe at 99.
            if (leading)
                r.Left -= 1;
            else
                r.Right += 1;
        }
        if (r.Height() == 0) {
            if (leading)
                r.Top -= 1;
            else
                r.Bottom += 1;
        }
        // The first qualifying child, in child order, whose half-open rectangle holds the probe is
        // returned.
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom)
            return child;
    }
    return nullptr;
}

int TSplitter::GetControlSize()
{
    FControl = FindControl();
    if (!FControl)
        return 0;
    const fmx::TRectF r = boundsOf(*FControl);
    // Returns the width for a side-aligned target and the height otherwise, or 0 when there is no
    // target.
    return horizontal(FControl->GetAlign()) ? roundToInt(r.Width()) : roundToInt(r.Height());
}

void TSplitter::SetControlSize(int Value)
{
    FControl = FindControl();
    // CheckMinSize raises Value to FMinSize; FMaxSize is not applied on this path.
    if (!FControl || !CheckMinSize(Value))
        return;
    FNewSize = Value;
    // OnMoved is removed while UpdateControlSize runs, so setting the size from code does not fire
    // it, and it is restored even when resizing throws.
    const rtl::TNotifyEvent moved = FOnMoved;
    FOnMoved = {};
    try {
        UpdateControlSize();
    } catch (...) {
        FOnMoved = moved;
        throw;
    }
    FOnMoved = moved;
}

void TSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split)
{
    const TAlignLayout a = align();
    // Split is the mouse offset from the press point, measured along the splitter's axis.
    Split = horizontal(a) ? X - FDownPos.X : Y - FDownPos.Y;
    const fmx::TRectF r = boundsOf(*FControl);
    const int width = roundToInt(r.Width()), height = roundToInt(r.Height());
    int s = 0;
    // A target before the splitter grows with a positive offset and one after it shrinks. Example:
    // a Left target 150 wide, pressed at X = 1 and moved to X = 21, gives Split = 20 and s = 170.
    switch (a) {
    case TAlignLayout::Top: s = height + Split; break;
    case TAlignLayout::Left:
    case TAlignLayout::MostLeft: s = width + Split; break;
    case TAlignLayout::Right:
    case TAlignLayout::MostRight: s = width - Split; break;
    case TAlignLayout::Bottom: s = height - Split; break;
    default: break;
    }
    NewSize = s;
    // The size is clamped to FMinSize first, then to FMaxSize.
    if (s < FMinSize)
        NewSize = FMinSize;
    else if (s > FMaxSize)
        NewSize = FMaxSize;
    // When the size was clamped, Split is pulled back by the same amount so it matches the size
    // actually applied. Continuing the example with FMaxSize = 160: NewSize = 160 and Split = 20 +
    // (160 - 170) = 10.
    if (s != NewSize) {
        if (a == TAlignLayout::Right || a == TAlignLayout::Bottom || a == TAlignLayout::MostRight)
            Split += s - NewSize;
        else
            Split += NewSize - s;
    }
}

void TSplitter::UpdateControlSize()
{
    // Nothing happens, OnMoved included, when the size equals the last one applied.
    if (FNewSize == FOldSize)
        return;
    fmx::TRectF r = boundsOf(*FControl);
    switch (align()) {
    case TAlignLayout::Left:
    case TAlignLayout::MostLeft: FControl->PlatformSetBounds(r.Left, r.Top, float(FNewSize), r.Height()); break;
    case TAlignLayout::Right:
    case TAlignLayout::MostRight:
        // Right and Bottom targets keep their far edge fixed and move their near edge. Example:
        // Left = 300, width 100 and a new size of 150 give Left = 250.
        FControl->PlatformSetBounds(r.Left + (r.Width() - float(FNewSize)), r.Top, float(FNewSize), r.Height());
        break;
    case TAlignLayout::Bottom:
        FControl->PlatformSetBounds(r.Left, r.Top + (r.Height() - float(FNewSize)), r.Width(), float(FNewSize));
        break;
    case TAlignLayout::Top: FControl->PlatformSetBounds(r.Left, r.Top, r.Width(), float(FNewSize)); break;
    default: break;
    }
    if (FOnMoved)
        FOnMoved(this);
    // Recorded after OnMoved, so a following identical size is skipped.
    FOldSize = FNewSize;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base handling runs first; sizing starts only for the left button, while dragging is
    // allowed and the parent is a container object.
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    auto* container = dynamic_cast<fmx::IContainerObject*>(GetParent());
    if (Button != TMouseButton::mbLeft || !container || !FAllowDrag)
        return;
    FPressed = true;
    FDownPos = { X, Y };
    FControl = FindControl();
    if (!FControl)
        return;
    fmx::TFmxObject* parent = GetParent();
    auto* parentControl = dynamic_cast<fmx::TControl*>(parent);
    if (horizontal(align())) {
        // The maximum is the container's extent, less FMinSize, less the parent's padding, less
        // every same-direction child with its margins (the target and the splitter included), with
        // the target's own extent then added back. Example: 500 wide, MinSize 30, no padding or
        // margins, a target 150 wide and the 2-pixel splitter give 470 - 152 + 150 = 468.
        FMaxSize = roundToInt(container->GetContainerWidth()) - FMinSize;
        if (parentControl)
            FMaxSize = roundToInt(FMaxSize - parentControl->GetPadding().Left - parentControl->GetPadding().Right);
        for (int i = 0; i < parent->ChildrenCount(); ++i) {
            auto* child = dynamic_cast<fmx::TControl*>(parent->Children(i));
            if (!child || !horizontal(child->GetAlign()))
                continue;
            FMaxSize = roundToInt(FMaxSize - boundsOf(*child).Width() - child->GetMargins().Left
                - child->GetMargins().Right);
        }
        FMaxSize += roundToInt(boundsOf(*FControl).Width());
    } else {
        FMaxSize = roundToInt(container->GetContainerHeight()) - FMinSize;
        if (parentControl)
            FMaxSize = roundToInt(FMaxSize - parentControl->GetPadding().Top - parentControl->GetPadding().Bottom);
        for (int i = 0; i < parent->ChildrenCount(); ++i) {
            auto* child = dynamic_cast<fmx::TControl*>(parent->Children(i));
            // The stacked branch subtracts only Top and Bottom aligned children.
            if (!child || (child->GetAlign() != TAlignLayout::Top && child->GetAlign() != TAlignLayout::Bottom))
                continue;
            FMaxSize = roundToInt(FMaxSize - boundsOf(*child).Height() - child->GetMargins().Top
                - child->GetMargins().Bottom);
        }
        FMaxSize += roundToInt(boundsOf(*FControl).Height());
    }
    // At the press point Split is 0, so FNewSize starts as the target's current size after
    // clamping.
    CalcSplitSize(X, Y, FNewSize, FSplit);
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FPressed || !FControl)
        return;
    int newSize = 0, split = 0;
    // Works on local values and commits them only after CheckMinSize; each accepted move resizes
    // the target at once.
    CalcSplitSize(X, Y, newSize, split);
    if (CheckMinSize(newSize)) {
        FNewSize = newSize;
        FSplit = split;
        UpdateControlSize();
    }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The watch is set up before the base MouseUp, so if the splitter is destroyed during that
    // call no member is touched afterwards.
    TControlWatch watch(*this);
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed())
        return;
    // Ends the drag: StopSizing clears FControl and fires OnMoved, then the pressed state is
    // dropped.
    StopSizing();
    FPressed = false;
    FControl = nullptr;
}

void TSplitter::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TSplitter>);
    // Align is published through align and setAlign with Left as its default; MaxSize gets no
    // default, and MouseDown recomputes it on each press.
    builder.Enumeration(u"Align", fmx::TypeInfoAlignLayout(), &TSplitter::align, &TSplitter::setAlign)
        .Default(int64_t(TAlignLayout::Left));
    builder.Integer(u"Color", &TSplitter::GetColor, &TSplitter::SetColor, &TypeInfoColor()).Default(0xFFFFFF);
    builder.Integer(u"Cursor", &TSplitter::GetCursor, &TSplitter::SetCursor, &fmx::TypeInfoCursor())
        .Default(fmx::crHSplit);
    builder.Integer(u"MinSize", &TSplitter::GetMinSize, &TSplitter::SetMinSize).Default(30);
    builder.Integer(u"MaxSize", &TSplitter::GetMaxSize, &TSplitter::SetMaxSize);
    builder.Boolean(u"AllowDrag", &TSplitter::GetAllowDrag, &TSplitter::SetAllowDrag).Default(1);
    builder.Event(u"OnCanResize", &TSplitter::GetOnCanResize, &TSplitter::SetOnCanResize);
    builder.Event(u"OnMoved", &TSplitter::GetOnMoved, &TSplitter::SetOnMoved);
    PublishCommon(builder, u"Visible");
}

}
