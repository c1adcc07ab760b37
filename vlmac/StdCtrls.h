// VLMac.StdCtrls: the standard controls. Split by topic behind this header:
//   [scrollbar] TScrollBar                                   StdCtrls.ScrollBar.cpp
//   [label]     TCustomLabel, TVCLLabel, TLabel              StdCtrls.Label.cpp
//   [buttons]   push, check and radio buttons, their styles  StdCtrls.Buttons.cpp
//   [edit]      TCustomEdit, TEdit over the single-line edit StdCtrls.Edit.cpp
//   [unit]      start-up: the scroll-bar class of windowed controls, the styles
#pragma once

#include "platform/fmx/StdCtrls.h"
#include "vlmac/Controls.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/FMXEdit.h"
#include "vlmac/MacOS/Forms.h"

namespace vlmac {

// ---- [scrollbar] -----------------------------------------------------------------------

enum class TScrollCode : uint8_t {
    scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll,
};
using TScrollEvent = rtl::TEvent<void(rtl::TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

// The VCL scroll bar on the platform style "SmallScrollBarstyle": its track shows the
// window-side scroll state and dragging its thumb moves Position. It keeps the Win32
// scroll-bar protocol on its window handle (SB_CTL) and tells its parent with
// WM_HSCROLL / WM_VSCROLL. Windowed controls make their own bars of this class.
class TScrollBar : public TWinControl {
    RTL_CLASS(TScrollBar, TWinControl)
public:
    explicit TScrollBar(rtl::TComponent* AOwner);
    void AfterConstruction() override;
    void Dispatch(TMessage& Message) override;
    bool IsScrollBar() const override { return true; }
    // An edit link and a position link may follow the position.
    bool CanObserve(int ID) const override;
    rtl::String GetDefaultStyleLookupName() const override { return u"SmallScrollBarstyle"; }

    // Position, Min and Max together: EInvalidOperation "Scrollbar property out of
    // range" for a maximum below the minimum or the page size; the position is clamped.
    void SetParams(int APosition, int AMin, int AMax);
    int GetPosition() const { return FPosition; }
    void SetPosition(int Value) { SetParams(Value, FMin, FMax); }
    int GetMin() const { return FMin; }
    void SetMin(int Value) { SetParams(FPosition, Value, FMax); }
    int GetMax() const { return FMax; }
    void SetMax(int Value) { SetParams(FPosition, FMin, Value); }
    int GetPageSize() const { return FPageSize; }
    // The value is ignored: PageSize stays 0.
    void SetPageSize(int) { }
    TScrollBarKind GetKind() const { return FKind; }
    // Width and height swap (unless loading), then the window is made again.
    void SetKind(TScrollBarKind Value);
    TScrollBarInc GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(TScrollBarInc Value) { FSmallChange = Value; }
    TScrollBarInc GetLargeChange() const { return FLargeChange; }
    void SetLargeChange(TScrollBarInc Value) { FLargeChange = Value; }
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    const tagSCROLLINFO& ScrollInfo() const { return FScrollinfo; }
    // The connected track of the style, or nullptr.
    fmx::TCustomTrack* Track() const { return FTrack; }

    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }
    void SetOnScroll(const TScrollEvent& e) { FOnScroll = e; }

    // Dynamic methods.
    virtual void Change();
    virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);

protected:
    void CreateWnd() override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    void connectTrack();
    // The track parts take FScrollinfo.
    void showScrollInfo();
    void disconnectTrack();
    void TrackChanged(rtl::TObject* Sender);
    void DoScroll(TMessage& Message);
    void SBMSetScrollInfo(TMessage& Message);
    void SBMGetScrollInfo(TMessage& Message);

    tagSCROLLINFO FScrollinfo {};
    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    int FPosition = 0;
    int FMin = 0;
    int FMax = 100;
    int FPageSize = 0;
    int FRTLFactor = 1;
    TScrollBarInc FSmallChange = 1;
    TScrollBarInc FLargeChange = 1;
    rtl::TNotifyEvent FOnChange;
    TScrollEvent FOnScroll;
    bool FTrackChanging = false;
    bool FInTrackChanged = false;
    fmx::TCustomTrack* FTrack = nullptr;
    bool FSmooth = false;
    bool FTracking = false;
};

