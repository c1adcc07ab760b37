// The page control and its tab sheets: the strip of tabs (or dots), the pages, the slide
// from one page to the next, and the styles that draw them.
#include "vlmac/ComCtrls.h"

#include "platform/fmx/Ani.h"
#include "platform/fmx/Application.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/TextLayout.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/ImgList.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

// Tabs far out of sight: the place of tabs that do not fit or are not shown.
constexpr float OutOfSight = 65535;
// The duration given to each page's slide animation.
constexpr double SlideDuration = 0.5;

bool isDesigning(const rtl::TComponent& component)
{
    return component.ComponentState() & rtl::csDesigning;
}

// A style part that shows whether its tab is the selected one.
class ISelectedLook {
public:
    virtual ~ISelectedLook() = default;
    // TTabSheet::showSelected calls this on every style part that has it, found by dynamic_cast.
    virtual void ShowSelected(bool Selected) = 0;
};

// Walks depth-first, each child before its own children, and does not visit the object itself.
void forEachDescendant(fmx::TFmxObject& object, const std::function<void(fmx::TFmxObject&)>& step)
{
    for (int i = 0; i < object.ChildrenCount(); ++i) {
        fmx::TFmxObject& child = *object.Children(i);
        step(child);
        forEachDescendant(child, step);
    }
}

// A tab's face: light grey, white while selected, with an edge.
class TTabFace : public fmx::TRectangle, public ISelectedLook {
    RTL_CLASS(TTabFace, fmx::TRectangle)
public:
    TTabFace(fmx::TFmxObject* parent, const char16_t* name) : TRectangle(nullptr)
    {
        SetStyleName(name);
        SetParent(parent);
        SetAlign(fmx::TAlignLayout::Contents);
        SetHitTest(false);
        Stroke().Color = 0xFFA0A0A0;
        // Faces start unselected, in grey.
        ShowSelected(false);
    }
    void ShowSelected(bool Selected) override
    {
        // Repainted at once, so a selection change shows without a relayout.
        Fill().Color = Selected ? fmx::TAlphaColors::White : 0xFFE4E4E4;
        Repaint();
    }
};

// A dot: a grey circle, dark while selected.
class TTabDot : public fmx::TControl, public ISelectedLook {
    RTL_CLASS(TTabDot, fmx::TControl)
public:
    // The dot is its own style root, built without a parent; RealignTabs gives each dot tab 8 x 8,
    // so the ellipse is a circle.
    TTabDot() : TControl(nullptr)
    {
        SetStyleName(u"tabdotstyle");
        SetHitTest(false);
    }
    void ShowSelected(bool Selected) override
    {
        FSelected = Selected;
        Repaint();
    }

protected:
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        // The canvas state is restored when the scope ends, so the fill set here does not leak to
        // later painting.
        fmx::TCanvasStateScope scope(*canvas);
        canvas->Fill().Kind = fmx::TBrushKind::Solid;
        canvas->Fill().Color = FSelected ? 0xFF404040 : 0xFFB0B0B0;
        canvas->FillEllipse(LocalRect());
    }

private:
    bool FSelected = false;
};

// The page control's look: a white page area with a grey edge ("background").
fmx::TControl* makeTabControlStyle()
{
    // TPageControl::ApplyStyle finds "background", and its padding narrows the width that
    // full-size tabs share.
    auto* root = rtl::New<fmx::TControl>(nullptr);
    root->SetStyleName(u"tabcontrolstyle");
    auto* background = rtl::New<fmx::TRectangle>(nullptr);
    background->SetStyleName(u"background");
    background->SetParent(root);
    background->SetAlign(fmx::TAlignLayout::Contents);
    background->SetHitTest(false);
    background->Stroke().Color = 0xFFA0A0A0;
    return root;
}

// A tab: a face for tabs on top and one for tabs below, an icon on the left and the
// centred text, 8 pixels clear of the sides and 3 of the top and bottom.
fmx::TControl* makeTabItemStyle()
{
    auto* root = rtl::New<fmx::TControl>(nullptr);
    root->SetStyleName(u"tabitemstyle");
    rtl::New<TTabFace>(root, u"top");
    auto* bottom = rtl::New<TTabFace>(root, u"bottom");
    // Only the top face shows at first; TTabSheet::ApplyStyle shows the face that matches the tab
    // position and hides the other.
    bottom->PlatformSetVisible(false);
    auto* icon = rtl::New<fmx::TImage>(nullptr);
    icon->SetStyleName(u"icon");
    icon->SetParent(root);
    icon->SetAlign(fmx::TAlignLayout::Left);
    icon->SetHitTest(false);
    // The icon takes no room until TTabSheet::UpdateIcon finds a bitmap.
    icon->PlatformSetWidth(0);
    auto* text = rtl::New<fmx::TText>(nullptr);
    text->SetStyleName(u"text");
    text->SetParent(root);
    text->SetAlign(fmx::TAlignLayout::Client);
    // This padding is counted into the measured tab size: CalcSize adds 8 + 8 to the text width
    // and 3 + 3 to its height.
    text->SetPadding({ 8, 3, 8, 3 });
    text->GetTextSettings().SetHorzAlign(fmx::TTextAlign::Center);
    return root;
}

fmx::TControl* makeTabDotStyle()
{
    return rtl::New<TTabDot>();
}

const rtl::TTypeInfo& typeInfoTabPosition()
{
    // The ordinals follow this order, and TabPosition's Default(0) is tpTop.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(
        u"TTabPosition", { u"tpTop", u"tpBottom", u"tpLeft", u"tpRight", u"tpNone", u"tpDots" });
    return type;
}

const rtl::TTypeInfo& typeInfoTabStyle()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TTabStyle", { u"tsTabs", u"tsButtons", u"tsFlatButtons" });
    return type;
}

}

// ---- TPageControlContent, TPageControlContentTabList, TTabItemContent ----------------

TPageControlContent::TPageControlContent(TPageControl* PageControl) : TContent(PageControl), FPageControl(PageControl)
{
}

// With dots, RealignTabs gives the strip a size of 0 x 0, so its tabs are tested one by one, the
// last child first, as it is drawn on top; otherwise the base test applies.
fmx::TControl* TPageControlContent::ObjectAtPoint(const fmx::TPointF& Absolute)
{
    if (GetVisible() && FPageControl->GetTabPosition() == TTabPosition::tpDots)
        for (int i = ChildrenCount() - 1; i >= 0; --i)
            if (auto* tab = dynamic_cast<fmx::TControl*>(Children(i)))
                if (fmx::TControl* hit = tab->ObjectAtPoint(Absolute))
                    return hit;
    return TContent::ObjectAtPoint(Absolute);
}

