/*
 * Provides the message dialogs, the common dialog classes, and the unit's start-up and shut-down.
 * MessageDlg shows the library's message form, built by CreateMessageDialog from the tables
 * defined here, while a modal form has the keyboard; otherwise it uses the platform's dialog
 * service, and ShowMessage always uses that service. The open and save dialogs split a folder off
 * FileName before the platform's dialog runs. The font and colour dialogs run native choosers, and
 * afterwards the font dialog asks for the modal loop to restart. InitializeDialogs registers the
 * classes, the caption translator and the icon styles; FinalizeDialogs removes them in the reverse
 * order and resets the captions.
 */
#include "vlmac/Dialogs.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Consts.h"
#include "platform/fmx/Forms.h"
#include "platform/i18n/SiLang.h"
#include "platform/native/Dialogs.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/CommDlg.h"
#include "vlmac/Consts.h"
#include "vlmac/ControlServices.h"

#include <memory>

namespace vlmac {

// Indexed by TMsgDlgType. The last entry is null, and callers must take the application title for
// mtCustom instead of reading it.
const std::array<const rtl::TResourceString*, 5> Captions {
    &SMsgDlgWarning,       // mtWarning
    &SMsgDlgError,         // mtError
    &SMsgDlgInformation,   // mtInformation
    &SMsgDlgConfirm,       // mtConfirmation
    nullptr,               // mtCustom: the application's title
};

// All four button tables are indexed by TMsgDlgBtn and must keep the same order.
const std::array<const rtl::TResourceString*, fmx::kMsgDlgBtnCount> ButtonCaptions {
    &SMsgDlgYes, &SMsgDlgNo, &SMsgDlgOK, &SMsgDlgCancel, &SMsgDlgAbort, &SMsgDlgRetry,
    &SMsgDlgIgnore, &SMsgDlgAll, &SMsgDlgNoToAll, &SMsgDlgYesToAll, &SMsgDlgHelp, &SMsgDlgClose,
};

const std::array<const char16_t*, fmx::kMsgDlgBtnCount> ButtonNames {
    u"Yes", u"No", u"OK", u"Cancel", u"Abort", u"Retry", u"Ignore", u"All", u"NoToAll", u"YesToAll", u"Help", u"Close",
};

// Help has mrNone, so pressing it does not end the modal form.
const std::array<int, fmx::kMsgDlgBtnCount> ModalResults {
    fmx::mrYes, fmx::mrNo, fmx::mrOk, fmx::mrCancel, fmx::mrAbort, fmx::mrRetry,
    fmx::mrIgnore, fmx::mrAll, fmx::mrNoToAll, fmx::mrYesToAll, fmx::mrNone, fmx::mrClose,
};

rtl::String StripFirstAmpersand(rtl::StringView S)
{
    rtl::String result(S);
    // Only the first "&" goes: "&&Save" gives "&Save" and "Save" stays as it is.
    size_t amp = result.find(u'&');
    if (amp != rtl::String::npos)
        result.erase(amp, 1);
    return result;
}

namespace {

fmx::IFMXDialogService& dialogService()
{
    // Fails inside Require if the service is not registered, so no null check follows.
    return fmx::PlatformServices().Require<fmx::IFMXDialogService>(fmx::kDialogServiceName);
}

// The main form's window handle, or 0 without a main form.
HWND mainFormHandle()
{
    fmx::TCommonCustomForm* form = fmx::Application().GetMainForm();
    // Execute passes 0 when there is no main form.
    return form ? ControlServices().FormHandle(form) : 0;
}

// A FileName holding a folder: the folder (with its "/") becomes InitialDir and the
// bare name stays.
void splitFileName(fmx::TOpenDialog& dialog)
{
    const rtl::String& fileName = dialog.GetFileName();
    // Splits at the last "/": "/Users/a/doc.txt" gives InitialDir "/Users/a/" and FileName
    // "doc.txt"; a name without "/" leaves both unchanged, and an existing InitialDir is replaced.
    size_t slash = fileName.rfind(u'/');
    if (slash == rtl::String::npos)
        return;
    dialog.SetInitialDir(fileName.substr(0, slash + 1));
    dialog.SetFileName(fileName.substr(slash + 1));
}

}

int MessageDlg(const rtl::String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    fmx::TCommonCustomForm* keyForm = TScreenHelper::GetKeyWindowForm();
    // The library's form is used only while the key window's form is modal; in every other case,
    // including no key window, the service is used.
    if (keyForm && (keyForm->GetFormState() & fmx::fsModal)) {
        // The deleter frees the form when the function returns or ShowModal throws.
        std::unique_ptr<TForm, void (*)(TForm*)> form(CreateMessageDialog(Msg, DlgType, Buttons),
            [](TForm* f) { rtl::Free(f); });
        // Replaces the designed position CreateMessageDialog computed with the screen's centre.
        form->SetPosition(TPosition::poScreenCenter);
        return form->ShowModal();
    }
    // The service gets the translated text, mbOK as default button, -1 for both coordinates and
    // HelpCtx; the library's form path above does not use HelpCtx.
    return dialogService().MessageDialog(fmx::Translate(Msg), DlgType, Buttons, TMsgDlgBtn::mbOK, -1, -1, HelpCtx,
                                         u"");
}

void ShowMessage(const rtl::String& Msg)
{
    dialogService().ShowMessage(Msg);
}

// ---- TCommonDialog ----------------------------------------------------------------------

TCommonDialog::TCommonDialog(rtl::TComponent* AOwner) : TComponent(AOwner) { }

void TCommonDialog::Publish(rtl::TClassBuilder& b)
{
    // The published default 1 matches FCtl3D's initial true.
    b.Boolean(u"Ctl3D", &TCommonDialog::GetCtl3D, &TCommonDialog::SetCtl3D).Default(1);
    b.Event(u"OnClose", &TCommonDialog::GetOnClose, &TCommonDialog::SetOnClose);
    b.Event(u"OnShow", &TCommonDialog::GetOnShow, &TCommonDialog::SetOnShow);
}

bool TCommonDialog::Execute()
{
    // Goes through the virtual overload, so a subclass that overrides only Execute(HWND) is
    // reached through this one too.
    return Execute(mainFormHandle());
}

bool TCommonDialog::Execute(HWND ParentWnd)
{
    // The base has no dialog, so this always raises.
    rtl::AbstractError();
}

void TCommonDialog::DoClose()
{
    // An unassigned event is skipped.
    if (FOnClose)
        FOnClose(this);
}

void TCommonDialog::DoShow()
{
    if (FOnShow)
        FOnShow(this);
}

// ---- TOpenDialog, TSaveDialog -----------------------------------------------------------

void TOpenDialog::Publish(rtl::TClassBuilder& b)
{
    b.Factory(rtl::ComponentFactory<TOpenDialog>);
}

bool TOpenDialog::DoExecute()
{
    // Runs before the inherited execution, so the platform's dialog already sees the split
    // InitialDir and FileName.
    splitFileName(*this);
    return Inherited::DoExecute();
}

void TSaveDialog::Publish(rtl::TClassBuilder& b)
{
    b.Factory(rtl::ComponentFactory<TSaveDialog>);
}

bool TSaveDialog::DoExecute()
{
    splitFileName(*this);
    return Inherited::DoExecute();
}

// ---- TFontDialog -------------------------------------------------------------------------

TFontDialog::TFontDialog(rtl::TComponent* AOwner) : TCommonDialog(AOwner), FFont(rtl::New<TFont>()) { }

TFontDialog::~TFontDialog()
{
    // The dialog owns FFont; SetFont copies into it, so the caller keeps its own font.
    rtl::Free(FFont);
}

void TFontDialog::Publish(rtl::TClassBuilder& b)
{
    // Static type infos are built on first use and shared by every later Publish call.
    static const rtl::TTypeInfo device =
        rtl::TTypeInfo::Enumeration(u"TFontDialogDevice", { u"fdScreen", u"fdPrinter", u"fdBoth" });
    static const rtl::TTypeInfo option = rtl::TTypeInfo::Enumeration(u"TFontDialogOption",
        { u"fdAnsiOnly", u"fdTrueTypeOnly", u"fdEffects", u"fdFixedPitchOnly", u"fdForceFontExist", u"fdNoFaceSel",
            u"fdNoOEMFonts", u"fdNoSimulations", u"fdNoSizeSel", u"fdNoStyleSel", u"fdNoVectorFonts", u"fdShowHelp",
            u"fdWysiwyg", u"fdLimitSize", u"fdScalableOnly", u"fdApplyButton" });
    static const rtl::TTypeInfo options = rtl::TTypeInfo::SetOf(u"TFontDialogOptions", option);
    b.Factory(rtl::ComponentFactory<TFontDialog>);
    b.Object(u"Font", &TFontDialog::GetFont, &TFontDialog::SetFont);
    b.Enumeration(u"Device", device, &TFontDialog::GetDevice, &TFontDialog::SetDevice)
        .Default(int64_t(TFontDialogDevice::fdScreen));
    b.Integer(u"MinFontSize", &TFontDialog::GetMinFontSize, &TFontDialog::SetMinFontSize).Default(0);
    b.Integer(u"MaxFontSize", &TFontDialog::GetMaxFontSize, &TFontDialog::SetMaxFontSize).Default(0);
    // The published default is the same bit as FOptions' initial value.
    b.Set(u"Options", options, &TFontDialog::GetOptions, &TFontDialog::SetOptions)
        .Default(1u << unsigned(TFontDialogOption::fdEffects));
}

void TFontDialog::SetFont(TFont* Value)
{
    // Copies Value's properties into the owned font and keeps the same object.
    FFont->Assign(Value);
}

bool TFontDialog::Execute(HWND)
{
    // Only family, size, bold and italic go to the chooser; other font properties are not passed.
    native::TFontChooserParams params;
    params.Family = FFont->GetName();
    params.Size = FFont->GetSize();
    const TFontStyles style = FFont->GetStyle();
    params.Bold = style.Contains(fsBold);
    params.Italic = style.Contains(fsItalic);
    // GTK's chooser has a Cancel button as well: like closing, it keeps the face shown
    // last, which is the start face unless the user changed it.
    const native::TFontChooserResult chosen = native::RunFontChooser(params);
    // An empty family from the chooser keeps the current name; the size is always taken, rounded
    // to a whole number.
    if (!chosen.Family.empty())
        FFont->SetName(chosen.Family);
    FFont->SetSize(int32_t(rtl::Round(chosen.Size)));
    // The chooser runs its own modal loop, so a modal form underneath has its loop started again.
    RequestModalRestart();
    return true;
}

// ---- TColorDialog ------------------------------------------------------------------------

TColorDialog::TColorDialog(rtl::TComponent* AOwner) : TComponent(AOwner), FCustomColors(rtl::New<rtl::TStringList>()) { }

TColorDialog::~TColorDialog()
{
    rtl::Free(FCustomColors);
}

void TColorDialog::Publish(rtl::TClassBuilder& b)
{
    static const rtl::TTypeInfo option = rtl::TTypeInfo::Enumeration(u"TColorDialogOption",
        { u"cdFullOpen", u"cdPreventFullOpen", u"cdShowHelp", u"cdSolidColor", u"cdAnyColor" });
    static const rtl::TTypeInfo options = rtl::TTypeInfo::SetOf(u"TColorDialogOptions", option);
    b.Factory(rtl::ComponentFactory<TColorDialog>);
    b.Integer(u"Color", &TColorDialog::GetColor, &TColorDialog::SetColor, &TypeInfoColor()).Default(0);
    // Delphi writes the lines as "CustomColors.Strings".
    b.Object(u"CustomColors", &TColorDialog::GetCustomColors, &TColorDialog::SetCustomColors);
    b.Set(u"Options", options, &TColorDialog::GetOptions, &TColorDialog::SetOptions).Default(0);
}

void TColorDialog::SetCustomColors(rtl::TStringList* Value)
{
    FCustomColors->Assign(Value);
}

bool TColorDialog::Execute()
{
    return Execute(0);
}

bool TColorDialog::Execute(HWND)
{
    // Sixteen custom colours: ColorA is index 0, ColorP index 15.
    std::array<COLORREF, 16> custom;
    for (size_t i = 0; i < custom.size(); ++i) {
        const rtl::String value = FCustomColors->Values(u"Color" + rtl::String(1, char16_t(u'A' + i)));
        // A missing or empty line becomes COLORREF(-1); any other value is read as hexadecimal by
        // adding the "$" prefix, so "ff0000" becomes 0xFF0000.
        custom[i] = value.empty() ? COLORREF(-1) : COLORREF(rtl::StrToInt(u"$" + value));
    }
    TChooseColor cc;
    cc.lStructSize = sizeof cc;
    // The start colour is converted to RGB first, and CC_RGBINIT makes the dialog open on it.
    cc.rgbResult = COLORREF(ColorToRGB(FColor));
    cc.lpCustColors = custom.data();
    cc.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    const std::pair<TColorDialogOption, DWORD> flags[] = {
        { TColorDialogOption::cdFullOpen, CC_FULLOPEN }, { TColorDialogOption::cdPreventFullOpen, CC_PREVENTFULLOPEN },
        { TColorDialogOption::cdShowHelp, CC_SHOWHELP }, { TColorDialogOption::cdSolidColor, CC_SOLIDCOLOR },
        { TColorDialogOption::cdAnyColor, CC_ANYCOLOR },
    };
    // Bit n of FOptions is option n; each bit that is set adds its flag, so a value of 1 adds only
    // CC_FULLOPEN.
    for (auto [option, flag] : flags)
        if (FOptions & (1u << unsigned(option)))
            cc.Flags |= flag;
    // Cancel returns here, before Color and the custom colour lines are touched.
    if (!ChooseColor(cc))
        return false;
    FColor = TColor(cc.rgbResult);
    // All sixteen lines are written, including those that were missing before the dialog ran.
    for (size_t i = 0; i < custom.size(); ++i)
        FCustomColors->SetValue(u"Color" + rtl::String(1, char16_t(u'A' + i)), rtl::Format(u"%.6x", { unsigned(custom[i]) }));
    return true;
}

// ---- The modal loop ---------------------------------------------------------------------

void RequestModalRestart()
{
    auto& windows = fmx::PlatformServices().Require<fmx::IFMXWindowService>(fmx::kWindowServiceName);
    // The flag is set only when some modal form is running; otherwise nothing happens.
    if (!windows.ModalStack.empty())
        windows.RestartModal = true;
}

// ---- Translated captions -----------------------------------------------------------------

namespace {

// A translation's dialog texts, by the keys of its table, rebind the captions and button
// texts that the platform's message dialogs (and a message form) read.
class TTranslatedDialogCaptions final : public i18n::IDialogCaptions {
public:
    void SetDialogCaption(const rtl::String& key, const rtl::String& text) override
    {
        struct TKeyed {
            const char16_t* Key;
            rtl::TResourceString* Text;
        };
        // Keys are matched ignoring case; "No To All" and "Yes To All" contain spaces, and a key
        // not in the table changes nothing.
        static const TKeyed table[] = {
            { u"Warning", &fmx::SMsgDlgWarning },
            { u"Error", &fmx::SMsgDlgError },
            { u"Information", &fmx::SMsgDlgInformation },
            { u"Confirm", &fmx::SMsgDlgConfirm },
            { u"Yes", &fmx::SMsgDlgYes },
            { u"No", &fmx::SMsgDlgNo },
            { u"OK", &fmx::SMsgDlgOK },
            { u"Cancel", &fmx::SMsgDlgCancel },
            { u"Abort", &fmx::SMsgDlgAbort },
            { u"Retry", &fmx::SMsgDlgRetry },
            { u"Ignore", &fmx::SMsgDlgIgnore },
            { u"All", &fmx::SMsgDlgAll },
            { u"No To All", &fmx::SMsgDlgNoToAll },
            { u"Yes To All", &fmx::SMsgDlgYesToAll },
            { u"Help", &fmx::SMsgDlgHelp },
            { u"Close", &fmx::SMsgDlgClose },
        };
        for (const TKeyed& entry : table) {
            if (rtl::SameText(key, entry.Key)) {
                // An empty text keeps the built-in one.
                if (text.empty())
                    entry.Text->Reset();
                else
                    entry.Text->Bind(text);
                // Stops at the first match, so each key rebinds at most one string.
                return;
            }
        }
    }

