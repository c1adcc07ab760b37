// VLMac.StdCtrls: the standard controls. Split by topic behind this header:
//   [scrollbar] TScrollBar                                   StdCtrls.ScrollBar.cpp
//   [label]     TCustomLabel, TVCLLabel, TLabel              StdCtrls.Label.cpp
//   [buttons]   push, check and radio buttons, their styles  StdCtrls.Buttons.cpp
//   [edit]      TCustomEdit, TEdit over the single-line edit StdCtrls.Edit.cpp
//   [memo]      TCustomMemo, TMemo hosting the platform memo StdCtrls.Memo.cpp
//   [combobox]  TCustomComboBox, TComboBox, TComboListBox      StdCtrls.ComboBox.cpp
//   [static]    TCustomStaticText, TStaticText                   StdCtrls.StaticText.cpp
//   [groupbox]  group box, radio group and its buttons           StdCtrls.GroupBox.cpp
//   [unit]      start-up: the scroll-bar class of windowed controls, the styles
#pragma once

#include "platform/fmx/ListBox.h"
#include "platform/fmx/Memo.h"
#include "platform/fmx/Pickers.h"
#include "platform/fmx/StdCtrls.h"
#include "vlmac/Controls.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/FMXEdit.h"
#include "vlmac/MacOS/Forms.Types.h"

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

    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }
    const TScrollEvent& GetOnScroll() const { return FOnScroll; }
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
    // The label's published list, for each class that form resources name.
    static void PublishLabelList(rtl::TClassBuilder& builder);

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
enum class TImageAlignment : uint8_t { iaLeft, iaRight, iaTop, iaBottom, iaCenter };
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
    void PaintBackground(fmx::TCanvas& Canvas) override;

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

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    template <int Index>
    int side() const { return GetMargin(Index); }
    template <int Index>
    void setSide(int Value) { SetMargin(Index, Value); }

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
    // Shown down now: what the style's "IsPressed" trigger shows.
    bool GetIsDown() const { return FButtonState == TButtonState::bsDown; }
    bool GetActive() const { return FActive; }
    TImageMargins* GetImageMargins() const { return FImageMargins; }
    // Where an image would sit beside the caption (stored: the button shows no image).
    TImageAlignment GetImageAlignment() const { return FImageAlignment; }
    void SetImageAlignment(TImageAlignment Value) { FImageAlignment = Value; }
    virtual void SetFocusLook(bool) { }
    virtual void RefreshImages() { }

protected:
    void ApplyStyle() override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    // The pressed state is the button state: bsDown while pressed, else bsUp.
    void SetPressed(bool Value) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    void CMDialogKey(TMessage& Message);
    void CMFocusChanged(TMessage& Message);

    bool FActive = false;
    bool FCancel = false;
    bool FDefault = false;
    TImageAlignment FImageAlignment = TImageAlignment::iaLeft;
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

// One of the radio buttons of a parent: checking one unchecks the others of the same
// parent (those in other containers are left alone).
class TRadioButton : public TButtonControl {
    RTL_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"RadioButtonStyle"; }
    bool GetChecked() override { return FChecked; }
    void SetChecked(bool Value) override;
    bool GetIsChecked() const { return FChecked; }
    // Kept for form resources: the style places the caption.
    TLeftRight GetAlignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value) { FAlignment = Value; }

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
// An edit takes the first two border styles of TBorderStyle (vlmac/MacOS/Forms.Types.h).

// The published enumerations the edit, the memo and the static text share.
const rtl::TTypeInfo& TypeInfoEditCharCase();
const rtl::TTypeInfo& TypeInfoBorderStyle();
const rtl::TTypeInfo& TypeInfoAlignment();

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
    // The same as form resources carry it: one character, or empty for character 0.
    rtl::String GetPasswordCharText() const;
    void SetPasswordCharText(const rtl::String& Value);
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

// ---- [memo] ----------------------------------------------------------------------------

enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

// The platform memo a TMemo hosts: its mouse-up raises the TMemo's OnClick, and its
// dialog-code question goes to the TMemo.
class TFMXMemoEx : public fmx::TMemo {
    RTL_CLASS(TFMXMemoEx, fmx::TMemo)
public:
    using fmx::TMemo::TMemo;
    void Dispatch(TMessage& Message) override;

protected:
    void PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
};

