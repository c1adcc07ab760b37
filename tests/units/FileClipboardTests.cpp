// The file and object clipboard. Tests that own or read the display's clipboard are
// "OnScreen" tests: one at a time, on a display of their own.
#include "Units/KWFileUtils.Clipboard.h"
#include "Units/KWFileUtils.DataObject.h"

#include "platform/native/Pasteboard.h"
#include "platform/rtl/TypInfo.h"
#include "tests/native/TestDisplay.h"
#include "vlmac/ActiveX.h"
#include "vlmac/Clipbrd.h"
#include "vlmac/ShellAPI.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace rtl;
using namespace vlmac;

namespace {

class TSongSettings : public TPersistent {
    RTL_CLASS(TSongSettings, TPersistent)
public:
    String Title;
    int32_t Verses = 0;
    static void Publish(TClassBuilder& b)
    {
        b.Text(u"Title", &TSongSettings::Title, &TSongSettings::Title);
        b.Integer(u"Verses", &TSongSettings::Verses, &TSongSettings::Verses).Default(0);
    }
};

// Another class with the same properties.
class TSongSettingz : public TPersistent {
    // This class differs from TSongSettings in the last letter of its name and shares its Title
    // property. The tests use it to show that the class name stored on the clipboard, not the set
    // of properties, decides a match.
    RTL_CLASS(TSongSettingz, TPersistent)
public:
    String Title;
    static void Publish(TClassBuilder& b) { b.Text(u"Title", &TSongSettingz::Title, &TSongSettingz::Title); }
};

// These tests need an X display. SetUp stops the test through ASSERT when none opens, and
// initializes the units only after the display is open. TearDown finalizes them again.
class FileClipboardOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run";
        InitializeUnits();
    }
    void TearDown() override { FinalizeUnits(); }

    // Puts raw bytes on the clipboard under the format.
    static void Put(UINT format, const std::string& bytes)
    {
        // The block is allocated at exactly the byte count, so nothing pads the foreign data. The
        // format is narrowed to 16 bits for SetAsHandle.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        Clipboard()->SetAsHandle(uint16_t(format), block);
    }
    static std::string Utf16(std::u16string_view text)
    {
        // Reinterprets the UTF-16 code units as raw bytes, two per unit in host byte order. For
        // example, u"TA:" becomes 6 bytes.
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    }
};

