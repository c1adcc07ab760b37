// The converter's main window: the song list, the output folder, the toolbar of the five
// commands and the translation table, loaded from the form resource "TIMPORTMAINFORM".
// The two conversion commands run through TConversionRun, with this window answering its
// questions and its texts.
#pragma once

#include "app/ConversionRun.h"
#include "vlmac/MacOS/Forms.h"

namespace rtl {
class TClassBuilder;
}
namespace i18n {
class TsiLang;
class TsiLangDispatcher;
}
namespace kwcomponents {
class TACEdit;
}
namespace vlmac {
class TPanel;
class TLabel;
class TButton;
class TListBox;
class TOpenDialog;
class TImageList;
class TActionList;
class TAction;
class TOSXToolbar;
}

namespace lyrimax {

class TImportMainForm : public vlmac::TForm, public IConversionWindow, public IRunTexts {
    RTL_CLASS(TImportMainForm, vlmac::TForm)
public:
    using vlmac::TForm::TForm;

    // The components of the resource, in creation order.
    vlmac::TPanel* Panel1 = nullptr;
    vlmac::TLabel* Label2 = nullptr;
    kwcomponents::TACEdit* edOutputFolder = nullptr;
    vlmac::TButton* btnBrowse = nullptr;
    vlmac::TPanel* Panel2 = nullptr;
    vlmac::TLabel* Label1 = nullptr;
    vlmac::TListBox* lbSongs = nullptr;
    i18n::TsiLang* siLang1 = nullptr;
    i18n::TsiLangDispatcher* siLangDispatcher1 = nullptr;
    vlmac::TOpenDialog* TntOpenDialog1 = nullptr;
    vlmac::TImageList* Images24 = nullptr;
    vlmac::TActionList* ActionList1 = nullptr;
    vlmac::TAction* acAdd = nullptr;
    vlmac::TAction* acAddFolder = nullptr;
    vlmac::TAction* acRemove = nullptr;
    vlmac::TAction* acStart = nullptr;
    vlmac::TAction* acImportOpenSong = nullptr;

    // The window toolbar, made by FormCreate and owned by the window.
    vlmac::TOSXToolbar* FToolbar = nullptr;

    // Event handlers, bound by name from the resource.
    void FormCreate(rtl::TObject* Sender);
    void btnAddClick(rtl::TObject* Sender);
    void btnAddFolderClick(rtl::TObject* Sender);
    void btnRemoveClick(rtl::TObject* Sender);
    void lbSongsKeyDown(rtl::TObject* Sender, vlmac::WORD& Key, vlmac::TShiftState Shift);
    void lbSongsClick(rtl::TObject* Sender);
    void btnBrowseClick(rtl::TObject* Sender);
    void siLang1ChangeLanguage(rtl::TObject* Sender);
    void btnStartClick(rtl::TObject* Sender);
    void btnOpenSongClick(rtl::TObject* Sender);

    // Remove is enabled exactly while items are selected, Start while the list has items.
    void UpdateActionStates() override;

    // IConversionWindow
    bool AskOverwrite(const String& text) override;
    void ShowMessage(const String& text) override;
    bool SelectFolder(const String& caption, String& folder) override;
    void ShowException(const rtl::Exception& error) override;

    // IRunTexts: the translation table's string in the active language.
    String GetTextOrDefault(StringView id) const override;

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    // The window toolbar with the five commands.
    void CreateToolbar();
};

}