// The multi-line edit: a windowed control filled by a platform memo, whose properties it
// forwards and whose keys become this control's key events (OnKeyDown, CharCase and
// NumbersOnly apply; OnKeyPress is not raised).
class TCustomMemo : public TFMXControlContainer<TFMXMemoEx> {
    RTL_CLASS(TCustomMemo, TWinControl)
public:
    explicit TCustomMemo(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    rtl::String GetText() const override;

    // ---- New virtual operations, in slot order
    // OnChange when assigned.
    virtual void Change();
    // X the caret's column, Y its line.
    virtual rtl::TPoint CaretPos();
    // Empties the hosted memo.
    virtual void Clear();

    void KeyPress(char16_t& Key) override;

    void ClearSelection() { Control()->DeleteSelection(); }
    void CopyToClipboard() { Control()->CopyToClipboard(); }
    void CutToClipboard() { Control()->CutToClipboard(); }
    void PasteFromClipboard() { Control()->PasteFromClipboard(); }
    void SelectAll() { Control()->SelectAll(); }
    // The memo keeps no undo history of its own.
    void ClearUndo() { }

    fmx::TMemoLines* GetLines() const { return Control()->Lines(); }
    void SetLines(rtl::TPersistent* Value) { Control()->SetLines(Value); }
    int GetMaxLength() const { return Control()->GetMaxLength(); }
    void SetMaxLength(int Value) { Control()->SetMaxLength(Value); }
    bool GetReadOnly() const { return Control()->GetReadOnly(); }
    void SetReadOnly(bool Value) { Control()->SetReadOnly(Value); }
    int GetSelStart() const { return Control()->GetSelStart(); }
    void SetSelStart(int Value) { Control()->SetSelStart(Value); }
    int GetSelLength() const { return Control()->GetSelLength(); }
    void SetSelLength(int Value) { Control()->SetSelLength(Value); }
    rtl::String GetSelText() const { return Control()->GetSelText(); }
    void SetSelText(const rtl::String& Value) { Control()->SetSelText(Value); }
    bool GetWordWrap() const { return Control()->GetWordWrap(); }
    void SetWordWrap(bool Value) { Control()->SetWordWrap(Value); }
    // The tab stop is the hosted memo's, which takes the focus in the memo's place: it
    // mirrors whether that memo can take the focus.
    bool GetTabStop() const { return Control() && Control()->GetCanFocus(); }
    void SetTabStop(bool Value) override
    {
        if (Control())
            Control()->SetCanFocus(Value);
    }
    // The published text: the hosted memo's.
    rtl::String GetMemoText() const { return GetText(); }
    void SetMemoText(const rtl::String& Value) { SetText(Value); }

    TEditCharCase GetCharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value) { FCharCase = Value; }
    bool GetNumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool Value) { FNumbersOnly = Value; }
    bool GetHideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool GetOEMConvert() const { return FOEMConvert; }
    void SetOEMConvert(bool Value) { FOEMConvert = Value; }
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }
    const rtl::String& GetTextHint() const { return FTextHint; }
    void SetTextHint(const rtl::String& Value) { FTextHint = Value; }
    bool GetAutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TScrollStyle GetScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }
    bool GetWantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    bool GetWantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    // The hosted memo's keys, turned into this control's key events.
    void MemoKeyDown(rtl::TObject* Sender, uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
    void MemoKeyUp(rtl::TObject* Sender, uint16_t& Key, char16_t& KeyChar, TShiftState Shift);
    void MemoChange(rtl::TObject* Sender) { Change(); }

private:
    TEditCharCase FCharCase = TEditCharCase::ecNormal;
    bool FHideSelection = true;
    bool FOEMConvert = false;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    bool FNumbersOnly = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    rtl::String FTextHint;
    bool FAutoSelect = true;
    rtl::TNotifyEvent FOnChange;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    bool FWantTabs = false;
    bool FWantReturns = true;
};

