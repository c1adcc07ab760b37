/*
 * Builds the tree of platform objects and the controls that live in it. A TFmxObject keeps a
 * paint-ordered child list and a separate tab list, and reparenting keeps both lists, the root and
 * the layout in step. A control's geometry changes all pass through PlatformSetBounds, which
 * repaints the old and new areas, re-anchors and realigns the children, and asks an aligned
 * control's parent to lay out again. Painting recurses from parent to child under translation,
 * clipping and opacity groups, and invalidation goes to the scene or to the control that uses a
 * style object. Styles are registered factories; a styled control makes its own style object on
 * first paint.
 */
#include "platform/fmx/Controls.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/TypeInfo.h"

#include <cairo.h>

#include <algorithm>
#include <map>
#include <utility>

namespace fmx {

namespace {

// Visits every descendant depth first, parent before its children, and calls f only on controls.
// Non-control objects are still descended into, so controls nested under them are reached. The
// starting object itself is never visited.
template <class F>
void forEachControlBelow(TFmxObject& object, const F& f)
{
    for (int i = 0; i < object.ChildrenCount(); ++i) {
        TFmxObject* child = object.Children(i);
        if (auto* control = dynamic_cast<TControl*>(child))
            f(*control);
        forEachControlBelow(*child, f);
    }
}

}

// ---- TFmxObject -----------------------------------------------------------------------

TFmxObject::TFmxObject(rtl::TComponent* owner) : TComponent(owner) { }

// Order matters here. Children are freed while this object still has its parent, so each child's
// Root() still reaches the real root when it leaves. Only after that does this object detach
// itself.
void TFmxObject::BeforeDestruction()
{
    Destroying();
    DeleteChildren();
    SetParent(nullptr);
    Inherited::BeforeDestruction();
}

void TFmxObject::SetParent(TFmxObject* parent)
{
    // Reparenting to the current parent does nothing, so no hooks fire a second time.
    if (parent == FParent)
        return;
    // Walks up from the new parent to catch cycles. Making an object a child of itself or of any
    // descendant throws before anything has changed.
    for (TFmxObject* p = parent; p; p = p->FParent)
        if (p == this)
            throw rtl::EArgumentException(u"An object cannot be its own parent");
    // The root is told while the object is still in the tree. FParent is cleared before
    // DoRemoveObject runs, so the old parent already sees the child as gone.
    if (TFmxObject* old = FParent) {
        if (IRoot* root = Root())
            root->ObjectLeaving(this);
        std::erase(old->FChildren, this);
        std::erase(old->FTabList, this);
        FParent = nullptr;
        old->DoRemoveObject(this);
    }
    // A new child is appended to both lists, so it paints on top of its siblings and comes last in
    // tab order.
    FParent = parent;
    if (parent) {
        parent->FChildren.push_back(this);
        parent->FTabList.push_back(this);
        parent->DoAddObject(this);
    }
    // Runs only when this object is a control. Every control below it is told that its ancestry
    // and absolute position changed; this object itself is not included.
    if (dynamic_cast<TControl*>(this))
        forEachControlBelow(*this, [](TControl& c) {
            c.AncestorParentChanged();
            c.DoAbsoluteChanged();
        });
}

// Moves the object only in the paint order; the tab order is left as it is. The index is clamped
// after removal: among three siblings, SetIndex(10) makes this object last (index 2) and
// SetIndex(-1) makes it first.
void TFmxObject::SetIndex(int index)
{
    if (!FParent)
        return;
    std::vector<TFmxObject*>& siblings = FParent->FChildren;
    std::erase(siblings, this);
    index = std::clamp(index, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    if (auto* control = dynamic_cast<TControl*>(this))
        control->Repaint();
}

void TFmxObject::SetParentComponent(TComponent* parent)
{
    SetParent(dynamic_cast<TFmxObject*>(parent));
}

// The last child paints last, so it is on top. ObjectAtPoint also searches from the end, so this
// child is hit first.
void TFmxObject::BringToFront()
{
    if (!FParent)
        return;
    std::erase(FParent->FChildren, this);
    FParent->FChildren.push_back(this);
    if (auto* control = dynamic_cast<TControl*>(this))
        control->Repaint();
}

// The first child paints first, so every sibling covers it.
void TFmxObject::SendToBack()
{
    if (!FParent)
        return;
    std::erase(FParent->FChildren, this);
    FParent->FChildren.insert(FParent->FChildren.begin(), this);
    if (auto* control = dynamic_cast<TControl*>(this))
        control->Repaint();
}

int TFmxObject::TabIndexOf(const TFmxObject* child) const
{
    auto found = std::find(FTabList.begin(), FTabList.end(), child);
    return found == FTabList.end() ? -1 : static_cast<int>(found - FTabList.begin());
}

// Both indices are checked with at() before anything changes, so an out-of-range index throws with
// the list intact. For [A,B,C], TabMove(0,2) removes A and inserts it at 2, giving [B,C,A].
void TFmxObject::TabMove(int from, int to)
{
    TFmxObject* item = FTabList.at(static_cast<size_t>(from));
    (void)FTabList.at(static_cast<size_t>(to));
    FTabList.erase(FTabList.begin() + from);
    FTabList.insert(FTabList.begin() + to, item);
}

// Removing the child first turns this into a move when the child is already listed. The index is
// then clamped to TabCount() of the shortened list.
void TFmxObject::TabInsert(int index, TFmxObject* child)
{
    std::erase(FTabList, child);
    index = std::clamp(index, 0, TabCount());
    FTabList.insert(FTabList.begin() + index, child);
}

// Flattens the whole subtree in tab order, depth first. Each control is listed before the controls
// inside it, and non-control items still contribute their descendants.
void TFmxObject::CollectTabOrder(std::vector<TControl*>& list) const
{
    for (TFmxObject* item : FTabList) {
        if (auto* control = dynamic_cast<TControl*>(item))
            list.push_back(control);
        item->CollectTabOrder(list);
    }
}

int TFmxObject::ChildIndex(const TFmxObject* child) const
{
    auto found = std::find(FChildren.begin(), FChildren.end(), child);
    return found == FChildren.end() ? -1 : static_cast<int>(found - FChildren.begin());
}

void TFmxObject::RemoveObject(TFmxObject* child)
{
    if (child && child->FParent == this)
        child->SetParent(nullptr);
}

void TFmxObject::DeleteChildren()
{
    // Frees from the back. A freed child normally removes itself from FChildren through its own
    // BeforeDestruction.
    while (!FChildren.empty()) {
        TFmxObject* child = FChildren.back();
        rtl::Free(child);
        // Freeing leaves the parent; a child that somehow stayed must not loop forever.
        if (!FChildren.empty() && FChildren.back() == child)
            FChildren.pop_back();
    }
}

// A depth-first search that checks this object first and compares style names case-insensitively.
// The first match in child order wins.
TFmxObject* TFmxObject::FindStyleResource(rtl::StringView styleName)
{
    if (rtl::SameText(FStyleName, styleName))
        return this;
    for (TFmxObject* child : FChildren)
        if (TFmxObject* found = child->FindStyleResource(styleName))
            return found;
    return nullptr;
}

TFmxObject* TFmxObject::TopParent()
{
    TFmxObject* top = this;
    while (top->FParent)
        top = top->FParent;
    return top;
}

// Returns non-null only when the top of the tree implements IRoot. A detached subtree has no root,
// so callers must handle nullptr.
IRoot* TFmxObject::Root()
{
    return dynamic_cast<IRoot*>(TopParent());
}

// ---- TControl: geometry ---------------------------------------------------------------

TControl::TControl(rtl::TComponent* owner) : TFmxObject(owner) { }

TControl::~TControl()
{
    // Also for a control deleted without BeforeDestruction.
    ForgetWatches();
}

// Watches form an intrusive singly linked list, headed in the control, with the newest watch
// first.
TControlWatch::TControlWatch(TControl& control) : FControl(&control), FNext(control.FWatches)
{
    control.FWatches = this;
}

TControlWatch::~TControlWatch()
{
    // ForgetWatches has already cleared FControl for this watch, so there is no list left to
    // unlink from.
    if (!FControl)
        return;
    // Walking by pointer-to-link unlinks the head and inner nodes in the same way.
    for (TControlWatch** p = &FControl->FWatches; *p; p = &(*p)->FNext)
        if (*p == this) {
            *p = FNext;
            break;
        }
}

void TControl::ForgetWatches()
{
    // Takes the head and clears it first. Each watch then loses its control, and the list is
    // dropped as a whole.
    for (TControlWatch* watch = std::exchange(FWatches, nullptr); watch; watch = watch->FNext)
        watch->FControl = nullptr;
}

void TControl::BeforeDestruction()
{
    ForgetWatches();
    // Repaints while the control is still in its tree, so the area it covered is queued for redraw
    // before it detaches.
    Repaint();
    Inherited::BeforeDestruction();
}

void TControl::SetPosition(const TPointF& position)
{
    // Each single-value geometry setter funnels into PlatformSetBounds and keeps the other values
    // unchanged.
    PlatformSetBounds(position.X, position.Y, PlatformGetWidth(), PlatformGetHeight());
}

void TControl::PlatformSetWidth(float width)
{
    PlatformSetBounds(FBounds.Left, FBounds.Top, width, PlatformGetHeight());
}

void TControl::PlatformSetHeight(float height)
{
    PlatformSetBounds(FBounds.Left, FBounds.Top, PlatformGetWidth(), height);
}

void TControl::PlatformSetBounds(float x, float y, float width, float height)
{
    // Negative sizes are clamped: a width of -5 gives a zero-wide rectangle.
    TRectF bounds { x, y, x + std::max(0.0f, width), y + std::max(0.0f, height) };
    if (bounds == FBounds)
        return;
    TRectF old = FBounds;
    // Repainting before and after the change invalidates both the old area and the new one.
    Repaint();
    FBounds = bounds;
    // A change that does not come from layout resets the anchor rules. The next parent resize then
    // captures these bounds as the new anchor origin.
    if (!FAligning)
        FAnchorRules = false;
    boundsChanged(old);
    Repaint();
}

void TControl::boundsChanged(const TRectF& old)
{
    const float dx = FBounds.Width() - old.Width();
    const float dy = FBounds.Height() - old.Height();
    // Only a size change re-anchors and re-lays out the children and raises the resize steps; a
    // pure move only refreshes absolute positions.
    if (dx != 0 || dy != 0) {
        AnchorChildren(*this, dx, dy);
        Realign();
        PlatformResize();
        DoSizeChanged();
    }
    absoluteChanged();
    // An aligned control that was moved or resized directly has its parent's layout applied to it
    // again.
    if (!FAligning && FAlign != TAlignLayout::None)
        realignParent();
    contentChanged();
}

void TControl::contentChanged()
{
    // A TContent parent is notified, except when the change came from the parent's own layout.
    if (auto* content = dynamic_cast<TContent*>(GetParent()); content && !FAligning)
        content->ChildPlaceChanged();
}


void TControl::absoluteChanged()
{
    DoAbsoluteChanged();
    forEachControlBelow(*this, [](TControl& c) { c.DoAbsoluteChanged(); });
}

void TControl::realignParent()
{
    if (TFmxObject* parent = GetParent())
        parent->Realign();
}

void TControl::Realign()
{
    // Skipped while this control or any ancestor is between BeginUpdate and EndUpdate. DoEndUpdate
    // realigns once the count reaches zero.
    if (IsUpdating())
        return;
    RealignChildren(*this, LocalRect());
}

void TControl::BeginUpdate()
{
    ++FUpdating;
}

void TControl::EndUpdate()
{
    // An EndUpdate at zero is ignored. Nested calls act only on the last one: after two
    // BeginUpdate calls, the first EndUpdate drops the count to 1 and returns.
    if (FUpdating == 0 || --FUpdating > 0)
        return;
    DoEndUpdate();
}

void TControl::DoEndUpdate()
{
    Realign();
    Repaint();
}

bool TControl::IsUpdating() const
{
    // Checking every ancestor means an update on a container also suppresses layout and repaints
    // for everything inside it.
    for (const TControl* c = this; c; c = c->ParentControl())
        if (c->FUpdating > 0)
            return true;
    return false;
}

TCursor TControl::InheritedCursor() const
{
    // The nearest cursor set explicitly up the parent chain wins. crDefault is returned only when
    // none was set.
    for (const TControl* c = this; c; c = c->ParentControl())
        if (c->FCursor != crDefault)
            return c->FCursor;
    return crDefault;
}

void TControl::SetMargins(const TRectF& margins)
{
    if (margins == FMargins)
        return;
    FMargins = margins;
    // Margins only affect the parent's layout, so only an aligned control asks the parent to
    // realign. Padding, by contrast, shapes this control's own children, so SetPadding realigns
    // this control.
    if (FAlign != TAlignLayout::None)
        realignParent();
}

void TControl::SetPadding(const TRectF& padding)
{
    if (padding == FPadding)
        return;
    FPadding = padding;
    Realign();
}

void TControl::SetAlign(TAlignLayout align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    realignParent();
    contentChanged();
}

TRectF TControl::AbsoluteRect() const
{
    // The size stays unscaled; only the origin moves into form coordinates.
    TPointF origin = LocalToAbsolute({ 0, 0 });
    return { origin.X, origin.Y, origin.X + PlatformGetWidth(), origin.Y + PlatformGetHeight() };
}

TPointF TControl::LocalToAbsolute(const TPointF& point) const
{
    TPointF result = point;
    // Sums the Left and Top of this control and each control ancestor; scale and rotation are not
    // applied. For example, point (5,5) in a control at (10,20) inside one at (100,0) gives
    // (115,25).
    for (const TControl* c = this; c; c = c->ParentControl()) {
        result.X += c->FBounds.Left;
        result.Y += c->FBounds.Top;
    }
    return result;
}

TPointF TControl::AbsoluteToLocal(const TPointF& point) const
{
    TPointF origin = LocalToAbsolute({ 0, 0 });
    return { point.X - origin.X, point.Y - origin.Y };
}

TPointF TControl::LocalToScreen(const TPointF& point) const
{
    TPointF absolute = LocalToAbsolute(point);
    IScene* scene = Scene();
    // Without a scene, the absolute point is returned as it is.
    return scene ? scene->LocalToScreen(absolute) : absolute;
}

// ---- TControl: state ------------------------------------------------------------------

void TControl::PlatformSetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    // Hiding repaints before FVisible drops, because InvalidateRect ignores invisible controls.
    // Showing repaints after the change. Either way, the affected area is queued.
    if (!visible)
        Repaint();
    FVisible = visible;
    // The focus leaves a hidden control and everything inside it.
    if (!visible && focusWithin())
        Root()->SetFocused(nullptr);
    if (visible)
        Repaint();
    // Each descendant control receives its effective visibility, computed through all of its
    // ancestors.
    forEachControlBelow(*this, [](TControl& c) { c.AncestorVisibleChanged(c.IsVisibleInTree()); });
    if (FAlign != TAlignLayout::None)
        realignParent();
    contentChanged();
}

bool TControl::IsVisibleInTree() const
{
    for (const TControl* c = this; c; c = c->ParentControl())
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::PlatformSetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    // Unlike visibility, no notification reaches descendants; they see the change through
    // AbsoluteEnabled.
    FEnabled = enabled;
    if (!enabled && focusWithin())
        Root()->SetFocused(nullptr);
    Repaint();
}

bool TControl::AbsoluteEnabled() const
{
    for (const TControl* c = this; c; c = c->ParentControl())
        if (!c->FEnabled)
            return false;
    return true;
}

bool TControl::IsFocused() const
{
    IRoot* root = const_cast<TControl*>(this)->Root();
    return root && root->GetFocused() == this;
}

bool TControl::focusWithin()
{
    IRoot* root = Root();
    // Walks up from the focused control, so this is true when focus is on this control or on any
    // control beneath it.
    for (const TControl* c = root ? root->GetFocused() : nullptr; c; c = c->ParentControl())
        if (c == this)
            return true;
    return false;
}

bool TControl::CanTakeFocus() const
{
    return FCanFocus && IsVisibleInTree() && AbsoluteEnabled();
}

void TControl::PlatformSetFocus()
{
    IRoot* root = Root();
    // A request from a control without a root, or one that cannot take focus, is silently ignored.
    if (root && CanTakeFocus())
        root->SetFocused(this);
}

void TControl::ResetFocus()
{
    if (IsFocused())
        Root()->SetFocused(nullptr);
}

// ---- TControl: tree -------------------------------------------------------------------

TControl* TControl::ParentControl() const
{
    return dynamic_cast<TControl*>(GetParent());
}

int TControl::ControlsCount() const
{
    int count = 0;
    for (int i = 0; i < ChildrenCount(); ++i)
        if (dynamic_cast<TControl*>(Children(i)))
            ++count;
    return count;
}

TControl* TControl::Controls(int index) const
{
    // Counts only control children. With children [control, other object, control], Controls(1)
    // returns the third child.
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(Children(i)))
            if (index-- == 0)
                return control;
    throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { index }));
}

