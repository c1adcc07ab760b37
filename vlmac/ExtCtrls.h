// VLMac.ExtCtrls: the panel, a windowed container the library draws itself (bevels, a
// border in the panel colour, the face and an optional caption); the painted shapes,
// paint box, image and bevel; the splitter.
//
// Section index (sources by topic, same header):
//   [panel]     TCustomPanel, TPanel                        ExtCtrls.cpp
//   [shapes]    TShape, TPaintBox, TImage, TBevel           ExtCtrls.Shapes.cpp
//   [splitter]  TSplitter                                   ExtCtrls.Splitter.cpp
#pragma once

#include "platform/fmx/Timers.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/Graphics.Picture.h"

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

// ---- [shapes] --------------------------------------------------------------------------

// The unit's timer is the platform's.
using TTimer = fmx::TTimer;

enum class TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A rectangle, square, rounded rectangle or square, ellipse or circle drawn with its own
// pen and brush.
class TShape : public TGraphicControl {
    RTL_CLASS(TShape, TGraphicControl)
public:
    // 65 x 65, a black pen and a white brush.
    explicit TShape(rtl::TComponent* AOwner);
    ~TShape() override;
    void Paint() override;
    // The pen's and the brush's change: repaint.
    void StyleChanged(rtl::TObject* Sender) { Invalidate(); }

    TPen* GetPen() const { return FPen; }
    // Assigns the value to the owned pen.
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TKWBrush* GetBrush() const { return FBrush; }
    void SetBrush(TKWBrush* Value) { FBrush->Assign(Value); }
    TShapeType GetShape() const { return FShape; }
    void SetShape(TShapeType Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TPen* FPen = nullptr;
    TKWBrush* FBrush = nullptr;
    TShapeType FShape = TShapeType::stRectangle;
};

// A surface its OnPaint event paints (105 x 105).
class TPaintBox : public TGraphicControl {
    RTL_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(rtl::TComponent* AOwner);
    void Paint() override;
    const rtl::TNotifyEvent& GetOnPaint() const { return FOnPaint; }
    void SetOnPaint(const rtl::TNotifyEvent& e) { FOnPaint = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    rtl::TNotifyEvent FOnPaint;
};

// Shows a picture: at its own size, centred, stretched or scaled in proportion.
class TImage : public TGraphicControl {
    RTL_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(rtl::TComponent* AOwner);
    ~TImage() override;
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    HPALETTE GetPalette() override;
    // Only the edit link (kind 1) may observe an image.
    virtual bool CanObserve(int ID) const { return ID == 1; }
    // Where Paint draws the picture, in client coordinates.
    rtl::TRect DestRect();
    // The canvas of the picture's bitmap; a picture without graphic first gets a bitmap of
    // the control's size. EInvalidOperation for any other graphic.
    fmx::TCanvas& GetCanvas();
    // The picture's change: size, transparency, opacity of the control, repaint.
    void PictureChanged(rtl::TObject* Sender);
    // The picture's progress: paints at once when asked and shown incrementally, then
    // OnProgress.
    virtual void Progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
        const rtl::TRect& R, const rtl::String& Msg);

    TPicture* GetPicture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetIncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool Value) { FIncrementalDisplay = Value; }
    const TProgressEvent& GetOnProgress() const { return FOnProgress; }
    void SetOnProgress(const TProgressEvent& e) { FOnProgress = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TPicture* FPicture = nullptr;
    TProgressEvent FOnProgress;
    bool FStretch = false;
    bool FCenter = false;
    bool FIncrementalDisplay = false;
    bool FTransparent = false;
    bool FDrawing = false;
    bool FProportional = false;
};

enum class TBevelStyle : uint8_t { bsLowered, bsRaised };
enum class TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

// 3-D boxes, frames and lines in white and the button shadow.
class TBevel : public TGraphicControl {
    RTL_CLASS(TBevel, TGraphicControl)
public:
    // 50 x 50, a lowered box.
    explicit TBevel(rtl::TComponent* AOwner);
    void Paint() override;
    TBevelShape GetShape() const { return FShape; }
    void SetShape(TBevelShape Value);
    TBevelStyle GetStyle() const { return FStyle; }
    void SetStyle(TBevelStyle Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TBevelStyle FStyle = TBevelStyle::bsLowered;
    TBevelShape FShape = TBevelShape::bsBox;
};

// ---- [splitter] ------------------------------------------------------------------------

using TSplitterCanResizeEvent = rtl::TEvent<void(rtl::TObject* Sender, int& NewSize, bool& Accept)>;

// Resizes the neighbouring aligned control it finds beside itself while the user drags
// it.
class TSplitter : public TGraphicControl {
    RTL_CLASS(TSplitter, TGraphicControl)
public:
    // Aligned left, 2 pixels wide, the horizontal split cursor, a minimum size of 30.
    explicit TSplitter(rtl::TComponent* AOwner);
    void Paint() override;

    // ---- New virtual operations, in slot order
    // OnCanResize's answer; nothing here calls it.
    virtual bool CanResize(int& NewSize);
    // Raises NewSize to MinSize; always true.
    virtual bool CheckMinSize(int& NewSize);
    // Forgets the control and fires OnMoved.
    virtual void StopSizing();

    // The size of the control it resizes (0 without one).
    int GetControlSize();
    // Resizes that control without firing OnMoved.
    void SetControlSize(int Value);
    // The sibling beside the splitter on its aligned side, or nullptr.
    fmx::TControl* FindControl();

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    bool GetAllowDrag() const { return FAllowDrag; }
    void SetAllowDrag(bool Value) { FAllowDrag = Value; }
    int GetMinSize() const { return FMinSize; }
    void SetMinSize(int Value) { FMinSize = Value < 0 ? 0 : Value; }
    int GetMaxSize() const { return FMaxSize; }
    void SetMaxSize(int Value) { FMaxSize = Value; }
    const TSplitterCanResizeEvent& GetOnCanResize() const { return FOnCanResize; }
    void SetOnCanResize(const TSplitterCanResizeEvent& e) { FOnCanResize = e; }
    const rtl::TNotifyEvent& GetOnMoved() const { return FOnMoved; }
    void SetOnMoved(const rtl::TNotifyEvent& e) { FOnMoved = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split);
    void UpdateControlSize();
    // The alignment as the splitter's platform control has it.
    TAlignLayout align() const { return fmx::TControl::GetAlign(); }
    void setAlign(TAlignLayout Value) { fmx::TControl::SetAlign(Value); }

    TSplitterCanResizeEvent FOnCanResize;
    rtl::TNotifyEvent FOnMoved;
    bool FAllowDrag = true;
    bool FPressed = false;
    fmx::TControl* FControl = nullptr;
    rtl::TPoint FDownPos;
    int FMinSize = 30;
    int FMaxSize = 0;
    int FNewSize = 0;
    int FOldSize = 0;
    int FSplit = 0;
};

// ---- [unit] ----------------------------------------------------------------------------

// The unit's classes for form resources; the shut-down undoes it.
void InitializeExtCtrls();
void FinalizeExtCtrls();

}
