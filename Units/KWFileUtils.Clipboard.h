// KWFileUtils, the file and object clipboard: file lists as file URIs on the clipboard's
// "text/uri-list" type, persistent objects as their class name and component stream in a
// private format, file lists out of any data object, and a URL of the "public.url" type.
// Main thread only.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/ActiveX.h"

#include <cstdint>

namespace vlmac {

class TKWClipboard : public rtl::TObject {
    RTL_CLASS(TKWClipboard)
public:
    // Registers the private format "KWFileUtils Persistent".
    TKWClipboard();

    // The private format's number.
    uint16_t CF_PERSISTENT() const { return FCF_PERSISTENT; }

    // Open and Close of the clipboard object (they nest).
    void Open();
    void Close();

    // Clears the clipboard and offers the paths as file URIs, in list order; an empty
    // list leaves the clipboard unchanged.
    void CopyFilesToClipboard(const rtl::TStringList& FileNames);
    // Replaces the list with the local paths of the clipboard's file URIs (other URIs are
    // skipped); PreferredDropEffect is always 0. True when a path was added.
    bool GetFilesFromClipboard(rtl::TStringList& FileNames, uint32_t& PreferredDropEffect);
    // Adds the data object's CF_HDROP paths to the list (which is not cleared first). True
    // when the data object gave a block naming at least one file; False (the list
    // untouched) when it gave none.
    bool GetFilesFromIDataObject(rtl::TStringList& FileNames, IDataObject* dataObj);

    // Puts the object's class name, ":" and its binary component stream on the clipboard.
    void SavePersistentToClipBoard(rtl::TPersistent* APersistent);
    // Reads the clipboard's object into APersistent when it was saved from an object of
    // the same class name; data of another class is ignored. A damaged stream raises.
    void LoadPersistentFromClipBoard(rtl::TPersistent* APersistent);
    // The clipboard holds an object saved from a class of that name.
    bool HasPersistentFormat(rtl::StringView AClassName);
    bool HasFormat(rtl::TPersistent* APersistent);
    bool HasFormat(rtl::TClass APersistentClass);
    // The class name of the clipboard's object (looked for in its first 255 characters);
    // empty when there is none.
    rtl::String PersistentClassName();
    // The UTF-8 text of the clipboard's "public.url" type; empty when it has none.
    rtl::String GetURL();

private:
    uint16_t FCF_PERSISTENT;
};

}
