// VLMac.ComCtrls: the common controls of the VCL interface: the tool bar (a tool window
// adding nothing), the progress bar and the status bar (drawn by their styles), and the
// unit's start-up.
//
// Section index (sources by topic, same header):
//   [toolbar]   TToolBar                                     ComCtrls.cpp
//   [progress]  TProgressBar                                 ComCtrls.Bars.cpp
//   [status]    TStatusPanel, TStatusPanels, TStatusBar      ComCtrls.Bars.cpp
//   [pictured]  TCustomUpDown, TUpDown, TTrackBar            ComCtrls.cpp
#pragma once

#include "platform/rtl/Collection.h"
#include "vlmac/ToolWin.h"
#include "vlmac/VLOSXControls.h"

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

// ---- [unit] ----------------------------------------------------------------------------

// The unit's classes for form resources and its styles; the shut-down undoes it.
void InitializeComCtrls();
void FinalizeComCtrls();

}
