// VLMac.Consts: the library's user-visible texts. The message-dialog captions are the
// platform's resource strings (one text each, which a translation rebinds for both).
#pragma once

#include "platform/fmx/Consts.h"

namespace vlmac {

using fmx::SMsgDlgWarning;
using fmx::SMsgDlgError;
using fmx::SMsgDlgInformation;
using fmx::SMsgDlgConfirm;
using fmx::SMsgDlgYes;
using fmx::SMsgDlgNo;
using fmx::SMsgDlgOK;
using fmx::SMsgDlgCancel;
using fmx::SMsgDlgAbort;
using fmx::SMsgDlgRetry;
using fmx::SMsgDlgIgnore;
using fmx::SMsgDlgAll;
using fmx::SMsgDlgNoToAll;
using fmx::SMsgDlgYesToAll;
using fmx::SMsgDlgHelp;
using fmx::SMsgDlgClose;

// Captions of the stock bit buttons, "&" before the mnemonic.
extern rtl::TResourceString SOKButton;       // "OK"
extern rtl::TResourceString SCancelButton;   // "Cancel"
extern rtl::TResourceString SYesButton;      // "&Yes"
extern rtl::TResourceString SNoButton;       // "&No"
extern rtl::TResourceString SHelpButton;     // "&Help"
extern rtl::TResourceString SCloseButton;    // "&Close"
extern rtl::TResourceString SIgnoreButton;   // "&Ignore"
extern rtl::TResourceString SRetryButton;    // "&Retry"
extern rtl::TResourceString SAbortButton;    // "Abort"
extern rtl::TResourceString SAllButton;      // "&All"

}
