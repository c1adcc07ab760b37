// [scrollbox] The scroll box, its content control and its scrolling calculator.
#include "vlmac/MacOS/Forms.ScrollBox.h"

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Forms.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/StdCtrls.h"
#include "platform/rtl/Actions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/StdCtrls.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vlmac {

namespace {

using fmx::TPointF;
using fmx::TRectF;
using fmx::TSizeF;

// Positions closer than this are the same position.
constexpr float kPositionTolerance = 1e-3f;

bool samePosition(float a, float b)
{
    return std::fabs(a - b) <= kPositionTolerance;
}

// A style object's origin in the styled control's coordinates: the style tree's root
// lies at the control's origin.
TPointF styleOrigin(const fmx::TControl& part)
{
    return part.LocalToAbsolute({ 0, 0 });
}

// The coordinate on the device pixel grid of a scene of that scale (halves to even).
float onPixelGrid(float value, float scale)
{
    // Rounds in device pixels, then converts back. With scale 2, 10.3 becomes 20.6, rounds to 21
    // and gives 10.5. With scale 2, 10.25 becomes 20.5, which rounds to the even 20 and gives 10.
    // SceneScale never passes zero here.
    return std::nearbyint(value * scale) / scale;
}

// ---- The code-built style ---------------------------------------------------------------

// GTK's light theme: the view's face and the frame around it.
constexpr fmx::TAlphaColor kViewFace = 0xFFFFFFFF;
constexpr fmx::TAlphaColor kViewFrame = 0xFFCDC7C2;
constexpr fmx::TAlphaColor kGripDots = 0xFF8E9192;
// The full bars and the grip's square use this thickness; the small bars use the one below.
constexpr float kBarThickness = 14;
constexpr float kSmallBarThickness = 6;

// The size grip's mark: three diagonal rows of dots towards the bottom-right corner.
class TGripMark : public fmx::TControl {
public:
    explicit TGripMark(rtl::TComponent* owner) : TControl(owner) { }

protected:
    // Paints six 2×2 squares, each ending at (x, y). Row 0 is the corner dot at (right, bottom).
    // Row 1 adds (right-4, bottom) and (right, bottom-4). Row 2 adds three more, 8 units in. In a
    // 14-wide grip, right is 11, so the dots sit at x = 11, 7 and 3.
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        // Without a canvas nothing is painted.
        if (!canvas)
            return;
        canvas->Fill().Kind = fmx::TBrushKind::Solid;
        canvas->Fill().Color = kGripDots;
        const float right = PlatformGetWidth() - 3;
        const float bottom = PlatformGetHeight() - 3;
        for (int row = 0; row < 3; ++row)
            for (int dot = 0; dot <= row; ++dot) {
                const float x = right - float(row - dot) * 4;
                const float y = bottom - float(dot) * 4;
                canvas->FillRect({ x - 2, y - 2, x, y });
            }
    }
};

// A null name leaves the style name unset; the grip's two enclosing layouts are added that way.
// The part is returned so that callers can keep configuring it.
fmx::TControl* addPart(fmx::TControl* parent, fmx::TControl* part, const char16_t* name, TAlignLayout align)
{
    if (name)
        part->SetStyleName(name);
    part->SetParent(parent);
    part->SetAlign(align);
    return part;
}

// The bar is owned by the style root. Its square bounds give the edge it aligns to a width or
// height equal to the thickness. Vertical bars align right and horizontal bars align bottom.
fmx::TScrollBar* addBar(fmx::TControl* root, const char16_t* name, bool vertical, float thickness, bool visible)
{
    auto* bar = rtl::New<fmx::TScrollBar>(root);
    bar->SetOrientation(vertical ? fmx::TOrientation::Vertical : fmx::TOrientation::Horizontal);
    bar->PlatformSetBounds(0, 0, thickness, thickness);
    addPart(root, bar, name, vertical ? TAlignLayout::Right : TAlignLayout::Bottom);
    bar->PlatformSetVisible(visible);
    return bar;
}

// The scroll box's style: a framed white face ("background"), the viewport ("content")
// inside the frame, the scroll bars along the right and bottom edges (the small ones of
// auto-showing scrolling hidden) and the size grip in the bottom-right corner, inside
// two layouts that place it there.
fmx::TControl* makeScrollBoxStyle()
{
    // The root has no owner and does not hit-test. Its padding of 1 on each side insets the
    // aligned parts; the Contents-aligned background ignores padding and fills the root.
    auto* root = rtl::New<fmx::TControl>(nullptr);
    root->SetStyleName(u"scrollboxstyle");
    root->SetHitTest(false);
    root->SetPadding({ 1, 1, 1, 1 });
    auto* background = rtl::New<fmx::TRectangle>(root);
    background->Fill().Color = kViewFace;
    background->Stroke().Color = kViewFrame;
    addPart(root, background, u"background", TAlignLayout::Contents);
    addBar(root, u"vscrollbar", true, kBarThickness, true);
    addBar(root, u"hscrollbar", false, kBarThickness, true);
    addBar(root, u"vsmallscrollbar", true, kSmallBarThickness, false);
    addBar(root, u"hsmallscrollbar", false, kSmallBarThickness, false);
    addPart(root, rtl::New<fmx::TControl>(root), u"content", TAlignLayout::Client);
    // The grip's corner is built from a hidden Contents layout with a one-unit margin. Inside it
    // is a right-aligned column, one bar thick, and the grip sits at that column's bottom.
    // ApplyStyle finds these two as the grip's enclosing layouts, because neither is the root nor
    // the background.
    auto* gripContent = addPart(root, rtl::New<fmx::TControl>(root), nullptr, TAlignLayout::Contents);
    gripContent->SetMargins({ 1, 1, 1, 1 });
    gripContent->PlatformSetVisible(false);
    auto* gripParent = addPart(gripContent, rtl::New<fmx::TControl>(gripContent), nullptr, TAlignLayout::Right);
    gripParent->PlatformSetWidth(kBarThickness);
    auto* grip = addPart(gripParent, rtl::New<TGripMark>(gripParent), u"sizegrip", TAlignLayout::Bottom);
    grip->PlatformSetBounds(0, 0, kBarThickness, kBarThickness);
    // Only the root's direct children are reached, so the grip column and the grip mark keep their
    // own hit-test setting. The bars' hit testing is set again by updateBarVisibility on every
    // layout.
    for (int i = 0; i < root->ChildrenCount(); ++i)
        if (auto* part = dynamic_cast<fmx::TControl*>(root->Children(i)); part && part != root)
            part->SetHitTest(false);
    return root;
}

// The Most variants count too. updateSizeGrip uses this to find on which edge a styled bar lies
// and so which corner the grip takes.
bool alignedBottom(TAlignLayout align)
{
    return align == TAlignLayout::Bottom || align == TAlignLayout::MostBottom;
}

bool alignedRight(TAlignLayout align)
{
    return align == TAlignLayout::Right || align == TAlignLayout::MostRight;
}

