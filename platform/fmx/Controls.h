// The object and control tree: objects with a parent and children; controls with
// float bounds in their parent, visibility, enabled state, focus, hit testing, align
// and anchors, painting on the scene's canvas; styled controls whose look is a style
// object looked up by name.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/Actions.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <memory>
#include <vector>

namespace fmx {

// What a drag session carries: the object it started from and file names.
struct TDragObject {
    rtl::TObject* Source = nullptr;
    std::vector<rtl::String> Files;
};
enum class TDragOperation : uint8_t { None, Move, Copy, Link };

// The value a control hands to data binding and takes from it: empty or a text.
class TValue {
public:
    TValue() = default;
    static TValue From(const rtl::String& text) { TValue v; v.FEmpty = false; v.FText = text; return v; }
    bool IsEmpty() const { return FEmpty; }
    // The text; empty for an empty value.
    const rtl::String& ToString() const { return FText; }

private:
    bool FEmpty = true;
    rtl::String FText;
};

// Gestures: the interactive ones a control takes (bit n is TInteractiveGesture's
// member n), and the event of one in progress.
enum TInteractiveGestureFlag : uint8_t {
    igZoom = 1 << 0, igPan = 1 << 1, igRotate = 1 << 2, igTwoFingerTap = 1 << 3, igPressAndTap = 1 << 4,
    igLongTap = 1 << 5, igDoubleTap = 1 << 6,
};
using TInteractiveGestures = uint8_t;
// The gesture ids of the interactive gestures.
constexpr int igiZoom = 259;
constexpr int igiPan = 260;
constexpr int igiRotate = 261;
// Where an event stands in its gesture.
enum TGestureEventFlag : uint8_t { gfBegin = 1 << 0, gfInertia = 1 << 1, gfEnd = 1 << 2 };
using TGestureEventFlags = uint8_t;
struct TGestureEventInfo {
    int GestureID = 0;
    // In the control's form coordinates.
    TPointF Location;
    TGestureEventFlags Flags = 0;
    float Angle = 0;
    int Distance = 0;
};

// What a control paints on and reports changes to: its form.
class IScene {
public:
    virtual ~IScene() = default;
    // Device pixels per unit of the scene's coordinates (1 on a plain screen).
    virtual float GetSceneScale() const { return 1; }
    // A control started scrolling its content by a drag (Active), or scrolling ended
    // (no control).
    virtual void ChangeScrollingState(TControl* control, bool active) { }
    // The canvas of the paint in progress, else the form's canvas (without a context
    // outside a paint).
    virtual TCanvas* GetSceneCanvas() = 0;
    // Asks for a part of the form (form coordinates) to be painted again.
    virtual void AddUpdateRect(const TRectF& rect) = 0;
    // Form coordinates to screen coordinates and back.
    virtual TPointF LocalToScreen(const TPointF& point) const = 0;
    virtual TPointF ScreenToLocal(const TPointF& point) const = 0;
};

// What holds the focus and the mouse capture of a tree of controls: its form.
class IRoot {
public:
    virtual ~IRoot() = default;
    virtual TControl* GetFocused() const = 0;
    // Moves the focus (nullptr: none); the old control gets its exit, the new its enter.
    virtual void SetFocused(TControl* control) = 0;
    virtual TControl* GetCaptured() const = 0;
    virtual void SetCaptured(TControl* control) = 0;
    // The object and what it holds leave the tree (moved or freed): focus and capture
    // inside it are given up.
    virtual void ObjectLeaving(TFmxObject* object) = 0;
};

// The area a container offers the controls it holds: a control's size, a form's client
// size.
class IContainerObject {
public:
    virtual ~IContainerObject() = default;
    virtual float GetContainerWidth() const = 0;
    virtual float GetContainerHeight() const = 0;
};

class TFmxObject : public rtl::TComponent {
    RTL_CLASS(TFmxObject, rtl::TComponent)
public:
    explicit TFmxObject(rtl::TComponent* owner);
    // Frees the children and leaves the parent, before the component steps.
    void BeforeDestruction() override;

