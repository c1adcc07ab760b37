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

// The descriptions of the picture file formats, which a format registered by resource id
// (TPicture::RegisterFileFormatRes) takes from the graphics string table.
extern rtl::TResourceString SVBitmaps;          // "Bitmaps"
extern rtl::TResourceString SVIcons;            // "Icons"
extern rtl::TResourceString SVMetafiles;        // "Metafiles"
extern rtl::TResourceString SVEnhMetafiles;     // "Enhanced Metafiles"
extern rtl::TResourceString SVJPEGImages;       // "JPEG Image File"
extern rtl::TResourceString SVPNGImages;        // "Portable Network Graphics"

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