IScene* TControl::Scene() const
{
    return dynamic_cast<IScene*>(const_cast<TControl*>(this)->TopParent());
}

TControl* TControl::ObjectAtPoint(const TPointF& absolute)
{
    // An invisible control hides its whole subtree from hits.
    if (!FVisible || !PtInRect(LocalRect(), AbsoluteToLocal(absolute)))
        return nullptr;
    // Children paint over their parent and later siblings over earlier ones, and are
    // clipped to their parent: search the topmost first, inside this control only.
    for (int i = ChildrenCount() - 1; i >= 0; --i)
        if (auto* child = dynamic_cast<TControl*>(Children(i)))
            if (TControl* hit = child->ObjectAtPoint(absolute))
                return hit;
    // Returning nullptr lets the parent's loop try lower siblings, and then the parent itself.
    return FHitTest && AbsoluteEnabled() ? this : nullptr;
}

void TControl::DoAddObject(TFmxObject* child)
{
    auto* control = dynamic_cast<TControl*>(child);
    // Only an aligned child changes the layout; the added child is repainted either way.
    if (!control)
        return;
    if (control->FAlign != TAlignLayout::None)
        Realign();
    control->Repaint();
}

void TControl::DoRemoveObject(TFmxObject* child)
{
    auto* control = dynamic_cast<TControl*>(child);
    // The parent repaints itself here, because the removed child is no longer in the tree to
    // invalidate its own area.
    if (control && control->FAlign != TAlignLayout::None)
        Realign();
    Repaint();
}