// The entry in use of a direction's two (see TScrollBox::VScrollBar), or nullptr.
const TScrollBox::TScrollInfo* infoInUse(const TScrollBox::TScrollInfo* info, bool autoShowing)
{
    const int preferred = autoShowing ? 1 : 0;
    if (info[preferred].Scroll)
        return &info[preferred];
    if (info[1 - preferred].Scroll)
        return &info[1 - preferred];
    return nullptr;
}

}

// The registered name is the same one the code-built root carries as its style name.
// makeScrollBoxStyle is passed as the factory, so each lookup builds a fresh tree.
void RegisterScrollBoxStyle(bool Register)
{
    if (Register)
        fmx::TStyleManager::RegisterStyle(u"scrollboxstyle", makeScrollBoxStyle);
    else
        fmx::TStyleManager::UnregisterStyle(u"scrollboxstyle");
}

// ---- TScrollContent ------------------------------------------------------------------------

TScrollContent::TScrollContent(rtl::TComponent* AOwner) : fmx::TContent(AOwner)
{
    // When the owner is not a scroll box, FScrollBox stays null and every override below falls
    // back to the platform content's behaviour.
    FScrollBox = dynamic_cast<TScrollBox*>(AOwner);
    SetClipChildren(true);
    SetHitTest(false);
}

// Gives the viewport in the content's own coordinates: the layout's rectangle in the box, shifted
// by the content's position. For example, a layout at (1,1) of 100×80 with the viewport scrolled
// 30 right puts the content at (-29,1). The clip is then (30,0,130,80), so content pixels from x =
// 30 show.
TRectF TScrollContent::GetClipRect() const
{
    fmx::TControl* layout = FScrollBox ? FScrollBox->ContentLayout() : nullptr;
    // Content that has been moved under another parent, or a box without a styled viewport, clips
    // the platform's way.
    if (!layout || GetParent() != FScrollBox)
        return fmx::TContent::GetClipRect();
    const TPointF origin = styleOrigin(*layout);
    const TPointF position = GetPosition();
    return fmx::OffsetRect({ origin.X, origin.Y, origin.X + layout->PlatformGetWidth(),
                               origin.Y + layout->PlatformGetHeight() },
        -position.X, -position.Y);
}

fmx::TControl* TScrollContent::ObjectAtPoint(const TPointF& Absolute)
{
    fmx::TControl* layout = FScrollBox ? FScrollBox->ContentLayout() : nullptr;
    if (!layout || GetParent() != FScrollBox)
        return fmx::TContent::ObjectAtPoint(Absolute);
    if (!GetVisible())
        return nullptr;
    // Nothing is hit outside the viewport; inside it, children are hit wherever they
    // lie, also beyond the content's own rectangle.
    if (!fmx::PtInRect(GetClipRect(), AbsoluteToLocal(Absolute)))
        return nullptr;
    // Children are tried from the last one, the topmost, down, and the first hit wins.
    for (int i = ChildrenCount() - 1; i >= 0; --i)
        if (auto* child = dynamic_cast<fmx::TControl*>(Children(i)))
            if (fmx::TControl* hit = child->ObjectAtPoint(Absolute))
                return hit;
    // The content itself is hit only inside its own rectangle and only with HitTest on. That
    // setting is turned off when the content is created.
    const bool inside = fmx::PtInRect(LocalRect(), AbsoluteToLocal(Absolute));
    return inside && GetHitTest() && AbsoluteEnabled() ? this : nullptr;
}

void TScrollContent::Realign()
{
    fmx::TContent::Realign();
    FLastSize = { PlatformGetWidth(), PlatformGetHeight() };
}

// A child that moved or resized makes the box drop its cached bounds and lay out again. Changes
// made by the box's own layout are skipped; without that, DoRealignContent would re-enter the
// layout through the children it places.
void TScrollContent::ChildPlaceChanged()
{
    if (FScrollBox && !FScrollBox->InInternalAlign())
        FScrollBox->ForceRealignContent();
}

// The base class adds the child first, so the new bounds computation sees it.
void TScrollContent::DoAddObject(fmx::TFmxObject* Child)
{
    fmx::TContent::DoAddObject(Child);
    if (FScrollBox)
        FScrollBox->ContentAddObject(Child);
}

// The box is told before the child leaves, and it re-lays out once the child has gone, so the
// bounds no longer include it.
void TScrollContent::DoRemoveObject(fmx::TFmxObject* Child)
{
    // The platform tells of a child only once it has left.
    if (FScrollBox)
        FScrollBox->ContentBeforeRemoveObject(Child);
    fmx::TContent::DoRemoveObject(Child);
    if (FScrollBox)
        FScrollBox->ContentRemoveObject(Child);
}

// ---- TScrollCalculations -------------------------------------------------------------------

TScrollCalculations::TScrollCalculations(rtl::TPersistent* AOwner)
    : fmx::TAniCalculations(AOwner), FScrollBox(dynamic_cast<TScrollBox*>(AOwner))
{
    // Since any other owner throws, FScrollBox is never null in the Do methods below.
    if (!FScrollBox)
        throw rtl::EArgumentException(u"Invalid argument");
}

// The scene learns that this box is scrolling. This is skipped once the box is being destroyed.
void TScrollCalculations::DoStart()
{
    fmx::TAniCalculations::DoStart();
    if (FScrollBox->ComponentState() & rtl::csDestroying)
        return;
    if (fmx::IScene* scene = FScrollBox->Scene())
        scene->ChangeScrollingState(FScrollBox, true);
}

// Clears the scene's scrolling owner, with the same destruction guard as DoStart.
void TScrollCalculations::DoStop()
{
    fmx::TAniCalculations::DoStop();
    if (FScrollBox->ComponentState() & rtl::csDestroying)
        return;
    if (fmx::IScene* scene = FScrollBox->Scene())
        scene->ChangeScrollingState(nullptr, false);
}

// The box lays out to the calculator's new state before the base notification runs. A change
// reported while a layout is under way only marks that layout to run again.
void TScrollCalculations::DoChanged()
{
    if (!(FScrollBox->ComponentState() & rtl::csDestroying))
        FScrollBox->internalAlign();
    fmx::TAniCalculations::DoChanged();
}

// ---- TScrollBox: life ----------------------------------------------------------------------

void TScrollBox::Publish(rtl::TClassBuilder& builder)
{
    using T = TScrollBox;
    // AutoHide and ShowScrollBars default to true, matching what the constructor sets.
    builder.Factory(rtl::ComponentFactory<TScrollBox>);
    builder.Boolean(u"AutoHide", &T::GetAutoHide, &T::SetAutoHide).Default(1);
    builder.Boolean(u"DisableMouseWheel", &T::GetDisableMouseWheel, &T::SetDisableMouseWheel).Default(0);
    builder.Boolean(u"Locked", &T::GetLocked, &T::SetLocked).Default(0);
    builder.Boolean(u"ShowScrollBars", &T::GetShowScrollBars, &T::SetShowScrollBars).Default(1);
    builder.Boolean(u"ShowSizeGrip", &T::GetShowSizeGrip, &T::SetShowSizeGrip).Default(0);
    // The platform's paint event: (Sender, Canvas, the control's rectangle).
    builder.Event(u"OnPaint", &fmx::TControl::GetOnPaint, &fmx::TControl::SetOnPaint);
    // Inherited properties are published by name.
    PublishCommon(builder, { u"HelpContext", u"HelpKeyword", u"HelpType", u"DragMode", u"Enabled", u"Padding",
        u"TabOrder", u"Visible", u"OnResize", u"OnDragOver", u"OnDragDrop", u"OnClick", u"OnDblClick",
        u"OnMouseDown", u"OnMouseMove", u"OnMouseUp", u"OnMouseWheel", u"OnMouseEnter", u"OnMouseLeave",
        u"ClipChildren", u"ClipParent", u"EnableDragHighlight", u"HitTest", u"Opacity", u"Position",
        u"RotationAngle", u"RotationCenter", u"Scale", u"StyleLookup", u"TouchTargetExpansion",
        u"OnApplyStyleLookup", u"OnPainting", u"OnDragEnter", u"OnDragLeave", u"OnDragEnd" });
}

