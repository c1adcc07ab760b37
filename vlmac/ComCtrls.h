// VLMac.ComCtrls: the common controls of the VCL interface: the tool bar (a tool window
// adding nothing), the progress bar and the status bar (drawn by their styles), and the
// unit's start-up.
//
// Section index (sources by topic, same header):
//   [toolbar]   TToolBar                                     ComCtrls.cpp
//   [progress]  TProgressBar                                 ComCtrls.Bars.cpp
//   [status]    TStatusPanel, TStatusPanels, TStatusBar      ComCtrls.Bars.cpp
//   [pictured]  TCustomUpDown, TUpDown, TTrackBar            ComCtrls.cpp
//   [pages]     TPageControl, TTabSheet and their parts      ComCtrls.Pages.cpp
#pragma once

#include "platform/fmx/MultiResBitmap.h"
#include "platform/fmx/TextControl.h"
#include "platform/rtl/Collection.h"
#include "vlmac/ToolWin.h"
#include "vlmac/VLOSXControls.h"

#include <functional>

namespace vlmac {

// ---- [toolbar] -------------------------------------------------------------------------

class TToolBar : public TToolWindow {
    RTL_CLASS(TToolBar, TToolWindow)
public:
    using TToolWindow::TToolWindow;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [progress] ------------------------------------------------------------------------

enum class TProgressBarOrientation : uint8_t { pbHorizontal, pbVertical };
enum class TProgressBarStyle : uint8_t { pbstNormal, pbstMarquee };

// A bar whose style's indicator shows Position / Max of the track.
class TProgressBar : public TWinControl {
    RTL_CLASS(TProgressBar, TWinControl)
public:
    // 150 x the scroll-bar height, 0..100, step 10.
    explicit TProgressBar(rtl::TComponent* AOwner);
    void AfterConstruction() override;
    // Sizes the indicator to the fraction of the track, then the inherited layout.
    void Realign() override;
    void DefineProperties(rtl::TFiler& Filer) override;

    // Position + Step, not limited.
    void StepIt() { SetPosition(FPosition + FStep); }
    // Position + Delta, not limited.
    void StepBy(int Delta) { SetPosition(FPosition + Delta); }

    int GetMin() const { return FMin; }
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    void SetMax(int Value);
    int GetPosition() const { return FPosition; }
    // Stored as it is, shown at once.
    void SetPosition(int Value);
    int GetStep() const { return FStep; }
    void SetStep(int Value) { FStep = Value; }
    TProgressBarOrientation GetOrientation() const { return FOrientation; }
    // Swaps width and height (not while loading).
    void SetOrientation(TProgressBarOrientation Value);
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    TProgressBarStyle GetStyle() const { return FStyle; }
    void SetStyle(TProgressBarStyle Value) { FStyle = Value; }
    int GetMarqueeInterval() const { return FMarqueeInterval; }
    void SetMarqueeInterval(int Value) { FMarqueeInterval = Value; }

protected:
    void ApplyStyle() override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    TProgressBarOrientation FOrientation = TProgressBarOrientation::pbHorizontal;
    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    int FStep = 10;
    bool FSmooth = false;
    int FMarqueeInterval = 10;
    TProgressBarStyle FStyle = TProgressBarStyle::pbstNormal;
    bool FRealigning = false;
};

// ---- [status] --------------------------------------------------------------------------

class TCustomStatusBar;

// A panel of a status bar; it carries nothing and nothing draws it.
class TStatusPanel : public rtl::TCollectionItem {
    RTL_CLASS(TStatusPanel, rtl::TCollectionItem)
public:
    using TCollectionItem::TCollectionItem;
    bool FUpdateNeeded = false;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// The status bar's panels, of the class its bar names.
class TStatusPanels : public rtl::TCollection {
    RTL_CLASS(TStatusPanels, rtl::TCollection)
public:
    // Items of the bar's panel class (TStatusPanel without a bar).
    explicit TStatusPanels(TCustomStatusBar* StatusBar);
    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    // The item (nullptr: a new one of the bar) put at Index, or last for a negative one.
    TStatusPanel* AddItem(TStatusPanel* Item, int Index);
    TStatusPanel* Insert(int Index) { return AddItem(nullptr, Index); }
    TStatusPanel* Items(int Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }
    rtl::TPersistent* GetOwner() const override;
    TCustomStatusBar* StatusBar() const { return FStatusBar; }

protected:
    void Update(rtl::TCollectionItem* Item) override;

private:
    TCustomStatusBar* FStatusBar;
};

using TStatusPanelClass = rtl::TClass;
using TSBCreatePanelClassEvent = rtl::TEvent<void(TCustomStatusBar* Sender, TStatusPanelClass& PanelClass)>;

// A bottom-aligned bar drawn by its style, with a size grip and a panel collection.
class TCustomStatusBar : public TWinControl {
    RTL_CLASS(TCustomStatusBar, TWinControl)
public:
    // 22 high, aligned to the bottom, a size grip, no panels.
    explicit TCustomStatusBar(rtl::TComponent* AOwner);
    ~TCustomStatusBar() override;
    void DefineProperties(rtl::TFiler& Filer) override;