class TMemo : public TCustomMemo {
    RTL_CLASS(TMemo, TCustomMemo)
public:
    using TCustomMemo::TCustomMemo;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [combobox] ------------------------------------------------------------------------

enum class TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

// The list of a combo box, in its styled pop-up: the item under the pointer becomes the
// current one, a release over an item or Return chooses it and closes the pop-up.
class TComboListBox : public fmx::TCustomListBox {
    RTL_CLASS(TComboListBox, fmx::TCustomListBox)
public:
    explicit TComboListBox(rtl::TComponent* AOwner);
    rtl::String GetDefaultStyleLookupName() const override { return u"transparentlistboxstyle"; }
    TCustomComboBox* ComboBox() const { return FComboBox; }
    // The combo box hands on the moves and the release of a press that began on it.
    void ComboMouseMove(TShiftState Shift, float X, float Y) { PlatformMouseMove(Shift, X, Y); }
    void ComboMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y)
    {
        PlatformMouseUp(Button, Shift, X, Y);
    }

protected:
    void PlatformMouseMove(TShiftState Shift, float X, float Y) override;
    void PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
    // The combo box's index follows its item when items before it go; it names no item
    // once that item has gone.
    void DoRemoveObject(fmx::TFmxObject* Child) override;

private:
    TCustomComboBox* FComboBox = nullptr;
};

// The drop-down list control on the style "ComboBoxStyle": its items live in a platform
// list box; the list drops down as a native menu when the platform has the picker
// service, else as the styled pop-up. The closed control shows the chosen item.
class TCustomComboBox : public TWinControl {
    RTL_CLASS(TCustomComboBox, TWinControl)
public:
    explicit TCustomComboBox(rtl::TComponent* AOwner);
    ~TCustomComboBox() override;
    void Loaded() override;
    rtl::String GetDefaultStyleLookupName() const override { return u"ComboBoxStyle"; }

    // ---- New virtual operations, in slot order
    virtual TComboListBox* CreateListBox();
    // The paint of the style's "Content": the chosen item drawn into it.
    virtual void DrawSelectedItem(rtl::TObject* Sender, fmx::TCanvas& Canvas, const rtl::TRectF& ARect);
    virtual void Clear();
    // Opens the drop-down, or closes it when open.
    virtual void DropDown();
    // OnChange when assigned.
    virtual void Change();

    int GetCount() const { return FListBox ? FListBox->Count() : 0; }
    // Adds empty items or deletes the last ones until the count matches.
    void SetCount(int Value);
    fmx::TListBoxItem* Selected() const { return FListBox ? FListBox->Selected() : nullptr; }
    fmx::TListBoxItems* GetItems() const { return FListBox ? FListBox->Items() : nullptr; }
    void SetItems(rtl::TPersistent* Value);
    int GetItemIndex() const { return FItemIndex; }
    // The list's current item; the text becomes the item's (empty outside the items,
    // where the index is kept); OnChange on a different index, not while loading.
    void SetItemIndex(int Value);
    fmx::TListBoxItem* GetListItem(int Index) const;
    int GetItemHeight() const;
    void SetItemHeight(int Value);
    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    // Sorts the list and keeps the chosen item selected; OnChange unless loading.
    void Sort();
    int GetDropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { FDropDownCount = Value; }
    bool GetDroppedDown() const { return FDroppedDown; }
    TComboBoxStyle GetStyle() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value) { FStyle = Value; }
    bool GetAutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool Value) { FAutoComplete = Value; }
    unsigned GetAutoCompleteDelay() const { return FAutoCompleteDelay; }
    void SetAutoCompleteDelay(unsigned Value) { FAutoCompleteDelay = Value; }
    bool GetAutoDropDown() const { return FAutoDropDown; }
    void SetAutoDropDown(bool Value) { FAutoDropDown = Value; }
    bool GetAutoCloseUp() const { return FAutoCloseUp; }
    void SetAutoCloseUp(bool Value) { FAutoCloseUp = Value; }
    fmx::TDropDownKind GetDropDownKind() const { return FDropDownKind; }
    void SetDropDownKind(fmx::TDropDownKind Value) { FDropDownKind = Value; }
    TComboListBox* ListBox() const { return FListBox; }
    fmx::TPopup* Popup() const { return FPopup; }
    fmx::TCustomListPicker* ListPicker() const { return FListPicker; }
    // The published text.
    rtl::String GetComboText() const { return GetText(); }
    void SetComboText(const rtl::String& Value) { SetText(Value); }

    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }
    const rtl::TNotifyEvent& GetOnPopup() const { return FOnPopup; }
    void SetOnPopup(const rtl::TNotifyEvent& e) { FOnPopup = e; }
    const rtl::TNotifyEvent& GetOnClosePopup() const { return FOnClosePopup; }
    void SetOnClosePopup(const rtl::TNotifyEvent& e) { FOnClosePopup = e; }

    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos) override;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void ApplyStyle() override;
    void FreeStyle() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    void DoAddObject(fmx::TFmxObject* Child) override;
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    void PlatformExit() override;
    void PlatformResize() override;