// The base adds the child first; anything that is not a tab moves on to the page control's holder
// for other controls.
void TPageControlContent::DoAddObject(fmx::TFmxObject* Child)
{
    TContent::DoAddObject(Child);
    auto* tab = dynamic_cast<TTabSheet*>(Child);
    if (!tab) {
        // Only tabs live in the strip.
        if (fmx::TControl* noItems = FPageControl->FNoItemsContent)
            Child->SetParent(noItems);
        return;
    }
    // The page lies in the page control's area, outside the tab (which clips what it holds).
    if (tab->FContent)
        tab->FContent->SetParent(FPageControl);
    // During an update the realign is left for later.
    if (!FPageControl->IsUpdating())
        FPageControl->Realign();
}

void TPageControlContent::DoRemoveObject(fmx::TFmxObject* Child)
{
    TContent::DoRemoveObject(Child);
    auto* tab = dynamic_cast<TTabSheet*>(Child);
    // While the page control is being destroyed, nothing is moved back or recounted.
    if (!tab || (FPageControl->ComponentState() & rtl::csDestroying))
        return;
    // The page goes back into its tab, so it leaves together with the tab.
    if (tab->FContent && tab->FContent->GetParent() == FPageControl)
        tab->FContent->SetParent(tab);
    if (FPageControl->loading())
        return;
    // The active index follows the selected tab: a tab leaving before it shifts it, and
    // the active tab leaving leaves none active (never another tab shown as active).
    if (FPageControl->FTabIndex >= 0) {
        int selected = -1;
        for (int i = 0; i < ChildrenCount(); ++i)
            if (auto* other = dynamic_cast<TTabSheet*>(Children(i)); other && other->FIsSelected)
                selected = i;
        FPageControl->FTabIndex = selected;
    }
    tab->FIsSelected = false;
    if (!FPageControl->IsUpdating())
        FPageControl->Realign();
}

void TPageControlContent::ContentChanged()
{
    // The check on FRealigningTabs stops the strip's own changes during RealignTabs from starting
    // another one; loading and destroying are skipped too.
    if (!FPageControl->loading() && !FPageControl->FRealigningTabs
        && !(FPageControl->ComponentState() & rtl::csDestroying))
        FPageControl->RealignTabs();
}

int TPageControlContentTabList::Count() const
{
    // The list holds at most one entry, the active page, and only while there are pages;
    // GetItem(0) can still be null when no page is active.
    return FPageControl.PageCount() > 0 ? 1 : 0;
}

TTabSheet* TPageControlContentTabList::GetItem(int Index) const
{
    return Index == 0 ? FPageControl.GetActivePage() : nullptr;
}

// Made without an owner; the tab holds it through FContent.
TTabItemContent::TTabItemContent(TTabSheet* TabItem) : TContent(nullptr), FTabItem(TabItem) { }

void TTabItemContent::BeforeDestruction()
{
    // Both sides cut the link: the tab's FContent is nulled so the tab does not free the page a
    // second time.
    if (FTabItem)
        std::exchange(FTabItem, nullptr)->FContent = nullptr;
    TContent::BeforeDestruction();
}

// ---- TCustomIconMultiResBitmap -------------------------------------------------------

void TCustomIconMultiResBitmap::DefineProperties(rtl::TFiler& Filer)
{
    // Reads the PNG data for scale 1 and scale 2 from the stream; with no writer, these are only
    // read.
    Filer.DefineBinaryProperty(u"CustomIcon.Bitmap.PNG",
        [this](rtl::TStream& stream) { LoadScaleFromStream(1.0f, stream); }, nullptr, false);
    Filer.DefineBinaryProperty(u"CustomIcon.BitmapHiRes.PNG",
        [this](rtl::TStream& stream) { LoadScaleFromStream(2.0f, stream); }, nullptr, false);
}

void TCustomIconMultiResBitmap::Update(const fmx::TBitmap*)
{
    // During loading or destruction the tab's icon is not refreshed.
    if (FTabItem && !(FTabItem->ComponentState() & (rtl::csLoading | rtl::csDestroying)))
        FTabItem->UpdateIcon();
}

// ---- TTabSheet -------------------------------------------------------------------------

// ---- TTabSheetFont ----------------------------------------------------------------------

rtl::String TTabSheetFont::GetFamily() const
{
    // Every accessor here forwards to the tab's own text settings; the font object holds no value
    // itself.
    return FTab.GetTextSettings().GetFontFamily();
}

void TTabSheetFont::SetFamily(const rtl::String& Value)
{
    FTab.GetTextSettings().SetFontFamily(Value);
}

float TTabSheetFont::GetSize() const
{
    return float(FTab.GetTextSettings().GetFontSize());
}

void TTabSheetFont::SetSize(float Value)
{
    FTab.GetTextSettings().SetFontSize(Value);
}

int TTabSheetFont::GetStyle() const
{
    return FTab.GetTextSettings().GetFontStyle();
}

void TTabSheetFont::SetStyle(int Value)
{
    FTab.GetTextSettings().SetFontStyle(Value);
}

