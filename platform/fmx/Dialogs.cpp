/*
 * Maps the library's message dialogs and file dialogs onto the native dialog layer. The message
 * service builds native dialog parameters from a dialog type and a button set, looked up in the
 * button table, and returns the answer of the native run. The parent window comes from
 * DialogParent. TOpenDialog, and TSaveDialog through IsSaveDialog, turns its properties and the
 * parsed Filter text into chooser parameters. Only on acceptance does it copy the chosen paths and
 * filter back into Files, FileName and FilterIndex.
 */
#include "platform/fmx/Dialogs.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Consts.h"
#include "platform/fmx/Forms.h"
#include "platform/native/Dialogs.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TypInfo.h"

#include <array>

namespace fmx {

namespace {

// Caption and modal result of one button; buttonTable is indexed by the button's ordinal, so its
// rows must follow the TMsgDlgBtn order.
struct TButtonRow {
    rtl::TResourceString* Caption;
    int ModalResult;
};

// One row per TMsgDlgBtn, in its order.
const std::array<TButtonRow, kMsgDlgBtnCount> buttonTable { {
    { &SMsgDlgYes, mrYes },           // mbYes
    { &SMsgDlgNo, mrNo },             // mbNo
    { &SMsgDlgOK, mrOk },             // mbOK
    { &SMsgDlgCancel, mrCancel },     // mbCancel
    { &SMsgDlgAbort, mrAbort },       // mbAbort
    { &SMsgDlgRetry, mrRetry },       // mbRetry
    { &SMsgDlgIgnore, mrIgnore },     // mbIgnore
    { &SMsgDlgAll, mrAll },           // mbAll
    { &SMsgDlgNoToAll, mrNoToAll },   // mbNoToAll
    { &SMsgDlgYesToAll, mrYesToAll }, // mbYesToAll
    { &SMsgDlgHelp, mrNone },         // mbHelp
    { &SMsgDlgClose, mrClose },       // mbClose
} };

native::TMessageKind kindOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return native::TMessageKind::Warning;
    case TMsgDlgType::mtError: return native::TMessageKind::Error;
    case TMsgDlgType::mtInformation: return native::TMessageKind::Info;
    case TMsgDlgType::mtConfirmation: return native::TMessageKind::Question;
    case TMsgDlgType::mtCustom: return native::TMessageKind::Other;
    }
    // Reached only by a value outside the enumerators, since every enumerator returns above.
    return native::TMessageKind::Other;
}

class TDialogService final : public IFMXDialogService {
public:
    int MessageDialog(rtl::StringView text, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                      int x, int y, int helpCtx, rtl::StringView helpFileName) override
    {
        native::TMessageDialogParams params;
        params.Kind = kindOf(type);
        params.Title = DialogTitleOf(type);
        params.Text = rtl::String(text);
        // Buttons are added in ordinal order, whatever order the caller listed them in: {mbCancel,
        // mbOK} shows OK (ordinal 2) before Cancel (ordinal 3).
        for (int i = 0; i < kMsgDlgBtnCount; ++i) {
            auto button = TMsgDlgBtn(i);
            if (buttons.Contains(button))
                params.Buttons.push_back({ ButtonCaptionOf(button), ModalResultOf(button) });
        }
        // A default button outside the set is ignored, so no button is marked default.
        if (buttons.Contains(defaultButton))
            params.DefaultResponse = ModalResultOf(defaultButton);
        // Closing the window answers mrCancel even when mbCancel is not among the buttons.
        params.CloseResponse = mrCancel;
        params.X = x;
        params.Y = y;
        params.Parent = DialogParent();
        return native::RunMessageDialog(params);
    }

    // Uses the application's title rather than DialogTitleOf(mtInformation), and closing the
    // window answers mrOk like the only button.
    void ShowMessage(rtl::StringView text) override
    {
        native::TMessageDialogParams params;
        params.Kind = native::TMessageKind::Info;
        params.Title = Application().GetTitle();
        params.Text = rtl::String(text);
        params.Buttons = { { ButtonCaptionOf(TMsgDlgBtn::mbOK), mrOk } };
        params.DefaultResponse = mrOk;
        params.CloseResponse = mrOk;
        params.Parent = DialogParent();
        native::RunMessageDialog(params);
    }
};