    TFmxObject* GetParent() const { return FParent; }
    // Moves the object to the end of the new parent's children and tab list (nullptr: no
    // parent). A descendant of the object as its parent raises EArgumentException.
    virtual void SetParent(TFmxObject* parent);
    int ChildrenCount() const { return static_cast<int>(FChildren.size()); }
    TFmxObject* Children(int index) const { return FChildren.at(static_cast<size_t>(index)); }
    int ChildIndex(const TFmxObject* child) const;
    void AddObject(TFmxObject* child) { child->SetParent(this); }
    void RemoveObject(TFmxObject* child);
    // Frees every child, the last first.
    void DeleteChildren();
    // Moves the object to the end of its parent's children (painted last, hit first) or
    // to their start.
    void BringToFront();
    void SendToBack();
    // Moves the object to the index among its parent's children (clamped).
    void SetIndex(int index);

    // The tab list: the children in the order Tab visits them (each child joins at the
    // end when it arrives).
    int TabCount() const { return static_cast<int>(FTabList.size()); }
    TFmxObject* TabItem(int index) const { return FTabList.at(static_cast<size_t>(index)); }
    int TabIndexOf(const TFmxObject* child) const;
    // Moves the entry at `from` to `to`; indices out of range raise std::out_of_range.
    void TabMove(int from, int to);
    // Puts a child at a tab position (clamped); a child already listed moves there.
    void TabInsert(int index, TFmxObject* child);
    // The controls of the tab lists of this object and its descendants, depth first.
    void CollectTabOrder(std::vector<TControl*>& list) const;

    // The name a style object is found by.
    const rtl::String& GetStyleName() const { return FStyleName; }
    void SetStyleName(const rtl::String& name) { FStyleName = name; }
    // This object or the first descendant with that style name (without regard to case).
    TFmxObject* FindStyleResource(rtl::StringView styleName);

    // Lays the aligned children out again (in the object's client area).
    virtual void Realign() { }

    // The object at the top of the parent chain.
    TFmxObject* TopParent();
    // The root of the tree (the form), or nullptr when the tree has none.
    IRoot* Root();