    // Back to the built-in texts.
    static void ResetAll()
    {
        // The same sixteen strings as the table above, so every text that a translation can rebind
        // is reset.
        for (rtl::TResourceString* text : { &fmx::SMsgDlgWarning, &fmx::SMsgDlgError, &fmx::SMsgDlgInformation,
                 &fmx::SMsgDlgConfirm, &fmx::SMsgDlgYes, &fmx::SMsgDlgNo, &fmx::SMsgDlgOK, &fmx::SMsgDlgCancel,
                 &fmx::SMsgDlgAbort, &fmx::SMsgDlgRetry, &fmx::SMsgDlgIgnore, &fmx::SMsgDlgAll,
                 &fmx::SMsgDlgNoToAll, &fmx::SMsgDlgYesToAll, &fmx::SMsgDlgHelp, &fmx::SMsgDlgClose })
            text->Reset();
    }
};

// A single instance for the whole run, installed by InitializeDialogs and removed by
// FinalizeDialogs.
TTranslatedDialogCaptions translatedCaptions;

}

void InitializeDialogs()
{
    // The dialog classes become known by name, so form resources that use them can create them.
    rtl::RegisterClasses({ TOpenDialog::StaticClassType(), TSaveDialog::StaticClassType(), TColorDialog::StaticClassType(),
        TFontDialog::StaticClassType() });
    // From here on, a translation's dialog texts rebind the message captions through the object
    // above.
    i18n::SetDialogCaptions(&translatedCaptions);
    RegisterMessageIconStyles(true);
}

void FinalizeDialogs()
{
    // Shut-down runs the start-up steps in reverse order.
    RegisterMessageIconStyles(false);
    i18n::SetDialogCaptions(nullptr);
    // Done after the translator is removed, so no translation rebinds a caption after the reset.
    TTranslatedDialogCaptions::ResetAll();
    rtl::UnRegisterClass(TFontDialog::StaticClassType());
    rtl::UnRegisterClass(TColorDialog::StaticClassType());
    rtl::UnRegisterClass(TSaveDialog::StaticClassType());
    rtl::UnRegisterClass(TOpenDialog::StaticClassType());
}

}