TEST_F(FileClipboardOnScreen, APersistentObjectGoesOutAndComesBack)
{
    TKWClipboard clipboard;
    // The private format is registered by name, so its id equals what RegisterClipboardFormatW
    // returns for the same name.
    EXPECT_EQ(clipboard.CF_PERSISTENT(), RegisterClipboardFormatW(u"KWFileUtils Persistent"));
    TSongSettings saved;
    saved.Title = u"Großer Gott";
    saved.Verses = 3;
    clipboard.SavePersistentToClipBoard(&saved);

    EXPECT_EQ(clipboard.PersistentClassName(), u"TSongSettings");
    struct Case {
        const char16_t* ClassName;
        bool Expected;
    };
    const Case cases[] = {
        { u"TSongSettings", true },
        { u"TSongSettingz", false },   // the last letter changed
        { u"TSongSetting", false },    // a prefix: the ":" must follow
        { u"tsongsettings", false },   // case counts
        { u"", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clipboard.HasPersistentFormat(c.ClassName), c.Expected) << rtl::ToUtf8(c.ClassName);
    // The match is checked both from an instance and from a class type. The class whose name
    // differs by one letter is rejected.
    EXPECT_TRUE(clipboard.HasFormat(&saved));
    EXPECT_TRUE(clipboard.HasFormat(TSongSettings::StaticClassType()));
    EXPECT_FALSE(clipboard.HasFormat(TSongSettingz::StaticClassType()));

    TSongSettings loaded;
    // A fresh object gets back both published values, including the non-ASCII title.
    clipboard.LoadPersistentFromClipBoard(&loaded);
    EXPECT_EQ(loaded.Title, u"Großer Gott");
    EXPECT_EQ(loaded.Verses, 3);
    // An object of another class is left as it was.
    TSongSettingz other;
    other.Title = u"unchanged";
    clipboard.LoadPersistentFromClipBoard(&other);
    EXPECT_EQ(other.Title, u"unchanged");
    // CloseClipboard returning FALSE shows that none of the calls above left the clipboard open.
    EXPECT_EQ(CloseClipboard(), FALSE);
}

TEST_F(FileClipboardOnScreen, ForeignBytesUnderThePrivateFormat)
{
    TKWClipboard clipboard;
    struct Case {
        const char* Name;
        std::string Bytes;
        std::u16string ClassName;
    };
    // The class name ends at the first colon within 255 characters. In the last case, 254 B's put
    // the colon at character 255, which is accepted. In the case before it, 300 A's put the colon
    // at 301, so no name is found. With an odd byte count, the stray last byte is ignored and the
    // name "TA" is still found.
    const Case cases[] = {
        { "shorter than its header", Utf16(u"TSong"), u"" },
        { "an odd byte count", Utf16(u"TA:") + "x", u"TA" },
        { "no colon in the first 255 characters", Utf16(std::u16string(300, u'A') + u":"), u"" },
        { "a colon at character 255", Utf16(std::u16string(254, u'B') + u":"), std::u16string(254, u'B') },
    };
    for (const Case& c : cases) {
        Put(clipboard.CF_PERSISTENT(), c.Bytes);
        EXPECT_EQ(clipboard.PersistentClassName(), c.ClassName) << c.Name;
        // Whatever name the header yields, none of these blocks matches TSongSettings.
        EXPECT_FALSE(clipboard.HasPersistentFormat(u"TSongSettings")) << c.Name;
    }
    // A damaged body under the right header raises the reader's error, and the object
    // keeps what it had.
    Put(clipboard.CF_PERSISTENT(), Utf16(u"TSongSettings:") + "TPF0\x0DTSongSettings\x0CSongSettings\x05Ti");
    TSongSettings target;
    target.Title = u"kept";
    EXPECT_THROW(clipboard.LoadPersistentFromClipBoard(&target), rtl::Exception);
    // The read throws and the target still holds "kept", so no property was assigned from the
    // damaged body.
    EXPECT_EQ(target.Title, u"kept");
    EXPECT_EQ(CloseClipboard(), FALSE);
}

TEST_F(FileClipboardOnScreen, FileListsGoAsFileURIs)
{
    TKWClipboard clipboard;
    Clipboard()->PutText(u"before");
    rtl::TStringList none;
    // An empty file list leaves the existing text on the clipboard untouched.
    clipboard.CopyFilesToClipboard(none);
    EXPECT_EQ(Clipboard()->ReadText(), u"before");

    rtl::TStringList files;
    files.Add(u"/tmp/Lieder/Großer Gott.sng");
    // A name that is not UTF-8 on disk (Latin-1 "ä") keeps its byte.
    files.Add(rtl::FromSystemPath("/tmp/Lieder/K\xE4se#1.sng"));
    clipboard.CopyFilesToClipboard(files);
    // Copying files does not also offer plain Unicode text.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));

    std::string uris;
    native::GeneralPasteboard().Refresh();
    ASSERT_TRUE(native::GeneralPasteboard().ReadData("text/uri-list", uris));
    // Each path is percent-encoded byte by byte. UTF-8 ß becomes %C3%9F, a blank %20, the raw
    // Latin-1 byte %E4 and '#' %23, and every line, the last included, ends in CRLF.
    EXPECT_EQ(uris, "file:///tmp/Lieder/Gro%C3%9Fer%20Gott.sng\r\nfile:///tmp/Lieder/K%E4se%231.sng\r\n");

    rtl::TStringList read;
    read.Add(u"old entry");
    uint32_t effect = 99;
    // The list held "old entry" and now holds exactly two names, so it is replaced rather than
    // appended to. The effect comes back as 0.
    EXPECT_TRUE(clipboard.GetFilesFromClipboard(read, effect));
    EXPECT_EQ(effect, 0u);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[0], files[0]);
    EXPECT_EQ(rtl::ToSystemPath(read[1]), "/tmp/Lieder/K\xE4se#1.sng");

    // Files and then text in one open period: the text joins the files.
    clipboard.Open();
    clipboard.CopyFilesToClipboard(files);
    Clipboard()->PutText(u"the names");
    clipboard.Close();
    EXPECT_TRUE(clipboard.GetFilesFromClipboard(read, effect));
    EXPECT_EQ(read.Count(), 2);
    EXPECT_EQ(Clipboard()->ReadText(), u"the names");
}