    bool HasParent() const override { return FParent != nullptr; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;

protected:
    // A child arrived or left; the control tree realigns.
    virtual void DoAddObject(TFmxObject* child) { }
    virtual void DoRemoveObject(TFmxObject* child) { }

private:
    TFmxObject* FParent = nullptr;
    std::vector<TFmxObject*> FChildren;
    std::vector<TFmxObject*> FTabList;
    rtl::String FStyleName;
};

using TMouseEvent = rtl::TEvent<void(rtl::TObject* sender, TMouseButton button, TShiftState shift, float x, float y)>;
using TMouseMoveEvent = rtl::TEvent<void(rtl::TObject* sender, TShiftState shift, float x, float y)>;
using TMouseWheelEvent = rtl::TEvent<void(rtl::TObject* sender, TShiftState shift, int wheelDelta, bool& handled)>;
using TKeyEvent = rtl::TEvent<void(rtl::TObject* sender, uint16_t& key, char16_t& keyChar, TShiftState shift)>;
using TOnPaintEvent = rtl::TEvent<void(rtl::TObject* sender, TCanvas& canvas, const TRectF& rect)>;
using TDragEnterEvent = rtl::TEvent<void(rtl::TObject* sender, const TDragObject& data, const TPointF& point)>;
using TCanFocusEvent = rtl::TEvent<void(rtl::TObject* sender, bool& canFocus)>;

// Keeps watch over a control across a call that may free it: an event handler may free
// the control that raised it (a button freed in its own OnClick, an edit in its OnExit).
// Destroyed() answers True once the control has begun to go away, and the code after
// the handler then leaves the control alone.
class TControlWatch {
public:
    explicit TControlWatch(TControl& control);
    ~TControlWatch();
    TControlWatch(const TControlWatch&) = delete;
    TControlWatch& operator=(const TControlWatch&) = delete;
    bool Destroyed() const { return FControl == nullptr; }

private:
    friend class TControl;
    TControl* FControl;
    TControlWatch* FNext;
};

class TControl;

// A point of a control as form texts give it (Position.X = 24): X and Y read and written
// through the control. A coordinate at its default is not written, nor is a point the
// control carries under other names.
class TControlPointProperty : public rtl::TPersistent {
    RTL_CLASS(TControlPointProperty, rtl::TPersistent)
public:
    using TGetter = TPointF (TControl::*)() const;
    using TSetter = void (TControl::*)(const TPointF&);
    TControlPointProperty(TControl& control, TGetter get, TSetter set, TPointF defaults, bool stored)
        : FControl(control), FGet(get), FSet(set), FDefaults(defaults), FStored(stored) { }
    float GetX() const;
    void SetX(float value);
    float GetY() const;
    void SetY(float value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TControl& FControl;
    TGetter FGet;
    TSetter FSet;
    TPointF FDefaults;
    bool FStored;
};

// The four sides of a control's rectangle value as form texts give them (Margins.Left,
// TouchTargetExpansion.Bottom); a side of 0 is not written.
class TControlSidesProperty : public rtl::TPersistent {
    RTL_CLASS(TControlSidesProperty, rtl::TPersistent)
public:
    using TGetter = const TRectF& (TControl::*)() const;
    using TSetter = void (TControl::*)(const TRectF&);
    TControlSidesProperty(TControl& control, TGetter get, TSetter set) : FControl(control), FGet(get), FSet(set) { }
    float GetLeft() const { return sides().Left; }
    void SetLeft(float value) { setSide(&TRectF::Left, value); }
    float GetTop() const { return sides().Top; }
    void SetTop(float value) { setSide(&TRectF::Top, value); }
    float GetRight() const { return sides().Right; }
    void SetRight(float value) { setSide(&TRectF::Right, value); }
    float GetBottom() const { return sides().Bottom; }
    void SetBottom(float value) { setSide(&TRectF::Bottom, value); }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TRectF sides() const;
    void setSide(float TRectF::*side, float value);

    TControl& FControl;
    TGetter FGet;
    TSetter FSet;
};

class TControl : public TFmxObject, public IContainerObject {
    RTL_CLASS(TControl, TFmxObject)
public:
    explicit TControl(rtl::TComponent* owner);
    ~TControl() override;
    float GetContainerWidth() const override { return FBounds.Width(); }
    float GetContainerHeight() const override { return FBounds.Height(); }
    // The area it covered is painted again; every watch over the control learns that
    // it goes.
    void BeforeDestruction() override;
    void Realign() override;

    // ---- Geometry: floats in the parent's coordinates
    TPointF GetPosition() const { return { FBounds.Left, FBounds.Top }; }
    void SetPosition(const TPointF& position);
    // (The float size and bounds, the visibility, enabled and focus steps carry the
    // Platform prefix: the control layer above has integer and message-sending steps of
    // the plain names.)
    float PlatformGetWidth() const { return FBounds.Width(); }
    void PlatformSetWidth(float width);
    float PlatformGetHeight() const { return FBounds.Height(); }
    void PlatformSetHeight(float height);
    // Negative sizes become 0.
    virtual void PlatformSetBounds(float x, float y, float width, float height);
    TRectF GetBoundsRect() const { return FBounds; }
    // (0, 0, width, height).
    TRectF LocalRect() const { return { 0, 0, FBounds.Width(), FBounds.Height() }; }
    // The control's rectangle in its form's coordinates.
    TRectF AbsoluteRect() const;
    TPointF LocalToAbsolute(const TPointF& point) const;
    TPointF AbsoluteToLocal(const TPointF& point) const;
    TPointF LocalToScreen(const TPointF& point) const;

    // Realigning and repainting wait until the last EndUpdate, which runs DoEndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // An update is open on this control or on a parent control.
    bool IsUpdating() const;

