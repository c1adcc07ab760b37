/*
 * Moves files, objects and URLs between the program and the clipboard. File lists go out as
 * CRLF-separated file URIs on the pasteboard's file-names type and come back through the same
 * type. Data objects are read through their CF_HDROP block. An object is saved as its class name
 * in UTF-16, a colon, then its component stream, all in one block of the private format. The load,
 * check and class-name readers all compare against that same UTF-16 header before using the block.
 */
#include "Units/KWFileUtils.Clipboard.h"

#include "Units/KWFileUtils.DataObject.h"
#include "Units/KWFileUtils.Persistent.h"
#include "Units/KWFileUtils.Streams.h"
#include "platform/native/Display.h"
#include "platform/native/Pasteboard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/Clipbrd.h"
#include "vlmac/ShellAPI.h"
#include "vlmac/Windows.h"

#include <glib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vlmac {

namespace {

// The header of a saved object: the class name and ":", as UTF-16 code units.
std::string headerOf(rtl::StringView className)
{
    // Each UTF-16 code unit becomes two bytes, so "TFoo" plus ":" gives five units and a 10-byte
    // header. The load and check paths compare these bytes against the start of the block.
    rtl::String text = rtl::String(className) + u":";
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The bytes of the private format's block; empty when the clipboard has none. The
// clipboard must be open.
std::string_view persistentBytes(uint16_t format)
{
    // A missing block or a failed lock both give an empty view, which every caller treats as "no
    // object".
    HANDLE block = GetClipboardData(format);
    const auto* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!data)
        return {};
    return { data, GlobalSize(block) };
}

}

// Registration runs once per clipboard object. Every read and write below uses this number.
TKWClipboard::TKWClipboard() : FCF_PERSISTENT(uint16_t(RegisterClipboardFormatW(u"KWFileUtils Persistent")))
{
}

void TKWClipboard::Open()
{
    Clipboard()->Open();
}

void TKWClipboard::Close()
{
    Clipboard()->Close();
}

void TKWClipboard::CopyFilesToClipboard(const rtl::TStringList& FileNames)
{
    if (FileNames.Count() == 0)
        return;
    // The separators follow the text/uri-list convention of CRLF between URIs.
    std::string uris;
    for (int i = 0; i < FileNames.Count(); ++i) {
        // The path's bytes as the file system has them, whatever their encoding.
        const std::string path = rtl::ToSystemPath(FileNames[i]);
        // g_filename_to_uri escapes the bytes into a file URI and returns NULL for a relative
        // path.
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        if (!uri)
            continue;   // not an absolute path: no file URI names it
        uris += uri;
        uris += "\r\n";
        g_free(uri);
    }
    // The clipboard stays open for the rest of the call, so the clearing write and the pasteboard
    // write fall in one open period.
    TClipboardOpenScope open(*Clipboard());
    // The first write of the open period clears the clipboard; the block 0 is refused.
    Clipboard()->SetAsHandle(0, 0);
    native::GeneralPasteboard().WriteData(native::kPasteboardTypeFileNames, uris);
}

bool TKWClipboard::GetFilesFromClipboard(rtl::TStringList& FileNames, uint32_t& PreferredDropEffect)
{
    // The outputs are reset first, so every False return leaves an empty list and a zero effect.
    FileNames.Clear();
    PreferredDropEffect = 0;
    if (!native::Initialize())
        return false;
    native::TPasteboard& pasteboard = native::GeneralPasteboard();
    // The pasteboard is refreshed before its types are checked.
    pasteboard.Refresh();
    std::string list;
    if (!pasteboard.HasType(native::kPasteboardTypeFileNames) ||
        !pasteboard.ReadData(native::kPasteboardTypeFileNames, list))
        return false;
    // g_uri_list_extract_uris splits on line ends and skips "#" comment lines. g_strfreev below
    // frees both the array and its strings.
    gchar** uris = g_uri_list_extract_uris(list.c_str());
    for (gchar** uri = uris; uri && *uri; ++uri) {
        // Only file URIs name local files.
        gchar* path = g_filename_from_uri(*uri, nullptr, nullptr);
        if (!path)
            continue;
        FileNames.Add(rtl::FromSystemPath(path));
        g_free(path);
    }
    g_strfreev(uris);
    return FileNames.Count() > 0;
}

