// The progress bar and the status bar, both drawn by their styles; the styles.
#include "vlmac/ComCtrls.h"

#include "platform/fmx/Objects.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace vlmac {

namespace {

// A part of the bars' styles: a filled rectangle. The platform would fade a part in on
// its "IsVisible" trigger; here the part is drawn as soon as it is visible, and the
// trigger is only noted.
class TBarStylePart : public fmx::TRectangle {
    RTL_CLASS(TBarStylePart, fmx::TRectangle)
public:
    // Names the part so that FindStyleResource finds it, hangs it under parent with the given
    // alignment, and turns hit testing off.
    TBarStylePart(fmx::TFmxObject* parent, const char16_t* name, fmx::TAlphaColor fill, fmx::TAlphaColor stroke,
        fmx::TAlignLayout align)
        : TRectangle(nullptr)
    {
        SetStyleName(name);
        SetParent(parent);
        SetAlign(align);
        Fill().Color = fill;
        Stroke().Color = stroke;
        SetHitTest(false);
    }
    // Only a trigger named "IsVisible", compared without regard to case, is noted; any other name
    // is ignored. TProgressBar::ApplyStyle starts it on the indicator that matches the
    // orientation.
    void StartTrigger(rtl::StringView trigger)
    {
        if (rtl::SameText(trigger, u"IsVisible"))
            FShown = true;
    }
    // Whether an "IsVisible" trigger has been started; nothing resets it once it is set.
    bool Shown() const { return FShown; }

private:
    bool FShown = false;
};

// Colours of the track and of the indicator, shared by the horizontal and the vertical parts.
constexpr fmx::TAlphaColor TrackFill = 0xFFE6E6E6;
constexpr fmx::TAlphaColor TrackEdge = 0xFFB4B4B4;
constexpr fmx::TAlphaColor IndicatorFill = 0xFF3A7BD5;
constexpr fmx::TAlphaColor IndicatorEdge = 0xFF2A5FA8;

// The progress bar's style: a horizontal and a vertical track, each holding its indicator
// (filling from the left, or from the bottom).
fmx::TControl* makeProgressBarStyle()
{
    // The root is a plain control named like the registered style; the two tracks below it each
    // fill it (Contents alignment).
    auto* root = rtl::New<fmx::TControl>(nullptr);
    root->SetStyleName(u"progressbarstyle");
    // Each indicator keeps one pixel off the track's edge (its margins) and takes that
    // off its length along the track (its padding), so that a full bar fits.
    auto* htrack = rtl::New<TBarStylePart>(root, u"htrack", TrackFill, TrackEdge, fmx::TAlignLayout::Contents);
    auto* hindicator =
        rtl::New<TBarStylePart>(htrack, u"hindicator", IndicatorFill, IndicatorEdge, fmx::TAlignLayout::Left);
    hindicator->SetMargins({ 1, 1, 1, 1 });
    hindicator->SetPadding({ 1, 0, 1, 0 });
    // The indicator starts empty; Realign sets its width from Position / Max.
    hindicator->PlatformSetWidth(0);
    auto* vtrack = rtl::New<TBarStylePart>(root, u"vtrack", TrackFill, TrackEdge, fmx::TAlignLayout::Contents);
    auto* vindicator =
        rtl::New<TBarStylePart>(vtrack, u"vindicator", IndicatorFill, IndicatorEdge, fmx::TAlignLayout::Bottom);
    vindicator->SetMargins({ 1, 1, 1, 1 });
    vindicator->SetPadding({ 0, 1, 0, 1 });
    // As with the horizontal indicator, Realign sets the height later.
    vindicator->PlatformSetHeight(0);
    // Both tracks are always built; Realign hides the one the orientation does not use.
    return root;
}

// A size grip: three diagonal ridges in the lower right corner.
class TSizeGrip : public fmx::TControl {
    RTL_CLASS(TSizeGrip, fmx::TControl)
public:
    // Aligned right and 14 pixels wide, so the grip sits at the right end of whatever holds it.
    explicit TSizeGrip(fmx::TFmxObject* parent) : TControl(nullptr)
    {
        SetStyleName(u"sizegrip");
        SetParent(parent);
        SetAlign(fmx::TAlignLayout::Right);
        PlatformSetWidth(14);
    }

protected:
    // Draws three parallel 45-degree lines from near the bottom edge to near the right edge. For
    // example, on a 14 x 22 grip with d = 4, the line runs from (10, 20) to (12, 18); with d = 12
    // it runs from (2, 20) to (12, 10).
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        // Without a canvas nothing is drawn.
        if (!canvas)
            return;
        const float w = GetBoundsRect().Width(), h = GetBoundsRect().Height();
        canvas->Stroke().Kind = fmx::TBrushKind::Solid;
        canvas->Stroke().Color = 0xFF8C8C8C;
        canvas->Stroke().Thickness = 1;
        for (float d : { 4.0f, 8.0f, 12.0f })
            canvas->DrawLine({ w - d, h - 2 }, { w - 2, h - d });
    }
};