// The box captures the mouse on a press, so a drag that leaves the box keeps feeding MouseMove. It
// takes part in pan gestures only and is skipped in tab navigation.
TScrollBox::TScrollBox(rtl::TComponent* AOwner) : TScrollBoxAdditions(AOwner)
{
    FIsStyledControl = true;
    // This platform offers no system-information service (no scrolling behaviours).
    FSystemInfoSrv = nullptr;
    SetAutoCapture(true);
    FAutoHide = true;
    FShowScrollBars = true;
    SetInteractiveGestures(fmx::igPan);
    SetTabStop(false);
}

void TScrollBox::AfterConstruction()
{
    // The content and the calculator come from virtual steps a subclass may replace:
    // they are made once the whole object exists.
    FContent = CreateScrollContent();
    // Parenting goes through DoAddObject; IsAddToContent rejects the content itself, so it becomes
    // a direct child of the box rather than of itself.
    FContent->SetParent(this);
    FContent->SetLocked(true);
    FContent->SetHitTest(false);
    // This creates the calculator and applies its settings. FContentLayout is still null, so a
    // change reported now does no layout.
    UpdateAniCalculations();
    TScrollBoxAdditions::AfterConstruction();
}

TScrollBox::~TScrollBox()
{
    // The calculator outlives the content: BeforeDestruction has already freed the content.
    rtl::Free(std::exchange(FAniCalculations, nullptr));
}

void TScrollBox::BeforeDestruction()
{
    // csDestroying is set first. Freeing the content then reaches ContentRemoveObject and the
    // calculator callbacks, and both skip their work: Realign and the Do methods check that state.
    Destroying();
    // FContent is nulled before the content is freed, so any layout that the removal starts finds
    // no content and does nothing.
    rtl::Free(std::exchange(FContent, nullptr));
    TScrollBoxAdditions::BeforeDestruction();
}

TScrollContent* TScrollBox::CreateScrollContent()
{
    return rtl::New<TScrollContent>(this);
}

TScrollCalculations* TScrollBox::CreateAniCalculations()
{
    return rtl::New<TScrollCalculations>(this);
}

// Each old property is read and dropped. With no writer and no data, nothing is ever written back.
void TScrollBox::DefineProperties(rtl::TFiler& Filer)
{
    TScrollBoxAdditions::DefineProperties(Filer);
    // VCL-only settings of older forms: read and dropped.
    Filer.DefineProperty(u"UseSmallScrollBars", [](rtl::TReader& reader) { reader.ReadBoolean(); }, nullptr, false);
    Filer.DefineProperty(u"MouseTracking", [](rtl::TReader& reader) { reader.ReadBoolean(); }, nullptr, false);
}

// The content gets its Loaded call here. Tab orders are then fixed among its children, because
// DoAddObject moved the streamed controls there.
void TScrollBox::Loaded()
{
    TScrollBoxAdditions::Loaded();
    if (FContent) {
        FContent->Loaded();
        // The controls read into the scroll box sit in its content: their stored tab
        // order applies there.
        TWinControl::FixupTabOrders(*FContent);
    }
}

// Streaming sees the controls in the content as the box's children, but only those owned by Root.
// This mirrors reading, where DoAddObject moves them into the content.
void TScrollBox::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TScrollBoxAdditions::GetChildren(Proc, Root);
    if (!FContent)
        return;
    for (int i = 0; i < FContent->ChildrenCount(); ++i)
        if (auto* control = dynamic_cast<TVclControl*>(FContent->Children(i)); control && control->Owner() == Root)
            Proc(control);
}

// Erasing is answered as done. A mouse leave that happens during a calculator press ends the press
// as a release would.
void TScrollBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        // The style has drawn the face beneath the paint; erasing would cover it.
        Message.Result = 1;
        break;
    case CM_MOUSELEAVE:
        TScrollBoxAdditions::Dispatch(Message);
        if (FAniCalculations && FAniCalculations->GetDown()) {
            FAniCalculations->MouseLeave();
            mouseReleased();
        }
        break;
    default: TScrollBoxAdditions::Dispatch(Message); break;
    }
}

// ---- TScrollBox: children ------------------------------------------------------------------

bool TScrollBox::IsAddToContent(fmx::TFmxObject* Obj)
{
    // Style parts stay on the box: the content, the style root, the four styled bars and the grip.
    // Everything else goes into the content. Before the content exists, during construction, every
    // child stays on the box.
    if (!FContent || Obj == FContent || Obj == GetResourceLink())
        return false;
    for (const TScrollInfo* info : { FHScrollInfo, FVScrollInfo })
        for (int i = 0; i < 2; ++i)
            if (Obj == info[i].Scroll)
                return false;
    return Obj != FSizeGrip;
}

// Reparenting re-enters through the content's DoAddObject, which triggers the box's re-layout.
void TScrollBox::DoAddObject(fmx::TFmxObject* Child)
{
    if (IsAddToContent(Child))
        Child->SetParent(FContent);
    else
        TScrollBoxAdditions::DoAddObject(Child);
}

// Each of these content changes starts a re-layout from scratch, with cached sizes and bounds
// cleared.
void TScrollBox::ContentAddObject(fmx::TFmxObject*)
{
    ForceRealignContent();
}

void TScrollBox::ContentInsertObject(int, fmx::TFmxObject*)
{
    ForceRealignContent();
}

void TScrollBox::ContentRemoveObject(fmx::TFmxObject*)
{
    ForceRealignContent();
}

// Only the content's children are reordered. After the stable sort, each child is brought to the
// front in turn, so the last one ends on top. For example, children C, A, B that sort to A, B, C
// end up in that order from bottom to top. Equal children keep their order.
void TScrollBox::Sort(const std::function<int(fmx::TFmxObject*, fmx::TFmxObject*)>& Compare)
{
    if (!FContent)
        return;
    std::vector<fmx::TFmxObject*> children;
    for (int i = 0; i < FContent->ChildrenCount(); ++i)
        children.push_back(FContent->Children(i));
    std::stable_sort(children.begin(), children.end(),
        [&Compare](fmx::TFmxObject* a, fmx::TFmxObject* b) { return Compare(a, b) < 0; });
    for (fmx::TFmxObject* child : children)
        child->BringToFront();
}

// ---- TScrollBox: style ---------------------------------------------------------------------