// ---- TControl: painting ---------------------------------------------------------------

TCanvas* TControl::Canvas() const
{
    // A temporary canvas set on this control or any ancestor takes precedence. Otherwise the
    // scene's canvas is used, or nullptr when the control is detached.
    for (const TControl* c = this; c; c = c->ParentControl())
        if (c->FTempCanvas)
            return c->FTempCanvas;
    IScene* scene = Scene();
    return scene ? scene->GetSceneCanvas() : nullptr;
}

void TControl::Repaint()
{
    InvalidateRect(LocalRect());
}

void TControl::InvalidateRect(const TRectF& local)
{
    // Nothing is queued while the control is hidden or inside an update.
    if (!IsVisibleInTree() || IsUpdating())
        return;
    // Converts from local to absolute coordinates by offsetting with the control's absolute
    // origin.
    const TRectF absolute = OffsetRect(local, AbsoluteRect().Left, AbsoluteRect().Top);
    if (IScene* scene = Scene()) {
        scene->AddUpdateRect(absolute);
        return;
    }
    // An element of a style object: the control using the style paints the object at its
    // own origin, so the rectangle is the same in that control's coordinates. The walk
    // ends: a style object is made for its control alone and never holds it, and the
    // scene only queues the rectangle for the next paint.
    const TControl* root = this;
    while (TControl* parent = root->ParentControl())
        root = parent;
    if (root->FStyleUser)
        root->FStyleUser->InvalidateRect(absolute);
}