private:
    void popupClosed(rtl::TObject*);
    void popupOpened(rtl::TObject*);
    void pickerValueChanged(rtl::TObject*, int ValueIndex) { SetItemIndex(ValueIndex); }
    void pickerHide(rtl::TObject*);
    void pickerShow(rtl::TObject*) { popupOpened(nullptr); }
    // The list box's point for a point of this control.
    rtl::TPointF toListBox(int X, int Y) const;

    bool FAutoComplete = true;
    unsigned FAutoCompleteDelay = 500;
    bool FAutoDropDown = false;
    bool FAutoCloseUp = false;
    int FDropDownCount = 8;
    rtl::TNotifyEvent FOnChange;
    rtl::TNotifyEvent FOnClosePopup;
    rtl::TNotifyEvent FOnPopup;
    bool FDroppedDown = false;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    bool FSorted = false;
    fmx::TPopup* FPopup = nullptr;
    TComboListBox* FListBox = nullptr;
    int FItemIndex = -1;
    fmx::TCustomListPicker* FListPicker = nullptr;   // owned
    fmx::TDropDownKind FDropDownKind = fmx::TDropDownKind::Native;
    fmx::TControl* FContent = nullptr;
    bool FResizing = false;
    friend class TComboListBox;
};

class TComboBox : public TCustomComboBox {
    RTL_CLASS(TComboBox, TCustomComboBox)
public:
    using TCustomComboBox::TCustomComboBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [static] --------------------------------------------------------------------------

enum class TStaticBorderStyle : uint8_t { sbsNone, sbsSingle, sbsSunken };

// A caption the control draws itself with DrawText, as the label does, but in a window
// of its own: it fits its text, and its accelerator moves the focus to FocusControl.
class TCustomStaticText : public TCustomControl {
    RTL_CLASS(TCustomStaticText, TCustomControl)
public:
    explicit TCustomStaticText(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void Paint() override;
    // Draws the caption in the rectangle (or with DT_CALCRECT measures it); disabled
    // text twice, white one pixel down and right, then in the button-shadow colour.
    virtual void DrawStaticText(rtl::TRect& Rect, UINT Flags);
    // Takes the caption's extent plus four border widths each way (not while a form
    // resource is read, nor with AutoSize off).
    void FitToTextExtent();

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool GetStaticAutoSize() const { return FAutoSize; }
    void SetStaticAutoSize(bool Value);
    TStaticBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TStaticBorderStyle Value) { FBorderStyle = Value; }
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool GetTransparent() const { return !(FControlStyle & csOpaque); }
    void SetTransparent(bool Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    // The canvas of the paint in progress, else the shared measuring canvas.
    fmx::TCanvas& textCanvas();

    TAlignment FAlignment = TAlignment::taLeftJustify;
    bool FAutoSize = true;
    TStaticBorderStyle FBorderStyle = TStaticBorderStyle::sbsNone;
    TWinControl* FFocusControl = nullptr;
    bool FShowAccelChar = true;
};

class TStaticText : public TCustomStaticText {
    RTL_CLASS(TStaticText, TCustomStaticText)
public:
    using TCustomStaticText::TCustomStaticText;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [groupbox] ------------------------------------------------------------------------

// A captioned frame that holds controls, drawn by the style "groupboxstyle"; its client
// area starts one text line ("0" in its font) below its top, inset by 1 (2 with Ctl3D).
class TCustomGroupBox : public TCustomTextControl {
    RTL_CLASS(TCustomGroupBox, TCustomTextControl)
public:
    explicit TCustomGroupBox(rtl::TComponent* AOwner);
    rtl::String GetDefaultStyleLookupName() const override { return u"groupboxstyle"; }
    void AdjustClientRect(rtl::TRect& Rect) override;
    rtl::String GetCaption() const { return GetText(); }
    void SetCaption(const rtl::String& Value) { SetText(Value); }

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

class TGroupBox : public TCustomGroupBox {
    RTL_CLASS(TGroupBox, TCustomGroupBox)
public:
    using TCustomGroupBox::TCustomGroupBox;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [radiogroup] ----------------------------------------------------------------------

// The captions of a radio group: a string list that tells its OnChange of every change
// (once per update), and streams as "Strings".
class TRadioGroupItems : public rtl::TPersistent {
    RTL_CLASS(TRadioGroupItems, rtl::TPersistent)
public:
    int Count() const { return FList.Count(); }
    // EListError for an index outside the list.
    const rtl::String& Get(int Index) const { return FList.Get(Index); }
    void Put(int Index, const rtl::String& Value);
    int Add(const rtl::String& Value);
    void Insert(int Index, const rtl::String& Value);
    void Delete(int Index);
    void Clear();
    rtl::String GetText() const { return FList.Text(); }
    void SetText(rtl::StringView Text);
    // Changes between these tell OnChange once, at the end.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    // From a string list or other items.
    void Assign(rtl::TPersistent* Source) override;
    void DefineProperties(rtl::TFiler& Filer) override;
    rtl::TNotifyEvent OnChange;

protected:
    void AssignTo(rtl::TPersistent* Dest) override;

private:
    void changed();
    rtl::TStringList FList;
    int FUpdating = 0;
};

class TCustomRadioGroup;

// A radio button of a radio group: made, placed and freed by its group, never streamed.
class TGroupButton : public TRadioButton {
    RTL_CLASS(TGroupButton, TRadioButton)
public:
    explicit TGroupButton(TCustomRadioGroup* RadioGroup);
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    // The keys go on to the group too; Backspace and blank are dropped when the group
    // cannot be changed.
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char16_t& Key) override;

private:
    bool FInClick = false;
};

// A group box with one radio button per line of Items, in 1 to 16 columns; ItemIndex is
// the checked one (-1: none).
class TCustomRadioGroup : public TCustomGroupBox {
    RTL_CLASS(TCustomRadioGroup, TCustomGroupBox)
public:
    explicit TCustomRadioGroup(rtl::TComponent* AOwner);
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void Loaded() override;
    void ReadState(rtl::TReader& Reader) override;
    // Whether a click may change the choice.
    virtual bool CanModify() { return true; }
    // The buttons are neither mirrored nor streamed.
    void FlipChildren(bool) override { }
    void GetChildren(const rtl::TGetChildProc&, rtl::TComponent*) override { }