void TTabSheetFont::Publish(rtl::TClassBuilder& builder)
{
    // The types are built once; the set type is a set of the four style flags.
    static const rtl::TTypeInfo styleElement =
        rtl::TTypeInfo::Enumeration(u"TFontStyle", { u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut" });
    static const rtl::TTypeInfo style = rtl::TTypeInfo::SetOf(u"TFontStyles", styleElement);
    // A fresh text setting's family and size are not written.
    builder.Text(u"Family", &TTabSheetFont::GetFamily, &TTabSheetFont::SetFamily).Stored([](const rtl::TObject* o) {
        // The family is written only when it differs from a fresh font's, and the size likewise
        // below.
        return static_cast<const TTabSheetFont*>(o)->GetFamily() != fmx::TFont().Family;
    });
    builder.Float(u"Size", &TTabSheetFont::GetSize, &TTabSheetFont::SetSize).Stored([](const rtl::TObject* o) {
        return static_cast<const TTabSheetFont*>(o)->GetSize() != fmx::TFont().Size;
    });
    // The empty set (0) is not written.
    builder.Set(u"Style", style, &TTabSheetFont::GetStyle, &TTabSheetFont::SetStyle).Default(0);
}

// ---- TTabSheet -------------------------------------------------------------------------

TTabSheet::TTabSheet(rtl::TComponent* AOwner) : TTextControl(AOwner)
{
    // These helper objects are owned by the tab and deleted in the destructor.
    FCustomIcon = new TCustomIconMultiResBitmap(this);
    FFont = new TTabSheetFont(*this);
    FMargins = new fmx::TControlSidesProperty(*this, &fmx::TControl::GetMargins, &fmx::TControl::SetMargins);
    FPadding = new fmx::TControlSidesProperty(*this, &fmx::TControl::GetPadding, &fmx::TControl::SetPadding);
    FPosition = new fmx::TControlPointProperty(
        *this, &fmx::TControl::GetPosition, &fmx::TControl::SetPosition, fmx::TPointF { 0, 0 }, true);
    // The tab's page: a child of the tab until the page control takes it, hidden until the tab is
    // the active one.
    FContent = rtl::New<TTabItemContent>(this);
    FContent->SetParent(this);
    FContent->SetHitTest(false);
    FContent->PlatformSetVisible(false);
    // Captions stay on one line, centred.
    GetTextSettings().SetWordWrap(false);
    GetTextSettings().SetHorzAlign(fmx::TTextAlign::Center);
    SetHitTest(true);
}

void TTabSheet::BeforeDestruction()
{
    // The link is cut before the page is freed, so the page's BeforeDestruction does not write
    // back into this tab.
    if (FContent) {
        FContent->FTabItem = nullptr;
        rtl::Free(std::exchange(FContent, nullptr));
    }
    TTextControl::BeforeDestruction();
}

TTabSheet::~TTabSheet()
{
    // Only the helper objects are deleted here; the page is already freed in BeforeDestruction.
    delete FPosition;
    delete FPadding;
    delete FMargins;
    delete FFont;
    delete FCustomIcon;
}

void TTabSheet::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TTextControl::GetChildren(Proc, Root);
    // The controls on the page are streamed as this tab's children.
    if (FContent)
        TWinControl::GetChildControls(*FContent, Proc, Root);
}

void TTabSheet::DefineProperties(rtl::TFiler& Filer)
{
    TTextControl::DefineProperties(Filer);
    DefineExplicitBounds(Filer, FExplicitBounds);
    // DesignSize is read as a list of two integers and kept; nothing writes it.
    Filer.DefineProperty(u"DesignSize", [this](rtl::TReader& reader) {
        reader.ReadListBegin();
        FDesignSize.X = reader.ReadInteger();
        FDesignSize.Y = reader.ReadInteger();
        reader.ReadListEnd();
    }, nullptr, false);
    FCustomIcon->DefineProperties(Filer);
}

TPageControl* TTabSheet::GetTabControl() const
{
    // Walks up through the parents and returns the nearest page control; a tab in the strip
    // reaches it one step up.
    for (fmx::TFmxObject* p = GetParent(); p; p = p->GetParent())
        if (auto* pageControl = dynamic_cast<TPageControl*>(p))
            return pageControl;
    return nullptr;
}

void TTabSheet::PlatformSetVisible(bool Value)
{
    // The change is worked out before the base call alters the visibility.
    const bool changed = Value != GetVisible();
    TTextControl::PlatformSetVisible(Value);
    if (!changed)
        return;
    TPageControl* pageControl = GetTabControl();
    if (Value) {
        // A tab that becomes visible gets a new layout, and then OnShow runs.
        if (pageControl)
            pageControl->Realign();
        if (FOnShow)
            FOnShow(this);
        return;
    }
    // A hidden tab is unselected, and if it was the active one, no page is left active.
    SetIsSelected(false);
    if (pageControl && pageControl->GetActivePage() == this)
        pageControl->SetActivePage(nullptr);
}

void TTabSheet::SetCaption(const rtl::String& Value)
{
    // The hotkey marker is stripped before the text is set; Caption itself is not stored, only
    // Text.
    SetText(StripHotkey(Value));
}

void TTabSheet::SetIsSelected(bool Value)
{
    // There is no equality check: each call repaints the looks and refreshes the icon.
    FIsSelected = Value;
    showSelected();
    UpdateIcon();
}

void TTabSheet::showSelected()
{
    // The style root and every part below it that has ISelectedLook is updated: both faces for a
    // tab item, the root itself for a dot.
    if (fmx::TControl* style = GetResourceLink()) {
        if (auto* look = dynamic_cast<ISelectedLook*>(style))
            look->ShowSelected(FIsSelected);
        forEachDescendant(*style, [&](fmx::TFmxObject& part) {
            if (auto* look = dynamic_cast<ISelectedLook*>(&part))
                look->ShowSelected(FIsSelected);
        });
    }
}

int TTabSheet::GetPageIndex() const
{
    TPageControl* pageControl = GetTabControl();
    // A tab that does not sit directly in a page control's strip has no page index (-1).
    if (!pageControl || GetParent() != pageControl->Strip())
        return -1;
    return pageControl->Strip()->ChildIndex(this);
}

void TTabSheet::SetPageIndex(int Value)
{
    TPageControl* pageControl = GetTabControl();
    if (!pageControl || GetParent() != pageControl->Strip())
        return;
    TTabSheet* active = pageControl->GetActivePage();
    // The active index is read back after the move. For example, with A, B, C and C active at 2,
    // moving A to 2 makes C index 1, so FTabIndex becomes 1.
    SetIndex(Value);
    // The active tab stays active wherever it went.
    if (active)
        pageControl->FTabIndex = active->GetPageIndex();
    pageControl->Realign();
}

void TTabSheet::SetTabVisible(bool Value)
{
    FTabVisible = Value;
    // The tab's visibility goes through PlatformSetVisible, so hiding a tab also unselects it and
    // can clear the active page.
    PlatformSetVisible(Value);
    if (TPageControl* pageControl = GetTabControl())
        pageControl->RealignTabs();
}

void TTabSheet::SetAutoSize(bool Value)
{
    // An unchanged value does nothing; a change lays out the strip again.
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    if (TPageControl* pageControl = GetTabControl())
        pageControl->RealignTabs();
}

void TTabSheet::UpdateIcon()
{
    if (!FIconObject)
        return;
    // The tab's custom icon is copied into the style's icon element.
    FIconObject->GetMultiResBitmap().Assign(FCustomIcon);
    // The icon takes room beside the text only while there is a picture.
    if (auto* icon = dynamic_cast<fmx::TControl*>(FIconObject)) {
        const fmx::TBitmap* bitmap = FCustomIcon->BestBitmap(1);
        // The width is the bitmap's width, capped at 16, plus 4: a 32-pixel bitmap gives 20, no
        // bitmap gives 0.
        icon->PlatformSetWidth(bitmap ? float(std::min(bitmap->Width(), 16)) + 4 : 0);
    }
}

void TTabSheet::ApplyStyle()
{
    TTextControl::ApplyStyle();
    fmx::TControl* style = GetResourceLink();
    auto* top = dynamic_cast<fmx::TControl*>(FindStyleResource(u"top"));
    auto* bottom = dynamic_cast<fmx::TControl*>(FindStyleResource(u"bottom"));
    // With both faces present, the bottom one is used for tabs below the pages and the other is
    // hidden; otherwise the whole style is the item style.
    if (top && bottom) {
        TPageControl* pageControl = GetTabControl();
        const bool below = pageControl && pageControl->GetTabPosition() == TTabPosition::tpBottom;
        FItemStyle = below ? bottom : top;
        (below ? top : bottom)->PlatformSetVisible(false);
    } else {
        FItemStyle = style;
    }
    if (FItemStyle) {
        FItemStyle->PlatformSetVisible(true);
        // The style's side margins become the offsets that RealignTabs applies to the first and
        // last tabs.
        FLeftOffset = FItemStyle->GetMargins().Left;
        FRightOffset = FItemStyle->GetMargins().Right;
    }
    FIconObject = dynamic_cast<fmx::IMultiResBitmapObject*>(FindStyleResource(u"icon"));
    UpdateIcon();
    // After a new style, the icon and the selected look are set again from the tab's state.
    showSelected();
}

void TTabSheet::FreeStyle()
{
    // The pointers into the old style are cleared before the base frees it.
    FItemStyle = nullptr;
    FIconObject = nullptr;
    TTextControl::FreeStyle();
}

void TTabSheet::CalcSize()
{
    // A re-entry guard, cleared on both the normal and the exception paths.
    if (FSizeCalculating)
        return;
    FSizeCalculating = true;
    try {
        ApplyStyleLookup();
        if (FItemStyle) {
            FLeftOffset = FItemStyle->GetMargins().Left;
            FRightOffset = FItemStyle->GetMargins().Right;
        }
        FAutoWidth = 0;
        FAutoHeight = 0;
        if (fmx::TText* text = GetTextObject()) {
            // Measured as one line of its own size, whatever the text element's alignment.
            fmx::TTextLayout layout;
            layout.BeginUpdate();
            layout.SetFont(text->GetTextSettings().GetFont());
            layout.SetText(GetText());
            layout.SetMaxSize({ 1e6f, 1e6f });
            layout.SetHorizontalAlign(fmx::TTextAlign::Leading);
            layout.SetVerticalAlign(fmx::TTextAlign::Leading);
            layout.EndUpdate();
            const fmx::TRectF padding = text->GetPadding();
            // For example, text 40 x 15 inside the item style's padding of 8, 3, 8, 3 measures 56
            // x 21.
            FAutoWidth = layout.TextWidth() + padding.Left + padding.Right;
            FAutoHeight = layout.TextHeight() + padding.Top + padding.Bottom;
        }
    } catch (...) {
        FSizeCalculating = false;
        throw;
    }
    FSizeCalculating = false;
}

float TTabSheet::AutoWidth()
{
    // Without AutoSize, the tab's own width is used as it is.
    if (!FAutoSize)
        return PlatformGetWidth();
    // A width of 0 counts as not yet measured, so text that measures 0 is measured again on each
    // call.
    if (FAutoWidth == 0)
        CalcSize();
    return FAutoWidth;
}

float TTabSheet::AutoHeight()
{
    if (!FAutoSize)
        return PlatformGetHeight();
    if (FAutoHeight == 0)
        CalcSize();
    return FAutoHeight;
}

void TTabSheet::DoTextChanged()
{
    TTextControl::DoTextChanged();
    // The cached sizes are reset; they are measured again at once only when the tab is in a page
    // control.
    FAutoWidth = 0;
    FAutoHeight = 0;
    if (TPageControl* pageControl = GetTabControl()) {
        CalcSize();
        pageControl->RealignTabs();
    }
}

void TTabSheet::DoAddObject(fmx::TFmxObject* Child)
{
    TTextControl::DoAddObject(Child);
    // The page itself and animations stay on the tab; any other child moves on to the page.
    if (!FContent || Child == FContent || dynamic_cast<fmx::TAnimation*>(Child))
        return;
    if (auto* control = dynamic_cast<fmx::TControl*>(Child); control && isDesigning(*this)) {
        const fmx::TPointF p = control->GetPosition();
        // At design time a control dropped at a negative position is moved to 0 on that axis.
        control->SetPosition({ std::max(0.0f, p.X), std::max(0.0f, p.Y) });
    }
    Child->SetParent(FContent);
}

void TTabSheet::Loaded()
{
    TTextControl::Loaded();
    // The tab order of the controls on the page is set once loading is done.
    if (FContent)
        TWinControl::FixupTabOrders(*FContent);
}

void TTabSheet::PlatformMouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y)
{
    // A left click activates this tab; a tab not directly in the strip gives index -1, which
    // leaves no tab active.
    if (Button == fmx::TMouseButton::mbLeft)
        if (TPageControl* pageControl = GetTabControl())
            pageControl->SetTabIndex(GetPageIndex());
    TTextControl::PlatformMouseDown(Button, Shift, X, Y);
}

