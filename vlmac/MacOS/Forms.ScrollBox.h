// VLMac.Forms, the scroll box (Forms.ScrollBox.cpp): the scroll box, the control that
// holds its children and its inertial calculator.
#pragma once

#include "platform/fmx/InertialMovement.h"
#include "platform/fmx/Types.h"
#include "vlmac/MacOS/Forms.ScrollBars.h"

#include <cstdint>
#include <functional>

namespace fmx {
class TScrollBar;
}

namespace vlmac {

// What the scroll box adds to the scrolling base: a border style and the bevel
// properties.
class TScrollBoxAdditions : public TScrollingWinControl {
    RTL_CLASS(TScrollBoxAdditions, TScrollingWinControl)
public:
    using TScrollingWinControl::TScrollingWinControl;
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

class TScrollBox;

// The control that holds a scroll box's children. The scroll box moves it under its
// viewport (the style's "content" object); it paints and is hit only inside the viewport.
class TScrollContent : public fmx::TContent {
    RTL_CLASS(TScrollContent, fmx::TContent)
public:
    // Belongs to a scroll box when AOwner is one.
    explicit TScrollContent(rtl::TComponent* AOwner);
    TScrollBox* ScrollBox() const { return FScrollBox; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    fmx::TControl* ObjectAtPoint(const fmx::TPointF& Absolute) override;
    // Realigns, then records the size it had.
    void Realign() override;
    // A child moved, was resized, shown, hidden or re-aligned: the scroll box measures its
    // content again (not while it lays the content out itself).
    void ChildPlaceChanged() override;
    fmx::TSizeF LastSize() const { return FLastSize; }

protected:
    // The viewport in the content's coordinates.
    fmx::TRectF GetClipRect() const override;
    void DoAddObject(fmx::TFmxObject* Child) override;
    void DoRemoveObject(fmx::TFmxObject* Child) override;

private:
    TScrollBox* FScrollBox = nullptr;
    bool FLocked = false;
    fmx::TSizeF FLastSize;
};

// The scroll box's inertial calculator: tells the scene when scrolling starts and
// stops, and lays the scroll box out again before it reports a change.
class TScrollCalculations : public fmx::TAniCalculations {
    RTL_CLASS(TScrollCalculations, fmx::TAniCalculations)
public:
    // AOwner must be a scroll box (EArgumentException otherwise).
    explicit TScrollCalculations(rtl::TPersistent* AOwner);
    TScrollBox* ScrollBox() const { return FScrollBox; }

protected:
    void DoStart() override;
    void DoStop() override;
    void DoChanged() override;

private:
    TScrollBox* FScrollBox;
};

using TPositionChangeEvent = rtl::TEvent<void(
    rtl::TObject* Sender, const fmx::TPointF& OldViewportPosition, const fmx::TPointF& NewViewportPosition,
    bool ContentSizeChanged)>;

// The scroll box: its children live in a content control that is moved under the
// viewport; the scroll bars and the size grip come from its style ("scrollboxstyle")
// and are painted above the content; an inertial calculator keeps the viewport's
// position. The VCL scroll-bar objects read and write their position through the
// platform bars.
class TScrollBox : public TScrollBoxAdditions {
    RTL_CLASS(TScrollBox, TScrollBoxAdditions)
public:
    enum class TPanDirection : uint8_t { pdUndecided, pdHorizontal, pdVertical, pdArbitrary };
    struct TScrollInfo {
        fmx::TScrollBar* Scroll = nullptr;
        TAlignLayout Align = TAlignLayout::None;
        fmx::TRectF Margins;
    };

    explicit TScrollBox(rtl::TComponent* AOwner);
    ~TScrollBox() override;
    // Makes the content and the calculator (CreateScrollContent, UpdateAniCalculations).
    void AfterConstruction() override;
    // Frees the content with the children.
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(rtl::TFiler& Filer) override;
    void Loaded() override;
    // A form resource holds the children of the content as the box's own.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    void Realign() override;
    // Subclasses too are drawn by "scrollboxstyle".
    rtl::String GetDefaultStyleLookupName() const override { return u"scrollboxstyle"; }

    // ---- New virtual operations, in slot order
    virtual bool IsAddToContent(fmx::TFmxObject* Obj);
    virtual void ContentAddObject(fmx::TFmxObject* Obj);
    virtual void ContentInsertObject(int Index, fmx::TFmxObject* Obj);
    virtual void ContentBeforeRemoveObject(fmx::TFmxObject*) { }
    virtual void ContentRemoveObject(fmx::TFmxObject* Obj);
    virtual void HScrollChange();
    virtual void VScrollChange();
    virtual void ViewportPositionChange(const fmx::TPointF& OldPosition, const fmx::TPointF& NewPosition,
        bool ContentSizeChanged);
    virtual bool IsOpaque() const { return false; }
    virtual TScrollContent* CreateScrollContent();
    virtual TScrollCalculations* CreateAniCalculations();
    virtual void DoUpdateAniCalculations(TScrollCalculations* Calculations);
    virtual fmx::TRectF CalcContentBounds();
    virtual void DoRealignContent(const fmx::TRectF& R);

