// The drag-and-drop data object: its formats, blocks, descriptors and enumerator.
#include "Units/KWFileUtils.DataObject.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace vlmac;

namespace {

// A stream over bytes in memory that counts its references.
class TTestStream final : public IStream {
public:
    // Refs starts at 1 for the test's own hold on this stack object, and Release only counts down
    // without freeing, so the tests can read how many references the data object took and gave
    // back.
    explicit TTestStream(std::string bytes) : FBytes(std::move(bytes)) { }
    ULONG Refs = 1;
    uint64_t Position = 0;

    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++Refs; }
    ULONG Release() override { return --Refs; }
    HRESULT Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
    // Seek works out the new position from the origin: the end is the byte count, the current
    // origin is Position, and any other origin counts from zero. Position keeps the last result so
    // a test can see where the data object left the stream.
    HRESULT Seek(int64_t move, DWORD origin, uint64_t* newPosition) override
    {
        const int64_t base = origin == STREAM_SEEK_END ? int64_t(FBytes.size()) : origin == STREAM_SEEK_CUR ? int64_t(Position) : 0;
        Position = uint64_t(base + move);
        if (newPosition)
            *newPosition = Position;
        return S_OK;
    }
    HRESULT SetSize(uint64_t) override { return E_NOTIMPL; }
    HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
    // Stat fails the test unless it is asked without a name, and it reports only the byte count,
    // which the file descriptor then shows as the file's size.
    HRESULT Stat(STATSTG* stat, DWORD flags) override
    {
        EXPECT_EQ(flags, STATFLAG_NONAME);
        *stat = STATSTG();
        stat->cbSize = FBytes.size();
        return S_OK;
    }
    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::string FBytes;
};

// A data object held by one reference for the test's scope.
class TDataObjectRef {
public:
    // The one AddRef here is matched by the Release in the destructor, so the object is released
    // when the test's scope ends.
    TDataObjectRef() : FObject(rtl::New<TKWDataObject>()) { FObject->AddRef(); }
    ~TDataObjectRef() { FObject->Release(); }
    TKWDataObject* operator->() const { return FObject; }
    TKWDataObject& operator*() const { return *FObject; }

private:
    TKWDataObject* FObject;
};

class DataObject : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }

    // The formats the object lists, in order.
    static std::vector<FORMATETC> Formats(TKWDataObject& object)
    {
        // Next is called with a null fetched count, one record at a time, until it stops returning
        // S_OK, so the vector keeps the order the object lists its formats in.
        IEnumFORMATETC* enumerator = nullptr;
        EXPECT_EQ(object.EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
        std::vector<FORMATETC> result;
        FORMATETC format;
        while (enumerator->Next(1, &format, nullptr) == S_OK)
            result.push_back(format);
        enumerator->Release();
        return result;
    }
    // The bytes GetData gives for the format.
    static std::string Data(TKWDataObject& object, const FORMATETC& format)
    {
        tagSTGMEDIUM medium;
        EXPECT_EQ(object.GetData(&format, &medium), S_OK);
        EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
        // The string takes all GlobalSize bytes, so any zero terminators the object wrote are part
        // of the compared bytes.
        std::string bytes(static_cast<const char*>(GlobalLock(medium.hGlobal)), GlobalSize(medium.hGlobal));
        ReleaseStgMedium(medium);
        return bytes;
    }
    // The registered format id is cut to 16 bits so it compares equal to a FORMATETC's cfFormat.
    static uint16_t Format(const char16_t* name) { return uint16_t(RegisterClipboardFormatW(name)); }
};

TEST_F(DataObject, FilePathsGoAsAWideDropFilesBlockAfterAnEmptyDescriptor)
{
    TDataObjectRef object;
    // Adding paths lists two formats: an empty descriptor group first, then the drop block.
    object->AddFilesHDrop(std::vector<rtl::String> { u"/a", u"/bc" });
    const std::vector<FORMATETC> formats = Formats(*object);
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].cfFormat, Format(u"FileGroupDescriptorW"));
    EXPECT_EQ(formats[1].cfFormat, CF_HDROP);
    EXPECT_EQ(formats[1].lindex, -1);
    EXPECT_EQ(formats[1].dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(formats[1].tymed, int64_t(TYMED_HGLOBAL));

    // The descriptor group is only its 4-byte count, which is zero here.
    EXPECT_EQ(Data(*object, formats[0]), std::string(4, '\0'));
    const std::string drop = Data(*object, formats[1]);
    // 36 bytes are a 20-byte header, "/a" with its two-byte terminator (6), "/bc" with its
    // terminator (8), and a further two-byte end of the list (2).
    ASSERT_EQ(drop.size(), 36u);
    const std::string header("\x14\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\xFF\xFF\xFF\xFF", 20);
    EXPECT_EQ(drop.substr(0, 20), header);
    EXPECT_EQ(drop.substr(20, 6), std::string("/\0a\0\0\0", 6));
    EXPECT_EQ(drop.substr(26, 6), std::string("/\0b\0c\0", 6));
    EXPECT_EQ(drop.substr(32), std::string(4, '\0'));
}