TEST_F(FileClipboardOnScreen, OnlyFileURIsAreReadBack)
{
    TKWClipboard clipboard;
    // Another program's list, as the pasteboard offers it.
    native::GeneralPasteboard().Clear();
    // Only the file: URI is taken: the comment line and the http URI are skipped, and %20 decodes
    // to a blank.
    native::GeneralPasteboard().WriteData("text/uri-list", "# a comment\r\nhttp://example.org/x\r\nfile:///a%20b\r\n");
    rtl::TStringList read;
    uint32_t effect = 1;
    EXPECT_TRUE(clipboard.GetFilesFromClipboard(read, effect));
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read[0], u"/a b");
}

TEST_F(FileClipboardOnScreen, TextAloneGivesNoFilesNoObjectAndNoURL)
{
    TKWClipboard clipboard;
    Clipboard()->PutText(u"just text");
    rtl::TStringList read;
    read.Add(u"old entry");
    uint32_t effect = 7;
    // With only text available, the call returns false, clears the list and sets the effect to 0.
    EXPECT_FALSE(clipboard.GetFilesFromClipboard(read, effect));
    EXPECT_EQ(read.Count(), 0);
    EXPECT_EQ(effect, 0u);
    EXPECT_EQ(clipboard.PersistentClassName(), u"");
    EXPECT_FALSE(clipboard.HasPersistentFormat(u"TSongSettings"));
    EXPECT_EQ(clipboard.GetURL(), u"");
}

TEST_F(FileClipboardOnScreen, TheURLIsReadAsUtf8UpToItsZero)
{
    TKWClipboard clipboard;
    // The 26 bytes are the 19-character prefix, the two bytes of UTF-8 ä, a zero and "tail". The
    // URL stops at the zero.
    Put(RegisterClipboardFormatW(u"public.url"), std::string("http://example.org/\xC3\xA4\0tail", 26));
    EXPECT_EQ(clipboard.GetURL(), u"http://example.org/ä");
    // No zero at all: read within the block.
    Put(RegisterClipboardFormatW(u"public.url"), "http://x");
    EXPECT_EQ(clipboard.GetURL(), u"http://x");
}

TEST(FileClipboard, FilesComeOutOfADataObject)
{
    // This test needs no display. Initialization and finalization bracket the inner scope, so the
    // clipboard object and the data objects are gone before the units finalize.
    vlmac::InitializeUnits();
    {
        TKWClipboard clipboard;
        auto* object = rtl::New<TKWDataObject>();
        object->AddRef();
        object->AddFilesHDrop(std::vector<rtl::String> { u"/songs/one.sng", u"/songs/zwei \u00fc.sng" });
        rtl::TStringList files;
        files.Add(u"kept");
        // The names are appended: "kept" stays first and the two dropped names follow it.
        EXPECT_TRUE(clipboard.GetFilesFromIDataObject(files, object));
        ASSERT_EQ(files.Count(), 3);
        EXPECT_EQ(files[0], u"kept");
        EXPECT_EQ(files[1], u"/songs/one.sng");
        EXPECT_EQ(files[2], u"/songs/zwei \u00fc.sng");

        // Without CF_HDROP: False, the list untouched.
        auto* text = rtl::New<TKWDataObject>();
        text->AddRef();
        text->AddText(u"x");
        // Returns false and leaves the list at three entries.
        EXPECT_FALSE(clipboard.GetFilesFromIDataObject(files, text));
        EXPECT_EQ(files.Count(), 3);
        text->Release();
        object->Release();
    }
    vlmac::FinalizeUnits();
}