    // ---- Content and viewport
    TScrollContent* Content() const { return FContent; }
    // The style's "content" object (the viewport), or nullptr before the style.
    fmx::TControl* ContentLayout() const { return FContentLayout; }
    TScrollCalculations* AniCalculations() const { return FAniCalculations; }
    // Sorts the content's children.
    void Sort(const std::function<int(fmx::TFmxObject*, fmx::TFmxObject*)>& Compare);
    // Every visible bar in use goes to the middle of its range.
    void Center();
    // Each visible bar in use moves back by the delta.
    void ScrollBy(float Dx, float Dy);
    void InViewRect() { }
    fmx::TRectF ContentBounds() const { return FContentBounds; }
    // The viewport's rounded size (the control's without a content object).
    int GetClientWidth();
    int GetClientHeight();
    // Forgets the content's size and bounds and lays the content out again.
    void ForceRealignContent();
    // The calculator's position on the device pixel grid (1 / the scene's scale).
    fmx::TPointF GetViewportPosition() const;
    void SetViewportPosition(const fmx::TPointF& Value);
    // Creates the calculator when missing and sets its behaviours.
    void UpdateAniCalculations();
    // The platform bar in use for a direction: entry Ord(AutoShowing) when it has a bar,
    // else the other entry's; nullptr before the style.
    fmx::TScrollBar* VScrollBar() const { return barInUse(FVScrollInfo); }
    fmx::TScrollBar* HScrollBar() const { return barInUse(FHScrollInfo); }
    const TScrollInfo& VScrollInfo(int Index) const { return FVScrollInfo[Index]; }
    const TScrollInfo& HScrollInfo(int Index) const { return FHScrollInfo[Index]; }
    fmx::TControl* SizeGrip() const { return FSizeGrip; }
    fmx::TControl* SizeGripParent() const { return FSizeGripParent; }
    fmx::TControl* SizeGripContent() const { return FSizeGripContent; }
    // The content is being laid out under the viewport now.
    bool InInternalAlign() const { return FInInternalAlign; }
    // The scene's scale (1 without a scene or with one that is not positive).
    float SceneScale() const;
    void PlatformGesture(const fmx::TGestureEventInfo& EventInfo, bool& Handled) override;

    // ---- Properties
    bool GetAutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    bool GetShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool Value);
    bool GetShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);
    bool GetDisableMouseWheel() const { return FDisableMouseWheel; }
    void SetDisableMouseWheel(bool Value) { FDisableMouseWheel = Value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    const TPositionChangeEvent& GetOnViewportPositionChange() const { return FOnViewportPositionChange; }
    void SetOnViewportPositionChange(const TPositionChangeEvent& e) { FOnViewportPositionChange = e; }
    const rtl::TNotifyEvent& GetOnHScrollChange() const { return FOnHScrollChange; }
    void SetOnHScrollChange(const rtl::TNotifyEvent& e) { FOnHScrollChange = e; }
    const rtl::TNotifyEvent& GetOnVScrollChange() const { return FOnVScrollChange; }
    void SetOnVScrollChange(const rtl::TNotifyEvent& e) { FOnVScrollChange = e; }

    // ---- Dynamic steps
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void DoAddObject(fmx::TFmxObject* Child) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void PaintBackground(fmx::TCanvas& Canvas) override;
    void PaintChildren(fmx::TCanvas& Canvas) override;
    void PlatformMouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;

private:
    friend class TScrollCalculations;
    fmx::TScrollBar* barInUse(const TScrollInfo (&Info)[2]) const;
    // The layout of the content under the viewport, the bars and the grip.
    void internalAlign();
    void alignOnce();
    void updateBarVisibility(const fmx::TSizeF& ViewportSize);
    void updateSizeGrip();
    void updateBarRange(fmx::TScrollBar* Bar, float Position, float Low, float High, float Viewport);
    // A point of the control as a point of the content object, rounded.
    fmx::TPointF toContentLayout(int X, int Y) const;
    void mouseReleased();
    void hBarChanged(rtl::TObject* Sender);
    void vBarChanged(rtl::TObject* Sender);
    // The bar in use under a point of the control that takes presses, or nullptr.
    fmx::TScrollBar* barAt(int X, int Y) const;
    bool scrollWheel(TShiftState Shift, int WheelDelta);
    fmx::TControl* paintedOnTop(int Index) const;

    void* FSystemInfoSrv = nullptr;
    bool FDisableMouseWheel = false;
    fmx::TPointF FPanPoint;
    TPanDirection FPanDirection = TPanDirection::pdUndecided;
    TScrollCalculations* FAniCalculations = nullptr;
    fmx::TPointF FLastViewportPosition;
    bool FInInternalAlign = false;
    fmx::TControl* FBackground = nullptr;
    TScrollContent* FContent = nullptr;
    fmx::TControl* FContentLayout = nullptr;
    fmx::TRectF FContentBounds;
    fmx::TSizeF FCachedContentSize;
    bool FShowScrollBars = true;
    bool FAutoHide = true;
    TScrollInfo FHScrollInfo[2];
    TScrollInfo FVScrollInfo[2];
    fmx::TRectF FContentMargins;
    bool FVDisablePaint = false;
    bool FHDisablePaint = false;
    bool FGDisablePaint = false;
    fmx::TControl* FSizeGripContent = nullptr;
    fmx::TControl* FSizeGripParent = nullptr;
    fmx::TControl* FSizeGrip = nullptr;
    bool FShowSizeGrip = false;
    TPositionChangeEvent FOnViewportPositionChange;
    rtl::TNotifyEvent FOnHScrollChange;
    rtl::TNotifyEvent FOnVScrollChange;
    bool FLocked = false;
    // A change the calculator reported while the layout was running.
    bool FAlignAgain = false;
    // The bar a press on it is dragging.
    fmx::TScrollBar* FTrackingBar = nullptr;
};

// Registers (or removes) "scrollboxstyle", the code-built style of scroll boxes.
void RegisterScrollBoxStyle(bool Register);

}