void TControl::Publish(rtl::TClassBuilder& builder)
{
    // The default is 0, so form text leaves Align out when it holds the enumeration's first value.
    builder.Enumeration(u"Align", TypeInfoAlignLayout(), &TControl::GetAlign, &TControl::SetAlign).Default(0);
}

// ---- TControlPointProperty, TControlSidesProperty --------------------------------------

float TControlPointProperty::GetX() const
{
    return (FControl.*FGet)().X;
}

void TControlPointProperty::SetX(float value)
{
    (FControl.*FSet)({ value, GetY() });
}

float TControlPointProperty::GetY() const
{
    return (FControl.*FGet)().Y;
}

void TControlPointProperty::SetY(float value)
{
    (FControl.*FSet)({ GetX(), value });
}

void TControlPointProperty::Publish(rtl::TClassBuilder& builder)
{
    using T = TControlPointProperty;
    // A coordinate is written to form text only when the property is stored at all and its value
    // differs from that property's default.
    builder.Float(u"X", &T::GetX, &T::SetX).Stored([](const rtl::TObject* o) {
        auto& point = *static_cast<const T*>(o);
        return point.FStored && point.GetX() != point.FDefaults.X;
    });
    builder.Float(u"Y", &T::GetY, &T::SetY).Stored([](const rtl::TObject* o) {
        auto& point = *static_cast<const T*>(o);
        return point.FStored && point.GetY() != point.FDefaults.Y;
    });
}