void TTabSheet::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TTabSheet>);
    builder.Boolean(u"AutoSize", &TTabSheet::GetAutoSize, &TTabSheet::SetAutoSize).Default(1);
    builder.Boolean(u"IsSelected", &TTabSheet::GetIsSelected, &TTabSheet::SetIsSelected).Default(0);
    // PageIndex and Caption are derived from other values, so they are not written; Text carries
    // the caption.
    builder.Integer(u"PageIndex", &TTabSheet::GetPageIndex, &TTabSheet::SetPageIndex).Stored(false);
    builder.Text(u"Caption", &TTabSheet::GetCaption, &TTabSheet::SetCaption).Stored(false);
    builder.Integer(u"ImageIndex", &TTabSheet::GetImageIndex, &TTabSheet::SetImageIndex).Default(-1);
    builder.Event(u"OnShow", &TTabSheet::GetOnShow, &TTabSheet::SetOnShow);
    builder.Boolean(u"TabVisible", &TTabSheet::GetTabVisible, &TTabSheet::SetTabVisible).Default(1);
    builder.Text(u"Text", &TTabSheet::GetText, &TTabSheet::SetText);
    builder.Boolean(u"WordWrap", &TTabSheet::GetWordWrap, &TTabSheet::SetWordWrap).Default(0);
    builder.Text(u"StyleLookup", &TTabSheet::GetStyleLookup, &TTabSheet::SetStyleLookup);
    builder.Float(u"Width", &TTabSheet::GetWidthValue, &TTabSheet::SetWidthValue);
    builder.Float(u"Height", &TTabSheet::GetHeightValue, &TTabSheet::SetHeightValue);
    builder.Enumeration(u"TextAlign", fmx::TypeInfoTextAlign(), &TTabSheet::GetTextAlign, &TTabSheet::SetTextAlign)
        .Default(int64_t(fmx::TTextAlign::Center));
    builder.Enumeration(u"VertTextAlign", fmx::TypeInfoTextAlign(), &TTabSheet::GetVertTextAlign,
        &TTabSheet::SetVertTextAlign)
        .Default(int64_t(fmx::TTextAlign::Center));
    builder.Object(u"Font", &TTabSheet::GetFontObject);
    builder.Set(u"StyledSettings", fmx::TypeInfoStyledSettings(), &TTabSheet::GetStyledSettings,
        &TTabSheet::SetStyledSettings)
        .Default(fmx::DefaultStyledSettings);
    builder.Object(u"Margins", &TTabSheet::GetMarginsObject);
    builder.Object(u"Padding", &TTabSheet::GetPaddingObject);
    builder.Object(u"Position", &TTabSheet::GetPositionObject);
    // Opacity is written only when it is not 1.
    builder.Float(u"Opacity", &fmx::TControl::GetOpacity, &fmx::TControl::SetOpacity)
        .Stored([](const rtl::TObject* o) { return static_cast<const TTabSheet*>(o)->GetOpacity() != 1; });
    builder.Float(u"RotationAngle", &TTabSheet::GetRotationAngle, &TTabSheet::SetRotationAngle);
    builder.Event(u"OnClick", &fmx::TControl::GetOnClick, &fmx::TControl::SetOnClick);
    builder.Event(u"OnDblClick", &fmx::TControl::GetOnDblClick, &fmx::TControl::SetOnDblClick);
    builder.Event(u"OnMouseDown", &fmx::TControl::GetOnMouseDown, &fmx::TControl::SetOnMouseDown);
    builder.Event(u"OnMouseMove", &fmx::TControl::GetOnMouseMove, &fmx::TControl::SetOnMouseMove);
    builder.Event(u"OnMouseUp", &fmx::TControl::GetOnMouseUp, &fmx::TControl::SetOnMouseUp);
    builder.Event(u"OnMouseWheel", &fmx::TControl::GetOnMouseWheel, &fmx::TControl::SetOnMouseWheel);
    builder.Event(u"OnPaint", &fmx::TControl::GetOnPaint, &fmx::TControl::SetOnPaint);
}

