// VLMac.ExtCtrls: the panel, a windowed container the library draws itself (bevels, a
// border in the panel colour, the face and an optional caption).
#pragma once

#include "vlmac/Controls.h"

namespace vlmac {

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
enum class TPanelBorderStyle : uint8_t { bsNone, bsSingle };

// A content control whose one platform step does nothing; nothing in the library makes
// one.
class TPanelContent : public TWinControlContent {
    RTL_CLASS(TPanelContent, TWinControlContent)
public:
    using TWinControlContent::TWinControlContent;
    void Realign() override { }
};

class TCustomPanel : public TCustomControl {
    RTL_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment Value);
    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    // Also sets all four sides of Padding.
    void SetBorderWidth(int Value);
    TPanelBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle Value);
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool GetFullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    bool GetAutoSizeDocking() const { return FAutoSizeDocking; }
    void SetAutoSizeDocking(bool Value) { FAutoSizeDocking = Value; }

    void Paint() override;
    void AdjustClientRect(rtl::TRect& Rect) override;
    void SetParentBackground(bool Value) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    int GetControlsAlignment() override { return int(FAlignment); }

    // White above and left, button shadow below and right; swapped for bvLowered.
    static void AdjustColors(TBevelCut Bevel, TColor& TopColor, TColor& BottomColor);
    // Width one-pixel frames inwards; Rect ends as the area inside them.
    static void Frame3D(fmx::TCanvas& Canvas, rtl::TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

protected:
    void CreateParams(TCreateParams& Params) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    void WMWindowPosChanged(TMessage& Message);
    void realignAndRepaint();

    TAlignment FAlignment = TAlignment::taCenter;
    bool FAutoSizeDocking = false;
    TBevelCut FBevelInner = TBevelCut::bvNone;
    TBevelCut FBevelOuter = TBevelCut::bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TPanelBorderStyle FBorderStyle = TPanelBorderStyle::bsNone;
    bool FFullRepaint = true;
    bool FLocked = false;
    bool FParentBackgroundSet = false;
    bool FShowCaption = true;
    TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
};

class TPanel : public TCustomPanel {
    RTL_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

}