    // ---- New virtual operations, in slot order
    // A new panel of the panel class (which OnCreatePanelClass may replace).
    virtual TStatusPanel* CreatePanel();
    virtual TStatusPanels* CreatePanels();
    virtual TStatusPanelClass GetPanelClass() { return TStatusPanel::StaticClassType(); }

    // Panels draw nothing: these only note that nothing is pending.
    void UpdatePanel(int Index, bool Repaint);
    void UpdatePanels(bool UpdateRects, bool UpdateText) { }

    TStatusPanels* GetPanels() const { return FPanels; }
    void SetPanels(TStatusPanels* Value) { FPanels->Assign(Value); }
    bool GetSizeGrip() const { return FSizeGrip; }
    // A change looks the style up again.
    void SetSizeGrip(bool Value);
    const TSBCreatePanelClassEvent& GetOnCreatePanelClass() const { return FOnCreatePanelClass; }
    void SetOnCreatePanelClass(const TSBCreatePanelClassEvent& e) { FOnCreatePanelClass = e; }

protected:
    void ApplyStyle() override;

private:
    TStatusPanels* FPanels = nullptr;
    bool FSizeGrip = true;
    bool FSizeGripValid = false;
    TSBCreatePanelClassEvent FOnCreatePanelClass;
};

class TStatusBar : public TCustomStatusBar {
    RTL_CLASS(TStatusBar, TCustomStatusBar)
public:
    using TCustomStatusBar::TCustomStatusBar;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [pictured] ------------------------------------------------------------------------

class TCustomUpDown : public TVLCustomUpDown {
    RTL_CLASS(TCustomUpDown, TVLCustomUpDown)
public:
    using TVLCustomUpDown::TVLCustomUpDown;
};

class TUpDown : public TCustomUpDown {
    RTL_CLASS(TUpDown, TCustomUpDown)
public:
    using TCustomUpDown::TCustomUpDown;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TTrackBar : public TVLTrackBar {
    RTL_CLASS(TTrackBar, TVLTrackBar)
public:
    using TVLTrackBar::TVLTrackBar;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [pages] ---------------------------------------------------------------------------

class TCustomImageList;
class TChangeLink;
class TPageControl;
class TTabSheet;

enum class TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight, tpNone, tpDots };
enum class TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };
enum class TTabTransition : uint8_t { ttNone, ttSlide };
enum class TTabTransitionDirection : uint8_t { tdNormal, tdReversed };

class TCustomTabControl : public TWinControl {
    RTL_CLASS(TCustomTabControl, TWinControl)
public:
    using TWinControl::TWinControl;

protected:
    TTabStyle FStyle = TTabStyle::tsTabs;
};

// The strip of a page control: the parent of its tab sheets. A tab arriving or leaving
// realigns the page control; any other child is handed to the area that holds controls
// while no page is active.
class TPageControlContent : public fmx::TContent {
    RTL_CLASS(TPageControlContent, fmx::TContent)
public:
    explicit TPageControlContent(TPageControl* PageControl);
    // Dots lie outside the strip (which is then empty): they are hit wherever they are.
    fmx::TControl* ObjectAtPoint(const fmx::TPointF& Absolute) override;

protected:
    void DoAddObject(fmx::TFmxObject* Child) override;
    void DoRemoveObject(fmx::TFmxObject* Child) override;
    void ContentChanged() override;

private:
    TPageControl* FPageControl;
};

// The strip as one tab stop: one entry (the active tab) while the page control has tabs.
class TPageControlContentTabList {
public:
    explicit TPageControlContentTabList(TPageControl& PageControl) : FPageControl(PageControl) { }
    int Count() const;
    // The active tab (nullptr when none is active) for index 0, else nullptr.
    TTabSheet* GetItem(int Index) const;
    // 0 for any control.
    int IndexOf(const fmx::TControl*) const { return 0; }
    // Refused: the strip's entry is its active tab.
    bool Add(fmx::TControl*) { return false; }

private:
    TPageControl& FPageControl;
};

// The page of a tab sheet: the parent of the controls on it.
class TTabItemContent : public fmx::TContent {
    RTL_CLASS(TTabItemContent, fmx::TContent)
public:
    explicit TTabItemContent(TTabSheet* TabItem);
    // Tells its tab that it is gone.
    void BeforeDestruction() override;
    TTabSheet* TabItem() const { return FTabItem; }

private:
    friend class TTabSheet;
    TTabSheet* FTabItem;
};

// A tab's own picture at scales 1 and 2; each change is copied into the tab's icon.
class TCustomIconMultiResBitmap : public fmx::TFixedMultiResBitmap {
    RTL_CLASS(TCustomIconMultiResBitmap, fmx::TFixedMultiResBitmap)
public:
    explicit TCustomIconMultiResBitmap(TTabSheet* TabItem) : FTabItem(TabItem) { }
    // Reads "CustomIcon.Bitmap.PNG" (scale 1) and "CustomIcon.BitmapHiRes.PNG" (scale 2)
    // of the tab's form text; they are never written.
    void DefineProperties(rtl::TFiler& Filer) override;

protected:
    void Update(const fmx::TBitmap* Item) override;

private:
    TTabSheet* FTabItem;
};

using TTabSheetShowEvent = rtl::TNotifyEvent;

// The font of a tab's text as form texts give it: family, size and style of the tab's own
// text settings.
class TTabSheetFont : public rtl::TPersistent {
    RTL_CLASS(TTabSheetFont, rtl::TPersistent)
public:
    explicit TTabSheetFont(fmx::TTextControl& Tab) : FTab(Tab) { }
    rtl::String GetFamily() const;
    void SetFamily(const rtl::String& Value);
    float GetSize() const;
    void SetSize(float Value);
    // Bit 0 bold, 1 italic, 2 underline, 3 strike-out.
    int GetStyle() const;
    void SetStyle(int Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    fmx::TTextControl& FTab;
};

// A page of a page control: the tab (a text control in the strip) and its page, which
// holds the controls put on the tab sheet.
class TTabSheet : public fmx::TTextControl {
    RTL_CLASS(TTabSheet, fmx::TTextControl)
public:
    explicit TTabSheet(rtl::TComponent* AOwner);
    // Frees the page (and the controls on it) and the icon.
    void BeforeDestruction() override;
    ~TTabSheet() override;
    rtl::String GetDefaultStyleLookupName() const override { return u"TabItemStyle"; }
    void DefineProperties(rtl::TFiler& Filer) override;
    // The windowed controls on the page take the tab order they were read with.
    void Loaded() override;
    // Showing realigns the page control and fires OnShow; hiding unselects the tab and,
    // for the active tab, leaves the page control without one.
    void PlatformSetVisible(bool Value) override;

