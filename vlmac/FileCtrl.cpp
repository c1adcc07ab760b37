#include "vlmac/FileCtrl.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Dialogs.h"
#include "platform/native/Dialogs.h"
#include "vlmac/Dialogs.h"

namespace vlmac {

bool SelectDirectory(const rtl::String& Caption, const rtl::String& Root, rtl::String& Directory,
                     TSelectDirExtOpts Options, TWinControl* Parent)
{
    native::TChooserParams params;
    params.Action = native::TChooserAction::SelectFolder;
    params.CreateFolders = Options.Contains(sdNewFolder);
    params.Folder = Directory;
    // Untitled, it takes the application's title rather than the program's file name.
    params.Title = Caption.empty() ? fmx::Application().GetTitle() : Caption;
    params.Parent = fmx::DialogParent();
    native::TChooserResult result = native::RunFileChooser(params);
    // The chooser ran a modal loop of its own.
    RequestModalRestart();
    if (!result.Accepted)
        return false;
    rtl::String folder = result.Paths.front();
    while (folder.size() > 1 && folder.back() == u'/')
        folder.pop_back();
    Directory = folder;
    return true;
}

}