TRectF TControlSidesProperty::sides() const
{
    return (FControl.*FGet)();
}

void TControlSidesProperty::setSide(float TRectF::*side, float value)
{
    // Reads all four sides, replaces the one named by the member pointer, and writes the rectangle
    // back through the control's setter.
    TRectF rect = sides();
    rect.*side = value;
    (FControl.*FSet)(rect);
}

void TControlSidesProperty::Publish(rtl::TClassBuilder& builder)
{
    using T = TControlSidesProperty;
    builder.Float(u"Left", &T::GetLeft, &T::SetLeft);
    builder.Float(u"Top", &T::GetTop, &T::SetTop);
    builder.Float(u"Right", &T::GetRight, &T::SetRight);
    builder.Float(u"Bottom", &T::GetBottom, &T::SetBottom);
}

// The control layer writes a control's place as Left and Top: Position is read, not written.
TControlPointProperty* TControl::PositionProperty() const
{
    // Created on first request and reused afterwards; the same lazy scheme backs the other
    // property wrappers below.
    if (!FPositionProperty)
        FPositionProperty = std::make_unique<TControlPointProperty>(const_cast<TControl&>(*this),
            &TControl::GetPosition, &TControl::SetPosition, TPointF { 0, 0 }, false);
    return FPositionProperty.get();
}

TControlPointProperty* TControl::RotationCenterProperty() const
{
    if (!FRotationCenterProperty)
        FRotationCenterProperty = std::make_unique<TControlPointProperty>(const_cast<TControl&>(*this),
            &TControl::GetRotationCenter, &TControl::SetRotationCenter, TPointF { 0.5f, 0.5f }, true);
    return FRotationCenterProperty.get();
}

TControlPointProperty* TControl::ScaleProperty() const
{
    if (!FScaleProperty)
        FScaleProperty = std::make_unique<TControlPointProperty>(const_cast<TControl&>(*this), &TControl::GetScale,
            &TControl::SetScale, TPointF { 1, 1 }, true);
    return FScaleProperty.get();
}

TControlSidesProperty* TControl::TouchTargetExpansionProperty() const
{
    if (!FTouchTargetExpansionProperty)
        FTouchTargetExpansionProperty = std::make_unique<TControlSidesProperty>(const_cast<TControl&>(*this),
            &TControl::GetTouchTargetExpansion, &TControl::SetTouchTargetExpansion);
    return FTouchTargetExpansionProperty.get();
}

void TControl::PaintTo(TCanvas& canvas, const TRectF& rect)
{
    TCanvasStateScope scope(canvas);
    // Maps the control's bounds onto rect. It translates to rect's corner, scales by the size
    // ratio, then undoes the control's own offset, which PaintTree applies again. A 100×50 control
    // painted into a 200×100 rectangle draws at twice the size; a zero-sized control is drawn
    // unscaled.
    canvas.Translate(rect.Left, rect.Top);
    if (FBounds.Width() > 0 && FBounds.Height() > 0 && canvas.Context())
        cairo_scale(canvas.Context(), rect.Width() / FBounds.Width(), rect.Height() / FBounds.Height());
    canvas.Translate(-FBounds.Left, -FBounds.Top);
    PaintTree(canvas);
}