TEST_F(DataObject, TheDropBlockFollowsItsList)
{
    // A fresh entry has no block at all: null data and size zero.
    TFormatEtcHDrop entry;
    EXPECT_EQ(entry.GetData(), nullptr);
    EXPECT_EQ(entry.GetSize(), 0);
    entry.FileNames().Add(u"/x");
    // 28 is the 20-byte header, "/x" plus its terminator as three UTF-16 units (6), and the
    // two-byte end of the list.
    EXPECT_EQ(entry.GetSize(), 20 + 6 + 2);
    entry.FileNames().Put(0, u"/xyz");
    EXPECT_EQ(entry.GetSize(), 20 + 10 + 2);
    entry.FileNames().Clear();
    // An emptied list still gives a header and the end of the list, 22 bytes, unlike the fresh
    // entry's zero.
    EXPECT_EQ(entry.GetSize(), 22);
}

TEST_F(DataObject, TextAndURLs)
{
    TDataObjectRef object;
    object->AddText(u"Lied");
    // One URL lists two formats, a wide one first and then the 8-bit one.
    object->AddURL(u"http://example.org/Gr\u00fc\u00dfe");
    const std::vector<FORMATETC> formats = Formats(*object);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(formats[1].cfFormat, Format(u"UniformResourceLocatorW"));
    EXPECT_EQ(formats[2].cfFormat, Format(u"UniformResourceLocator"));
    EXPECT_EQ(Data(*object, formats[0]), std::string("L\0i\0e\0d\0\0\0", 10));
    const std::string wide = Data(*object, formats[1]);
    // The URL has 24 characters, so the wide form is 48 bytes plus a two-byte terminator.
    EXPECT_EQ(wide.size(), 2u * 24 + 2);
    // The 8-bit form in the system's code page (1252 here), with a zero byte.
    EXPECT_EQ(Data(*object, formats[2]), std::string("http://example.org/Gr\xFC\xDF" "e", 24) + '\0');

    TFormatEtcText empty;
    // Empty text still has its two-byte terminator.
    EXPECT_EQ(empty.GetSize(), 2);
}

TEST_F(DataObject, VirtualFilesAreNumberedAndDescribed)
{
    TDataObjectRef object;
    object->AddFile(u"erstes Lied.sng", std::string("abc"));
    object->AddFile(u"zweites.sng", std::string(70000, 'x'));
    const std::vector<FORMATETC> formats = Formats(*object);
    ASSERT_EQ(formats.size(), 3u);
    EXPECT_EQ(formats[0].cfFormat, Format(u"FileGroupDescriptorW"));
    EXPECT_EQ(formats[1].cfFormat, Format(u"FileContents"));
    // Each virtual file gets its own FileContents format, and lindex numbers them from zero in the
    // order they were added.
    EXPECT_EQ(formats[1].lindex, 0);
    EXPECT_EQ(formats[2].lindex, 1);

    const std::string group = Data(*object, formats[0]);
    // 1188 bytes are the 4-byte count plus two 592-byte descriptors.
    ASSERT_EQ(group.size(), 1188u);
    uint32_t count;
    std::memcpy(&count, group.data(), 4);
    EXPECT_EQ(count, 2u);
    _FILEDESCRIPTORW first, second;
    std::memcpy(&first, group.data() + 4, 592);
    std::memcpy(&second, group.data() + 4 + 592, 592);
    EXPECT_EQ(first.dwFlags, 0x80000060u);
    EXPECT_EQ(std::u16string(first.cFileName), u"erstes Lied.sng");
    EXPECT_EQ(first.nFileSizeLow, 3u);
    EXPECT_EQ(std::u16string(second.cFileName), u"zweites.sng");
    // 70000 needs more than 16 bits but fits in the low word, so the high word stays zero.
    EXPECT_EQ(second.nFileSizeLow, 70000u);
    EXPECT_EQ(second.nFileSizeHigh, 0u);
    // Written now: a FILETIME of this century (after 2001).
    const uint64_t written = (uint64_t(first.ftLastWriteTime.dwHighDateTime) << 32) | first.ftLastWriteTime.dwLowDateTime;
    EXPECT_GT(written, 126227808000000000u);

    EXPECT_EQ(Data(*object, formats[1]), "abc");
    EXPECT_EQ(Data(*object, formats[2]).size(), 70000u);
}