void TScrollBox::ApplyStyle()
{
    // The base class applies the style first, so FindStyleResource searches the new tree.
    TScrollBoxAdditions::ApplyStyle();
    FBackground = dynamic_cast<fmx::TControl*>(FindStyleResource(u"background"));
    const struct {
        const char16_t* Name;
        TScrollInfo* Info;
        bool Vertical;
    } bars[] = {
        { u"vscrollbar", &FVScrollInfo[0], true },
        { u"hscrollbar", &FHScrollInfo[0], false },
        { u"vsmallscrollbar", &FVScrollInfo[1], true },
        { u"hsmallscrollbar", &FHScrollInfo[1], false },
    };
    // A bar the style lacks clears its entry. A found bar records its styled alignment and
    // margins, which updateSizeGrip restores. It is then routed to the change handler for its
    // direction and stays hidden and locked until updateBarVisibility decides.
    for (const auto& entry : bars) {
        auto* bar = dynamic_cast<fmx::TScrollBar*>(FindStyleResource(entry.Name));
        if (!bar) {
            *entry.Info = {};
            continue;
        }
        *entry.Info = { bar, bar->GetAlign(), bar->GetMargins() };
        bar->SetOnChange(entry.Vertical ? rtl::TNotifyEvent(this, &TScrollBox::vBarChanged)
                                        : rtl::TNotifyEvent(this, &TScrollBox::hBarChanged));
        bar->PlatformSetVisible(false);
        bar->SetLocked(true);
    }
    fmx::TControl* root = GetResourceLink();
    // A grip's enclosing objects count only when they are neither the style's root (the
    // scroll box itself here) nor its background.
    auto enclosing = [&](fmx::TControl* part) -> fmx::TControl* {
        fmx::TControl* parent = part ? part->ParentControl() : nullptr;
        return parent && parent != root && parent != FBackground ? parent : nullptr;
    };
    // In the code-built style, the grip's parent is the right-hand column and that column's parent
    // is the Contents layout. A grip placed directly in the root or background has no enclosing
    // layouts, and updateSizeGrip then never shows it.
    FSizeGrip = dynamic_cast<fmx::TControl*>(FindStyleResource(u"sizegrip"));
    if (FSizeGrip) {
        FSizeGrip->PlatformSetVisible(false);
        FSizeGrip->SetAlign(TAlignLayout::Bottom);
        FSizeGripParent = enclosing(FSizeGrip);
        FSizeGripContent = enclosing(FSizeGripParent);
        if (FSizeGripParent)
            FSizeGripParent->SetAlign(TAlignLayout::Right);
        if (FSizeGripContent) {
            FSizeGripContent->PlatformSetVisible(false);
            FSizeGripContent->SetAlign(TAlignLayout::Contents);
        }
    }
    // The styled margins are kept aside because alignOnce rewrites the layout's margins from them
    // on every round; adding padding to the current value would make it grow.
    FContentLayout = dynamic_cast<fmx::TControl*>(FindStyleResource(u"content"));
    if (FContentLayout)
        FContentMargins = FContentLayout->GetMargins();
    // Lays out again with the new style's parts.
    Realign();
}

void TScrollBox::FreeStyle()
{
    // After the base class frees the style tree, every pointer into it is cleared, the bar being
    // dragged included. Input and layout then see no parts.
    TScrollBoxAdditions::FreeStyle();
    for (TScrollInfo* info : { FHScrollInfo, FVScrollInfo })
        for (int i = 0; i < 2; ++i)
            info[i] = {};
    FContentMargins = {};
    FBackground = nullptr;
    FContentLayout = nullptr;
    FSizeGrip = nullptr;
    FSizeGripParent = nullptr;
    FSizeGripContent = nullptr;
    FTrackingBar = nullptr;
}

// Picks from a direction's pair the way infoInUse does, using the calculator's current
// AutoShowing. Without a calculator, auto-showing counts as off.
fmx::TScrollBar* TScrollBox::barInUse(const TScrollInfo (&Info)[2]) const
{
    const TScrollInfo* info = infoInUse(Info, FAniCalculations && FAniCalculations->GetAutoShowing());
    return info ? info->Scroll : nullptr;
}

// ---- TScrollBox: painting ------------------------------------------------------------------

fmx::TControl* TScrollBox::paintedOnTop(int Index) const
{
    // Index 0 is the vertical bar and index 1 the horizontal bar. Any other index gives the grip.
    switch (Index) {
    case 0: return VScrollBar();
    case 1: return HScrollBar();
    default: return FSizeGrip;
    }
}