    // The cursor shown while the pointer is over the control; crDefault takes the
    // parent's.
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor value) { FCursor = value; }
    // The cursor the control shows: its own, else the nearest parent's, else crDefault.
    TCursor InheritedCursor() const;

    TAlignLayout GetAlign() const { return FAlign; }
    void SetAlign(TAlignLayout align);
    // Space kept around the control when its parent aligns it, and inside it around
    // the children it aligns (Left, Top, Right, Bottom of the rectangle are the four
    // widths). Changing either realigns.
    const TRectF& GetMargins() const { return FMargins; }
    void SetMargins(const TRectF& margins);
    const TRectF& GetPadding() const { return FPadding; }
    void SetPadding(const TRectF& padding);
    TAnchors GetAnchors() const { return FAnchors; }
    // The parent's layout is placing the control now.
    bool IsAligning() const { return FAligning; }
    void SetAnchors(TAnchors anchors)
    {
        FAnchors = anchors;
        FAnchorRules = false;
    }

    // ---- State
    bool GetVisible() const { return FVisible; }
    virtual void PlatformSetVisible(bool visible);
    // Visible and every parent control visible.
    bool IsVisibleInTree() const;
    bool GetEnabled() const { return FEnabled; }
    virtual void PlatformSetEnabled(bool enabled);
    // Enabled and every parent control enabled.
    bool AbsoluteEnabled() const;
    bool GetHitTest() const { return FHitTest; }
    void SetHitTest(bool hitTest) { FHitTest = hitTest; }
    bool GetCanFocus() const { return FCanFocus; }
    void SetCanFocus(bool canFocus) { FCanFocus = canFocus; }
    bool IsFocused() const;
    // The control can take the focus now: focusable, visible and enabled.
    virtual bool CanTakeFocus() const;
    // Takes the focus when it can (CanTakeFocus, in a form).
    void PlatformSetFocus();
    // A press captures the mouse for the control until the release (off by default).
    bool GetAutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool value) { FAutoCapture = value; }
    // Children are clipped to the control (every control clips here; the flag is kept).
    bool GetClipChildren() const { return FClipChildren; }
    void SetClipChildren(bool value) { FClipChildren = value; }
    // A key the focused control left: each control from the focused one up the parents
    // may take it (clearing the key). Does nothing by default.
    virtual void DialogKey(uint16_t& key, TShiftState shift) { }
    // Gives the focus up, leaving none.
    void ResetFocus();
    // A control whose painting is disabled is left out of its parent's paint (it still
    // takes space and input).
    bool GetDisablePaint() const { return FDisablePaint; }
    void SetDisablePaint(bool value) { FDisablePaint = value; }
    // 0 (not painted) to 1 (opaque); the control and its children are painted with it.
    float GetOpacity() const { return FOpacity; }
    void SetOpacity(float value);
    // The interactive gestures the control takes (the form's gesture engine asks).
    TInteractiveGestures GetInteractiveGestures() const { return FInteractiveGestures; }
    void SetInteractiveGestures(TInteractiveGestures value) { FInteractiveGestures = value; }
    // An interactive gesture over the control; Handled says whether it was used. GTK
    // reports no touch gestures, so nothing calls this here but the control's users.
    virtual void PlatformGesture(const TGestureEventInfo& eventInfo, bool& handled) { }

