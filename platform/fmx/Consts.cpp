/*
 * Defines each user-visible platform string with its English text, and holds the single
 * translation hook that Translate consults. A null hook makes Translate return a copy of its
 * argument unchanged. SetTranslate swaps the hook and returns the old one, so a caller can restore
 * it later or hand text on to it.
 */
#include "platform/fmx/Consts.h"

namespace fmx {

rtl::TResourceString SMsgDlgWarning(u"Warning");
rtl::TResourceString SMsgDlgError(u"Error");
rtl::TResourceString SMsgDlgInformation(u"Information");
rtl::TResourceString SMsgDlgConfirm(u"Confirm");
rtl::TResourceString SMsgDlgYes(u"&Yes");
rtl::TResourceString SMsgDlgNo(u"&No");
rtl::TResourceString SMsgDlgOK(u"OK");
rtl::TResourceString SMsgDlgCancel(u"Cancel");
rtl::TResourceString SMsgDlgAbort(u"&Abort");
rtl::TResourceString SMsgDlgRetry(u"&Retry");
rtl::TResourceString SMsgDlgIgnore(u"&Ignore");
rtl::TResourceString SMsgDlgAll(u"&All");
rtl::TResourceString SMsgDlgNoToAll(u"N&o to All");
rtl::TResourceString SMsgDlgYesToAll(u"Yes to &All");
rtl::TResourceString SMsgDlgHelp(u"&Help");
rtl::TResourceString SMsgDlgClose(u"&Close");
rtl::TResourceString SFileExistsReplace(u"A file named \u201C%s\u201D already exists. Do you want to replace it?");
rtl::TResourceString SFileNotFound(u"\u201C%s\u201D was not found. Check the file name and try again.");
rtl::TResourceString SEditCut(u"Cut");
rtl::TResourceString SEditCopy(u"Copy");
rtl::TResourceString SEditPaste(u"Paste");
rtl::TResourceString SEditDelete(u"Delete");
rtl::TResourceString SEditSelectAll(u"Select All");

namespace {

// Shared by the whole process and starts as nullptr, so text passes through untranslated until
// SetTranslate installs a hook.
TTranslateProc translateProc = nullptr;

}

rtl::String Translate(rtl::StringView text)
{
    return translateProc ? translateProc(text) : rtl::String(text);
}

TTranslateProc SetTranslate(TTranslateProc translate)
{
    // The previous hook is returned so a localisation can restore it when it is removed, or
    // delegate to it.
    TTranslateProc previous = translateProc;
    translateProc = translate;
    return previous;
}

}