void TControl::PaintTree(TCanvas& canvas)
{
    // A hidden, paint-disabled or fully transparent control skips its whole subtree.
    if (!FVisible || FDisablePaint || FOpacity <= 0)
        return;
    // The scope restores the translation and clip on every exit, including exceptions.
    TCanvasStateScope scope(canvas);
    canvas.Translate(FBounds.Left, FBounds.Top);
    // Win32-style controls never draw outside themselves: every control clips.
    canvas.IntersectClipRect(GetClipRect());
    // A see-through control is painted into a group first, then blended in whole.
    cairo_t* context = FOpacity < 1 ? canvas.Context() : nullptr;
    if (context)
        cairo_push_group(context);
    // Once a group has been pushed it must be popped on every path, or cairo's group stack is left
    // unbalanced; the catch below ensures this.
    auto blend = [context, this] {
        if (!context)
            return;
        cairo_pop_group_to_source(context);
        cairo_paint_with_alpha(context, FOpacity);
    };
    try {
        // The order runs OnPainting, background, own painting, OnPaint, then children. Children
        // come last so they draw over their parent.
        if (FOnPainting)
            FOnPainting(this, canvas, LocalRect());
        PaintBackground(canvas);
        PlatformPaint();
        if (FOnPaint)
            FOnPaint(this, canvas, LocalRect());
        PaintChildren(canvas);
    } catch (...) {
        blend();
        throw;
    }
    blend();
}

void TControl::PaintChildren(TCanvas& canvas)
{
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TControl*>(Children(i)))
            child->PaintTree(canvas);
}

void TControl::SetOpacity(float value)
{
    // Clamped to the range 0 to 1, so 1.5 becomes 1 and a negative value becomes 0.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == FOpacity)
        return;
    FOpacity = value;
    Repaint();
}

// ---- TContent --------------------------------------------------------------------------

void TContent::DoAddObject(TFmxObject* child)
{
    // ContentChanged runs after the base class has realigned and repainted.
    Inherited::DoAddObject(child);
    ContentChanged();
}

void TContent::DoRemoveObject(TFmxObject* child)
{
    Inherited::DoRemoveObject(child);
    ContentChanged();
}

// ---- TControl: default steps ----------------------------------------------------------

void TControl::PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    // Each default step does nothing but call its assigned event handler, if one is set.
    if (FOnMouseDown)
        FOnMouseDown(this, button, shift, x, y);
}

void TControl::PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    if (FOnMouseUp)
        FOnMouseUp(this, button, shift, x, y);
}

void TControl::PlatformMouseMove(TShiftState shift, float x, float y)
{
    if (FOnMouseMove)
        FOnMouseMove(this, shift, x, y);
}

void TControl::PlatformMouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    if (FOnMouseWheel)
        FOnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    if (FOnKeyDown)
        FOnKeyDown(this, key, keyChar, shift);
}

void TControl::PlatformKeyUp(uint16_t& key, char16_t& keyChar, TShiftState shift)
{
    if (FOnKeyUp)
        FOnKeyUp(this, key, keyChar, shift);
}

void TControl::PlatformClick()
{
    if (FOnClick)
        FOnClick(this);
}

void TControl::PlatformDblClick()
{
    if (FOnDblClick)
        FOnDblClick(this);
}

void TControl::PlatformEnter()
{
    if (FOnEnter)
        FOnEnter(this);
}

void TControl::PlatformExit()
{
    if (FOnExit)
        FOnExit(this);
}

void TControl::PlatformResize()
{
    if (FOnResize)
        FOnResize(this);
}

// ---- Align and anchors ----------------------------------------------------------------

namespace {

// Sets bounds chosen by the parent's layout, without asking the parent to lay out again.
void placeChild(TControl& child, float x, float y, float width, float height, bool& aligning)
{
    // FAligning is raised only around the call. While it is set, the child keeps its anchor rules
    // and does not ask its parent to realign; the catch lowers it again on an exception.
    aligning = true;
    try {
        child.PlatformSetBounds(x, y, width, height);
    } catch (...) {
        aligning = false;
        throw;
    }
    aligning = false;
}

}

// The aligns the layout places; the rest keep their bounds like None.
static bool IsLaidOut(TAlignLayout align)
{
    // Every other align value, including None, leaves the child's bounds to the user and to
    // anchors.
    switch (align) {
    case TAlignLayout::Top:
    case TAlignLayout::Bottom:
    case TAlignLayout::Left:
    case TAlignLayout::Right:
    case TAlignLayout::Client:
    case TAlignLayout::Contents:
        return true;
    default:
        return false;
    }
}