    TGroupButton* GetButtons(int Index) const { return FButtons.at(size_t(Index)); }
    int ButtonCount() const { return int(FButtons.size()); }
    int GetItemIndex() const { return FItemIndex; }
    // Clamped to -1 .. buttons - 1 (stored as it is while reading).
    void SetItemIndex(int Value);
    int GetColumns() const { return FColumns; }
    // Clamped to 1 .. 16.
    void SetColumns(int Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    TRadioGroupItems* GetItems() const { return FItems; }
    void SetItems(rtl::TPersistent* Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void CreateWnd() override;

private:
    friend class TGroupButton;
    void ButtonClick(rtl::TObject* Sender);
    void ItemsChange(rtl::TObject* Sender);
    void SetButtonCount(int Value);
    void UpdateButtons();
    void ArrangeButtons();

    std::vector<TGroupButton*> FButtons;
    TRadioGroupItems* FItems = nullptr;   // owned
    int FItemIndex = -1;
    int FColumns = 1;
    bool FReading = false;
    bool FUpdating = false;
    bool FWordWrap = false;
};

class TRadioGroup : public TCustomRadioGroup {
    RTL_CLASS(TRadioGroup, TCustomRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;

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
// The memo, combo box, group box, static text and radio group classes and styles
// (called by InitializeStdCtrls and FinalizeStdCtrls).
void InitializeStdCtrlsMore();
void FinalizeStdCtrlsMore();

}