    // Help data that a control's action may carry.
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }
    const rtl::String& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const rtl::String& value) { FHelpKeyword = value; }
    rtl::THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(rtl::THelpType value) { FHelpType = value; }

    // Data binding: the control's value, and a value to show (nothing by default).
    virtual TValue GetData() const { return {}; }
    virtual void SetData(const TValue&) { }
    // The control runs the actions linked to it when it is clicked.
    bool GetEnableExecuteAction() const { return FEnableExecuteAction; }
    void SetEnableExecuteAction(bool value) { FEnableExecuteAction = value; }

    // ---- Tree
    TControl* ParentControl() const;
    int ControlsCount() const;
    TControl* Controls(int index) const;
    IScene* Scene() const;
    // The control at a point of the form's coordinates: the deepest visible control
    // there that takes hits and is enabled, searching the topmost children first;
    // nullptr when none.
    virtual TControl* ObjectAtPoint(const TPointF& absolute);

    // ---- Painting
    // The canvas paints go to: the temporary one of this control or the nearest parent
    // control that has one, else the scene's.
    TCanvas* Canvas() const;
    TCanvas* GetTempCanvas() const { return FTempCanvas; }
    void SetTempCanvas(TCanvas* canvas) { FTempCanvas = canvas; }
    // Asks for the whole control to be painted again.
    void Repaint();
    // Asks for a rectangle of the control to be painted again. In a style object (which
    // has no scene: its control paints it) the control that uses the style repaints it.
    void InvalidateRect(const TRectF& local);
    // Paints the control and its children on the canvas, whose origin is this
    // control's parent's; clipped to the control. The scene calls this.
    void PaintTree(TCanvas& canvas);
    // Paints the control and its children on the canvas (inside a scene), scaled into
    // the rectangle.
    void PaintTo(TCanvas& canvas, const TRectF& rect);

    // ---- Values form texts carry that this platform keeps without using: the control
    // is drawn unrotated and unscaled, is hit only inside itself, and takes the focus
    // as CanFocus says.
    bool GetClipParent() const { return FClipParent; }
    void SetClipParent(bool value) { FClipParent = value; }
    bool GetEnableDragHighlight() const { return FEnableDragHighlight; }
    void SetEnableDragHighlight(bool value) { FEnableDragHighlight = value; }
    float GetRotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(float value) { FRotationAngle = value; }
    TPointF GetRotationCenter() const { return FRotationCenter; }
    void SetRotationCenter(const TPointF& value) { FRotationCenter = value; }
    TPointF GetScale() const { return FScale; }
    void SetScale(const TPointF& value) { FScale = value; }
    const TRectF& GetTouchTargetExpansion() const { return FTouchTargetExpansion; }
    void SetTouchTargetExpansion(const TRectF& value) { FTouchTargetExpansion = value; }
    bool GetCanParentFocus() const { return FCanParentFocus; }
    void SetCanParentFocus(bool value) { FCanParentFocus = value; }
    bool GetDisableFocusEffect() const { return FDisableFocusEffect; }
    void SetDisableFocusEffect(bool value) { FDisableFocusEffect = value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }
    // Position, RotationCenter, Scale and TouchTargetExpansion as form texts give them
    // (Position.X, Scale.Y, TouchTargetExpansion.Left), made on first use.
    TControlPointProperty* PositionProperty() const;
    TControlPointProperty* RotationCenterProperty() const;
    TControlPointProperty* ScaleProperty() const;
    TControlSidesProperty* TouchTargetExpansionProperty() const;

    // ---- Events
    const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
    const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }
    const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& e) { FOnMouseMove = e; }
    const TMouseWheelEvent& GetOnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(const TMouseWheelEvent& e) { FOnMouseWheel = e; }
    const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { FOnKeyDown = e; }
    const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { FOnKeyUp = e; }
    const rtl::TNotifyEvent& GetOnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(const rtl::TNotifyEvent& e) { FOnDblClick = e; }
    const rtl::TNotifyEvent& GetOnClick() const { return FOnClick; }
    void SetOnClick(const rtl::TNotifyEvent& e) { FOnClick = e; }
    const rtl::TNotifyEvent& GetOnEnter() const { return FOnEnter; }
    void SetOnEnter(const rtl::TNotifyEvent& e) { FOnEnter = e; }
    const rtl::TNotifyEvent& GetOnExit() const { return FOnExit; }
    void SetOnExit(const rtl::TNotifyEvent& e) { FOnExit = e; }
    const rtl::TNotifyEvent& GetOnResize() const { return FOnResize; }
    void SetOnResize(const rtl::TNotifyEvent& e) { FOnResize = e; }
    const TOnPaintEvent& GetOnPaint() const { return FOnPaint; }
    void SetOnPaint(const TOnPaintEvent& e) { FOnPaint = e; }
    // Before the control paints anything of its own.
    const TOnPaintEvent& GetOnPainting() const { return FOnPainting; }
    void SetOnPainting(const TOnPaintEvent& e) { FOnPainting = e; }
    // A styled control took its style object.
    const rtl::TNotifyEvent& GetOnApplyStyleLookup() const { return FOnApplyStyleLookup; }
    void SetOnApplyStyleLookup(const rtl::TNotifyEvent& e) { FOnApplyStyleLookup = e; }
    // A drag session came over the control (control coordinates).
    const TDragEnterEvent& GetOnDragEnter() const { return FOnDragEnter; }
    void SetOnDragEnter(const TDragEnterEvent& e) { FOnDragEnter = e; }
    const rtl::TNotifyEvent& GetOnDragLeave() const { return FOnDragLeave; }
    void SetOnDragLeave(const rtl::TNotifyEvent& e) { FOnDragLeave = e; }
    const rtl::TNotifyEvent& GetOnDragEnd() const { return FOnDragEnd; }
    void SetOnDragEnd(const rtl::TNotifyEvent& e) { FOnDragEnd = e; }
    // Kept only: whether a control may take the focus is CanFocus alone.
    const TCanFocusEvent& GetOnCanFocus() const { return FOnCanFocus; }
    void SetOnCanFocus(const TCanFocusEvent& e) { FOnCanFocus = e; }

