// The platform's user-visible texts (resource strings, which a translation may rebind)
// and its text translation hook.
#pragma once

#include "platform/rtl/ResourceString.h"

namespace fmx {

// Captions of message dialogs by type.
extern rtl::TResourceString SMsgDlgWarning;       // "Warning"
extern rtl::TResourceString SMsgDlgError;         // "Error"
extern rtl::TResourceString SMsgDlgInformation;   // "Information"
extern rtl::TResourceString SMsgDlgConfirm;       // "Confirm"
// Captions of message-dialog buttons, "&" before the mnemonic.
extern rtl::TResourceString SMsgDlgYes;
extern rtl::TResourceString SMsgDlgNo;
extern rtl::TResourceString SMsgDlgOK;
extern rtl::TResourceString SMsgDlgCancel;
extern rtl::TResourceString SMsgDlgAbort;
extern rtl::TResourceString SMsgDlgRetry;
extern rtl::TResourceString SMsgDlgIgnore;
extern rtl::TResourceString SMsgDlgAll;
extern rtl::TResourceString SMsgDlgNoToAll;
extern rtl::TResourceString SMsgDlgYesToAll;
extern rtl::TResourceString SMsgDlgHelp;
extern rtl::TResourceString SMsgDlgClose;
// The file dialogs' own questions and refusals; "%s" is the file's name or path.
extern rtl::TResourceString SFileExistsReplace;   // "A file named "%s" already exists. ..."
extern rtl::TResourceString SFileNotFound;        // ""%s" was not found. ..."
// Commands of the edit's context menu.
extern rtl::TResourceString SEditCut;         // "Cut"
extern rtl::TResourceString SEditCopy;        // "Copy"
extern rtl::TResourceString SEditPaste;       // "Paste"
extern rtl::TResourceString SEditDelete;      // "Delete"
extern rtl::TResourceString SEditSelectAll;   // "Select All"

// Turns a text of the program into the user's language. The identity until a
// localisation installs its own (SetTranslate).
rtl::String Translate(rtl::StringView text);
using TTranslateProc = rtl::String (*)(rtl::StringView text);
// Installs the translation (nullptr: the identity); returns the previous one.
TTranslateProc SetTranslate(TTranslateProc translate);

}
