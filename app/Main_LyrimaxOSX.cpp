/*
 * Binds the converter's window to its form resource and handles its commands. Publish names each
 * component field and handler so the resource loader can connect them. FormCreate then builds the
 * toolbar and fills in the output folder. The list handlers edit lbSongs and call
 * UpdateActionStates afterwards. Start and OpenSong pass the work to a short-lived TConversionRun,
 * with this form acting as both its window and its text source.
 */
#include "app/Main_LyrimaxOSX.h"

#include "KWComponents/KWAutoCompleteEdit.h"
#include "Units/DUtil.h"
#include "app/KWDirectories.h"
#include "platform/fmx/Application.h"
#include "platform/i18n/SiLang.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/FileCtrl.h"
#include "vlmac/OSXToolbars.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/VCLListBox.h"

namespace lyrimax {

using namespace dutil;
using namespace vlmac;

namespace {

// The key code of the Delete key.
constexpr WORD kDeleteKey = 46;

// The Add command's filter, whatever the language.
constexpr const char16_t* kAddFilter = u"Song files (*.rtf; *.ppl; *.xml, *.foil)|*.xml;*.foil;*.rtf;*.ppl";

}

// Each string must match the component or handler name used in the form resource, because the
// loader binds them by these names.
void TImportMainForm::Publish(rtl::TClassBuilder& b)
{
    b.Field(u"Panel1", &TImportMainForm::Panel1);
    b.Field(u"Label2", &TImportMainForm::Label2);
    b.Field(u"edOutputFolder", &TImportMainForm::edOutputFolder);
    b.Field(u"btnBrowse", &TImportMainForm::btnBrowse);
    b.Field(u"Panel2", &TImportMainForm::Panel2);
    b.Field(u"Label1", &TImportMainForm::Label1);
    b.Field(u"lbSongs", &TImportMainForm::lbSongs);
    b.Field(u"siLang1", &TImportMainForm::siLang1);
    b.Field(u"siLangDispatcher1", &TImportMainForm::siLangDispatcher1);
    b.Field(u"TntOpenDialog1", &TImportMainForm::TntOpenDialog1);
    b.Field(u"Images24", &TImportMainForm::Images24);
    b.Field(u"ActionList1", &TImportMainForm::ActionList1);
    b.Field(u"acAdd", &TImportMainForm::acAdd);
    b.Field(u"acAddFolder", &TImportMainForm::acAddFolder);
    b.Field(u"acRemove", &TImportMainForm::acRemove);
    b.Field(u"acStart", &TImportMainForm::acStart);
    b.Field(u"acImportOpenSong", &TImportMainForm::acImportOpenSong);
    b.Method(u"FormCreate", &TImportMainForm::FormCreate);
    b.Method(u"btnAddClick", &TImportMainForm::btnAddClick);
    b.Method(u"btnAddFolderClick", &TImportMainForm::btnAddFolderClick);
    b.Method(u"btnRemoveClick", &TImportMainForm::btnRemoveClick);
    b.Method(u"lbSongsKeyDown", &TImportMainForm::lbSongsKeyDown);
    b.Method(u"lbSongsClick", &TImportMainForm::lbSongsClick);
    b.Method(u"btnBrowseClick", &TImportMainForm::btnBrowseClick);
    b.Method(u"siLang1ChangeLanguage", &TImportMainForm::siLang1ChangeLanguage);
    b.Method(u"btnStartClick", &TImportMainForm::btnStartClick);
    b.Method(u"btnOpenSongClick", &TImportMainForm::btnOpenSongClick);
}

// ---- Start-up ----------------------------------------------------------------------------

void TImportMainForm::CreateToolbar()
{
    auto* toolbar = rtl::New<TOSXToolbar>(this);
    FToolbar = toolbar;
    toolbar->SetImages(Images24);
    toolbar->SetSmallSize(false);
    toolbar->SetDisplayMode(TOSXToolbarDisplayMode::tdmIconAndLabel);
    struct TItem {
        const char16_t* Name;   // "-": a space
        TAction* Action;
    };
    // The toolbar shows items in this order: Add, Add Folder, Remove, a space, Start, a space,
    // ImportOpenSong; the two spaces have no action.
    const TItem items[] = {
        { u"Add", acAdd }, { u"Add Folder", acAddFolder }, { u"Remove", acRemove }, { u"-", nullptr },
        { u"Start", acStart }, { u"-", nullptr }, { u"ImportOpenSong", acImportOpenSong },
    };
    for (const TItem& entry : items) {
        TOSXToolbarItem* item = toolbar->AddItem();
        item->SetName(entry.Name);
        if (entry.Action)
            item->SetAction(entry.Action);
    }
    // The form is attached only after all items have been added.
    toolbar->SetForm(this);
}

void TImportMainForm::FormCreate(rtl::TObject*)
{
    CreateToolbar();
    siLangDispatcher1->SetActiveLanguage(2);
    try {
        edOutputFolder->SetText(GetMyDocumentsFolder() + u"Veslora" + u"/" + u"Songs" + u"/" + u"Import");
    } catch (const ENSFileManagerException& e) {
        // The window opens all the same, its commands in their states; the message says
        // which folder could not be made.
        UpdateActionStates();
        // The documents folder is looked up a second time only to build the message; if that
        // lookup also fails, the original error is rethrown unchanged.
        String documents;
        try {
            documents = GetSpecialFolder(CSIDL_PERSONAL, false);
        } catch (const ENSFileManagerException&) {
            throw e;
        }
        // A trailing slash is dropped unless the path is just "/"; for example,
        // "/home/u/Documents/" becomes "/home/u/Documents".
        if (documents.size() > 1 && documents.back() == u'/')
            documents.pop_back();
        throw ENSFileManagerException(
            rtl::Format(u"The folder \"%s\" could not be made. %s.", { documents, e.Message() }));
    }
    // Both the success path and the error path set the action states, so the window always opens
    // with Remove and Start in the right states.
    UpdateActionStates();
}

// ---- Collecting songs --------------------------------------------------------------------

void TImportMainForm::btnAddClick(rtl::TObject*)
{
    // The filter is set before every Execute.
    TntOpenDialog1->SetFilter(kAddFilter);
    if (TntOpenDialog1->Execute()) {
        // Every file chosen in the dialog is appended, and names already in the list are not
        // checked for duplicates.
        const rtl::TStringList& files = TntOpenDialog1->Files();
        for (int i = 0; i < files.Count(); ++i)
            lbSongs->GetItems()->Add(files[i]);
    }
    UpdateActionStates();
}

void TImportMainForm::btnAddFolderClick(rtl::TObject*)
{
    String folder;
    // On cancel the list is unchanged, so the action states are left as they are.
    if (!SelectDirectory(GetTextOrDefault(u"IDS_SelectFolder"), u"", folder, { sdNewUI }, nullptr))
        return;
    TDirectoryScan scan;
    // Only dsScanSubDirs is set, so folders and hidden entries are skipped and names are not made
    // relative; the scan goes at most three levels below the chosen folder.
    scan.Scan(folder, { u".rtf", u".ppl", u".xml", u".foil" }, { dsScanSubDirs }, 3);
    TListBoxStrings* items = lbSongs->GetItems();
    items->BeginUpdate();
    try {
        for (int i = 0; i < scan.Count(); ++i)
            items->Add(scan[i].GetFileName());
    } catch (...) {
        items->EndUpdate();
        throw;
    }
    items->EndUpdate();
    UpdateActionStates();
}

void TImportMainForm::btnRemoveClick(rtl::TObject*)
{
    // DeleteSelected removes every selected item at once.
    lbSongs->DeleteSelected();
    UpdateActionStates();
}

void TImportMainForm::lbSongsKeyDown(rtl::TObject*, WORD& Key, TShiftState)
{
    // The action states stay until the next command or click refreshes them.
    if (Key == kDeleteKey) {
        lbSongs->DeleteSelected();
        // Setting Key to zero marks the key as handled, so the list box does not act on it again.
        Key = 0;
    }
}

void TImportMainForm::lbSongsClick(rtl::TObject*)
{
    UpdateActionStates();
}

void TImportMainForm::btnBrowseClick(rtl::TObject*)
{
    String folder = edOutputFolder->GetText();
    if (SelectDirectory(GetTextOrDefault(u"IDS_SelectFolder"), u"", folder, { sdNewFolder, sdNewUI }, nullptr))
        edOutputFolder->SetText(folder);
}

// The handler is kept, though empty, because the resource binds it by name through Publish.
void TImportMainForm::siLang1ChangeLanguage(rtl::TObject*) { }

void TImportMainForm::UpdateActionStates()
{
    acRemove->SetEnabled(lbSongs->GetSelCount() > 0);
    acStart->SetEnabled(lbSongs->GetCount() > 0);
}

// ---- Converting ----------------------------------------------------------------------------

void TImportMainForm::btnStartClick(rtl::TObject*)
{
    // The list's names are copied first, so the run works from a fixed list of sources.
    std::vector<String> sources;
    TListBoxStrings* items = lbSongs->GetItems();
    const int count = items->Count();
    sources.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        sources.push_back(items->Get(i));
    // The run object is a temporary that lives only for this call; this form answers both its
    // questions and its text lookups.
    TConversionRun(*this, *this, SongReaders()).Start(std::move(sources), edOutputFolder->GetText());
}

void TImportMainForm::btnOpenSongClick(rtl::TObject*)
{
    TConversionRun(*this, *this, SongReaders()).ImportOpenSongFolder(edOutputFolder->GetText());
}

bool TImportMainForm::AskOverwrite(const String& text)
{
    // Only Yes gives true; No, or closing the dialog any other way, counts as a refusal.
    return MessageDlg(text, mtConfirmation, { mbYes, mbNo }, -1) == fmx::mrYes;
}

void TImportMainForm::ShowMessage(const String& text)
{
    vlmac::ShowMessage(text);
}

bool TImportMainForm::SelectFolder(const String& caption, String& folder)
{
    // Unlike btnBrowseClick, this call passes no sdNewFolder, so it cannot create a new folder.
    return SelectDirectory(caption, u"", folder, { sdNewUI }, nullptr);
}

void TImportMainForm::ShowException(const rtl::Exception& error)
{
    fmx::Application().ShowException(error);
}

String TImportMainForm::GetTextOrDefault(StringView id) const
{
    // The text comes from siLang1 in whatever language is currently active.
    return siLang1->GetTextOrDefault(id);
}

}