TEST_F(DataObject, ALongFileNameIsCutToFitItsDescriptor)
{
    TFormatEtcVirtualFile file;
    file.SetFileName(rtl::String(300, u'n'));
    const _FILEDESCRIPTORW fd = file.Descriptor();
    // 300 characters are cut to 259, which leaves room for the terminator in the 260-character
    // cFileName.
    EXPECT_EQ(std::u16string(fd.cFileName).size(), 259u);
}

TEST_F(DataObject, AStreamComesWithOneMoreReferenceAtItsEnd)
{
    TTestStream stream("0123456789");
    {
        TDataObjectRef object;
        object->AddFile(u"stream.bin", &stream);
        // Refs goes from the test's 1 to 2: the data object takes its own reference when the
        // stream is added.
        EXPECT_EQ(stream.Refs, 2u);
        // The request allows both a stream and a global block; the stream entry answers with the
        // stream itself.
        FORMATETC request = MakeFormatEtc(Format(u"FileContents"), TYMED_ISTREAM | TYMED_HGLOBAL, 0);
        tagSTGMEDIUM medium;
        ASSERT_EQ(object->GetData(&request, &medium), S_OK);
        EXPECT_EQ(medium.tymed, TYMED_ISTREAM);
        EXPECT_EQ(medium.stm, &stream);
        // Handing out the medium adds a third reference, and the stream is left at its end,
        // position 10.
        EXPECT_EQ(stream.Refs, 3u);
        EXPECT_EQ(stream.Position, 10u);
        // Releasing the medium gives back the reference GetData added.
        ReleaseStgMedium(medium);
        EXPECT_EQ(stream.Refs, 2u);
        // The descriptor has the stream's size.
        FORMATETC group = MakeFormatEtc(Format(u"FileGroupDescriptorW"), TYMED_HGLOBAL);
        _FILEDESCRIPTORW fd;
        std::memcpy(&fd, Data(*object, group).data() + 4, 592);
        EXPECT_EQ(fd.nFileSizeLow, 10u);
    }
    // Destroying the data object at the end of the scope gives back the last reference it held.
    EXPECT_EQ(stream.Refs, 1u);
}

TEST_F(DataObject, RequestsThatMatchNothing)
{
    TDataObjectRef object;
    object->AddText(u"x");
    struct Case {
        const char* Name;
        FORMATETC Request;
    };
    // Each request differs from the text entry in one field: medium, format, aspect (4 instead of
    // content) or lindex (0 instead of -1).
    const Case cases[] = {
        { "a stream medium for a text entry", MakeFormatEtc(CF_UNICODETEXT, TYMED_ISTREAM) },
        { "another format", MakeFormatEtc(CF_TEXT, TYMED_HGLOBAL) },
        { "another aspect", MakeFormatEtc(CF_UNICODETEXT, TYMED_HGLOBAL, -1, 4) },
        { "another lindex", MakeFormatEtc(CF_UNICODETEXT, TYMED_HGLOBAL, 0) },
    };
    for (const Case& c : cases) {
        tagSTGMEDIUM medium;
        // The medium is preset to a non-null type so the check below shows that a failed GetData
        // resets it to TYMED_NULL.
        medium.tymed = TYMED_FILE;
        EXPECT_EQ(object->GetData(&c.Request, &medium), DV_E_FORMATETC) << c.Name;
        EXPECT_EQ(medium.tymed, TYMED_NULL) << c.Name;
        EXPECT_EQ(object->QueryGetData(&c.Request), S_FALSE) << c.Name;
    }
    // A mask that includes TYMED_HGLOBAL among other media is enough to match.
    const FORMATETC text = MakeFormatEtc(CF_UNICODETEXT, TYMED_HGLOBAL | TYMED_ISTREAM);
    EXPECT_EQ(object->QueryGetData(&text), S_OK);
}