// ---- TPageControl ----------------------------------------------------------------------

TPageControl::TPageControl(rtl::TComponent* AOwner) : TCustomTabControl(AOwner)
{
    FControlStyle |= csParentBackground;
    FIsStyledControl = true;
    FContent = rtl::New<TPageControlContent>(this);
    FContent->SetParent(this);
    FContent->SetHitTest(false);
    // The holder for children that are neither tabs nor pages; RealignTabs gives it the strip's
    // bounds.
    FNoItemsContent = rtl::New<fmx::TContent>(this);
    FNoItemsContent->SetParent(this);
    FNoItemsContent->SetHitTest(false);
    // -1 means no active tab.
    FTabIndex = -1;
    FTabPosition = TTabPosition::tpTop;
    SetBounds(0, 0, 200, 200);
    // A tab stop, and so able to take the focus: the two flags go together.
    SetTabStop(true);
    // The link calls ImageListChange when the image list changes; it is unregistered in
    // BeforeDestruction and deleted in the destructor.
    FImageChangeLink = new TChangeLink();
    FImageChangeLink->OnChange = rtl::TNotifyEvent(this, &TPageControl::ImageListChange);
}

TPageControl::~TPageControl()
{
    delete std::exchange(FImageChangeLink, nullptr);
}

void TPageControl::BeforeDestruction()
{
    // Unregistered here, while the image list and the link both still exist.
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink);
    TCustomTabControl::BeforeDestruction();
}

void TPageControl::Loaded()
{
    TCustomTabControl::Loaded();
    // During loading SetActivePage only stored the index; the selected looks follow it here.
    forEachTab([&](TTabSheet& tab) { tab.SetIsSelected(&tab == GetActivePage()); });
    Realign();
}

int TPageControl::PageCount() const
{
    // Every strip child counts, including tabs that are hidden.
    return FContent ? FContent->ChildrenCount() : 0;
}

TTabSheet* TPageControl::GetTabItem(int Index) const
{
    // Out of range, or a child that is not a tab, gives null.
    if (Index < 0 || Index >= PageCount())
        return nullptr;
    return dynamic_cast<TTabSheet*>(FContent->Children(Index));
}

void TPageControl::forEachTab(const std::function<void(TTabSheet&)>& Step) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (TTabSheet* tab = GetTabItem(i))
            Step(*tab);
}

bool TPageControl::ownPart(const fmx::TFmxObject* Child) const
{
    // The strip, the holder and the tabs' pages are the control's own parts; DoAddObject leaves
    // them where they are.
    return Child == FContent || Child == FNoItemsContent || dynamic_cast<const TTabItemContent*>(Child);
}

void TPageControl::DoAddObject(fmx::TFmxObject* Child)
{
    TCustomTabControl::DoAddObject(Child);
    // This returns early while the constructor has not yet made both containers.
    if (!FContent || !FNoItemsContent || ownPart(Child) || dynamic_cast<fmx::TAnimation*>(Child))
        return;
    if (auto* tab = dynamic_cast<TTabSheet*>(Child)) {
        tab->SetParent(FContent);
        // At design time the first tab added becomes the active one, but not while loading.
        if (isDesigning(*this) && !GetActivePage() && !loading())
            SetActivePage(tab);
        return;
    }
    TTabSheet* active = GetActivePage();
    // Other controls go onto the active page, or into the holder when no page is active.
    Child->SetParent(active && active->Content() ? static_cast<fmx::TControl*>(active->Content()) : FNoItemsContent);
}

int TPageControl::GetActivePageIndex() const
{
    return GetActivePage() ? FTabIndex : -1;
}

void TPageControl::SetActivePageIndex(int Value)
{
    // Any index out of range means no active page.
    SetTabIndex(Value >= 0 && Value < PageCount() ? Value : -1);
}

void TPageControl::SetActivePage(TTabSheet* Value)
{
    // A tab that is not in this strip gives -1. While loading, only the index is stored, and
    // Loaded applies the selection.
    const int index = Value && Value->GetParent() == FContent ? FContent->ChildIndex(Value) : -1;
    if (loading()) {
        FTabIndex = index;
        return;
    }
    SetTabIndex(index);
}

void TPageControl::SetTabIndex(int Value)
{
    // An unchanged index does nothing and fires no OnChange.
    if (Value == FTabIndex)
        return;
    if (TTabSheet* old = GetTabItem(FTabIndex))
        old->SetIsSelected(false);
    FTabIndex = Value;
    if (TTabSheet* tab = GetTabItem(FTabIndex))
        tab->SetIsSelected(true);
    // The old tab is unselected and the new one selected before the realign shows the new page;
    // OnChange comes last.
    Realign();
    Change();
}

void TPageControl::Change()
{
    if (FOnChange)
        FOnChange(this);
}

void TPageControl::SetTabPosition(TTabPosition Value)
{
    if (Value == FTabPosition)
        return;
    const TTabPosition old = FTabPosition;
    FTabPosition = Value;
    // Leaving dots gives the tabs their default style again; entering dots gives each tab the dot
    // style.
    if (old == TTabPosition::tpDots)
        forEachTab([](TTabSheet& tab) { tab.SetStyleLookup(u""); });
    if (Value == TTabPosition::tpDots)
        forEachTab([](TTabSheet& tab) { tab.SetStyleLookup(u"tabdotstyle"); });
    // Outside loading, each tab rebuilds its style, so ApplyStyle chooses the face for the new
    // position.
    if (!loading())
        forEachTab([](TTabSheet& tab) {
            tab.NeedStyleLookup();
            tab.ApplyStyleLookup();
        });
    Realign();
}

void TPageControl::SetTabHeight(float Value)
{
    // A height fixed by the style's "TabHeight" element blocks any change.
    if (FFixedTabHeight || Value == FTabHeight)
        return;
    FTabHeight = Value;
    forEachTab([&](TTabSheet& tab) { tab.PlatformSetHeight(Value); });
    Realign();
}

void TPageControl::SetFullSize(bool Value)
{
    if (Value == FFullSize)
        return;
    FFullSize = Value;
    Realign();
}

