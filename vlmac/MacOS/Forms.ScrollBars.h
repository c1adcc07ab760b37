// VLMac.Forms, scroll bars (Forms.ScrollBars.cpp): the scrolling windowed control and
// its VCL scroll-bar objects.
#pragma once

#include "vlmac/Controls.h"
#include "vlmac/MacOS/Forms.Types.h"

namespace vlmac {

class TScrollingWinControl;

// The VCL settings of a scrolling control's bar. Its position is the platform scroll
// bar's of a scroll box; range, size, style and visibility are kept for the VCL
// interface and have no effect.
class TControlScrollBar : public rtl::TPersistent {
    RTL_CLASS(TControlScrollBar, rtl::TPersistent)
public:
    TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind);
    // From another scroll-bar object: Visible, Range, Position and Increment.
    void Assign(rtl::TPersistent* Source) override;
    // Only a scroll box's bars have a position: any other owner fails the assertion
    // "TScrollBox needed". Before the box has its platform bar (they come with its
    // style) a position written, or read from a form resource, is kept and read back,
    // and the box moves its bar there once the bar and the laid-out content exist.
    int GetPosition() const;
    void SetPosition(int Value);
    // The kept position goes to the platform bar, when there is one now.
    void ApplyKeptPosition();
    // Position when Visible, else 0.
    int ScrollPos() const;
    // False: no window here has the scroll-bar styles.
    bool IsScrollBarVisible() const;
    // A visible horizontal bar goes to Range (right-to-left bars) or 0.
    void ChangeBiDiPosition();
    // The owner's client extent in the bar's direction is smaller than Range.
    bool NeedsScrollBarVisible() const;

    TScrollBarKind GetKind() const { return FKind; }
    int GetButtonSize() const { return FButtonSize; }
    // 0: the system's size, for one update of the owner's bars.
    void SetButtonSize(int Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    // True also sets Color to white.
    void SetParentColor(bool Value);
    TScrollBarInc GetIncrement() const { return FIncrement; }
    void SetIncrement(TScrollBarInc Value) { FIncrement = Value; }
    TScrollBarInc GetPageIncrement() const { return FPageIncrement; }
    int GetMargin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = WORD(Value); }
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    int GetThumbSize() const { return FThumbSize; }
    void SetThumbSize(int Value) { FThumbSize = Value; }
    int GetRange() const { return FRange; }
    int GetSize() const { return FSize; }
    TScrollBarStyle GetStyle() const { return FStyle; }
    bool GetVisible() const { return FVisible; }
    // Kept for the VCL interface: no effect.
    void SetRange(int) { }
    void SetSize(int) { }
    void SetStyle(TScrollBarStyle) { }
    void SetVisible(bool) { }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TScrollingWinControl* FControl;
    TScrollBarInc FIncrement = 8;
    TScrollBarInc FPageIncrement = 80;
    int FPosition = 0;   // the kept position while FPositionKept
    bool FPositionKept = false;
    int FRange = 0;
    int FCalcRange = 0;
    TScrollBarKind FKind;
    WORD FMargin = 0;
    bool FVisible = true;
    bool FTracking = false;
    bool FScaled = false;
    bool FSmooth = false;
    int FDelay = 10;
    int FButtonSize = 0;
    TColor FColor = 0xFFFFFF;
    bool FParentColor = true;
    int FSize = 0;
    int FThumbSize = 0;
    TScrollBarStyle FStyle = TScrollBarStyle::ssRegular;
    int FPageDiv = 12;
    int FLineDiv = 4;
    bool FUpdateNeeded = true;
};

// The VCL scrolling base: two scroll-bar objects and AutoScroll.
class TScrollingWinControl : public TWinControl {
    RTL_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(rtl::TComponent* AOwner);
    ~TScrollingWinControl() override;
    // Does nothing.
    virtual void AutoScrollInView(TVclControl*) { }
    // Asks each bar whether it is needed; the answers change nothing here.
    void UpdateScrollBars();
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    TControlScrollBar* GetHorzScrollBar() const { return FHorzScrollBar; }
    void SetHorzScrollBar(TControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
    TControlScrollBar* GetVertScrollBar() const { return FVertScrollBar; }
    void SetVertScrollBar(TControlScrollBar* Value) { FVertScrollBar->Assign(Value); }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    void updateScrollBar(TControlScrollBar&, bool) { }

    bool FAutoScroll = false;
    TControlScrollBar* FHorzScrollBar = nullptr;
    TControlScrollBar* FVertScrollBar = nullptr;
    bool FUpdatingScrollBars = false;
};

}