// The status bar's style: a light face with a line along the top and the size grip.
fmx::TControl* makeStatusBarStyle()
{
    // The root itself is a bar part with no alignment, and it carries the grip as its child;
    // TCustomStatusBar::ApplyStyle finds the grip by its style name "sizegrip".
    auto* root = rtl::New<TBarStylePart>(nullptr, u"statusbarstyle", 0xFFF0F0F0, 0xFFC8C8C8, fmx::TAlignLayout::None);
    rtl::New<TSizeGrip>(root);
    return root;
}

bool isLoading(const rtl::TComponent& component)
{
    return component.ComponentState() & rtl::csLoading;
}

// Reads one integer and drops it: form resources of the VCL interface give these bars a
// tab position they do not keep.
void dropTabOrder(rtl::TFiler& Filer)
{
    // The callback consumes the integer so that the reader stays in step with the stream. No
    // writer is given, so the property is only ever read.
    Filer.DefineProperty(u"TabOrder", [](rtl::TReader& reader) { reader.ReadInteger(); }, nullptr, false);
}

const rtl::TTypeInfo& typeInfoProgressBarOrientation()
{
    // Built once on first use. The order of the names gives the ordinals (pbHorizontal 0,
    // pbVertical 1), which the published Default(0) relies on.
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TProgressBarOrientation", { u"pbHorizontal", u"pbVertical" });
    return type;
}

const rtl::TTypeInfo& typeInfoProgressBarStyle()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TProgressBarStyle", { u"pbstNormal", u"pbstMarquee" });
    return type;
}

}

// ---- TProgressBar ----------------------------------------------------------------------

TProgressBar::TProgressBar(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FIsStyledControl = true;
    SetCanFocus(false);
    SetParentBackground(true);
    // The default size is 150 wide and as high as the SM_CYVSCROLL system metric.
    SetBounds(GetLeft(), GetTop(), 150, GetSystemMetrics(SM_CYVSCROLL));
}

void TProgressBar::AfterConstruction()
{
    TWinControl::AfterConstruction();
    // The style is looked up straight after construction, so the track and indicator parts exist
    // for the first Realign.
    ApplyStyleLookup();
}

void TProgressBar::ApplyStyle()
{
    TWinControl::ApplyStyle();
    // The indicator is chosen by orientation before Realign, so the freshly built parts are sized
    // at once.
    const char16_t* name = FOrientation == TProgressBarOrientation::pbHorizontal ? u"hindicator" : u"vindicator";
    if (auto* indicator = dynamic_cast<TBarStylePart*>(FindStyleResource(name)))
        indicator->StartTrigger(u"IsVisible");
    Realign();
}

