// The window system's own dialogs: message dialogs, the open, save and folder
// choosers and the font chooser. Each runs modally, transient for the active window, inside GTK's dialog loop
// (which turns the GLib loop: idle work, timers and posted messages go on meanwhile).
//
// Tests answer dialogs through a responder (SetDialogResponder): once a dialog is shown,
// the responder gets what the dialog shows, read back from its widgets, and answers in
// place of a user. Only test programs install one. Main thread only.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"

#include <vector>

namespace native {

// GTK's response ids that the choosers' buttons carry, and the one a dialog ends with
// when it is closed by its window's close button or by Escape.
constexpr int kResponseAccept = -3;
constexpr int kResponseDeleteEvent = -4;
constexpr int kResponseCancel = -6;
// A responder's answer that leaves the dialog open (nobody answers).
constexpr int kResponseNone = -1;

enum class TMessageKind { Info, Warning, Question, Error, Other };

struct TDialogButton {
    // The caption, "&" before its mnemonic character ("&&" is a literal "&").
    rtl::String Caption;
    // What the dialog answers when the button is pressed; 0 answers nothing and leaves
    // the dialog open.
    int Response = 0;
};

struct TMessageDialogParams {
    TMessageKind Kind = TMessageKind::Info;
    rtl::String Title;
    // Shown as it stands: never read as markup or as a format.
    rtl::String Text;
    std::vector<TDialogButton> Buttons;
    // The response of the button that Enter presses; 0 for none.
    int DefaultResponse = 0;
    // What closing the window or pressing Escape answers.
    int CloseResponse = 0;
    // Screen position of the dialog's top-left corner; negative: centred on its parent.
    int X = -1;
    int Y = -1;
    // The window the dialog belongs to; null: the active window of ours, if any.
    TNativeWindow* Parent = nullptr;
};

// Shows the dialog and returns the response of the button pressed (CloseResponse when
// the dialog was closed).
int RunMessageDialog(const TMessageDialogParams& params);

// Shows a modal error box with the text and an OK button, transient for the parent
// (nullptr: as for other dialogs); returns when it is closed.
void ShowMessageBox(rtl::StringView title, rtl::StringView text, TNativeWindow* parent = nullptr);

enum class TChooserAction { Open, Save, SelectFolder };

struct TFileFilter {
    rtl::String Name;
    // Shell patterns ("*.xml"), matched without regard to case.
    std::vector<rtl::String> Patterns;
};

struct TChooserParams {
    TChooserAction Action = TChooserAction::Open;
    // Empty: the chooser's own title.
    rtl::String Title;
    // The folder to start in; one that does not exist: its nearest existing parent;
    // empty: the folder last chosen in this run, else the home folder.
    rtl::String Folder;
    // The name preselected (Open) or proposed (Save) in Folder.
    rtl::String FileName;
    bool MultiSelect = false;
    bool CreateFolders = false;
    // Save: asked for the name the caller receives (with DefaultExt added), over the
    // chooser, through OverwriteQuestion ("%s" the file's name); No keeps the chooser open.
    bool OverwriteConfirmation = false;
    rtl::String OverwriteQuestion;
    // Save: added (after a ".") to a chosen name that has no extension.
    rtl::String DefaultExt;
    // Open: a typed name that names nothing is refused with MissingFileMessage ("%s" the
    // path) and the chooser stays open.
    bool FileMustExist = false;
    rtl::String MissingFileMessage;
    std::vector<TFileFilter> Filters;
    // The filter selected at the start, 0-based; out of range: the first.
    int FilterIndex = 0;
    TNativeWindow* Parent = nullptr;
};

struct TChooserResult {
    bool Accepted = false;
    // Absolute local paths in the chooser's order, in the system's byte form read
    // through rtl::FromSystemPath.
    std::vector<rtl::String> Paths;
    // The filter selected when the chooser closed, 0-based (-1: none).
    int FilterIndex = -1;
};

// Runs the chooser. Only local files are offered; an answer without a local path is
// a Cancel.
TChooserResult RunFileChooser(const TChooserParams& params);

// The path with the default extension (a leading "." of it ignored) when its name has no
// extension; the path as it is for an empty one.
rtl::String WithDefaultExt(const rtl::String& path, const rtl::String& defaultExt);

struct TFontChooserParams {
    // Empty: the chooser's own title.
    rtl::String Title;
    // The face the chooser starts on: the family with the traits, at the size in points.
    rtl::String Family;
    double Size = 12;
    bool Bold = false;
    bool Italic = false;
    TNativeWindow* Parent = nullptr;
};

struct TFontChooserResult {
    // The user pressed Select; otherwise Family and Size are the face the chooser held
    // when it closed.
    bool Accepted = false;
    rtl::String Family;
    // In points.
    double Size = 0;
};

// Runs GTK's font chooser.
TFontChooserResult RunFontChooser(const TFontChooserParams& params);

// ---- The test seam ----------------------------------------------------------------

enum class TDialogKind { Message, Chooser, FontChooser };

// What a shown dialog presents, read back from its widgets.
struct TDialogDescription {
    TDialogKind Kind = TDialogKind::Message;
    rtl::String Title;
    // The window of ours the dialog is transient for (nullptr: none), and where the
    // dialog lies on the screen.
    TNativeWindow* Parent = nullptr;
    rtl::TRect Bounds;
    // Message dialogs.
    rtl::String Text;
    TMessageKind MessageKind = TMessageKind::Info;
    // Message dialogs and choosers: the GTK labels ("_" before the mnemonic) in the
    // order shown, with their response ids.
    struct TButton {
        rtl::String Label;
        int Response = 0;
    };
    std::vector<TButton> Buttons;
    int DefaultResponse = 0;
    // Choosers.
    TChooserAction Action = TChooserAction::Open;
    bool MultiSelect = false;
    bool CreateFolders = false;
    bool OverwriteConfirmation = false;
    // The folder the chooser shows (empty when none) and the name in its name field (Save).
    rtl::String CurrentFolder;
    rtl::String CurrentName;
    // The filters with the patterns as GTK holds them, and the selected one (-1: none).
    std::vector<TFileFilter> Filters;
    int FilterIndex = -1;
    // Font choosers: the face shown, its size in points and its traits.
    rtl::String FontFamily;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
};

struct TDialogAnswer {
    // The response id: a button's response for message dialogs, kResponseAccept or
    // kResponseCancel for choosers and font choosers; kResponseNone leaves the dialog open.
    int Response = kResponseNone;
    // Choosers with kResponseAccept: the paths chosen. By default they are handed back
    // as the chooser's answer without touching the widget; with SelectInWidget they
    // are selected in the chooser first (its folder loads asynchronously) and the
    // answer is what the chooser then returns.
    std::vector<rtl::String> Paths;
    bool SelectInWidget = false;
    // Choosers: the filter to select first (0-based); -1 keeps the selected one.
    int FilterIndex = -1;
    // Font choosers with kResponseAccept: the family and size (points) selected in the
    // chooser before Select is pressed; an empty family keeps the face shown.
    rtl::String FontFamily;
    double FontSize = 0;
};

class IDialogResponder {
public:
    // Called once a dialog is shown, from inside its loop.
    virtual TDialogAnswer Answer(const TDialogDescription& dialog) = 0;
    // The dialog was still open when the watchdog ran out; it is closed with Cancel.
    virtual void TimedOut(const TDialogDescription& dialog) = 0;
    virtual ~IDialogResponder() = default;
};

// Inside IDialogResponder::Answer: draws the dialog being answered into a PNG file
// (off-screen, through GTK's drawing); False when no dialog is being answered or the
// file cannot be written.
bool SaveDialogSnapshot(const char* path);

// The shortest watchdog time: sanitizer builds on a loaded machine are slow.
constexpr int kMinimumWatchdogMs = 15000;

// The folder of the last chooser answer in this run, where a chooser given no folder
// opens (empty: none yet, the home folder then). Tests keep and restore it.
rtl::String LastChosenFolder();
void SetLastChosenFolder(const rtl::String& folder);

// Installs the responder (nullptr: dialogs wait for the user) and the time after which
// a dialog still open is closed with Cancel and reported to it (at least
// kMinimumWatchdogMs). Returns the previous responder.
IDialogResponder* SetDialogResponder(IDialogResponder* responder, int watchdogMs = kMinimumWatchdogMs);

}