protected:
    // The steps a control class overrides; each default calls the matching event.
    // (Named apart from the control layer's Paint, MouseDown and the rest above it.)
    virtual void PlatformPaint() { }
    virtual void PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y);
    virtual void PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y);
    virtual void PlatformMouseMove(TShiftState shift, float x, float y);
    virtual void PlatformMouseWheel(TShiftState shift, int wheelDelta, bool& handled);
    virtual void PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift);
    virtual void PlatformKeyUp(uint16_t& key, char16_t& keyChar, TShiftState shift);
    // After the key-down step, with the key and character it left: whether the control
    // used the key. A platform control uses a key by clearing it.
    virtual bool PlatformKeyUsed(uint16_t key, char16_t keyChar) const { return key == 0 && keyChar == 0; }
    virtual void PlatformClick();
    virtual void PlatformDblClick();
    // The pointer came over the control, or left it.
    virtual void PlatformMouseEnter() { }
    virtual void PlatformMouseLeave() { }
    virtual void PlatformEnter();
    virtual void PlatformExit();
    virtual void PlatformResize();
    // The outermost update ended: realigns and repaints.
    virtual void DoEndUpdate();
    // The control's size changed (after PlatformResize).
    virtual void DoSizeChanged() { }
    // The control's place in its form changed: it or a parent moved or was resized.
    virtual void DoAbsoluteChanged() { }
    // A parent of the control (not the control itself) was moved to another parent.
    virtual void AncestorParentChanged() { }
    // A parent was shown or hidden; Visible: the control is now visible along its chain.
    virtual void AncestorVisibleChanged(bool visible) { }
    // Paints what lies beneath the children (a styled control's style object).
    virtual void PaintBackground(TCanvas& canvas) { }
    // Paints the children in order (the later over the earlier); a control that layers
    // its children otherwise overrides it.
    virtual void PaintChildren(TCanvas& canvas);
    // What the control's painting and its children's is clipped to, in its
    // coordinates: its local rectangle.
    virtual TRectF GetClipRect() const { return LocalRect(); }
    // A drag session over the control (control coordinates): it comes over it, moves
    // over it (the operation it would take; None refuses), drops on it, leaves it; and,
    // on the control the session started from, it ended.
    virtual void PlatformDragEnter(const TDragObject& data, const TPointF& point)
    {
        if (FOnDragEnter)
            FOnDragEnter(this, data, point);
    }
    virtual void PlatformDragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation) { }
    virtual void PlatformDragDrop(const TDragObject& data, const TPointF& point) { }
    virtual void PlatformDragLeave()
    {
        if (FOnDragLeave)
            FOnDragLeave(this);
    }
    virtual void PlatformDragEnd()
    {
        if (FOnDragEnd)
            FOnDragEnd(this);
    }

    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    static void Publish(rtl::TClassBuilder& builder);
    // Tells every watch over this control that it goes (a class whose going-away steps
    // run handlers tells them first).
    void ForgetWatches();