void TScrollBox::PaintBackground(fmx::TCanvas& Canvas)
{
    // The style lookup is applied first so that the parts exist to be hidden.
    ApplyStyleLookup();
    // The bars and the grip are left out of the style's paint: they come above the
    // content, once it is painted.
    bool* saved[] = { &FVDisablePaint, &FHDisablePaint, &FGDisablePaint };
    for (int i = 0; i < 3; ++i)
        if (fmx::TControl* part = paintedOnTop(i)) {
            *saved[i] = part->GetDisablePaint();
            part->SetDisablePaint(true);
        }
    // Each part gets back its own earlier DisablePaint value, also when the base paint throws.
    auto restore = [&] {
        for (int i = 0; i < 3; ++i)
            if (fmx::TControl* part = paintedOnTop(i))
                part->SetDisablePaint(*saved[i]);
    };
    try {
        TScrollBoxAdditions::PaintBackground(Canvas);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TScrollBox::PaintChildren(fmx::TCanvas& Canvas)
{
    // The content has been painted; the visible, non-transparent parts now go above it.
    TScrollBoxAdditions::PaintChildren(Canvas);
    for (int i = 0; i < 3; ++i) {
        fmx::TControl* part = paintedOnTop(i);
        if (!part || !part->IsVisibleInTree() || part->GetOpacity() <= 0)
            continue;
        // The part paints in its parent's place within the style.
        fmx::TControl* parent = part->ParentControl();
        const TPointF origin = parent ? styleOrigin(*parent) : TPointF {};
        fmx::TCanvasStateScope scope(Canvas);
        Canvas.Translate(origin.X, origin.Y);
        // The temporary canvas is cleared again whether or not the part's paint throws.
        part->SetTempCanvas(&Canvas);
        try {
            part->PaintTree(Canvas);
        } catch (...) {
            part->SetTempCanvas(nullptr);
            throw;
        }
        part->SetTempCanvas(nullptr);
    }
}

// ---- TScrollBox: layout --------------------------------------------------------------------

float TScrollBox::SceneScale() const
{
    // A missing scene or a non-positive scale counts as 1, so pixel snapping never divides by
    // zero.
    fmx::IScene* scene = Scene();
    const float scale = scene ? scene->GetSceneScale() : 1;
    return scale > 0 ? scale : 1;
}

// The calculator's position is snapped to the pixel grid; there is no position without a
// calculator.
TPointF TScrollBox::GetViewportPosition() const
{
    if (!FAniCalculations)
        return {};
    const float scale = SceneScale();
    const TPointF p = FAniCalculations->GetViewportPosition();
    return { onPixelGrid(p.X, scale), onPixelGrid(p.Y, scale) };
}

void TScrollBox::SetViewportPosition(const TPointF& Value)
{
    if (!FAniCalculations)
        return;
    const float scale = SceneScale();
    FAniCalculations->SetViewportPosition({ onPixelGrid(Value.X, scale), onPixelGrid(Value.Y, scale) });
}

// Gives the viewport's width, rounded, so 99.6 gives 100. Before a style provides the viewport, it
// falls back to the box's own width.
int TScrollBox::GetClientWidth()
{
    return int(rtl::Round(FContentLayout ? FContentLayout->PlatformGetWidth() : PlatformGetWidth()));
}

int TScrollBox::GetClientHeight()
{
    return int(rtl::Round(FContentLayout ? FContentLayout->PlatformGetHeight() : PlatformGetHeight()));
}

void TScrollBox::ForceRealignContent()
{
    // Clearing the cached size forces alignOnce to recompute the bounds. With a 0×0 viewport the
    // cached size already matches, and the cleared bounds stay empty.
    FCachedContentSize = {};
    FContentBounds = {};
    Realign();
}

void TScrollBox::Realign()
{
    // The base layout always runs. The box's own layout waits while loading, destroying, with
    // alignment disabled, during an update, or without the viewport and content.
    const bool skip = (ComponentState() & (rtl::csDestroying | rtl::csLoading)) || AlignDisabled() || IsUpdating()
        || !FContentLayout || !FContent;
    const bool disabled = GetDisablePaint();
    // Painting is held off during the layout and then returns to its earlier value, also on a
    // throw.
    SetDisablePaint(true);
    try {
        TScrollBoxAdditions::Realign();
        if (!skip)
            internalAlign();
    } catch (...) {
        SetDisablePaint(disabled);
        throw;
    }
    SetDisablePaint(disabled);
}

// The bounds start as the empty rectangle at the origin, so they always include it. For example,
// children at (8,12,58,42) and (-10,100,20,130) give (-10,0,58,130). Edge-aligned children and
// those anchored right or bottom stretch to the viewport's far edge, so they fill it in that
// direction without widening it.
TRectF TScrollBox::CalcContentBounds()
{
    if (!FContent || !FContentLayout)
        return {};
    const TRectF viewport = FContentLayout->LocalRect();
    // The bounds reach from the content's origin: children keep the place they were
    // given in the viewport (one at (8, 12) shows 8 and 12 pixels in, not at the corner);
    // children left of or above it widen them that way.
    TRectF bounds;
    for (int i = 0; i < FContent->ChildrenCount(); ++i) {
        auto* child = dynamic_cast<fmx::TControl*>(FContent->Children(i));
        // Hidden children and non-control objects do not count.
        if (!child || !child->GetVisible())
            continue;
        TRectF r = child->GetBoundsRect();
        const TAlignLayout align = child->GetAlign();
        const fmx::TAnchors anchors = child->GetAnchors();
        if (align == TAlignLayout::Top || align == TAlignLayout::Bottom || align == TAlignLayout::MostTop
            || align == TAlignLayout::MostBottom || (anchors & fmx::akRight))
            r.Right = viewport.Right;
        if (align == TAlignLayout::Left || align == TAlignLayout::Right || align == TAlignLayout::MostLeft
            || align == TAlignLayout::MostRight || (anchors & fmx::akBottom))
            r.Bottom = viewport.Bottom;
        bounds = { std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top), std::max(bounds.Right, r.Right),
            std::max(bounds.Bottom, r.Bottom) };
    }
    return bounds;
}

void TScrollBox::DoRealignContent(const TRectF& R)
{
    if (!FContent)
        return;
    // The content takes R, and then its children are laid out inside it.
    FContent->PlatformSetBounds(R.Left, R.Top, R.Width(), R.Height());
    FContent->Realign();
}

void TScrollBox::internalAlign()
{
    // While a layout runs, a nested call only marks it to run again, which stops recursion through
    // the calculator's DoChanged.
    if (FInInternalAlign) {
        // A change the calculator reports meanwhile (the viewport brought inside new
        // bounds) is laid out once this layout is done.
        FAlignAgain = true;
        return;
    }
    if (!FContentLayout || !FContent || !FAniCalculations)
        return;
    FInInternalAlign = true;
    try {
        // A layout that moved the viewport is done once more for the new place; a
        // calculator that kept reporting changes is given up after a few.
        for (int pass = 0; pass < 3; ++pass) {
            FAlignAgain = false;
            alignOnce();
            if (!FAlignAgain || !FContentLayout || !FContent)
                break;
        }
    } catch (...) {
        // The guard is reset on a throw as well; a stuck flag would turn every later layout into a
        // mere mark.
        FInInternalAlign = false;
        throw;
    }
    FInInternalAlign = false;
    // A position the scroll-bar objects kept while the box had no bars (one read from a
    // form resource) now has its bars and laid-out content to go to.
    for (TControlScrollBar* bar : { GetVertScrollBar(), GetHorzScrollBar() })
        if (bar)
            bar->ApplyKeptPosition();
}

// Measures the viewport, computes the content's bounds and scroll limits, and places the content.
// It then updates the bars and the grip, and reports a viewport move.
void TScrollBox::alignOnce()
{
    const float scale = SceneScale();
    // Hides the bars once the content is neither pressed nor moving fast.
    if (!FAniCalculations->GetDown() && FAniCalculations->LowVelocity())
        FAniCalculations->SetShown(false);

    TPointF origin;
    TPointF viewportPos;
    TSizeF viewport;
    bool contentChanged = false;
    // Showing a bar can narrow the viewport, which changes which bars are needed. The rounds
    // repeat until the measured viewport equals the one the bounds were last computed for, with at
    // most six rounds. For example, with 300-tall content, round 1 measures 200×100 and computes
    // the bounds. Round 2 shows the vertical bar; if the viewport then measures 186 wide, the
    // bounds are recomputed, and round 3 breaks.
    for (int round = 0; round < 6; ++round) {
        TRectF margins = FContentMargins;
        // A Contents-aligned viewport would ignore the frame, so the background's padding is added
        // to its margins.
        if (FContentLayout->GetAlign() == TAlignLayout::Contents && FBackground) {
            const TRectF& padding = FBackground->GetPadding();
            margins = { margins.Left + padding.Left, margins.Top + padding.Top, margins.Right + padding.Right,
                margins.Bottom + padding.Bottom };
        }
        FContentLayout->SetMargins(margins);
        origin = FContentLayout->GetPosition();
        viewport = { FContentLayout->PlatformGetWidth(), FContentLayout->PlatformGetHeight() };
        updateBarVisibility(viewport);
        viewportPos = GetViewportPosition();
        // The content sits at the viewport's origin minus the scroll position. For example, a
        // layout at (1,1) with the viewport at (30,0) puts it at (-29,1).
        origin = { origin.X - viewportPos.X, origin.Y - viewportPos.Y };
        if (AlignDisabled() && FBackground)
            FBackground->Realign();
        viewport = { FContentLayout->PlatformGetWidth(), FContentLayout->PlatformGetHeight() };
        if (viewport.Width == FCachedContentSize.Width && viewport.Height == FCachedContentSize.Height)
            break;
        FContentBounds = CalcContentBounds();
        FCachedContentSize = viewport;
        contentChanged = true;
    }

    if (contentChanged) {
        using TTarget = fmx::TAniCalculations::TTarget;
        using TTargetType = fmx::TAniCalculations::TTargetType;
        // Min is the bounds' top-left corner. Max is the bottom-right corner less the viewport,
        // never below Min. For example, bounds (0,0,500,300) with a 200×100 viewport give Max
        // (300,200), while bounds (0,0,150,80) give Max (0,0). Targets of other kinds are kept.
        std::vector<TTarget> targets {
            { TTargetType::Min, { FContentBounds.Left, FContentBounds.Top } },
            { TTargetType::Max,
                { std::max(FContentBounds.Left, FContentBounds.Right - viewport.Width),
                    std::max(FContentBounds.Top, FContentBounds.Bottom - viewport.Height) } },
        };
        for (const TTarget& target : FAniCalculations->GetTargets())
            if (target.TargetType != TTargetType::Min && target.TargetType != TTargetType::Max)
                targets.push_back(target);
        FAniCalculations->SetTargets(targets);
    }

    DoRealignContent({ origin.X, origin.Y, origin.X + FContentBounds.Width(), origin.Y + FContentBounds.Height() });

    // The bars are ranged after the content is placed, from the same position and bounds.
    if (fmx::TScrollBar* bar = VScrollBar())
        updateBarRange(bar, viewportPos.Y, FContentBounds.Top, FContentBounds.Bottom, viewport.Height);
    if (fmx::TScrollBar* bar = HScrollBar())
        updateBarRange(bar, viewportPos.X, FContentBounds.Left, FContentBounds.Right, viewport.Width);

    updateSizeGrip();

    const TPointF newPos { onPixelGrid(viewportPos.X, scale), onPixelGrid(viewportPos.Y, scale) };
    // The event fires when the content changed or the snapped position moved beyond the tolerance.
    // The stored position is updated before handlers run.
    if (contentChanged || !samePosition(newPos.X, FLastViewportPosition.X)
        || !samePosition(newPos.Y, FLastViewportPosition.Y)) {
        const TPointF old = FLastViewportPosition;
        FLastViewportPosition = newPos;
        ViewportPositionChange(old, newPos, contentChanged);
    }
    if (contentChanged)
        Repaint();
}

// For example, Position 50, bounds 0 to 300 and viewport 100 give Min 0, Max 300, Value 50 and
// SmallChange 20. A position beyond the bounds widens the range rather than being clamped:
// Position 250 gives Max 350. The bar's change event this raises is ignored by VScrollChange and
// HScrollChange during layout.
void TScrollBox::updateBarRange(fmx::TScrollBar* Bar, float Position, float Low, float High, float Viewport)
{
    // The range first, the value last, so that the value is kept within the new range.
    Bar->SetMin(std::min(Position, Low));
    Bar->SetMax(std::max(Position + Viewport, High));
    Bar->SetViewportSize(Viewport);
    Bar->SetValue(Position);
    Bar->SetSmallChange(Bar->GetViewportSize() / 5);
}

// For each direction, the idle bar of the pair is hidden. The bar in use takes the calculator's
// opacity and is enabled when the content is larger or bars auto-show. It is visible when
// ShowScrollBars holds and either the content is larger or AutoHide is off. For example, with
// AutoHide on, 300-tall content in a 100-tall viewport shows the bar, while 80-tall content hides
// it. With AutoHide off, the bar shows but is disabled.
void TScrollBox::updateBarVisibility(const TSizeF& ViewportSize)
{
    const bool autoShowing = FAniCalculations->GetAutoShowing();
    const float opacity = std::clamp(FAniCalculations->GetOpacity(), 0.0f, 1.0f);
    const struct {
        TScrollInfo* Info;
        float Viewport;
        float Content;
    } directions[] = {
        { FVScrollInfo, ViewportSize.Height, FContentBounds.Height() },
        { FHScrollInfo, ViewportSize.Width, FContentBounds.Width() },
    };
    for (const auto& d : directions) {
        if (fmx::TScrollBar* other = d.Info[autoShowing ? 0 : 1].Scroll)
            other->PlatformSetVisible(false);
        const TScrollInfo* info = infoInUse(d.Info, autoShowing);
        if (!info)
            continue;
        fmx::TScrollBar* bar = info->Scroll;
        const bool larger = d.Content > d.Viewport;
        bar->SetOpacity(opacity);
        bar->PlatformSetEnabled(larger || autoShowing);
        bar->PlatformSetVisible(FShowScrollBars && (larger || !FAutoHide));
        // Auto-showing bars only indicate and take no input; interactive bars are also locked.
        bar->SetHitTest(!autoShowing);
        bar->SetLocked(bar->GetHitTest());
    }
}

// A corner is reserved when both bars are visible, or when the grip is wanted and one bar is
// visible. Otherwise the grip is hidden and the bars get back their styled margins.
void TScrollBox::updateSizeGrip()
{
    const bool autoShowing = FAniCalculations->GetAutoShowing();
    const TScrollInfo* vInfo = infoInUse(FVScrollInfo, autoShowing);
    const TScrollInfo* hInfo = infoInUse(FHScrollInfo, autoShowing);
    fmx::TScrollBar* v = vInfo ? vInfo->Scroll : nullptr;
    fmx::TScrollBar* h = hInfo ? hInfo->Scroll : nullptr;
    const bool vVisible = v && v->GetVisible();
    const bool hVisible = h && h->GetVisible();
    const bool showGrip = FShowSizeGrip && FSizeGrip && FSizeGripParent && FSizeGripContent;
    if (!((vVisible && hVisible) || (showGrip && (vVisible || hVisible)))) {
        if (FSizeGrip)
            FSizeGrip->PlatformSetVisible(false);
        if (FSizeGripContent)
            FSizeGripContent->PlatformSetVisible(false);
        if (v)
            v->SetMargins(vInfo->Margins);
        if (h)
            h->SetMargins(hInfo->Margins);
        return;
    }
    // Reaching here means at least one bar is visible, so these fallbacks, and the vertical bar
    // used in the else branch below, are never null. For example, a 14-wide vertical bar with a
    // 14-tall horizontal bar gives a 14×14 corner.
    const float cornerHeight = h ? h->PlatformGetHeight() : v->PlatformGetWidth();
    const float cornerWidth = v ? v->PlatformGetWidth() : h->PlatformGetHeight();
    // A horizontal bar not at the bottom, or a vertical bar not at the right, moves the grip to
    // that corner.
    const bool hAtTop = h && !alignedBottom(hInfo->Align);
    const bool vAtLeft = v && !alignedRight(vInfo->Align);
    if (FSizeGrip) {
        FSizeGrip->SetAlign(hAtTop ? TAlignLayout::Top : TAlignLayout::Bottom);
        FSizeGrip->PlatformSetBounds(0, 0, cornerWidth, cornerHeight);
    }
    if (FSizeGripContent)
        FSizeGripContent->SetAlign(TAlignLayout::Contents);
    if (FSizeGripParent) {
        FSizeGripParent->SetAlign(vAtLeft ? TAlignLayout::Left : TAlignLayout::Right);
        FSizeGripParent->PlatformSetWidth(cornerWidth);
    }
    // When the horizontal bar shows, it is shortened by the corner's width on the vertical bar's
    // side and the vertical bar keeps its styled margins. Otherwise the vertical bar is shortened
    // by the corner's height.
    if (hVisible) {
        TRectF m = hInfo->Margins;
        if (vAtLeft)
            m.Left += cornerWidth;
        else
            m.Right += cornerWidth;
        h->SetMargins(m);
        if (v)
            v->SetMargins(vInfo->Margins);
    } else {
        TRectF m = vInfo->Margins;
        if (hAtTop)
            m.Top += cornerHeight;
        else
            m.Bottom += cornerHeight;
        v->SetMargins(m);
    }
    if (FSizeGripParent)
        FSizeGripParent->PlatformSetVisible(true);
    if (FSizeGripContent)
        FSizeGripContent->PlatformSetVisible(true);
    if (FSizeGrip) {
        FSizeGrip->SetOpacity(std::clamp(FAniCalculations->GetOpacity(), 0.0f, 1.0f));
        // Without ShowSizeGrip the corner stays reserved but empty. The grip works only for a box
        // aligned Client or Contents with the grip in the bottom-right corner.
        FSizeGrip->PlatformSetVisible(showGrip);
        const TAlignLayout align = GetAlign();
        FSizeGrip->PlatformSetEnabled(
            (align == TAlignLayout::Client || align == TAlignLayout::Contents) && !hAtTop && !vAtLeft);
    }
}

// Each of these setters ignores an unchanged value; a change re-lays out, which recomputes the
// bars and the grip.
void TScrollBox::SetAutoHide(bool Value)
{
    if (Value == FAutoHide)
        return;
    FAutoHide = Value;
    Realign();
}

void TScrollBox::SetShowScrollBars(bool Value)
{
    if (Value == FShowScrollBars)
        return;
    FShowScrollBars = Value;
    Realign();
}

void TScrollBox::SetShowSizeGrip(bool Value)
{
    if (Value == FShowSizeGrip)
        return;
    FShowSizeGrip = Value;
    Realign();
}

// ---- TScrollBox: the calculator ------------------------------------------------------------

void TScrollBox::UpdateAniCalculations()
{
    // The calculator is made on first use and never during destruction. Its settings are applied
    // inside one update, which is closed also on a throw.
    if (ComponentState() & rtl::csDestroying)
        return;
    if (!FAniCalculations)
        FAniCalculations = CreateAniCalculations();
    FAniCalculations->BeginUpdate();
    try {
        DoUpdateAniCalculations(FAniCalculations);
    } catch (...) {
        FAniCalculations->EndUpdate();
        throw;
    }
    FAniCalculations->EndUpdate();
}

void TScrollBox::DoUpdateAniCalculations(TScrollCalculations* Calculations)
{
    // The scrolling behaviours come from a style made for a touch platform or from the
    // platform's system information. No style here names a platform and Linux offers no
    // such service: there are none.
    Calculations->SetAnimation(false);
    Calculations->SetTouchTracking(0);
    Calculations->SetBoundsAnimation(false);
    Calculations->SetAutoShowing(false);
}

// ---- TScrollBox: scrolling -----------------------------------------------------------------

void TScrollBox::hBarChanged(rtl::TObject*)
{
    HScrollChange();
}

void TScrollBox::vBarChanged(rtl::TObject*)
{
    VScrollChange();
}

void TScrollBox::HScrollChange()
{
    // Values that the layout itself writes into the bars are ignored, so a layout does not move
    // the viewport it is showing.
    if (FInInternalAlign || !FAniCalculations)
        return;
    // The viewport moves on one axis to the bar's value; the other axis is left where it was.
    if (fmx::TScrollBar* bar = HScrollBar())
        SetViewportPosition({ bar->GetValue(), GetViewportPosition().Y });
    if (FOnHScrollChange)
        FOnHScrollChange(this);
}

void TScrollBox::VScrollChange()
{
    if (FInInternalAlign || !FAniCalculations)
        return;
    if (fmx::TScrollBar* bar = VScrollBar())
        SetViewportPosition({ GetViewportPosition().X, bar->GetValue() });
    if (FOnVScrollChange)
        FOnVScrollChange(this);
}

void TScrollBox::ViewportPositionChange(const TPointF& OldPosition, const TPointF& NewPosition,
    bool ContentSizeChanged)
{
    if (FOnViewportPositionChange)
        FOnViewportPositionChange(this, OldPosition, NewPosition, ContentSizeChanged);
}

// Only visible bars move. Each value is (Max - ViewportSize) / 2 with Min left out, so Max 300 and
// viewport 100 give 100.
void TScrollBox::Center()
{
    for (fmx::TScrollBar* bar : { VScrollBar(), HScrollBar() })
        if (bar && bar->GetVisible())
            bar->SetValue((bar->GetMax() - bar->GetViewportSize()) / 2);
}

// Subtracts the deltas, so a value of 50 with Dy 20 becomes 30. Hidden bars are left alone.
void TScrollBox::ScrollBy(float Dx, float Dy)
{
    if (fmx::TScrollBar* bar = VScrollBar(); bar && bar->GetVisible())
        bar->SetValue(bar->GetValue() - Dy);
    if (fmx::TScrollBar* bar = HScrollBar(); bar && bar->GetVisible())
        bar->SetValue(bar->GetValue() - Dx);
}

// ---- TScrollBox: input ---------------------------------------------------------------------

TPointF TScrollBox::toContentLayout(int X, int Y) const
{
    const TPointF absolute = LocalToAbsolute({ float(X), float(Y) });
    const TPointF layout = LocalToAbsolute(styleOrigin(*FContentLayout));
    return { std::round(absolute.X - layout.X), std::round(absolute.Y - layout.Y) };
}

fmx::TScrollBar* TScrollBox::barAt(int X, int Y) const
{
    // The vertical bar is tried first, so it wins where the two overlap. Only visible,
    // hit-testing, enabled bars count.
    for (fmx::TScrollBar* bar : { VScrollBar(), HScrollBar() }) {
        if (!bar || !bar->IsVisibleInTree() || !bar->GetHitTest() || !bar->AbsoluteEnabled())
            continue;
        const TPointF origin = styleOrigin(*bar);
        if (fmx::PtInRect({ origin.X, origin.Y, origin.X + bar->PlatformGetWidth(), origin.Y + bar->PlatformGetHeight() },
                { float(X), float(Y) }))
            return bar;
    }
    return nullptr;
}

void TScrollBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base handling runs for every button; only the left button scrolls.
    TScrollBoxAdditions::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    // A press on a bar drags or pages it.
    if (fmx::TScrollBar* bar = barAt(X, Y)) {
        FTrackingBar = bar;
        const TPointF origin = styleOrigin(*bar);
        // A bar press is forwarded in the bar's own coordinates, and the calculator is not pressed
        // at all.
        bar->TrackMouseDown(float(X) - origin.X, float(Y) - origin.Y);
        return;
    }
    if (!FContentLayout || !FAniCalculations)
        return;
    // Averaging is on only for presses that come from touch.
    FAniCalculations->SetAveraging(Shift & fmx::ssTouch);
    const TPointF p = toContentLayout(X, Y);
    FAniCalculations->MouseDown(p.X, p.Y);
}

void TScrollBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TScrollBoxAdditions::MouseMove(Shift, X, Y);
    // While a bar is tracked, every move goes to it alone.
    if (FTrackingBar) {
        const TPointF origin = styleOrigin(*FTrackingBar);
        FTrackingBar->TrackMouseMove(float(X) - origin.X, float(Y) - origin.Y);
        return;
    }
    if (!FContentLayout || !FAniCalculations || !FAniCalculations->GetDown())
        return;
    const TPointF p = toContentLayout(X, Y);
    FAniCalculations->MouseMove(p.X, p.Y);
    // The bars appear only once the calculator counts the press as a move.
    if (FAniCalculations->GetMoved())
        FAniCalculations->SetShown(true);
}

void TScrollBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base handling may run handlers that free the box; nothing is touched afterwards if they
    // did.
    TControlWatch watch(*this);
    TScrollBoxAdditions::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed() || Button != TMouseButton::mbLeft)
        return;
    // The tracked bar is cleared before the release is forwarded, so later moves go back to the
    // calculator.
    if (fmx::TScrollBar* bar = std::exchange(FTrackingBar, nullptr)) {
        const TPointF origin = styleOrigin(*bar);
        bar->TrackMouseUp(float(X) - origin.X, float(Y) - origin.Y);
        return;
    }
    if (!FContentLayout || !FAniCalculations)
        return;
    const TPointF p = toContentLayout(X, Y);
    FAniCalculations->MouseUp(p.X, p.Y);
    mouseReleased();
}

