// VLMac.Dialogs: the common dialog base, the open and save dialogs on the platform's,
// the restart of the platform's modal loop after a native modal panel, and the message
// dialogs (MessageDlg, ShowMessage) with their caption, name and modal-result tables.
#pragma once

#include "platform/fmx/Dialogs.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/ResourceString.h"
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

// Shows Msg (after the platform's translation) with the buttons, in TMsgDlgBtn order,
// and returns the modal result of the one pressed. The library's own message form is
// not built here: every request goes to the platform's dialog service.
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

// Tells the platform that a native modal panel ran: a modal form's loop that was
// running underneath starts again. Nothing when no modal form runs.
void RequestModalRestart();

// The unit's start-up and shut-down: the dialog classes for form resources.
void InitializeDialogs();
void FinalizeDialogs();

}