// "name|pat;pat|name|pat" as filters, each with the 1-based index of its pair; a pair
// without a name or without patterns is left out.
struct TParsedFilter {
    native::TFileFilter Filter;
    int PairIndex;
};

// Example: "Text|*.txt|All| *.*; " gives {Text, [*.txt], 1} and {All, [*.*], 2}; the trailing " "
// after the semicolon trims to empty and is skipped.
std::vector<TParsedFilter> parseFilter(rtl::StringView text)
{
    std::vector<rtl::String> fields;
    size_t start = 0;
    // A trailing bar still yields an empty last field: "A|" splits into "A" and "", and that pair
    // is then dropped for having no patterns.
    while (start <= text.size() && !text.empty()) {
        size_t bar = text.find(u'|', start);
        if (bar == rtl::StringView::npos)
            bar = text.size();
        fields.emplace_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<TParsedFilter> result;
    // Fields are taken in pairs, so an odd last field is ignored: in "A|*.a|B", the field B is
    // never read.
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        // PairIndex keeps the pair's position among all pairs, so dropping a pair does not
        // renumber the pairs after it.
        TParsedFilter parsed { { fields[i], {} }, int(i / 2) + 1 };
        rtl::StringView patterns = fields[i + 1];
        size_t from = 0;
        while (from <= patterns.size()) {
            size_t semicolon = patterns.find(u';', from);
            if (semicolon == rtl::StringView::npos)
                semicolon = patterns.size();
            rtl::String pattern(patterns.substr(from, semicolon - from));
            while (!pattern.empty() && pattern.front() == u' ')
                pattern.erase(0, 1);
            while (!pattern.empty() && pattern.back() == u' ')
                pattern.pop_back();
            if (!pattern.empty())
                parsed.Filter.Patterns.push_back(pattern);
            from = semicolon + 1;
        }
        if (!parsed.Filter.Name.empty() && !parsed.Filter.Patterns.empty())
            result.push_back(std::move(parsed));
    }
    return result;
}

}

native::TNativeWindow* DialogParent()
{
    TCommonCustomForm* form = Screen().GetActiveForm();
    if (form && form->GetHandle())
        return &form->GetHandle()->Wnd();
    if (native::TNativeWindow* last = native::TNativeWindow::LastActive())
        return last;
    form = Application().GetMainForm();
    if (form && form->GetHandle() && form->GetHandle()->Wnd().IsVisible())
        return &form->GetHandle()->Wnd();
    return nullptr;
}

int ModalResultOf(TMsgDlgBtn button)
{
    return buttonTable.at(size_t(button)).ModalResult;
}

rtl::String ButtonCaptionOf(TMsgDlgBtn button)
{
    return buttonTable.at(size_t(button)).Caption->Get();
}

rtl::String DialogTitleOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning: return SMsgDlgWarning;
    case TMsgDlgType::mtError: return SMsgDlgError;
    case TMsgDlgType::mtInformation: return SMsgDlgInformation;
    case TMsgDlgType::mtConfirmation: return SMsgDlgConfirm;
    case TMsgDlgType::mtCustom: return Application().GetTitle();
    }
    return {};
}

IFMXDialogService& PlatformDialogService()
{
    static TDialogService service;
    return service;
}

// ---- TOpenDialog ------------------------------------------------------------------------

const rtl::TTypeInfo& OpenOptionType()
{
    // Each name must sit at its enumerator's ordinal, since the type info names ordinal n by the
    // nth string.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(
        u"TOpenOption",
        { u"ofReadOnly", u"ofOverwritePrompt", u"ofHideReadOnly", u"ofNoChangeDir", u"ofShowHelp", u"ofNoValidate",
          u"ofAllowMultiSelect", u"ofExtensionDifferent", u"ofPathMustExist", u"ofFileMustExist", u"ofCreatePrompt",
          u"ofShareAware", u"ofNoReadOnlyReturn", u"ofNoTestFileCreate", u"ofNoNetworkButton", u"ofNoLongNames",
          u"ofOldStyleDialog", u"ofNoDereferenceLinks", u"ofEnableIncludeNotify", u"ofEnableSizing",
          u"ofDontAddToRecent", u"ofForceShowHidden" });
    return type;
}