TEST_F(DataObject, TheAnswersOfWhatItDoesNotDo)
{
    TDataObjectRef object;
    FORMATETC request = MakeFormatEtc(CF_UNICODETEXT, TYMED_HGLOBAL);
    // A non-null target device is set so the canonical form can be seen to clear it.
    request.ptd = reinterpret_cast<DVTARGETDEVICE*>(0x10);
    tagSTGMEDIUM medium;
    EXPECT_EQ(object->GetDataHere(&request, &medium), E_NOTIMPL);
    EXPECT_EQ(object->SetData(&request, &medium, TRUE), E_NOTIMPL);
    FORMATETC canonical;
    EXPECT_EQ(object->GetCanonicalFormatEtc(&request, &canonical), DATA_S_SAMEFORMATETC);
    EXPECT_EQ(canonical.cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(canonical.ptd, nullptr);
    // The out pointer starts non-null so the check after the call shows that the refused
    // enumeration clears it.
    IEnumFORMATETC* enumerator = reinterpret_cast<IEnumFORMATETC*>(0x10);
    EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &enumerator), E_NOTIMPL);
    EXPECT_EQ(enumerator, nullptr);
    DWORD connection = 0;
    EXPECT_EQ(object->DAdvise(&request, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(object->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(object->EnumDAdvise(nullptr), OLE_E_ADVISENOTSUPPORTED);
    void* unknown = nullptr;
    // QueryInterface adds a reference, which the Release after the pointer check balances.
    EXPECT_EQ(object->QueryInterface(IID_IDataObject, &unknown), S_OK);
    EXPECT_EQ(unknown, static_cast<IDataObject*>(&*object));
    object->Release();
    EXPECT_EQ(object->QueryInterface(IID_IStream, &unknown), E_NOINTERFACE);
}

TEST_F(DataObject, TheEnumeratorCountsSkipsAndClones)
{
    TDataObjectRef object;
    object->AddText(u"1");
    object->AddText(u"2");
    object->AddText(u"3");
    IEnumFORMATETC* enumerator = nullptr;
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
    FORMATETC records[5];
    ULONG fetched = 99;
    // Asking for 5 records when 3 are listed returns S_FALSE with fetched set to 3.
    EXPECT_EQ(enumerator->Next(5, records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(enumerator->Next(1, records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    // After the reset, skipping 2 leaves one format, and the clone starts at that same position.
    EXPECT_EQ(enumerator->Skip(2), S_OK);
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    EXPECT_EQ(clone->Next(1, records, nullptr), S_OK);
    EXPECT_EQ(clone->Next(1, records, nullptr), S_FALSE);
    // The original is still at position 2 with one format left, so skipping 2 returns S_FALSE, and
    // the next Next fetches nothing.
    EXPECT_EQ(enumerator->Skip(2), S_FALSE);
    EXPECT_EQ(enumerator->Next(1, records, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    clone->Release();
    enumerator->Release();
}

TEST_F(DataObject, AnEnumeratorOutlivesItsDataObject)
{
    // The object is held by hand instead of through TDataObjectRef so the test can release it
    // while the enumerator is still alive.
    auto* object = rtl::New<TKWDataObject>();
    object->AddRef();
    object->AddFilesHDrop(std::vector<rtl::String> { u"/a" });
    IEnumFORMATETC* enumerator = nullptr;
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
    object->Release();   // the caller lets go first: the enumerator still holds the object
    FORMATETC records[2];
    ULONG fetched = 0;
    // The two records are the empty descriptor group and the drop block.
    EXPECT_EQ(enumerator->Next(2, records, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(records[1].cfFormat, CF_HDROP);
    enumerator->Release();   // and the object goes with it (ASan would report a leak)
}

TEST_F(DataObject, AnEightBitURLStaysValidUntilTheNextRead)
{
    TFormatEtcURL url(false);
    url.SetURL(u"http://a/");
    const char* first = static_cast<const char*>(url.GetData());
    EXPECT_STREQ(first, "http://a/");
    EXPECT_EQ(url.GetSize(), 10);
    // Asking the size does not move the bytes handed out.
    EXPECT_STREQ(first, "http://a/");
}

}