void TPageControl::SetMultiLine(bool Value)
{
    // There is no equality check, so each call recreates the window and realigns.
    FMultiLine = Value;
    RecreateWnd();
    Realign();
}

void TPageControl::SetStyle(TTabStyle Value)
{
    if (Value == FStyle)
        return;
    // Only tsTabs lets the parent's background show; the style value itself is not used for
    // drawing here.
    SetParentBackground(Value == TTabStyle::tsTabs);
    FStyle = Value;
}

void TPageControl::SetImages(TCustomImageList* Value)
{
    if (Value == FImages)
        return;
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink);
        // The free notification lets Notification drop the reference when the list is destroyed.
        FImages->FreeNotification(this);
    }
    forEachTab([](TTabSheet& tab) { tab.UpdateIcon(); });
}

void TPageControl::ImageListChange(rtl::TObject* Sender)
{
    if (Sender == FImages)
        forEachTab([](TTabSheet& tab) { tab.UpdateIcon(); });
}

void TPageControl::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TCustomTabControl::Notification(AComponent, Operation);
    if (Operation == rtl::TOperation::opRemove && AComponent == FImages)
        FImages = nullptr;
}

void TPageControl::ApplyStyle()
{
    TCustomTabControl::ApplyStyle();
    FBackground = dynamic_cast<fmx::TControl*>(FindStyleResource(u"background"));
    // A "FullSize" element in the style turns full-size tabs on; freeing the style does not turn
    // them off again.
    if (FindStyleResource(u"FullSize"))
        FFullSize = true;
    // A style may fix the tab height: its "TabHeight" element's height.
    if (auto* tabHeight = dynamic_cast<fmx::TControl*>(FindStyleResource(u"TabHeight"))) {
        // The height is set before the flag, because SetTabHeight returns early once the height is
        // fixed.
        SetTabHeight(tabHeight->PlatformGetHeight());
        FFixedTabHeight = true;
    }
    forEachTab([](TTabSheet& tab) {
        tab.NeedStyleLookup();
        tab.ApplyStyleLookup();
    });
    RealignTabs();
}

void TPageControl::FreeStyle()
{
    FBackground = nullptr;
    // The fixed height is released, so the next style can set its own.
    FFixedTabHeight = false;
    TCustomTabControl::FreeStyle();
}

void TPageControl::RealignTabs()
{
    if (FRealigningTabs || !FContent)
        return;
    // While loading or destroying, the strip just collapses to no height.
    if (loading() || (ComponentState() & rtl::csDestroying)) {
        FContent->PlatformSetHeight(0);
        return;
    }
    FRealigningTabs = true;
    try {
        const float width = PlatformGetWidth(), height = PlatformGetHeight();
        std::vector<TTabSheet*> visible;
        // Only visible tabs are laid out; hidden ones keep their last bounds.
        forEachTab([&](TTabSheet& tab) {
            if (tab.GetVisible())
                visible.push_back(&tab);
        });

        // 1. The row height, and the rows tabs wrap into.
        float rowHeight = 0;
        int rows = 1;
        float sum = 0;
        for (TTabSheet* tab : visible) {
            const fmx::TRectF m = tab->GetMargins();
            // The row height is the tallest visible tab, margins included, cut to a whole number.
            rowHeight = std::max(rowHeight, std::trunc(tab->AutoHeight() + m.Top + m.Bottom));
            if (FMultiLine) {
                const float w = std::round(tab->AutoWidth() + m.Left + m.Right);
                sum += w;
                // Rows counted by widths: with a width of 200 and three tabs 80 wide, the sum
                // reaches 240 at the third tab, so rows becomes 2 and the next row starts at 80.
                if (sum > width) {
                    ++rows;
                    sum = w;
                }
            }
        }
        // 2. The strip's height.
        rowHeight = std::max(rowHeight, 5.0f);
        if (!visible.empty() && FTabHeight > 0)
            rowHeight = FTabHeight;
        if (visible.empty())
            rowHeight = 0;
        const float stripHeight = rowHeight * float(rows);

        // 3. The width of each tab sharing the whole strip.
        float fullWidth = width;
        if (FBackground)
            fullWidth = width - FBackground->GetPadding().Left - FBackground->GetPadding().Right;
        if (FFullSize && !visible.empty())
            fullWidth = std::round(fullWidth / float(visible.size()));

        // 4. The strip.
        switch (FTabPosition) {
        case TTabPosition::tpTop: FContent->PlatformSetBounds(0, 0, width, stripHeight); break;
        case TTabPosition::tpBottom: FContent->PlatformSetBounds(0, height - stripHeight, width, stripHeight); break;
        case TTabPosition::tpNone:
        case TTabPosition::tpDots: FContent->PlatformSetBounds(0, 0, 0, 0); break;
        case TTabPosition::tpLeft:
        // With tabs on the left or right the strip keeps whatever bounds it had.
        case TTabPosition::tpRight: break;
        }
        const fmx::TRectF strip = FContent->GetBoundsRect();
        FNoItemsContent->PlatformSetBounds(strip.Left, strip.Top, strip.Width(), strip.Height());
        // The holder is hidden with no tabs or with dots, where the strip has no area.
        FNoItemsContent->PlatformSetVisible(FTabPosition != TTabPosition::tpNone && FTabPosition != TTabPosition::tpDots);

        // At design time tabs with no position are shown as dots too, so they can still be picked.
        if (FTabPosition == TTabPosition::tpDots || (FTabPosition == TTabPosition::tpNone && isDesigning(*this))) {
            // 5. Dots, 8 x 8 every 10 pixels, centred near the bottom.
            float x = (width - 10.0f * float(PageCount())) / 2;
            const float y = height - 20;
            for (TTabSheet* tab : visible) {
                tab->PlatformSetBounds(x + 1, y + 1, 8, 8);
                x += 10;
            }
        } else if (FTabPosition == TTabPosition::tpNone) {
            // At run time, tabs with no position are moved out of sight.
            for (TTabSheet* tab : visible)
                tab->SetPosition({ OutOfSight, tab->GetPosition().Y });
        } else {
            // 6. Tabs in rows.
            const float rowStep = stripHeight / float(rows);
            float x = 0, y = 0;
            std::vector<TTabSheet*> row;
            // The tabs of a finished row share what is left of the width.
            auto widenRow = [&] {
                if (row.empty())
                    return;
                const float extra = (width - x) / float(row.size());
                float shift = 0;
                for (TTabSheet* tab : row) {
                    const fmx::TRectF b = tab->GetBoundsRect();
                    tab->PlatformSetBounds(b.Left + shift, b.Top, b.Width() + extra, b.Height());
                    shift += extra;
                }
            };
            for (size_t i = 0; i < visible.size(); ++i) {
                TTabSheet* tab = visible[i];
                const fmx::TRectF m = tab->GetMargins();
                // Only the first tab is pulled left by its style's left offset, and only the last
                // tab is widened by its right offset.
                const float offL = i == 0 ? tab->LeftOffset() : 0;
                const float offR = i + 1 == visible.size() ? tab->RightOffset() : 0;
                // A new row starts only in multi-line mode, and only once the current row holds a
                // tab and the next one would pass the width.
                if (FMultiLine && rows >= 2 && !row.empty()
                    && x + m.Left + tab->AutoWidth() + m.Right > width) {
                    widenRow();
                    row.clear();
                    x = 0;
                    y += rowStep;
                }
                if (FFullSize) {
                    float w = fullWidth + offR;
                    // A full-size tab that would pass the strip's right edge is cut to the width
                    // that is left, never below 0.
                    if (x + m.Left + offL + fullWidth - offR > width)
                        w = width - (offL + x + m.Left - offR);
                    tab->PlatformSetBounds(x + m.Left - offL, y + m.Top, std::max(0.0f, w),
                        std::max(0.0f, stripHeight - m.Top - m.Bottom));
                } else {
                    // A tab that is not full size takes its own measured width and one row's
                    // height.
                    tab->PlatformSetBounds(x + m.Left - offL, y + m.Top, tab->AutoWidth(), rowStep);
                }
                row.push_back(tab);
                // The next tab starts after this one's actual width and margins, with the offsets
                // taken back out.
                x = x - offL + m.Left + tab->PlatformGetWidth() + m.Right + offR;
                // On a single line, a tab that ends past the width is moved out of sight, even
                // when it starts inside.
                if (!FFullSize && !FMultiLine && x > width)
                    tab->SetPosition({ OutOfSight, tab->GetPosition().Y });
            }
            // The last row is widened too, and only when tabs wrapped.
            if (FMultiLine && rows >= 2)
                widenRow();
        }
    } catch (...) {
        FRealigningTabs = false;
        throw;
    }
    FRealigningTabs = false;
}