void RealignChildren(TFmxObject& parent, const TRectF& area)
{
    std::vector<TControl*> controls;
    // Only visible children with a laid-out align take part, and they are handled in child order
    // within each pass.
    for (int i = 0; i < parent.ChildrenCount(); ++i)
        if (auto* control = dynamic_cast<TControl*>(parent.Children(i)))
            if (control->FVisible && IsLaidOut(control->FAlign))
                controls.push_back(control);
    TRectF r = area;
    if (auto* control = dynamic_cast<TControl*>(&parent)) {
        const TRectF& p = control->FPadding;
        // Padding shrinks the area that the Top to Client passes carve from.
        r = { r.Left + p.Left, r.Top + p.Top, r.Right - p.Right, r.Bottom - p.Bottom };
    }
    // Places a child in the box (x, y, w, h) less its margins.
    auto place = [](TControl& c, float x, float y, float w, float h) {
        const TRectF& m = c.FMargins;
        placeChild(c, x + m.Left, y + m.Top, std::max(0.0f, w - m.Left - m.Right),
            std::max(0.0f, h - m.Top - m.Bottom), c.FAligning);
    };
    auto pass = [&](TAlignLayout align, auto step) {
        for (TControl* c : controls)
            if (c->FAlign == align)
                step(*c);
    };
    // Each Top child takes a band of its height plus its margins. With r starting at top 0, a
    // child 20 high with margins of 2 on top and 3 below gets a 25-high band: it is placed at y 2
    // with height 20, and r.Top becomes 25.
    pass(TAlignLayout::Top, [&](TControl& c) {
        const float h = c.PlatformGetHeight() + c.FMargins.Top + c.FMargins.Bottom;
        place(c, r.Left, r.Top, r.Width(), h);
        r.Top += h;
    });
    pass(TAlignLayout::Bottom, [&](TControl& c) {
        const float h = c.PlatformGetHeight() + c.FMargins.Top + c.FMargins.Bottom;
        place(c, r.Left, r.Bottom - h, r.Width(), h);
        r.Bottom -= h;
    });
    // Left and Right children span only the height left over after the Top and Bottom bands.
    pass(TAlignLayout::Left, [&](TControl& c) {
        const float w = c.PlatformGetWidth() + c.FMargins.Left + c.FMargins.Right;
        place(c, r.Left, r.Top, w, std::max(0.0f, r.Height()));
        r.Left += w;
    });
    pass(TAlignLayout::Right, [&](TControl& c) {
        const float w = c.PlatformGetWidth() + c.FMargins.Left + c.FMargins.Right;
        place(c, r.Right - w, r.Top, w, std::max(0.0f, r.Height()));
        r.Right -= w;
    });
    // Every Client child gets the same remaining area, so several Client children overlap.
    pass(TAlignLayout::Client, [&](TControl& c) {
        place(c, r.Left, r.Top, std::max(0.0f, r.Width()), std::max(0.0f, r.Height()));
    });
    // Contents ignores padding and the carving and fills the whole area given.
    pass(TAlignLayout::Contents, [&](TControl& c) {
        place(c, area.Left, area.Top, area.Width(), area.Height());
    });
}

void AnchorChildren(TFmxObject& parent, float dx, float dy)
{
    for (int i = 0; i < parent.ChildrenCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(parent.Children(i));
        // Laid-out children are placed by RealignChildren, so anchors only move the rest.
        if (!c || IsLaidOut(c->FAlign))
            continue;
        // The first resize records the child's current bounds as its origin. After that, growth
        // accumulates and the bounds are recomputed from the origin each time, so a parent shrunk
        // and regrown returns children to their starting bounds.
        if (!c->FAnchorRules) {
            c->FAnchorRules = true;
            c->FAnchorOrigin = c->FBounds;
            c->FAnchorGrowth = { 0, 0 };
        }
        c->FAnchorGrowth.X += dx;
        c->FAnchorGrowth.Y += dy;
        TRectF b = c->FAnchorOrigin;
        // Both anchors stretch the far edge; far only moves both edges; neither moves both by
        // half, keeping the child centred; near only stays put. If the parent widens by 40, a
        // child anchored only at the right moves 40, and an unanchored child moves 20.
        auto follow = [](float& near, float& far, bool nearAnchored, bool farAnchored, float delta) {
            if (nearAnchored && farAnchored) {
                far += delta;
            } else if (farAnchored) {
                near += delta;
                far += delta;
            } else if (!nearAnchored) {
                near += delta / 2;
                far += delta / 2;
            }
        };
        follow(b.Left, b.Right, c->FAnchors & akLeft, c->FAnchors & akRight, c->FAnchorGrowth.X);
        follow(b.Top, b.Bottom, c->FAnchors & akTop, c->FAnchors & akBottom, c->FAnchorGrowth.Y);
        // Compares against clamped sizes so that a child already at zero size is not placed again
        // for a negative width or height.
        if (b.Left != c->FBounds.Left || b.Top != c->FBounds.Top || std::max(0.0f, b.Width()) != c->FBounds.Width()
            || std::max(0.0f, b.Height()) != c->FBounds.Height())
            placeChild(*c, b.Left, b.Top, b.Width(), b.Height(), c->FAligning);
    }
}

// ---- Styles ---------------------------------------------------------------------------

namespace {

struct TRegisteredStyle {
    rtl::String Name;   // as registered
    TStyleFactory Factory = nullptr;
    TControl* Active = nullptr;   // its object in the active style, once made
};

// By lower-case name.
std::map<rtl::String, TRegisteredStyle>& styles()
{
    // Being function-local, the map is constructed on first use, even when called from another
    // file's static initialiser.
    static std::map<rtl::String, TRegisteredStyle> registered;
    return registered;
}

// Created by ActiveStyle on its first call. It holds one object per registered style.
TFmxObject* activeStyle = nullptr;

// Whether the style's object is still in the active style (a caller may have taken it
// out or freed it; the pointer is compared, never followed).
bool activeObjectPresent(const TRegisteredStyle& style)
{
    return style.Active && activeStyle && activeStyle->ChildIndex(style.Active) >= 0;
}

void dropActiveObject(TRegisteredStyle& style)
{
    if (activeObjectPresent(style))
        rtl::Free(style.Active);
    style.Active = nullptr;
}

}