void TScrollBox::mouseReleased()
{
    // The bars stay while an inertial movement goes on.
    if (FAniCalculations->LowVelocity() || !FAniCalculations->GetAnimation())
        FAniCalculations->SetShown(false);
}

void TScrollBox::PlatformMouseWheel(TShiftState Shift, int WheelDelta, bool& Handled)
{
    TScrollBoxAdditions::PlatformMouseWheel(Shift, WheelDelta, Handled);
    // Nothing happens when the base handling took the wheel or the wheel is disabled; otherwise
    // Handled reports whether anything could scroll.
    if (Handled || FDisableMouseWheel || !FContentLayout || !FAniCalculations)
        return;
    Handled = scrollWheel(Shift, WheelDelta);
}

// Shift with the horizontal flag scrolls sideways, but only when the content is wider than the
// viewport. Otherwise taller content scrolls vertically and wider content horizontally. When
// nothing overflows, false is returned.
bool TScrollBox::scrollWheel(TShiftState Shift, int WheelDelta)
{
    const float viewportWidth = FContentLayout->PlatformGetWidth();
    const float viewportHeight = FContentLayout->PlatformGetHeight();
    const bool wider = FContentBounds.Width() > viewportWidth;
    const bool taller = FContentBounds.Height() > viewportHeight;
    bool horizontal;
    if (Shift & fmx::ssHorizontal) {
        if (!wider)
            return false;
        horizontal = true;
    } else if (taller) {
        horizontal = false;
    } else if (wider) {
        horizontal = true;
    } else {
        return false;
    }
    fmx::TScrollBar* bar = horizontal ? HScrollBar() : VScrollBar();
    // The step is the bar's SmallChange, which is a fifth of the viewport, or a fifth of the
    // viewport directly when there is no bar.
    const float step = bar ? bar->GetSmallChange() : (horizontal ? viewportWidth : viewportHeight) / 5;
    // For example, a step of 20 and a WheelDelta of 120 give an offset of -10; a positive delta
    // moves toward the start.
    const float offset = float(WheelDelta) / -240.0f * step;
    FAniCalculations->MouseWheel(horizontal ? offset : 0, horizontal ? 0 : offset);
    FAniCalculations->SetShown(true);
    return true;
}