fmx::TRectF TPageControl::pageArea() const
{
    const fmx::TRectF padding = fmx::TControl::GetPadding();
    // For example, a 200 x 200 control with no padding and a 22-high strip at the top gives a page
    // area from 0, 22 to 200, 200.
    fmx::TRectF area { padding.Left, padding.Top, PlatformGetWidth() - padding.Right,
        PlatformGetHeight() - padding.Bottom };
    const float strip = FContent->PlatformGetHeight();
    if (FTabPosition == TTabPosition::tpTop)
        area.Top += strip;
    else if (FTabPosition == TTabPosition::tpBottom || FTabPosition == TTabPosition::tpLeft
        || FTabPosition == TTabPosition::tpRight)
        area.Bottom -= strip;
    return area;
}

void TPageControl::placePage(TTabSheet& Tab)
{
    TTabItemContent* page = Tab.FContent;
    // Only a page that the page control holds is placed; one still inside its tab is left alone.
    if (!page || page->GetParent() != this)
        return;
    // Only the active page of a visible tab is shown; every other page is hidden.
    const bool active = &Tab == GetActivePage() && Tab.GetVisible();
    page->PlatformSetVisible(active);
    if (!active)
        return;
    const fmx::TRectF area = pageArea();
    const fmx::TRectF m = page->GetMargins();
    fmx::TPointF origin { area.Left + m.Left, area.Top + m.Top };
    // Tabs on the left or right have no layout of their own: the page keeps its place.
    if (FTabPosition == TTabPosition::tpLeft || FTabPosition == TTabPosition::tpRight)
        origin = page->GetPosition();
    page->PlatformSetBounds(origin.X, origin.Y, std::max(0.0f, area.Width() - m.Left - m.Right),
        std::max(0.0f, area.Height() - m.Top - m.Bottom));
    // The page lays out its own controls at the new size.
    page->Realign();
}