const rtl::TTypeInfo& OpenOptionsType()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::SetOf(u"TOpenOptions", OpenOptionType());
    return type;
}

// The dialog owns FFiles: it is created here and freed in the destructor.
TOpenDialog::TOpenDialog(rtl::TComponent* owner) : TComponent(owner), FFiles(rtl::New<rtl::TStringList>()) { }

TOpenDialog::~TOpenDialog()
{
    rtl::Free(FFiles);
}

void TOpenDialog::Publish(rtl::TClassBuilder& b)
{
    b.Text(u"DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
    b.Text(u"FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
    b.Text(u"Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
    // These defaults match the field initializers in the class.
    b.Integer(u"FilterIndex", &TOpenDialog::GetFilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    b.Text(u"InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
    b.Set(u"Options", OpenOptionsType(), &TOpenDialog::GetOptions, &TOpenDialog::SetOptions)
        .Default(OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing));
    b.Text(u"Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
}

// Adds no published properties of its own.
void TSaveDialog::Publish(rtl::TClassBuilder& b) { }

// Forwards to the virtual DoExecute so that descendants can replace the run.
bool TOpenDialog::Execute()
{
    return DoExecute();
}

bool TOpenDialog::DoExecute()
{
    native::TChooserParams params;
    params.Action = IsSaveDialog() ? native::TChooserAction::Save : native::TChooserAction::Open;
    // An empty Title sends the application's title.
    params.Title = FTitle.empty() ? Application().GetTitle() : FTitle;
    params.Folder = FInitialDir;
    params.FileName = FFileName;
    // Multi-select, file-must-exist and the default extension apply only when opening or only when
    // saving, as each test shows.
    params.MultiSelect = !IsSaveDialog() && (FOptions & OpenOption(ofAllowMultiSelect));
    params.CreateFolders = IsSaveDialog();
    params.OverwriteConfirmation = IsSaveDialog() && (FOptions & OpenOption(ofOverwritePrompt));
    params.OverwriteQuestion = SFileExistsReplace;
    params.DefaultExt = IsSaveDialog() ? FDefaultExt : rtl::String();
    params.FileMustExist = !IsSaveDialog() && (FOptions & OpenOption(ofFileMustExist));
    params.MissingFileMessage = SFileNotFound;
    std::vector<TParsedFilter> filters = parseFilter(FFilter);
    // FFilterIndex counts pairs, and the chooser counts kept filters. With Filter
    // "|*.x|Docs|*.doc" and FFilterIndex 2, the only kept filter has PairIndex 2 and becomes
    // chooser index 0. If no PairIndex matches, the chooser starts on index 0.
    params.FilterIndex = 0;
    for (size_t i = 0; i < filters.size(); ++i) {
        params.Filters.push_back(filters[i].Filter);
        if (filters[i].PairIndex == FFilterIndex)
            params.FilterIndex = int(i);
    }
    params.Parent = DialogParent();

    native::TChooserResult result = native::RunFileChooser(params);
    // On cancel, Files, FileName and FilterIndex stay as they were.
    if (!result.Accepted)
        return false;
    FFiles->Clear();
    for (const rtl::String& path : result.Paths)
        FFiles->Add(IsSaveDialog() ? native::WithDefaultExt(path, FDefaultExt) : path);
    FFileName = FFiles->Get(0);
    // Maps the chooser's position back to the pair number; a negative or out-of-range index leaves
    // FFilterIndex unchanged.
    if (result.FilterIndex >= 0 && size_t(result.FilterIndex) < filters.size())
        FFilterIndex = filters[size_t(result.FilterIndex)].PairIndex;
    return true;
}

}