private:
    friend class TControlWatch;
    // The form delivers input and focus changes through the Platform* steps.
    friend class TCommonCustomForm;
    friend class TStyledControl;
    // A parent change tells the controls below the moved object.
    friend class TFmxObject;
    friend void RealignChildren(TFmxObject& parent, const TRectF& area);
    friend void AnchorChildren(TFmxObject& parent, float dx, float dy);
    void boundsChanged(const TRectF& old);
    // The focus is on the control or on a control inside it.
    bool focusWithin();
    // DoAbsoluteChanged on the control and every control below it.
    void absoluteChanged();
    void realignParent();
    // Tells a content parent that the control moved, was resized, shown, hidden or
    // re-aligned.
    void contentChanged();

    TRectF FBounds { 0, 0, 50, 50 };
    TAlignLayout FAlign = TAlignLayout::None;
    TRectF FMargins { 0, 0, 0, 0 };
    TRectF FPadding { 0, 0, 0, 0 };
    TAnchors FAnchors = DefaultAnchors;
    // What anchoring places the control from: its bounds when it was last placed by
    // anything else, and how much the parent has grown since. Anchoring never works from
    // bounds it made itself, so a size the control could not take (a width below 0)
    // comes back when the parent does.
    bool FAnchorRules = false;
    TRectF FAnchorOrigin;
    TPointF FAnchorGrowth;
    bool FVisible = true;
    bool FEnabled = true;
    bool FHitTest = true;
    bool FCanFocus = false;
    bool FAutoCapture = false;
    bool FClipChildren = false;
    bool FAligning = false;
    bool FEnableExecuteAction = false;
    bool FDisablePaint = false;
    TInteractiveGestures FInteractiveGestures = 0;
    float FOpacity = 1;
    TCanvas* FTempCanvas = nullptr;
    // The root of a style object: the control painting it, whose origin it shares.
    TControl* FStyleUser = nullptr;
    int FUpdating = 0;
    TCursor FCursor = crDefault;
    // The watches kept over this control, newest first.
    TControlWatch* FWatches = nullptr;
    int FHelpContext = 0;
    rtl::String FHelpKeyword;
    rtl::THelpType FHelpType = rtl::THelpType::htContext;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TMouseWheelEvent FOnMouseWheel;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    rtl::TNotifyEvent FOnClick;
    rtl::TNotifyEvent FOnDblClick;
    rtl::TNotifyEvent FOnEnter;
    rtl::TNotifyEvent FOnExit;
    rtl::TNotifyEvent FOnResize;
    TOnPaintEvent FOnPaint;
    TOnPaintEvent FOnPainting;
    rtl::TNotifyEvent FOnApplyStyleLookup;
    TDragEnterEvent FOnDragEnter;
    rtl::TNotifyEvent FOnDragLeave;
    rtl::TNotifyEvent FOnDragEnd;
    TCanFocusEvent FOnCanFocus;
    bool FClipParent = false;
    bool FEnableDragHighlight = true;
    bool FCanParentFocus = false;
    bool FDisableFocusEffect = false;
    bool FLocked = false;
    float FRotationAngle = 0;
    TPointF FRotationCenter { 0.5f, 0.5f };
    TPointF FScale { 1, 1 };
    TRectF FTouchTargetExpansion { 0, 0, 0, 0 };
    mutable std::unique_ptr<TControlPointProperty> FPositionProperty;
    mutable std::unique_ptr<TControlPointProperty> FRotationCenterProperty;
    mutable std::unique_ptr<TControlPointProperty> FScaleProperty;
    mutable std::unique_ptr<TControlSidesProperty> FTouchTargetExpansionProperty;
};