    // The nearest page control among the parents.
    TPageControl* GetTabControl() const;
    // The page (nullptr only while it is being freed).
    TTabItemContent* Content() const { return FContent; }

    rtl::String GetCaption() const { return GetText(); }
    // The text without its accelerator marks ("&Options" shows "Options").
    void SetCaption(const rtl::String& Value);
    bool GetIsSelected() const { return FIsSelected; }
    // Stores and shows the selected look; updates the icon.
    void SetIsSelected(bool Value);
    // The index in the page control's strip; -1 without page control. Setting moves the tab.
    int GetPageIndex() const;
    void SetPageIndex(int Value);
    int GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value) { FImageIndex = Value; }
    bool GetTabVisible() const { return FTabVisible; }
    // Stores, sets Visible and realigns the strip.
    void SetTabVisible(bool Value);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TCustomIconMultiResBitmap& CustomIcon() const { return *FCustomIcon; }
    // Copies the custom icon into the style's icon element.
    void UpdateIcon();
    const TTabSheetShowEvent& GetOnShow() const { return FOnShow; }
    void SetOnShow(const TTabSheetShowEvent& e) { FOnShow = e; }

    // Measures the tab: its style's margins and the text with the text element's padding.
    void CalcSize();
    // The size RealignTabs gives the tab: the measured one with AutoSize (measured now
    // when still 0), else the current one.
    float AutoWidth();
    float AutoHeight();
    float LeftOffset() const { return FLeftOffset; }
    float RightOffset() const { return FRightOffset; }
    rtl::TPoint DesignSize() const { return FDesignSize; }
    rtl::TRect ExplicitBounds() const { return FExplicitBounds; }