void TPageControl::Realign()
{
    // Skipped while a slide runs, so the animated positions are not overwritten, and also while
    // the containers are missing or a realign is already running.
    if (FTransitionRunning || FRealigning || !FContent || !FNoItemsContent)
        return;
    FRealigning = true;
    try {
        // The tabs come first, because pageArea reads the height of the strip they set.
        RealignTabs();
        forEachTab([&](TTabSheet& tab) { placePage(tab); });
        // The style's page area lies beside the strip.
        if (fmx::TControl* root = GetResourceLink()) {
            const fmx::TRectF m = root->GetMargins();
            const float w = PlatformGetWidth(), h = PlatformGetHeight();
            const float strip = FContent->PlatformGetHeight();
            // The style root goes below a top strip or fills the whole control with no tabs; with
            // other positions it stays where it was.
            if (FTabPosition == TTabPosition::tpTop)
                root->PlatformSetBounds(m.Left, strip + m.Top, std::max(0.0f, w - m.Left - m.Right),
                    std::max(0.0f, h - strip - m.Top - m.Bottom));
            else if (FTabPosition == TTabPosition::tpNone)
                root->PlatformSetBounds(0, 0, w, h);
        }
        TCustomTabControl::Realign();
    } catch (...) {
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

void TPageControl::PaintChildren(fmx::TCanvas& Canvas)
{
    // During a slide, the leaving and the entering page are drawn over the normal children.
    if (FTransitionRunning) {
        TCustomTabControl::PaintChildren(Canvas);
        for (TTabSheet* tab : FTransitionTabs)
            if (tab && tab->FContent)
                tab->FContent->PaintTree(Canvas);
        return;
    }
    if (FTabPosition == TTabPosition::tpDots) {
        TCustomTabControl::PaintChildren(Canvas);
        // The strip is empty: the dots are painted where they lie, over the page.
        fmx::TCanvasStateScope scope(Canvas);
        // The dots are painted after the other children, offset by the strip's origin, because
        // their bounds are relative to the strip.
        Canvas.Translate(FContent->GetPosition().X, FContent->GetPosition().Y);
        forEachTab([&](TTabSheet& tab) { tab.PaintTree(Canvas); });
        return;
    }
    TTabSheet* active = GetActivePage();
    fmx::TControl* activePage = active ? active->FContent : nullptr;
    for (int i = 0; i < ChildrenCount(); ++i) {
        auto* child = dynamic_cast<fmx::TControl*>(Children(i));
        if (child && child != activePage && child != FNoItemsContent)
            child->PaintTree(Canvas);
    }
    // The holder is painted after the other children and the active page last, so the active page
    // lies on top.
    FNoItemsContent->PaintTree(Canvas);
    if (activePage)
        activePage->PaintTree(Canvas);
}

void TPageControl::SetActiveTabWithTransition(TTabSheet* Tab, TTabTransition Transition,
    TTabTransitionDirection Direction)
{
    TTabSheet* old = GetActivePage();
    // A slide needs a page to leave and another to enter.
    if (Transition == TTabTransition::ttNone || !Tab || !old || old == Tab || !old->FContent || !Tab->FContent
        || Tab->GetParent() != FContent) {
        SetActivePage(Tab);
        return;
    }
    TTabItemContent* oldPage = old->FContent;
    TTabItemContent* newPage = Tab->FContent;
    // The new page's controls get their looks before they move.
    forEachDescendant(*newPage, [](fmx::TFmxObject& object) {
        if (auto* styled = dynamic_cast<fmx::TStyledControl*>(&object))
            styled->ApplyStyleLookup();
    });
    const fmx::TRectF from = oldPage->GetBoundsRect();
    const int x0 = int(std::lround(from.Left));
    const int w = int(std::lround(from.Width()));
    // The flag is set before SetActivePage, so its Realign returns early and leaves the pages
    // where the slide puts them.
    FTransitionRunning = true;
    fmx::TIntAnimation* entering = nullptr;
    try {
        SetActivePage(Tab);
        FTransitionTabs[0] = old;
        FTransitionTabs[1] = Tab;
        // For example, a page at 0 that is 200 wide with tdNormal: the new page runs from 200 to 0
        // and the old one from 0 to -200; the other direction mirrors this.
        const int shift = Direction == TTabTransitionDirection::tdNormal ? w : -w;
        // The new page waits beside the old one, where it comes from.
        newPage->PlatformSetBounds(float(x0 + shift), from.Top, from.Width(), from.Height());
        newPage->Realign();
        // Both pages are shown for the slide, although the new page is the active one.
        oldPage->PlatformSetVisible(true);
        newPage->PlatformSetVisible(true);
        auto slide = [](fmx::TControl& page, int start, int stop) {
            // Any earlier slide on this page is stopped first, and the start position is set
            // before the animation starts from it.
            fmx::TAnimator::StopPropertyAnimation(page, u"Position.X");
            page.SetPosition({ float(start), page.GetPosition().Y });
            auto* animation = rtl::New<fmx::TIntAnimation>(nullptr);
            animation->SetParent(&page);
            animation->SetPropertyName(u"Position.X");
            animation->SetInterpolation(fmx::TInterpolationType::Linear);
            animation->SetDuration(SlideDuration);
            animation->SetStartFromCurrent(true);
            animation->SetStopValue(stop);
            return animation;
        };
        fmx::TIntAnimation* leaving = slide(*oldPage, x0, x0 - shift);
        // The leaving animation frees itself; the entering one is waited for here and then freed.
        leaving->SetAutoFreeOnFinish(true);
        entering = slide(*newPage, x0 + shift, x0);
        leaving->Start();
        entering->Start();
        // The call blocks until the entering page has arrived.
        fmx::TAnimator::WaitAnimation(*entering);
        rtl::Free(std::exchange(entering, nullptr));
    } catch (...) {
        // On failure the entering animation is freed and the slide state is cleared before the
        // error goes on.
        if (entering)
            rtl::Free(entering);
        FTransitionTabs[0] = FTransitionTabs[1] = nullptr;
        FTransitionRunning = false;
        throw;
    }
    FTransitionTabs[0] = FTransitionTabs[1] = nullptr;
    FTransitionRunning = false;
    // With the flag cleared, the realign puts the pages in their final places and hides the old
    // one.
    Realign();
    fmx::Application().ProcessMessages();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const
{
    const int count = PageCount();
    if (count == 0)
        return nullptr;
    int start = CurPage && CurPage->GetParent() == FContent ? FContent->ChildIndex(CurPage) : -1;
    // With no current page, going forward starts at the last page, so the first step lands on 0;
    // going back starts at 0 and lands on the last page.
    if (start < 0)
        start = GoForward ? count - 1 : 0;
    int i = start;
    do {
        // The index wraps: with 3 pages, going forward from 2 gives 0, and going back from 0 gives
        // 2.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* tab = GetTabItem(i);
        if (!CheckTabVisible || (tab && tab->GetTabVisible()))
            return tab;
    } while (i != start);
    // When no tab is TabVisible, the start tab comes back, even though it is not TabVisible.
    return GetTabItem(start);
}

void TPageControl::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TPageControl>);
    builder.Boolean(u"FullSize", &TPageControl::GetFullSize, &TPageControl::SetFullSize).Default(0);
    builder.Object(u"ActivePage", &TPageControl::GetActivePage, &TPageControl::SetActivePage);
    builder.Object(u"Images", &TPageControl::GetImages, &TPageControl::SetImages);
    builder.Boolean(u"MultiLine", &TPageControl::GetMultiLine, &TPageControl::SetMultiLine).Default(0);
    builder.Enumeration(u"Style", typeInfoTabStyle(), &TPageControl::GetStyle, &TPageControl::SetStyle).Default(0);
    builder.Float(u"TabHeight", &TPageControl::GetTabHeight, &TPageControl::SetTabHeight).Default(0);
    // TabIndex is not written; ActivePage is stored instead, as a reference to the tab.
    builder.Integer(u"TabIndex", &TPageControl::GetTabIndex, &TPageControl::SetTabIndex).Stored(false);
    builder.Enumeration(u"TabPosition", typeInfoTabPosition(), &TPageControl::GetTabPosition,
        &TPageControl::SetTabPosition).Default(0);
    builder.Event(u"OnChange", &TPageControl::GetOnChange, &TPageControl::SetOnChange);
    PublishCommon(builder, { u"BiDiMode", u"Constraints", u"DockSite", u"DoubleBuffered", u"DragCursor",
        u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentBiDiMode", u"ParentDoubleBuffered", u"ParentFont",
        u"ParentShowHint", u"ShowHint", u"TabOrder", u"Touch", u"Visible", u"OnContextPopup",
        u"OnMouseActivate", u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp",
        u"OnDragDrop", u"OnDragOver", u"OnStartDrag", u"OnEndDrag", u"OnDockDrop", u"OnDockOver",
        u"OnGetSiteInfo", u"OnUnDock", u"OnStartDock", u"OnEndDock", u"OnGesture", u"OnEnter", u"OnExit",
        u"OnResize" });
    // The TabStop default of 1 matches the constructor.
    PublishCommon(builder, u"TabStop").Default(1);
}

void TPageControl::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    TCustomTabControl::GetChildren(Proc, Root);
    forEachTab([&](TTabSheet& Tab) {
        // Only tabs owned by the root are streamed here; then come the controls in the holder.
        if (Tab.Owner() == Root)
            Proc(&Tab);
    });
    if (FNoItemsContent)
        GetChildControls(*FNoItemsContent, Proc, Root);
}

// ---- styles ----------------------------------------------------------------------------

void RegisterPageControlStyles(bool Register)
{
    // True registers the three style makers under the names their roots carry; false removes all
    // three names.
    if (Register) {
        fmx::TStyleManager::RegisterStyle(u"tabcontrolstyle", makeTabControlStyle);
        fmx::TStyleManager::RegisterStyle(u"tabitemstyle", makeTabItemStyle);
        fmx::TStyleManager::RegisterStyle(u"tabdotstyle", makeTabDotStyle);
    } else {
        fmx::TStyleManager::UnregisterStyle(u"tabcontrolstyle");
        fmx::TStyleManager::UnregisterStyle(u"tabitemstyle");
        fmx::TStyleManager::UnregisterStyle(u"tabdotstyle");
    }
}

}