// Places the aligned controls among the children in `area` (the parent's local
// coordinates, less a control parent's padding): top ones stacked from the top, then
// bottom, left and right ones, the client one in what is left, each inside its margins;
// contents ones fill the whole parent. Controls without align keep their bounds.
void RealignChildren(TFmxObject& parent, const TRectF& area);
// The parent grew by dx, dy: controls without align follow their anchors (both sides
// anchored: they stretch; only the far side: they move; neither: they keep centred).
void AnchorChildren(TFmxObject& parent, float dx, float dy);

// A container of a control's parts (a tab strip, a page, an edit's buttons): a plain
// control whose every change of children is told to ContentChanged.
class TContent : public TControl {
    RTL_CLASS(TContent, TControl)
public:
    explicit TContent(rtl::TComponent* owner) : TControl(owner) { }
    // A child moved, was resized, shown, hidden or given another Align, other than by
    // this control's own layout. Does nothing by default.
    virtual void ChildPlaceChanged() { }

protected:
    void DoAddObject(TFmxObject* child) override;
    void DoRemoveObject(TFmxObject* child) override;
    // A child arrived or left.
    virtual void ContentChanged() { }
};

// Makes a new style object for a style name.
using TStyleFactory = TControl* (*)();

// The active style: style objects by name (without regard to case).
class TStyleManager {
public:
    // A name registered again takes the new factory.
    static void RegisterStyle(const rtl::String& name, TStyleFactory factory);
    static void UnregisterStyle(const rtl::String& name);
    // A new style object for the name, or nullptr when the style has none.
    static TControl* CreateStyleObject(rtl::StringView name);
    // The active style as one object: its children are one style object of each
    // registered style, each with the name it is registered by as its style name, so
    // FindStyleResource on it finds a style by name. Made on first use and kept for the
    // program's life; each call brings it up to date with the styles registered since
    // (a style unregistered or registered anew drops its object at once).
    static TFmxObject* ActiveStyle();
};

// A control whose look is a style object: the one named by StyleLookup, else the
// class's default ("TButton" -> "buttonstyle"). The style object is made when the
// control is first painted (or ApplyStyleLookup is called), sized to the control and
// painted beneath its children.
class TStyledControl : public TControl {
    RTL_CLASS(TStyledControl, TControl)
public:
    explicit TStyledControl(rtl::TComponent* owner);
    // Frees the style object (FreeStyle first).
    void BeforeDestruction() override;

    const rtl::String& GetStyleLookup() const { return FStyleLookup; }
    // A new name drops the current style object; the next paint looks the new one up.
    void SetStyleLookup(const rtl::String& name);
    // The class's style name: the class name without "T", then "style", lower case.
    virtual rtl::String GetDefaultStyleLookupName() const;
    // Looks the style object up now, unless it is there already or the control uses none.
    void ApplyStyleLookup();
    // Drops the style object; the next paint looks it up again.
    void NeedStyleLookup();
    // The style object, or nullptr.
    TControl* GetResourceLink() const { return FResourceLink; }
    // The part of the style object with that style name, or nullptr.
    TFmxObject* FindStyleResource(rtl::StringView styleName);

    void PlatformSetBounds(float x, float y, float width, float height) override;

protected:
    // Whether the control is drawn by a style object (the default) or by its own code.
    virtual bool UsesStyleObject() const { return true; }
    // The style object is in place: take its parts.
    virtual void ApplyStyle() { }
    // The style object is about to go: drop references to its parts.
    virtual void FreeStyle() { }
    void PaintBackground(TCanvas& canvas) override;

private:
    void freeResourceLink();

    rtl::String FStyleLookup;
    TControl* FResourceLink = nullptr;   // owned
};

}