    // Form-streaming views.
    float GetWidthValue() const { return PlatformGetWidth(); }
    void SetWidthValue(float Value) { PlatformSetWidth(Value); }
    float GetHeightValue() const { return PlatformGetHeight(); }
    void SetHeightValue(float Value) { PlatformSetHeight(Value); }
    TTabSheetFont* GetFontObject() const { return FFont; }
    // The platform margins, padding and position as form texts give them.
    fmx::TControlSidesProperty* GetMarginsObject() const { return FMargins; }
    fmx::TControlSidesProperty* GetPaddingObject() const { return FPadding; }
    fmx::TControlPointProperty* GetPositionObject() const { return FPosition; }
    // Kept for the form text; the tab is drawn unrotated.
    float GetRotationAngle() const { return FRotationAngle; }
    void SetRotationAngle(float Value) { FRotationAngle = Value; }
    // The controls on the page, for writing.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void DoTextChanged() override;
    // Controls put on the tab go to its page.
    void DoAddObject(fmx::TFmxObject* Child) override;
    // A left-button press activates the tab.
    void PlatformMouseDown(fmx::TMouseButton Button, fmx::TShiftState Shift, float X, float Y) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    friend class TTabItemContent;
    friend class TPageControl;
    friend class TPageControlContent;
    void showSelected();

    TTabItemContent* FContent = nullptr;   // owned
    float FAutoWidth = 0;
    float FAutoHeight = 0;
    bool FAutoSize = true;
    float FLeftOffset = 0;
    float FRightOffset = 0;
    bool FIsSelected = false;
    bool FSizeCalculating = false;
    TCustomIconMultiResBitmap* FCustomIcon = nullptr;   // owned
    TTabSheetFont* FFont = nullptr;                     // owned
    fmx::TControlSidesProperty* FMargins = nullptr;     // owned
    fmx::TControlSidesProperty* FPadding = nullptr;     // owned
    fmx::TControlPointProperty* FPosition = nullptr;    // owned
    float FRotationAngle = 0;
    fmx::TControl* FItemStyle = nullptr;
    int FImageIndex = -1;
    fmx::IMultiResBitmapObject* FIconObject = nullptr;
    bool FTabVisible = true;
    rtl::TPoint FDesignSize;
    rtl::TRect FExplicitBounds;
    TTabSheetShowEvent FOnShow;
};

// Pages with tabs: the strip of tabs (or dots) laid out by RealignTabs, the active
// tab's page below (or above) it, drawn by the "TabControlStyle" style.
class TPageControl : public TCustomTabControl {
    RTL_CLASS(TPageControl, TCustomTabControl)
public:
    // 200 x 200, tabs on top, no active tab.
    explicit TPageControl(rtl::TComponent* AOwner);
    ~TPageControl() override;
    // Frees the tabs (with their pages) before the rest of the children.
    void BeforeDestruction() override;
    rtl::String GetDefaultStyleLookupName() const override { return u"TabControlStyle"; }
    // Lays the tabs out, shows the active page in the page area and places the style
    // (skipped during a slide and while realigning).
    void Realign() override;
    void Loaded() override;
    // The tab sheets (each with the controls on its page), then the controls kept while
    // no page is active.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