// ---- [label] ---------------------------------------------------------------------------

enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum class TEllipsisPosition : uint8_t { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
// The signature of DrawText: the label draws and measures through one of these.
using TFNDrawText = rtl::TEvent<int(HDC DC, const rtl::String& Text, rtl::TRect& Rect, UINT Flags)>;

// A caption drawn by the library with DrawText: alignment, layout, word wrap, "&"
// accelerators, ellipses and sizing to its text.
class TCustomLabel : public TGraphicControl {
    RTL_CLASS(TCustomLabel, TGraphicControl)
public:
    explicit TCustomLabel(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // The label's own auto-size: a change resets EllipsisPosition and refits.
    void SetAutoSize(bool Value) override;
    bool GetLabelAutoSize() const { return FLabelAutoSize; }
    void Paint() override;

    virtual rtl::String LabelText() { return GetText(); }
    // Draws, or with DT_CALCRECT measures, the label's text in Rect.
    virtual void DrawLabelText(rtl::TRect& Rect, UINT Flags);
    // An auto-sizing label takes its text's size (never while a form resource is read).
    virtual void FitBoundsToText();
    // The canvas of the paint in progress, else the platform's shared measuring canvas.
    fmx::TCanvas& LabelCanvas();
    int DefaultDrawText(HDC DC, const rtl::String& Text, rtl::TRect& Rect, UINT Flags);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    int GetGlowSize() const { return FGlowSize; }
    void SetGlowSize(int Value);
    TEllipsisPosition GetEllipsisPosition() const { return FEllipsisPosition; }
    void SetEllipsisPosition(TEllipsisPosition Value);
    bool GetTransparent() const { return !(FControlStyle & csOpaque); }
    void SetTransparent(bool Value);
    bool GetTransparentSet() const { return FTransparentSet; }
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    void SetDrawTextProc(const TFNDrawText& Proc) { FDrawTextProc = Proc; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    // The label's own flag, apart from the control's.
    bool FLabelAutoSize = true;
    TFNDrawText FDrawTextProc;
    int FGlowSize = 0;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    bool FTransparentSet = false;
    TEllipsisPosition FEllipsisPosition = TEllipsisPosition::epNone;
};

class TVCLLabel : public TCustomLabel {
    RTL_CLASS(TVCLLabel, TCustomLabel)
public:
    using TCustomLabel::TCustomLabel;
};

class TLabel : public TVCLLabel {
    RTL_CLASS(TLabel, TVCLLabel)
public:
    using TVCLLabel::TVCLLabel;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [buttons] -------------------------------------------------------------------------

enum class TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };
enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
enum class TLeftRight : uint8_t { taLeftJustify, taRightJustify };
using TModalResult = int;

// Hands a trigger's state ("IsPressed", "IsChecked", "ButtonState=bsDown") to the parts
// of the control's style object, which show it at their next paint.
void StartTriggerAnimation(fmx::TStyledControl& Control, rtl::StringView Trigger, bool Active);
// Sets the text of the style part "text" (nothing when the style has none).
void SetStyleText(fmx::TStyledControl& Control, const rtl::String& Text, bool WordWrap);
// The text settings a style's "text" element offers (nullptr for another element).
// Once given settings the element draws with them instead of the canvas's font.
fmx::TTextSettings* StyleTextSettings(fmx::TFmxObject* TextObject);

// The common base: a press focuses the control first, and clicks wait until it has
// the focus. A left press is held until the release and shows the control pressed
// ("IsPressed") while the pointer is over it.
class TButtonControl : public TCustomControl {
    RTL_CLASS(TButtonControl, TCustomControl)
public:
    explicit TButtonControl(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    virtual void SetWordWrap(bool Value);
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) { }
    bool GetWordWrap() const { return FWordWrap; }
    // Shown pressed now (by a held press over it, or a held key).
    bool GetIsPressed() const { return FIsPressed; }

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // Ends the held press; answers whether one was held. The look is the caller's.
    bool EndPress();
    // Stores the pressed state and hands it to the style ("IsPressed").
    virtual void SetPressed(bool Value);

    bool FClicksDisabled = false;
    bool FWordWrap = false;
    bool FMouseDown = false;
    bool FIsPressed = false;
};

class TImageMargins : public rtl::TPersistent {
    RTL_CLASS(TImageMargins, rtl::TPersistent)
public:
    int GetMargin(int Index) const;
    // 0 Left, 1 Top, 2 Right, 3 Bottom.
    void SetMargin(int Index, int Value);
    virtual void Change();
    void Assign(rtl::TPersistent* Source) override;
    rtl::TNotifyEvent OnChange;

private:
    int FRight = 0;
    int FBottom = 0;
    int FTop = 0;
    int FLeft = 0;
};

// A push button: default and cancel roles, a modal result for its form.
class TCustomButton : public TButtonControl {
    RTL_CLASS(TCustomButton, TButtonControl)
public:
    explicit TCustomButton(rtl::TComponent* AOwner);
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void Click() override;
    rtl::String GetDefaultStyleLookupName() const override { return u"ButtonStyle"; }

    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    TButtonState GetButtonState() const { return FButtonState; }
    bool GetActive() const { return FActive; }
    TImageMargins* GetImageMargins() const { return FImageMargins; }
    virtual void SetFocusLook(bool) { }
    virtual void RefreshImages() { }

protected:
    void ApplyStyle() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    // The pressed state is the button state: bsDown while pressed, else bsUp.
    void SetPressed(bool Value) override;

private:
    void CMDialogKey(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

    bool FActive = false;
    bool FCancel = false;
    bool FDefault = false;
    TImageMargins* FImageMargins = nullptr;
    TModalResult FModalResult = 0;
    TButtonState FButtonState = TButtonState::bsUp;
};

class TButton : public TCustomButton {
    RTL_CLASS(TButton, TCustomButton)
public:
    using TCustomButton::TCustomButton;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TCustomCheckBox;

// The text settings of a check box: a change applies them to the box's "text" element
// before it is announced.
class TCheckBoxTextControlSettings : public fmx::TTextSettings {
    RTL_CLASS(TCheckBoxTextControlSettings, fmx::TTextSettings)
public:
    explicit TCheckBoxTextControlSettings(rtl::TPersistent* AOwner);
    void Change() override;

private:
    TCustomCheckBox* FTextControl;
};

// A two- or three-state check box. Its caption is drawn by the style's "text" element
// with the box's text settings: the style's defaults, the box's alignment, word wrap
// and trimming, and the box's Font and its colour.
class TCustomCheckBox : public TButtonControl {
    RTL_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(rtl::TComponent* AOwner);
    ~TCustomCheckBox() override;
    void AfterConstruction() override;
    void Dispatch(TMessage& Message) override;
    void Click() override;
    rtl::String GetDefaultStyleLookupName() const override { return u"CheckBoxStyle"; }
    // An edit link may follow the state.
    bool CanObserve(int ID) const override;
    bool GetChecked() override { return FState == TCheckBoxState::cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }
    TCheckBoxState GetState() const { return FState; }
    // A different state is stored, shown and clicked (unless clicks are disabled).
    void SetState(TCheckBoxState Value);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool GetIsChecked() const { return FState == TCheckBoxState::cbChecked; }
    TLeftRight GetAlignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);
    // Unchecked -> grayed (AllowGrayed) or checked -> unchecked; grayed -> checked.
    virtual void Toggle();
    // The text element takes the Font; then the box repaints.
    virtual void FontChanged();
    // The resulting settings (defaults, then the box's own) and the caption without "&"
    // go to the text element; without one the box only repaints.
    virtual void ApplyTextSettings();
    // ApplyTextSettings, except while the box is made, changing, loaded or destroyed.
    void Change();
    void SetWordWrap(bool Value) override;

    fmx::TTextSettings* GetTextSettings() const { return FTextSettings; }
    void SetTextSettings(fmx::TTextSettings* Value) { FTextSettings->Assign(Value); }
    // What the style gives.
    fmx::TTextSettings* DefaultTextSettings() const { return FDefaultTextSettings; }
    // What ApplyTextSettings handed to the text element last.
    fmx::TTextSettings* LastTextSettings() const { return FLastTextSettings; }
    // The style's "text" element while a style is applied.
    fmx::TControl* TextObject() const { return FTextObject; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;

private:
    TLeftRight FAlignment = TLeftRight::taRightJustify;
    bool FAllowGrayed = false;
    TCheckBoxState FState = TCheckBoxState::cbUnchecked;
    bool FInClick = false;
    fmx::TControl* FTextObject = nullptr;
    bool FIsChanging = true;
    bool FIsDisableDesign = true;
    TCheckBoxTextControlSettings* FTextSettings = nullptr;
    fmx::TTextSettings* FLastTextSettings = nullptr;
    fmx::TTextSettings* FDefaultTextSettings = nullptr;
};

class TCheckBox : public TCustomCheckBox {
    RTL_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// One of the radio buttons of a parent's whole subtree: checking one unchecks the
// others.
class TRadioButton : public TButtonControl {
    RTL_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"RadioButtonStyle"; }
    bool GetChecked() override { return FChecked; }
    void SetChecked(bool Value) override;
    bool GetIsChecked() const { return FChecked; }

protected:
    void ApplyStyle() override;
    void CreateWnd() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    TLeftRight FAlignment = TLeftRight::taRightJustify;
    bool FChecked = false;
};

// ---- [edit] ----------------------------------------------------------------------------

enum class TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
// An edit takes the first two border styles of TBorderStyle (vlmac/MacOS/Forms.h).

// The VCL edit: 121 x 21, a tab stop, the user's font and colour deciding the text
// settings, character case and digits-only filtering, and OnChange on typing.
class TCustomEdit : public TFMXCustomEdit {
    RTL_CLASS(TCustomEdit, TFMXCustomEdit)
public:
    explicit TCustomEdit(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"Editstyle"; }
    // Empties the text (with its notification).
    virtual void Clear() { SetText(u""); }
    void KeyPress(char16_t& Key) override;

    // "*" while the edit hides its text, else character 0; any other character than 0
    // hides it.
    char16_t GetPasswordChar() const { return GetPassword() ? u'*' : u'\0'; }
    void SetPasswordChar(char16_t Value) { SetPassword(Value != 0); }
    // Replaces the selected characters and keeps SelStart and SelLength.
    void SetSelText(const rtl::String& Value);
    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value) { FCharCase = Value; }
    bool GetNumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool Value) { FNumbersOnly = Value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    const rtl::String& GetTextHint() const { return FTextHint; }
    void SetTextHint(const rtl::String& Value) { FTextHint = Value; }
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool GetOEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value) { FOEMConvert = Value; }
    // The published text: the edit's own.
    rtl::String GetEditText() const { return GetText(); }
    void SetEditText(const rtl::String& Value) { SetText(Value); }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    // The OnTyping handler: OnChange when typing changed the text.
    void EditTyping(rtl::TObject* Sender);
    void CMFontChanged(TMessage& Message);

private:
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FHideSelection = true;
    bool FOEMConvert = false;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FNumbersOnly = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    rtl::String FTextHint;
    rtl::String FPreviousText;
};

class TEdit : public TCustomEdit {
    RTL_CLASS(TEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [unit] ----------------------------------------------------------------------------

// Registers the unit's styles and makes TScrollBar the class of windowed controls' own
// scroll bars; the shut-down undoes both.
void InitializeStdCtrls();
void FinalizeStdCtrls();
// The edit classes form resources name (called by InitializeStdCtrls).
void InitializeStdCtrlsEdit();

}