void TStyleManager::RegisterStyle(const rtl::String& name, TStyleFactory factory)
{
    // Registering a name again, in any case, replaces the factory and frees the old active object,
    // so ActiveStyle makes a new one. The stored name keeps the latest spelling.
    TRegisteredStyle& style = styles()[rtl::AnsiLowerCase(name)];
    dropActiveObject(style);
    style.Name = name;
    style.Factory = factory;
}

void TStyleManager::UnregisterStyle(const rtl::String& name)
{
    auto found = styles().find(rtl::AnsiLowerCase(name));
    if (found == styles().end())
        return;
    // The entry is copied out and erased before its object is freed.
    TRegisteredStyle style = found->second;
    styles().erase(found);
    dropActiveObject(style);
}

TControl* TStyleManager::CreateStyleObject(rtl::StringView name)
{
    auto found = styles().find(rtl::AnsiLowerCase(name));
    // Returns a new object from the factory on each call, or nullptr for a name that was never
    // registered.
    return found == styles().end() ? nullptr : found->second.Factory();
}

TFmxObject* TStyleManager::ActiveStyle()
{
    if (!activeStyle)
        activeStyle = rtl::New<TFmxObject>(nullptr);
    // Fills any gaps: each style whose object is missing from the container is made again, named
    // with its registered spelling and parented there. A factory that returns nullptr is retried
    // on the next call.
    for (auto& [key, style] : styles()) {
        if (activeObjectPresent(style))
            continue;
        TControl* made = style.Factory();
        if (!made)
            continue;
        made->SetStyleName(style.Name);
        made->SetParent(activeStyle);
        style.Active = made;
    }
    return activeStyle;
}

TStyledControl::TStyledControl(rtl::TComponent* owner) : TControl(owner) { }

void TStyledControl::BeforeDestruction()
{
    freeResourceLink();
    Inherited::BeforeDestruction();
}

void TStyledControl::SetStyleLookup(const rtl::String& name)
{
    if (name == FStyleLookup)
        return;
    FStyleLookup = name;
    NeedStyleLookup();
}

rtl::String TStyledControl::GetDefaultStyleLookupName() const
{
    // Drops a leading T, appends "style" and lowercases the result, so TButton gives
    // "buttonstyle".
    rtl::String name = ClassName();
    if (!name.empty() && (name[0] == u'T' || name[0] == u't'))
        name.erase(0, 1);
    return rtl::AnsiLowerCase(name + u"style");
}

void TStyledControl::ApplyStyleLookup()
{
    // While a link exists this returns at once, so switching lookups requires NeedStyleLookup to
    // drop the old link first.
    if (FResourceLink || !UsesStyleObject())
        return;
    TControl* style = nullptr;
    if (!FStyleLookup.empty())
        style = TStyleManager::CreateStyleObject(FStyleLookup);
    // A lookup name the style lacks falls back to the class's own style.
    if (!style)
        style = TStyleManager::CreateStyleObject(GetDefaultStyleLookupName());
    if (!style)
        return;
    FResourceLink = style;
    // FStyleUser lets invalidations inside the style object reach this control. The object is
    // sized to this control at origin (0,0).
    FResourceLink->FStyleUser = this;
    FResourceLink->SetHitTest(false);
    FResourceLink->PlatformSetBounds(0, 0, PlatformGetWidth(), PlatformGetHeight());
    ApplyStyle();
    if (FOnApplyStyleLookup)
        FOnApplyStyleLookup(this);
    Repaint();
}

void TStyledControl::NeedStyleLookup()
{
    // The new style object is made lazily at the next paint, through PaintBackground.
    freeResourceLink();
    Repaint();
}

void TStyledControl::freeResourceLink()
{
    if (!FResourceLink)
        return;
    // FreeStyle runs while FResourceLink still points at the object. The field is cleared before
    // the object is freed.
    FreeStyle();
    TControl* link = FResourceLink;
    FResourceLink = nullptr;
    rtl::Free(link);
}

TFmxObject* TStyledControl::FindStyleResource(rtl::StringView styleName)
{
    // Searches only the style object; the control's own children are not searched.
    return FResourceLink ? FResourceLink->FindStyleResource(styleName) : nullptr;
}

void TStyledControl::PlatformSetBounds(float x, float y, float width, float height)
{
    Inherited::PlatformSetBounds(x, y, width, height);
    // Keeps the style object at (0,0) with the same size as the control.
    if (FResourceLink)
        FResourceLink->PlatformSetBounds(0, 0, PlatformGetWidth(), PlatformGetHeight());
}

void TStyledControl::PaintBackground(TCanvas& canvas)
{
    // The style object is made on the first paint, not when the control is created.
    ApplyStyleLookup();
    if (!FResourceLink)
        return;
    // The style object has no scene of its own: it paints on the canvas it is given.
    FResourceLink->SetTempCanvas(&canvas);
    FResourceLink->PaintTree(canvas);
    FResourceLink->SetTempCanvas(nullptr);
}

}