    // ---- New virtual operations, in slot order
    virtual void RealignTabs();
    // Fires OnChange.
    virtual void Change();

    // Makes the tab active; ttSlide slides the new page in over 0.5 s (from the right
    // with tdNormal) and returns once it is in place, running the event loop meanwhile.
    void SetActiveTabWithTransition(TTabSheet* Tab, TTabTransition Transition,
        TTabTransitionDirection Direction = TTabTransitionDirection::tdNormal);
    bool HasActiveTab() const { return GetActivePage() != nullptr; }
    // The next (or previous) tab after CurPage, wrapping; with CheckTabVisible the next
    // visible one, else the start tab after a full round. nullptr without tabs.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // The tab at the strip index, nullptr outside 0..count-1.
    TTabSheet* GetTabItem(int Index) const;
    TPageControlContentTabList& GetTabList() { return FTabList; }
    int PageCount() const;

    int GetActivePageIndex() const;
    // An index outside 0..count-1 leaves no page active.
    void SetActivePageIndex(int Value);
    TTabSheet* GetActivePage() const { return GetTabItem(FTabIndex); }
    void SetActivePage(TTabSheet* Value);
    int GetTabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);
    TTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    float GetTabHeight() const { return FTabHeight; }
    void SetTabHeight(float Value);
    bool GetFullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    TTabStyle GetStyle() const { return FStyle; }
    void SetStyle(TTabStyle Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

    // The strip, and the area that holds controls while no page is active.
    TPageControlContent* Strip() const { return FContent; }
    fmx::TControl* NoItemsContent() const { return FNoItemsContent; }
    bool TransitionRunning() const { return FTransitionRunning; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    // Tab sheets go to the strip; other controls to the active page (or the no-items area).
    void DoAddObject(fmx::TFmxObject* Child) override;
    // The active page and the no-items area over the rest; during a slide both pages
    // over the rest; dots over the page.
    void PaintChildren(fmx::TCanvas& Canvas) override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    void ImageListChange(rtl::TObject* Sender);
    static void Publish(rtl::TClassBuilder& builder);

private:
    friend class TPageControlContent;
    friend class TTabSheet;
    bool loading() const { return ComponentState() & (rtl::csLoading | rtl::csReading); }
    bool ownPart(const fmx::TFmxObject* Child) const;
    // The page area: the client area inside the padding, beside the strip.
    fmx::TRectF pageArea() const;
    void placePage(TTabSheet& Tab);
    void forEachTab(const std::function<void(TTabSheet&)>& Step) const;

    TPageControlContent* FContent = nullptr;
    fmx::TControl* FNoItemsContent = nullptr;
    int FTabIndex = -1;
    float FTabHeight = 0;
    bool FFullSize = false;
    bool FRealigningTabs = false;
    bool FRealigning = false;
    TTabPosition FTabPosition = TTabPosition::tpTop;
    fmx::TControl* FBackground = nullptr;
    bool FFixedTabHeight = false;
    rtl::TNotifyEvent FOnChange;
    bool FTransitionRunning = false;
    TTabSheet* FTransitionTabs[2] = { nullptr, nullptr };
    TCustomImageList* FImages = nullptr;
    TChangeLink* FImageChangeLink = nullptr;   // owned
    bool FMultiLine = false;
    TPageControlContentTabList FTabList { *this };
};

// ---- [unit] ----------------------------------------------------------------------------

// The unit's classes for form resources and its styles; the shut-down undoes it.
void InitializeComCtrls();
void FinalizeComCtrls();

}
