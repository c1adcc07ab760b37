// VLMac.Dialogs: the common dialog base, the open and save dialogs on the platform's,
// the restart of the platform's modal loop after a native modal panel, and the message
// dialogs (MessageDlg, ShowMessage) with their caption, name and modal-result tables, and
// the library's own message form (Dialogs.MessageForm.cpp).
#pragma once

#include "platform/fmx/Dialogs.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/ResourceString.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <array>

namespace vlmac {

// ---- Message dialogs --------------------------------------------------------------------

using fmx::TMsgDlgBtn;
using fmx::TMsgDlgButtons;
using fmx::TMsgDlgType;
using enum fmx::TMsgDlgType;
using enum fmx::TMsgDlgBtn;

// By TMsgDlgType: the caption's resource string (mtCustom: none, the application's
// title is the caption).
extern const std::array<const rtl::TResourceString*, 5> Captions;
// By TMsgDlgBtn: the caption's resource string, the button's name, its modal result.
extern const std::array<const rtl::TResourceString*, fmx::kMsgDlgBtnCount> ButtonCaptions;
extern const std::array<const char16_t*, fmx::kMsgDlgBtnCount> ButtonNames;
extern const std::array<int, fmx::kMsgDlgBtnCount> ModalResults;

// S without its first "&".
rtl::String StripFirstAmpersand(rtl::StringView S);

class TLabel;

// The library's message form: a form with the label that shows the text.
class TMessageForm : public TForm {
    RTL_CLASS(TMessageForm, TForm)
public:
    using TForm::TForm;
    TLabel* Message = nullptr;
};

// The dialog-unit base of a canvas with its font: X is the width of "A".."Z" "a".."z"
// divided by 52 (not rounded), Y the height of that text.
rtl::TPointF GetAveCharSize(fmx::TCanvas& Canvas);
// A message form (not shown; the caller owns it) whose default button is OK, else Yes,
// else Retry, which leaves no default button when Retry is not among the buttons.
TForm* CreateMessageDialog(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The message form laid out in dialog units: the text wraps at half the work area's
// width, the style's icon of the type (none for mtCustom) sits left of it, the buttons
// in TMsgDlgBtn order under both. The cancel button is Cancel, else No, else OK.
TForm* CreateMessageDialog(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
    TMsgDlgBtn DefaultButton);

// Shows Msg (after the platform's translation) with the buttons, in TMsgDlgBtn order,
// and returns the modal result of the one pressed. While the form with the keyboard is
// shown modally, the library's message form is shown in the centre of the screen;
// otherwise the request goes to the platform's dialog service.
int MessageDlg(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
// Msg in the platform's information dialog with one OK, whatever window is active.
void ShowMessage(const rtl::String& Msg);

// ---- Common dialogs ---------------------------------------------------------------------

// The base of dialogs that run through Execute.
class TCommonDialog : public rtl::TComponent {
    RTL_CLASS(TCommonDialog, rtl::TComponent)
public:
    explicit TCommonDialog(rtl::TComponent* AOwner);

    // Execute(ParentWnd) with the main form's window.
    virtual bool Execute();
    // Runs the dialog for the window; the base raises the abstract-method error.
    virtual bool Execute(HWND ParentWnd);

    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool value) { FCtl3D = value; }
    const rtl::TNotifyEvent& GetOnClose() const { return FOnClose; }
    void SetOnClose(const rtl::TNotifyEvent& value) { FOnClose = value; }
    const rtl::TNotifyEvent& GetOnShow() const { return FOnShow; }
    void SetOnShow(const rtl::TNotifyEvent& value) { FOnShow = value; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    virtual void DoClose();
    virtual void DoShow();

private:
    bool FCtl3D = true;
    rtl::TNotifyEvent FOnClose;
    rtl::TNotifyEvent FOnShow;
};

// The platform's open dialog; a FileName holding a folder opens there with the bare
// name, and InitialDir becomes that folder (with its trailing "/").
class TOpenDialog : public fmx::TOpenDialog {
    RTL_CLASS(TOpenDialog, fmx::TOpenDialog)
public:
    using fmx::TOpenDialog::TOpenDialog;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    bool DoExecute() override;
};

class TSaveDialog : public fmx::TSaveDialog {
    RTL_CLASS(TSaveDialog, fmx::TSaveDialog)
public:
    using fmx::TSaveDialog::TSaveDialog;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    bool DoExecute() override;
};

// ---- Font dialog -------------------------------------------------------------------------

enum class TFontDialogDevice : uint8_t { fdScreen, fdPrinter, fdBoth };
enum class TFontDialogOption : uint8_t {
    fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts,
    fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
    fdScalableOnly, fdApplyButton
};
// Bit n is option n.
using TFontDialogOptions = uint16_t;

// The system's font chooser, started on Font's face (name, size, bold and italic).
// Afterwards Font takes the family and the rounded point size of the face the chooser
// held, also when it was cancelled or closed; the style stays. Options, Device and the
// size limits are kept but change nothing.
class TFontDialog : public TCommonDialog {
    RTL_CLASS(TFontDialog, TCommonDialog)
public:
    explicit TFontDialog(rtl::TComponent* AOwner);
    ~TFontDialog() override;

    using TCommonDialog::Execute;
    // ParentWnd is not used. Always true.
    bool Execute(HWND ParentWnd) override;

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    TFontDialogDevice GetDevice() const { return FDevice; }
    void SetDevice(TFontDialogDevice Value) { FDevice = Value; }
    TFontDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    int GetMinFontSize() const { return FMinFontSize; }
    void SetMinFontSize(int Value) { FMinFontSize = Value; }
    int GetMaxFontSize() const { return FMaxFontSize; }
    void SetMaxFontSize(int Value) { FMaxFontSize = Value; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TFont* FFont;
    TFontDialogDevice FDevice = TFontDialogDevice::fdScreen;
    TFontDialogOptions FOptions = 1u << unsigned(TFontDialogOption::fdEffects);
    int FMinFontSize = 0;
    int FMaxFontSize = 0;
    bool FFontCharsetModified = false;
};

// ---- Colour dialog -----------------------------------------------------------------------

enum class TColorDialogOption : uint8_t { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
// Bit n is option n.
using TColorDialogOptions = uint8_t;

// The library's colour dialog through ChooseColor. Sixteen custom colours travel as the
// lines "ColorA".."ColorP" with hexadecimal values; nothing is kept between runs.
class TColorDialog : public rtl::TComponent {
    RTL_CLASS(TColorDialog, rtl::TComponent)
public:
    explicit TColorDialog(rtl::TComponent* AOwner);
    ~TColorDialog() override;

    // Execute(0).
    virtual bool Execute();
    // ParentWnd is not used. A custom colour that is not hexadecimal raises EConvertError
    // before the dialog shows; on Cancel nothing changes; on OK Color takes the choice
    // and every custom-colour line is written back ("%.6x", upper case).
    virtual bool Execute(HWND ParentWnd);

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColorDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TColorDialogOptions Value) { FOptions = Value; }
    rtl::TStringList* GetCustomColors() const { return FCustomColors; }
    void SetCustomColors(rtl::TStringList* Value);

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TColor FColor = 0;
    TColorDialogOptions FOptions = 0;
    rtl::TStringList* FCustomColors;
};

// Tells the platform that a native modal panel ran: a modal form's loop that was
// running underneath starts again. Nothing when no modal form runs.
void RequestModalRestart();

// The message form's icon styles ("iconwarning", "iconerror", "iconinformation",
// "iconconfirmation"): registered by the unit's start-up, removed by its shut-down.
void RegisterMessageIconStyles(bool Register);

// The unit's start-up and shut-down: the dialog classes for form resources.
void InitializeDialogs();
void FinalizeDialogs();

}