// Gives its one CF_HDROP block (a copy each time) and counts the releases of the media
// it handed out; every other call is refused.
class TDropData final : public IDataObject {
public:
    // Each GetData hands out a fresh copy of the block, records it so the destructor can free it,
    // and points unkForRelease at a counter. AddRef and Release are fixed at 1 because the object
    // lives on the stack.
    explicit TDropData(std::string block) : FBlock(std::move(block)) { }
    int Releases = 0;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetData(const FORMATETC* format, tagSTGMEDIUM* medium) override
    {
        // Any format other than CF_HDROP is refused with DV_E_FORMATETC.
        if (format->cfFormat != CF_HDROP)
            return DV_E_FORMATETC;
        const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, FBlock.size());
        std::memcpy(GlobalLock(block), FBlock.data(), FBlock.size());
        GlobalUnlock(block);
        FHandedOut.push_back(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        // When the caller releases the medium it calls FReleaser's Release, which raises Releases
        // by one.
        medium->unkForRelease = &FReleaser;
        return S_OK;
    }
    HRESULT GetDataHere(const FORMATETC*, tagSTGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT QueryGetData(const FORMATETC*) override { return E_NOTIMPL; }
    HRESULT GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    HRESULT SetData(const FORMATETC*, tagSTGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT DUnadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

    ~TDropData()
    {
        for (HGLOBAL block : FHandedOut)
            GlobalFree(block);
    }

private:
    struct Releaser final : IUnknown {
        explicit Releaser(int& count) : Count(count) { }
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 1; }
        // Returns the count after the increment.
        ULONG Release() override { return ULONG(++Count); }
        int& Count;
    };
    std::string FBlock;
    std::vector<HGLOBAL> FHandedOut;
    // Binds to the public Releases field, which is declared earlier, so the test reads the count
    // directly.
    Releaser FReleaser { Releases };
};

// A drop block: the header, then the names with their terminating zeros, then one more.
std::string dropBlock(bool wide, const std::u16string& names)
{
    // pFiles equals the header size, so the names start right after the header. The names are
    // copied as UTF-16 bytes, and two more zero bytes end the list.
    _DROPFILES header {};
    header.pFiles = sizeof header;
    header.fWide = wide ? 1 : 0;
    std::string block(reinterpret_cast<const char*>(&header), sizeof header);
    block.append(reinterpret_cast<const char*>(names.data()), names.size() * 2);
    return block.append(2, '\0');
}

TEST(FileClipboard, TheDropMediumIsReleasedWhateverTheDataHolds)
{
    vlmac::InitializeUnits();
    {
        TKWClipboard clipboard;
        // The 15 units include the name's own zero, and dropBlock adds the list's final zero.
        TDropData wide(dropBlock(true, std::u16string(u"/songs/one.sng\0", 15)));
        rtl::TStringList files;
        EXPECT_TRUE(clipboard.GetFilesFromIDataObject(files, &wide));
        EXPECT_EQ(files.Count(), 1);
        // One GetData led to exactly one release of its medium.
        EXPECT_EQ(wide.Releases, 1);

        // Names of 8-bit characters are refused: none are read.
        TDropData narrow(dropBlock(false, u"ab"));
        // The block is marked narrow, so the call fails without adding to the list, yet the medium
        // is still released once.
        EXPECT_FALSE(clipboard.GetFilesFromIDataObject(files, &narrow));
        EXPECT_EQ(narrow.Releases, 1);
        EXPECT_EQ(files.Count(), 1);
    }
    vlmac::FinalizeUnits();
}

}
