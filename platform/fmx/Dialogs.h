// The platform's dialogs: the message-dialog service (registered as
// "IFMXDialogService") and the open and save dialog components, over the window
// system's dialogs.
#pragma once

#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/Component.h"

#include <cstdint>
#include <initializer_list>

namespace rtl {
class TStringList;
class TTypeInfo;
}

namespace native {
class TNativeWindow;
}

namespace fmx {

// ---- Message dialogs --------------------------------------------------------------------

enum class TMsgDlgType : uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum class TMsgDlgBtn : uint8_t {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};
constexpr int kMsgDlgBtnCount = 12;

// A set of buttons: bit n for the button of ordinal n.
class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            FMask |= bit(b);
    }
    static constexpr TMsgDlgButtons FromMask(uint16_t mask)
    {
        TMsgDlgButtons result;
        result.FMask = mask;
        return result;
    }
    constexpr bool Contains(TMsgDlgBtn b) const { return FMask & bit(b); }
    constexpr uint16_t Mask() const { return FMask; }
    constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
    static constexpr uint16_t bit(TMsgDlgBtn b) { return uint16_t(1u << unsigned(b)); }
    uint16_t FMask = 0;
};

// The window a dialog belongs to, centred on it: the active form's, else the one that had
// the keyboard last (a dialog that just closed has not given it back yet), else the main
// form's while it is shown; nullptr when none.
native::TNativeWindow* DialogParent();

// The modal result of each button (mbHelp: 0, it answers nothing).
int ModalResultOf(TMsgDlgBtn button);
// The caption (a resource string, "&" before the mnemonic) of each button and the
// title of each dialog type (mtCustom: the application's title).
rtl::String ButtonCaptionOf(TMsgDlgBtn button);
rtl::String DialogTitleOf(TMsgDlgType type);

inline constexpr const char16_t* kDialogServiceName = u"IFMXDialogService";

class IFMXDialogService : public IPlatformService {
public:
    // Shows the text with one button per member of `buttons`, in button order, and
    // returns the modal result of the button pressed (mrCancel when the dialog was
    // closed). X and Y place the dialog's corner on the screen (-1: centred on the
    // active window). There is no help system: HelpCtx and HelpFileName are unused.
    virtual int MessageDialog(rtl::StringView text, TMsgDlgType type, TMsgDlgButtons buttons,
                              TMsgDlgBtn defaultButton, int x, int y, int helpCtx,
                              rtl::StringView helpFileName) = 0;
    // The text in an information dialog with the application's title and one OK.
    virtual void ShowMessage(rtl::StringView text) = 0;
};

// The platform's dialog service, which the service registry holds.
IFMXDialogService& PlatformDialogService();

// ---- Open and save dialogs --------------------------------------------------------------

enum TOpenOption : uint8_t {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames,
    ofOldStyleDialog, ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent,
    ofForceShowHidden
};
// A set of open options: bit n for the option of ordinal n.
using TOpenOptions = uint32_t;
constexpr TOpenOptions OpenOption(TOpenOption option) { return TOpenOptions(1) << option; }
const rtl::TTypeInfo& OpenOptionType();
const rtl::TTypeInfo& OpenOptionsType();

// Choosing files to open. What the chooser does with the options: ofAllowMultiSelect
// selects several files; ofFileMustExist is how the chooser opens anyway; the others
// are kept only.
class TOpenDialog : public rtl::TComponent {
    RTL_CLASS(TOpenDialog, rtl::TComponent)
public:
    explicit TOpenDialog(rtl::TComponent* owner);
    ~TOpenDialog() override;

    // Runs the chooser. OK: True, FileName the first chosen file, Files all of them
    // in the chooser's order, FilterIndex the filter then selected. Cancel: False and
    // nothing changes.
    bool Execute();

    const rtl::String& GetFileName() const { return FFileName; }
    void SetFileName(const rtl::String& value) { FFileName = value; }
    const rtl::String& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const rtl::String& value) { FInitialDir = value; }
    // Pairs "name|pattern;pattern|name|pattern..."; a pair without a name or patterns
    // is left out.
    const rtl::String& GetFilter() const { return FFilter; }
    void SetFilter(const rtl::String& value) { FFilter = value; }
    // 1-based; out of range: the first filter.
    int GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    // Without a dot; added to a saved name that has no extension.
    const rtl::String& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const rtl::String& value) { FDefaultExt = value; }
    // Empty: the chooser's own title.
    const rtl::String& GetTitle() const { return FTitle; }
    void SetTitle(const rtl::String& value) { FTitle = value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }
    rtl::TStringList& Files() const { return *FFiles; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    // The chooser's run behind Execute.
    virtual bool DoExecute();
    virtual bool IsSaveDialog() const { return false; }

private:
    rtl::String FFileName;
    rtl::String FInitialDir;
    rtl::String FFilter;
    int FFilterIndex = 1;
    rtl::String FDefaultExt;
    rtl::String FTitle;
    TOpenOptions FOptions = OpenOption(ofHideReadOnly) | OpenOption(ofEnableSizing);
    rtl::TStringList* FFiles;
};

// Choosing a name to save to: ofOverwritePrompt asks before an existing file is chosen.
class TSaveDialog : public TOpenDialog {
    RTL_CLASS(TSaveDialog, TOpenDialog)
public:
    using TOpenDialog::TOpenDialog;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    bool IsSaveDialog() const override { return true; }
};

}