bool TKWClipboard::GetFilesFromIDataObject(rtl::TStringList& FileNames, IDataObject* dataObj)
{
    // The request asks for all content (lindex -1) in global memory.
    const FORMATETC request = MakeFormatEtc(CF_HDROP, TYMED_HGLOBAL, -1, DVASPECT_CONTENT);
    tagSTGMEDIUM medium;
    if (dataObj->GetData(&request, &medium) != S_OK)
        return false;
    // Released however the reading ends. A block of 8-bit names holds none DragQueryFile
    // reads: nothing is added and the answer is False.
    struct TMediumRelease {
        tagSTGMEDIUM& medium;
        ~TMediumRelease() { ReleaseStgMedium(medium); }
    } release { medium };
    const HDROP drop = medium.hGlobal;
    // The index 0xFFFFFFFF asks for the number of files rather than a name.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The returned length excludes the terminating zero, so the buffer gets one more unit.
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        rtl::String name(size_t(length) + 1, u'\0');
        if (DragQueryFile(drop, i, name.data(), length + 1) != 0) {
            name.resize(length);
            FileNames.Add(name);
        }
    }
    // The answer depends on the block's file count, not on how many names were actually added.
    return count != 0;
}

void TKWClipboard::SavePersistentToClipBoard(rtl::TPersistent* APersistent)
{
    rtl::TMemoryStream stream;
    const std::string header = headerOf(APersistent->ClassName());
    stream.Write(header.data(), int64_t(header.size()));
    // The header comes first, so the component stream starts at byte header.size() of the block.
    SavePersistentToStream(APersistent, stream, false);
    TClipboardOpenScope open(*Clipboard());
    Clipboard()->PutBuffer(FCF_PERSISTENT, stream.Memory(), size_t(stream.GetSize()));
}

void TKWClipboard::LoadPersistentFromClipBoard(rtl::TPersistent* APersistent)
{
    TClipboardOpenScope open(*Clipboard());
    const std::string_view bytes = persistentBytes(FCF_PERSISTENT);
    const std::string header = headerOf(APersistent->ClassName());
    // Data of another class (or too short to say) is left alone.
    if (bytes.size() < header.size() || bytes.substr(0, header.size()) != header)
        return;
    // The loader gets a copy of the block in a memory stream of its own.
    rtl::TMemoryStream stream{ std::string(bytes) };
    stream.Seek(int64_t(header.size()), rtl::TSeekOrigin::soBeginning);
    // The stream is positioned at the body, and the clipped view exposes only the body. For
    // example, a 10-byte header in a 110-byte block gives 100 readable bytes starting at offset
    // 10.
    TClippedStream body(stream, int64_t(header.size()), int64_t(bytes.size() - header.size()));
    LoadPersistentFromStream(APersistent, body);
}

bool TKWClipboard::HasPersistentFormat(rtl::StringView AClassName)
{
    TClipboardOpenScope open(*Clipboard());
    const std::string_view bytes = persistentBytes(FCF_PERSISTENT);
    const std::string header = headerOf(AClassName);
    // The size check comes first, so a block shorter than the header is never sliced past its end.
    return bytes.size() >= header.size() && bytes.substr(0, header.size()) == header;
}

bool TKWClipboard::HasFormat(rtl::TPersistent* APersistent)
{
    return HasPersistentFormat(APersistent->ClassName());
}

bool TKWClipboard::HasFormat(rtl::TClass APersistentClass)
{
    return HasPersistentFormat(APersistentClass->Name());
}

rtl::String TKWClipboard::PersistentClassName()
{
    TClipboardOpenScope open(*Clipboard());
    const std::string_view bytes = persistentBytes(FCF_PERSISTENT);
    // At most 255 characters, never past the block's end.
    const size_t units = std::min<size_t>(bytes.size(), 510) / 2;
    rtl::String text(units, u'\0');
    if (units)
        std::memcpy(text.data(), bytes.data(), units * 2);
    const size_t colon = text.find(u':');
    // The class name is everything before the first colon. Without a colon the result is empty,
    // even if the block holds text.
    return colon == rtl::String::npos ? rtl::String() : text.substr(0, colon);
}

rtl::String TKWClipboard::GetURL()
{
    TClipboardOpenScope open(*Clipboard());
    // Registering the same name returns the same format number, so looking it up on each call is
    // enough.
    const uint16_t format = uint16_t(RegisterClipboardFormatW(u"public.url"));
    if (!Clipboard()->HasFormat(format))
        return {};
    HANDLE block = Clipboard()->GetAsHandle(format);
    const auto* data = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!data)
        return {};
    const size_t size = GlobalSize(block);
    // The text ends at the first zero byte, or at the block's end when there is none.
    return rtl::FromUtf8(std::string_view(data, size_t(std::find(data, data + size, '\0') - data)));
}

}