void TProgressBar::Realign()
{
    // A re-entry guard: Realign resizes style parts and calls the base Realign, and those calls
    // may come back here. The flag is cleared on both the normal path and the exception path.
    if (FRealigning)
        return;
    FRealigning = true;
    try {
        // The fraction leaves Min out: Position / Max, limited to 0..1.
        double d = 0;
        // With Max 0 the fraction stays 0, so there is no division by zero. For example, Position
        // 30 and Max 120 give 0.25, Position 150 and Max 100 are limited to 1, and a negative
        // Position gives 0.
        if (FMax != 0)
            d = std::clamp(double(FPosition) / double(FMax), 0.0, 1.0);
        const bool horizontalBar = FOrientation == TProgressBarOrientation::pbHorizontal;
        auto* htrack = dynamic_cast<fmx::TControl*>(FindStyleResource(u"htrack"));
        auto* vtrack = dynamic_cast<fmx::TControl*>(FindStyleResource(u"vtrack"));
        fmx::TControl* track = horizontalBar ? htrack : vtrack;
        // The track of the other orientation is hidden, even when no track of the current
        // orientation exists.
        if (fmx::TControl* other = horizontalBar ? vtrack : htrack)
            other->PlatformSetVisible(false);
        // A style that has a single part named "track" is used when no track of the orientation's
        // own name is found.
        if (!track)
            track = dynamic_cast<fmx::TControl*>(FindStyleResource(u"track"));
        if (track)
            track->PlatformSetVisible(true);
        auto* hindicator = dynamic_cast<fmx::TControl*>(FindStyleResource(u"hindicator"));
        auto* vindicator = dynamic_cast<fmx::TControl*>(FindStyleResource(u"vindicator"));
        // When Min is not below Max, or there is no track, the indicators keep their last size and
        // visibility.
        if (FMin < FMax && track) {
            const fmx::TRectF t = track->GetBoundsRect();
            const fmx::TRectF m = track->GetMargins();
            if (horizontalBar && hindicator) {
                const fmx::TRectF p = hindicator->GetPadding();
                // The track's margins and the indicator's padding come off the length. For
                // example, a track 150 wide with no margins and an indicator padding of 1 + 1
                // gives round(148 * 0.25) = 37 at a quarter.
                const int w = int(rtl::Round((t.Width() - m.Left - m.Right - p.Left - p.Right) * d));
                hindicator->PlatformSetWidth(float(w));
                // A length of 2 pixels or less hides the indicator, so an almost empty bar shows
                // no sliver.
                hindicator->PlatformSetVisible(w > 2);
                if (vindicator)
                    vindicator->PlatformSetVisible(false);
            } else if (!horizontalBar && vindicator) {
                const fmx::TRectF p = vindicator->GetPadding();
                const int h = int(rtl::Round((t.Height() - m.Top - m.Bottom - p.Top - p.Bottom) * d));
                vindicator->PlatformSetHeight(float(h));
                vindicator->PlatformSetVisible(h > 2);
                if (hindicator)
                    hindicator->PlatformSetVisible(false);
            }
        }
        // The base realign runs after the indicator is sized, still inside the guard.
        TWinControl::Realign();
    } catch (...) {
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

void TProgressBar::DefineProperties(rtl::TFiler& Filer)
{
    // The dropped TabOrder is defined before the base properties.
    dropTabOrder(Filer);
    TWinControl::DefineProperties(Filer);
}

void TProgressBar::SetMin(int Value)
{
    // Only stored: nothing is realigned, so a new Min shows at the next change of Max, Position or
    // Orientation.
    FMin = Value;
}

void TProgressBar::SetMax(int Value)
{
    // An unchanged value returns early, with no realign.
    if (Value == FMax)
        return;
    FMax = Value;
    Realign();
}

void TProgressBar::SetPosition(int Value)
{
    if (Value == FPosition)
        return;
    FPosition = Value;
    Realign();
    // Unlike SetMax, the position change also calls Update after the realign.
    Update();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    // Width and height swap, so a 150 x 17 bar becomes 17 x 150. While loading, the bounds are
    // kept as they were read.
    if (!isLoading(*this))
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    Realign();
}

void TProgressBar::Publish(rtl::TClassBuilder& builder)
{
    // Each Default matches the value a new bar starts with; a property equal to its default is not
    // written.
    builder.Factory(rtl::ComponentFactory<TProgressBar>);
    builder.Integer(u"Min", &TProgressBar::GetMin, &TProgressBar::SetMin).Default(0);
    builder.Integer(u"Max", &TProgressBar::GetMax, &TProgressBar::SetMax).Default(100);
    builder.Enumeration(u"Orientation", typeInfoProgressBarOrientation(), &TProgressBar::GetOrientation,
        &TProgressBar::SetOrientation).Default(0);
    builder.Integer(u"Position", &TProgressBar::GetPosition, &TProgressBar::SetPosition).Default(0);
    builder.Boolean(u"Smooth", &TProgressBar::GetSmooth, &TProgressBar::SetSmooth).Default(0);
    builder.Enumeration(u"Style", typeInfoProgressBarStyle(), &TProgressBar::GetStyle, &TProgressBar::SetStyle)
        .Default(0);
    builder.Integer(u"MarqueeInterval", &TProgressBar::GetMarqueeInterval, &TProgressBar::SetMarqueeInterval)
        .Default(10);
    builder.Integer(u"Step", &TProgressBar::GetStep, &TProgressBar::SetStep).Default(10);
    // These inherited properties are published under their usual names.
    PublishCommon(builder, { u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled",
        u"ParentDoubleBuffered", u"ParentShowHint", u"ShowHint", u"TabOrder", u"TabStop", u"Touch", u"Visible",
        u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture",
        u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDrag" });
}

// ---- TStatusPanel, TStatusPanels -------------------------------------------------------

void TStatusPanel::Publish(rtl::TClassBuilder& builder)
{
    // Panels carry no published properties of their own here, only the factory that streaming uses
    // to create them.
    builder.Factory(rtl::CollectionItemFactory<TStatusPanel>);
}

TStatusPanels::TStatusPanels(TCustomStatusBar* StatusBar)
    : TCollection(StatusBar ? StatusBar->GetPanelClass() : TStatusPanel::StaticClassType()), FStatusBar(StatusBar)
{
}

rtl::TPersistent* TStatusPanels::GetOwner() const
{
    // The status bar is the collection's owner, and it may be null.
    return FStatusBar;
}

TStatusPanel* TStatusPanels::AddItem(TStatusPanel* Item, int Index)
{
    // With no item given, one is made through the status bar's CreatePanel, so that
    // OnCreatePanelClass applies, or through Add when there is no status bar. A negative index
    // puts the item last: with 3 items, -1 sets index 2.
    if (!Item)
        Item = FStatusBar ? FStatusBar->CreatePanel() : Add();
    if (Item->Collection() != this)
        Item->SetCollection(this);
    Item->SetIndex(Index < 0 ? Count() - 1 : Index);
    return Item;
}

void TStatusPanels::Update(rtl::TCollectionItem* Item)
{
    // Without a status bar, changes go nowhere.
    if (!FStatusBar)
        return;
    // A single item updates its own panel; a null item means the whole collection changed.
    if (Item)
        FStatusBar->UpdatePanel(Item->Index(), false);
    else
        FStatusBar->UpdatePanels(true, false);
}

// ---- TCustomStatusBar ------------------------------------------------------------------

TCustomStatusBar::TCustomStatusBar(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle = csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks | csGestures;
    // The panels collection is created through the virtual CreatePanels.
    FPanels = CreatePanels();
    SetParentBackground(true);
    FSizeGrip = true;
    // The published defaults: the button face, and a font of its own.
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(GetLeft(), GetTop(), GetWidth(), 22);
    // Set through the FMX control's own setter; the published Align default is Bottom to match.
    fmx::TControl::SetAlign(TAlignLayout::Bottom);
    SetCanFocus(false);
    FIsStyledControl = true;
}

TCustomStatusBar::~TCustomStatusBar()
{
    // The field is nulled before the collection is freed, so anything reached during the free sees
    // no panels.
    rtl::Free(std::exchange(FPanels, nullptr));
}

TStatusPanels* TCustomStatusBar::CreatePanels()
{
    return rtl::New<TStatusPanels>(this);
}

// OnCreatePanelClass may replace the class. A class with no item factory, or no class at all,
// gives a plain TStatusPanel.
TStatusPanel* TCustomStatusBar::CreatePanel()
{
    TStatusPanelClass panelClass = GetPanelClass();
    if (FOnCreatePanelClass)
        FOnCreatePanelClass(this, panelClass);
    const rtl::TItemFactory factory = panelClass ? panelClass->ItemFactory() : nullptr;
    rtl::TCollectionItem* item = factory ? factory(FPanels) : rtl::New<TStatusPanel>(FPanels);
    return static_cast<TStatusPanel*>(item);
}

void TCustomStatusBar::UpdatePanel(int Index, bool)
{
    // This only clears the panel's update flag, and only when the handle exists and the index lies
    // in range; the second argument is ignored.
    if (HandleAllocated() && Index >= 0 && Index < FPanels->Count())
        FPanels->Items(Index)->FUpdateNeeded = false;
}

void TCustomStatusBar::SetSizeGrip(bool Value)
{
    if (Value == FSizeGrip)
        return;
    FSizeGrip = Value;
    // The style is dropped and built again, so ApplyStyle sets the grip's visibility from the new
    // value.
    NeedStyleLookup();
    ApplyStyleLookup();
}

void TCustomStatusBar::ApplyStyle()
{
    TWinControl::ApplyStyle();
    if (auto* grip = dynamic_cast<fmx::TControl*>(FindStyleResource(u"sizegrip"))) {
        grip->PlatformSetVisible(FSizeGrip);
        // The grip takes clicks only outside design mode; at design time its hit testing stays as
        // the style made it.
        if (!(ComponentState() & rtl::csDesigning))
            grip->SetHitTest(true);
    }
}

void TCustomStatusBar::DefineProperties(rtl::TFiler& Filer)
{
    dropTabOrder(Filer);
    TWinControl::DefineProperties(Filer);
}

void TStatusBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TStatusBar>);
    // The Align default of Bottom matches the constructor.
    builder.Enumeration(u"Align", fmx::TypeInfoAlignLayout(), &fmx::TControl::GetAlign, &fmx::TControl::SetAlign)
        .Default(int64_t(TAlignLayout::Bottom));
    builder.Object(u"Panels", &TStatusBar::GetPanels, &TStatusBar::SetPanels);
    // Defaults 1 for SizeGrip, clBtnFace for Color and 0 for ParentFont match the constructor, so
    // a bar left as created writes none of them.
    builder.Boolean(u"SizeGrip", &TStatusBar::GetSizeGrip, &TStatusBar::SetSizeGrip).Default(1);
    PublishCommon(builder, { u"BiDiMode", u"BorderWidth", u"Constraints", u"DoubleBuffered", u"DragCursor",
        u"DragKind", u"DragMode", u"Enabled", u"ParentBiDiMode", u"ParentDoubleBuffered", u"ParentShowHint",
        u"ShowHint", u"Touch", u"Visible", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDragOver",
        u"OnEndDock", u"OnEndDrag", u"OnGesture", u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter",
        u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnResize", u"OnStartDock", u"OnStartDrag" });
    PublishCommon(builder, u"Color").Default(clBtnFace);
    PublishCommon(builder, u"ParentColor").Default(0);
    PublishCommon(builder, u"ParentFont").Default(0);
}

// ---- styles ----------------------------------------------------------------------------

void RegisterComCtrlsStyles(bool Register)
{
    // True registers the two style makers under the names that the bars' style roots carry; false
    // removes both names.
    if (Register) {
        fmx::TStyleManager::RegisterStyle(u"progressbarstyle", makeProgressBarStyle);
        fmx::TStyleManager::RegisterStyle(u"statusbarstyle", makeStatusBarStyle);
    } else {
        fmx::TStyleManager::UnregisterStyle(u"progressbarstyle");
        fmx::TStyleManager::UnregisterStyle(u"statusbarstyle");
    }
}

}