void TScrollBox::PlatformGesture(const fmx::TGestureEventInfo& EventInfo, bool& Handled)
{
    // Gestures other than a pan go to the base handling.
    if (EventInfo.GestureID != fmx::igiPan) {
        TScrollBoxAdditions::PlatformGesture(EventInfo, Handled);
        return;
    }
    Handled = false;
    if (!FAniCalculations)
        return;
    const TPointF at = EventInfo.Location;
    // The start of a pan presses the calculator and leaves the direction open.
    if (EventInfo.Flags & fmx::gfBegin) {
        FAniCalculations->MouseDown(at.X, at.Y);
        FPanPoint = at;
        FPanDirection = TPanDirection::pdUndecided;
        return;
    }
    const float dx = at.X - FPanPoint.X;
    const float dy = at.Y - FPanPoint.Y;
    // The direction is fixed on the first later event, from the movement's angle to the
    // horizontal. dx 10, dy 8 gives about 38.7°, within 22° of 45, so both axes follow. dx 10, dy
    // 3 gives about 16.7°, which is horizontal. A first event with no movement gives 0° and fixes
    // vertical.
    if (FPanDirection == TPanDirection::pdUndecided) {
        const float angle = std::atan2(std::fabs(dy), std::fabs(dx)) * 180 / std::numbers::pi_v<float>;
        if (std::fabs(45 - angle) < 22)
            FPanDirection = TPanDirection::pdArbitrary;
        else if (std::fabs(dx) > std::fabs(dy))
            FPanDirection = TPanDirection::pdHorizontal;
        else
            FPanDirection = TPanDirection::pdVertical;
    }
    auto pan = [&Handled](fmx::TScrollBar* bar, float delta) {
        if (!bar || !bar->GetVisible())
            return;
        const float before = bar->GetValue();
        bar->SetValue(before - delta);
        // Handled is set only when a bar's value really changed.
        if (!samePosition(before, bar->GetValue()))
            Handled = true;
    };
    if (FPanDirection == TPanDirection::pdHorizontal || FPanDirection == TPanDirection::pdArbitrary)
        pan(HScrollBar(), dx);
    if (FPanDirection == TPanDirection::pdVertical || FPanDirection == TPanDirection::pdArbitrary)
        pan(VScrollBar(), dy);
    // The reference point advances only when something scrolled, so movement that is not used
    // keeps adding up.
    if (Handled) {
        FPanPoint = at;
        FAniCalculations->MouseMove(at.X, at.Y);
    }
    // The end of the pan releases the calculator whether or not this event scrolled.
    if (EventInfo.Flags & fmx::gfEnd)
        FAniCalculations->MouseUp(at.X, at.Y);
}

// ---- TScrollBoxAdditions -----------------------------------------------------------------

void TScrollBoxAdditions::Publish(rtl::TClassBuilder& builder)
{
    using T = TScrollBoxAdditions;
    // BorderStyle defaults to bsSingle; the bevel and background properties are published by name.
    builder.Enumeration(u"BorderStyle", TypeInfoBorderStyle(), &T::GetBorderStyle, &T::SetBorderStyle)
        .Default(int64_t(TBorderStyle::bsSingle));
    PublishCommon(builder, { u"BevelKind", u"BevelInner", u"BevelOuter", u"ParentBackground" });
}

}
