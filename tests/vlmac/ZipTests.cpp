/*
 * Tests the zip archive class on in-memory streams and on files in a temporary folder, always
 * through three helpers that wrap adding from bytes, extracting to bytes and collecting the names
 * a mask finds. sampleArchive builds one seven-entry archive that most tests reopen read-only. The
 * tests cover how masks treat folders and names, adding a byte range of a source stream,
 * extraction size bounds and error messages. They also cover the open modes for files, and the
 * rule that opening, closing or destroying an archive writes what was added to it.
 */
#include "vlmac/ZipForge.h"

#include "platform/rtl/Files.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// Only the name and source are passed, so the defaults apply, including the one that takes the
// whole stream.
void add(TZipForge& zip, rtl::StringView name, const std::string& bytes)
{
    rtl::TMemoryStream data(bytes);
    zip.AddFromStream(name, data);
}

// The default bound is the class's own limit; tests pass a smaller one to make the declared size
// exceed it.
std::string extract(TZipForge& zip, rtl::StringView name, int64_t maxSize = TZipForge::DefaultMaxExtractSize)
{
    rtl::TMemoryStream out;
    zip.ExtractToStream(name, out, maxSize);
    return out.Bytes();
}

// Each match is reported as StoredPath plus FileName, in the order FindNext gives them; when
// FindFirst finds nothing the vector stays empty.
std::vector<rtl::String> find(TZipForge& zip, rtl::StringView mask)
{
    std::vector<rtl::String> found;
    TZFArchiveItem item;
    for (bool more = zip.FindFirst(mask, item); more; more = zip.FindNext(item))
        found.push_back(item.StoredPath + item.FileName);
    return found;
}

// An archive in memory with the entries the mask cases below need.
std::string sampleArchive()
{
    rtl::TMemoryStream stream;
    TZipForge zip(nullptr);
    // True starts an empty archive in the stream; the update test later passes false to keep the
    // entries the stream already holds.
    zip.OpenArchive(stream, true);
    // The folder is written three ways (backslash, upper case, slash) so the mask test can show
    // folders compared without case while names are compared exactly.
    add(zip, u"docs\\a.txt", "alpha");
    add(zip, u"DOCS/b.txt", "beta");
    add(zip, u"docs/c.TXT", "gamma");
    // Five thousand equal bytes compress well, which the rate check above ninety percent depends
    // on.
    add(zip, u"root.txt", std::string(5000, 'r'));
    // Brackets are taken literally by the mask matcher, unlike the wildcards * and ?.
    add(zip, u"a[1].txt", "bracket");
    add(zip, u"a1.txt", "plain");
    add(zip, u"empty.txt", "");
    // The bytes are read only after CloseArchive, once the archive has been written to the stream.
    zip.CloseArchive();
    return stream.Bytes();
}

}

TEST(ZipForge, RoundTripThroughAStream)
{
    rtl::TMemoryStream stream(sampleArchive());
    TZipForge zip(nullptr);
    zip.OpenReadOnly(stream);
    EXPECT_EQ(zip.GetFileCount(), 7);
    EXPECT_EQ(extract(zip, u"docs/a.txt"), "alpha");
    // A backslash in the requested name finds the same entry as a slash.
    EXPECT_EQ(extract(zip, u"docs\\a.txt"), "alpha");
    EXPECT_EQ(extract(zip, u"root.txt"), std::string(5000, 'r'));
    EXPECT_EQ(extract(zip, u"empty.txt"), "");

    // Data goes at the stream's position, after what is there.
    rtl::TMemoryStream out(std::string("head:"));
    // Position 5 is the end of "head:", so the entry is appended rather than written over the
    // prefix.
    out.SetPosition(5);
    zip.ExtractToStream(u"DOCS/b.txt", out);
    EXPECT_EQ(out.Bytes(), "head:beta");
}

TEST(ZipForge, MasksCompareFolderWithoutCaseAndNamesExactly)
{
    rtl::TMemoryStream stream(sampleArchive());
    TZipForge zip(nullptr);
    zip.OpenReadOnly(stream);
    using Names = std::vector<rtl::String>;
    // docs/c.TXT is left out because the mask's .txt must match the name's case exactly, while
    // DOCS still matches docs.
    EXPECT_EQ(find(zip, u"docs\\*.txt"), (Names { u"docs/a.txt", u"DOCS/b.txt" }));
    // *.* finds only entries without a folder, in the order they were added.
    EXPECT_EQ(find(zip, u"*.*"), (Names { u"root.txt", u"a[1].txt", u"a1.txt", u"empty.txt" }));
    EXPECT_EQ(find(zip, u"a[1].txt"), (Names { u"a[1].txt" }));
    EXPECT_EQ(find(zip, u"?oot.*"), (Names { u"root.txt" }));
    EXPECT_EQ(find(zip, u"nothing*"), Names {});

    TZFArchiveItem item;
    ASSERT_TRUE(zip.FindFirst(u"root.txt", item));
    EXPECT_EQ(item.UncompressedSize, 5000);
    EXPECT_LT(item.CompressedSize, 5000);
    EXPECT_GT(item.CompressionRate, 90.0);
    EXPECT_FALSE(item.Encrypted);
    EXPECT_NE(item.CRC, 0);
    // The item's handle keeps the mask given to FindFirst.
    EXPECT_EQ(item.Handle.CFindMask, u"root.txt");
}

TEST(ZipMask, LongNamesDoNotMatch)
{
    EXPECT_TRUE(ZipMaskMatches(u"*", u"x"));
    // Names longer than 1024 characters never match, not even *; exactly 1024 still do.
    EXPECT_FALSE(ZipMaskMatches(u"*", rtl::String(1025, u'x')));
    EXPECT_TRUE(ZipMaskMatches(u"*", rtl::String(1024, u'x')));
    EXPECT_FALSE(ZipMaskMatches(u"*.TXT", u"a.txt"));
}

TEST(ZipForge, AddTakesARangeAndStoresWithoutCompression)
{
    // Ten 'h' bytes followed by ninety 'z' bytes, so each range can be told apart by its content.
    std::string bytes(100, 'z');
    for (int i = 0; i < 10; ++i)
        bytes[static_cast<size_t>(i)] = 'h';
    rtl::TMemoryStream archive;
    TZipForge zip(nullptr);
    zip.OpenArchive(archive, true);
    zip.SetCompressionLevel(clNone);
    rtl::TMemoryStream source(bytes);
    // Position 10 with count 0 takes everything from byte 10 to the end: 90 'z' bytes. Position 5
    // with count 10 takes bytes 5 to 14, which is five h and five z.
    zip.AddFromStream(u"tail.bin", source, true, 10, 0);
    zip.AddFromStream(u"middle.bin", source, true, 5, 10);
    zip.CloseArchive();

    TZipForge reader(nullptr);
    archive.SetPosition(0);
    reader.OpenReadOnly(archive);
    EXPECT_EQ(extract(reader, u"tail.bin"), std::string(90, 'z'));
    EXPECT_EQ(extract(reader, u"middle.bin"), "hhhhhzzzzz");
    TZFArchiveItem item;
    ASSERT_TRUE(reader.FindFirst(u"tail.bin", item));
    // With clNone, CompressedSize equals the 90 uncompressed bytes.
    EXPECT_EQ(item.CompressedSize, 90);   // stored
}

TEST(ZipForge, ErrorTexts)
{
    rtl::TMemoryStream stream(sampleArchive());
    TZipForge zip(nullptr);
    zip.OpenReadOnly(stream);
    const std::pair<rtl::String, rtl::String> cases[] = {
        { u"", u"Unexpected nil pointer - Native error: 00006" },
        { u"ZipForge1", u"ZipForge1: Unexpected nil pointer - Native error: 00006" },
    };
    for (const auto& [name, message] : cases) {
        // An empty component name gives the bare message; any other name is put in front of it
        // followed by ": ".
        zip.SetName(name);
        try {
            // Asking for a missing entry raises native error 6.
            extract(zip, u"missing.txt");
            FAIL();
        } catch (const EZFException& e) {
            EXPECT_EQ(e.Message(), message);
            EXPECT_EQ(e.NativeError, 6);
        }
    }

    // An archive that was never opened reports no files, finds nothing and refuses to extract.
    TZipForge closed(nullptr);
    EXPECT_EQ(closed.GetFileCount(), 0);
    TZFArchiveItem item;
    EXPECT_FALSE(closed.FindFirst(u"*.*", item));
    EXPECT_THROW(extract(closed, u"a"), EZFException);

    closed.FileName = u"/tmp/never-opened.zip";
    try {
        // Write-only mode is refused before any file is touched.
        closed.OpenArchive(rtl::fmOpenWrite);
        FAIL();
    } catch (const EZipException& e) {
        EXPECT_EQ(e.Message(), u"Invalid argument");
    }
    // Starting with the local header signature is not enough: the rest must parse as an archive.
    rtl::TMemoryStream damaged(std::string("PK\x03\x04 not really a zip archive"));
    EXPECT_THROW(closed.OpenReadOnly(damaged), EZipException);
    rtl::TMemoryStream readOnly(sampleArchive());
    closed.OpenReadOnly(readOnly);
    rtl::TMemoryStream data(std::string("x"));
    // An archive opened read-only refuses to add entries.
    EXPECT_THROW(closed.AddFromStream(u"new.txt", data), EZipException);
}

TEST(ZipForge, ExtractIsBoundedByTheAllowedSize)
{
    // Ten megabytes of zeros deflate to a few kilobytes: the declared size is checked
    // before anything is written.
    rtl::TMemoryStream archive;
    {
        // This writer is destroyed at the end of the block without CloseArchive; the size check
        // and the read below show that destruction writes the archive.
        TZipForge zip(nullptr);
        zip.OpenArchive(archive, true);
        add(zip, u"bomb.bin", std::string(10 << 20, '\0'));
        add(zip, u"exact.bin", std::string(1000, 'e'));
    }
    EXPECT_LT(archive.GetSize(), 100000);
    TZipForge zip(nullptr);
    archive.SetPosition(0);
    zip.OpenReadOnly(archive);
    rtl::TMemoryStream out;
    // The 1 MiB bound is below the declared ten megabytes, so the call throws and nothing reaches
    // out.
    EXPECT_THROW(zip.ExtractToStream(u"bomb.bin", out, 1 << 20), EZipException);
    EXPECT_EQ(out.GetSize(), 0);
    // The bound is inclusive: 1000 bytes pass with a bound of 1000 and fail with 999.
    EXPECT_EQ(extract(zip, u"exact.bin", 1000).size(), 1000u);
    EXPECT_THROW(extract(zip, u"exact.bin", 999), EZipException);
}

TEST(ZipForge, OwnerFreesItAndItWritesWhatWasAdded)
{
    rtl::TMemoryStream archive;
    rtl::TComponent* owner = rtl::New<rtl::TComponent>(nullptr);
    auto* zip = rtl::New<TZipForge>(owner);
    zip->OpenArchive(archive, true);
    add(*zip, u"a.txt", "owned");
    // Freeing the owner frees the archive, and that writes the entry added to it.
    rtl::Free(owner);
    archive.SetPosition(0);
    TZipForge reader(nullptr);
    reader.OpenReadOnly(archive);
    EXPECT_EQ(extract(reader, u"a.txt"), "owned");
}

TEST(ZipForge, FileArchivesAndModes)
{
    lyrimax::test::TempFolder dir;
    rtl::String name = dir.Text("songs.zip");
    TZipForge zip(nullptr);
    zip.FileName = name;
    // The default mode needs an existing file, so it fails on a path with nothing there.
    EXPECT_THROW(zip.OpenArchive(), rtl::EFOpenError);   // read-write needs an archive

    zip.OpenArchive(rtl::fmCreate | rtl::fmShareDenyWrite);
    add(zip, u"one.sng", "1");
    zip.CloseArchive();
    // The default mode updates the existing file, which is why the count below is 2.
    zip.OpenArchive();   // update
    add(zip, u"two.sng", "22");
    zip.CloseArchive();
    zip.OpenArchive(rtl::fmOpenRead);
    EXPECT_EQ(zip.GetFileCount(), 2);
    EXPECT_EQ(extract(zip, u"two.sng"), "22");
    zip.CloseArchive();

    // A new archive without entries is still an archive.
    zip.OpenArchive(rtl::fmCreate);
    zip.CloseArchive();
    // An archive with no entries is 22 bytes, the size of a ZIP end-of-central-directory record on
    // its own.
    EXPECT_EQ(rtl::ReadFileBytes(name).size(), 22u);
    zip.OpenArchive(rtl::fmOpenRead);
    EXPECT_EQ(zip.GetFileCount(), 0);
    zip.CloseArchive();
}

TEST(ZipForge, OpeningAnotherArchiveWritesTheOpenOneFirst)
{
    struct Case {
        const char* what;
        bool file;          // else a stream
        uint16_t firstMode; // for a file
    };
    const Case cases[] = {
        { "a new file archive, then read", true, rtl::fmCreate },
        { "an updated file archive, then read", true, rtl::fmOpenReadWrite },
        { "a new archive in a stream, then read from its start", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lyrimax::test::TempFolder dir;
        TZipForge zip(nullptr);
        zip.FileName = dir.Text("songs.zip");
        rtl::TMemoryStream stream;
        // For the update case the file is made first with old.sng, so the test can check that the
        // update keeps it.
        if (c.firstMode == rtl::fmOpenReadWrite) {
            zip.OpenArchive(rtl::fmCreate);
            add(zip, u"old.sng", "old");
            zip.CloseArchive();
        }
        if (c.file)
            zip.OpenArchive(c.firstMode);
        else
            zip.OpenArchive(stream, true);
        // No CloseArchive follows: the next open must write this entry before it switches
        // archives.
        add(zip, u"new.sng", "written before the next open");
        // The stream case reads from the start; resetting a stream that was never used does no
        // harm in the file cases.
        stream.SetPosition(0);
        if (c.file)
            zip.OpenArchive(rtl::fmOpenRead);
        else
            zip.OpenReadOnly(stream);
        EXPECT_EQ(find(zip, u"new.sng"), std::vector<rtl::String> { u"new.sng" });
        EXPECT_EQ(extract(zip, u"new.sng"), "written before the next open");
        if (c.firstMode == rtl::fmOpenReadWrite) {
            EXPECT_EQ(extract(zip, u"old.sng"), "old");
        }
    }
}

TEST(ZipForge, EntriesAddedInThisSessionCanBeExtracted)
{
    rtl::TMemoryStream stream(sampleArchive());
    TZipForge zip(nullptr);
    // False keeps the stream's seven entries and adds to them in this session.
    zip.OpenArchive(stream, false);
    add(zip, u"added.txt", "fresh");
    add(zip, u"docs/a.txt", "replaced");   // an entry the archive had
    add(zip, u"nothing.txt", "");
    EXPECT_EQ(extract(zip, u"added.txt"), "fresh");
    EXPECT_EQ(extract(zip, u"docs/a.txt"), "replaced");
    EXPECT_EQ(extract(zip, u"nothing.txt"), "");
    EXPECT_EQ(extract(zip, u"root.txt"), std::string(5000, 'r'));   // one the session left alone
    // The size bound also applies to entries added in this session, and out stays empty when it is
    // exceeded.
    EXPECT_THROW(extract(zip, u"added.txt", 4), EZipException);
    rtl::TMemoryStream out;
    EXPECT_THROW(zip.ExtractToStream(u"added.txt", out, 4), EZipException);
    EXPECT_EQ(out.GetSize(), 0);
    zip.CloseArchive();

    // After CloseArchive, a fresh reader sees the added entry and the replaced content.
    stream.SetPosition(0);
    TZipForge reader(nullptr);
    reader.OpenReadOnly(stream);
    EXPECT_EQ(extract(reader, u"added.txt"), "fresh");
    EXPECT_EQ(extract(reader, u"docs/a.txt"), "replaced");
}

TEST(ZipForge, AddingFromBeyondTheStreamsEndRaises)
{
    rtl::TMemoryStream archive;
    TZipForge zip(nullptr);
    zip.OpenArchive(archive, true);
    rtl::TMemoryStream source(std::string(10, 's'));
    struct Case {
        int64_t position, count;
    };
    // The four cases are a position past the 10-byte end, a position far beyond it, a negative
    // position and a negative count.
    for (const Case& c : { Case { 11, 0 }, Case { 100, 5 }, Case { -1, 0 }, Case { 2, -3 } }) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.count);
        EXPECT_THROW(zip.AddFromStream(u"bad.bin", source, true, c.position, c.count), EZipException);
    }
    // None of the refused adds left an entry behind.
    EXPECT_EQ(zip.GetFileCount(), 0);
    // At the very end there is nothing left: an empty entry.
    zip.AddFromStream(u"empty.bin", source, true, 10, 0);
    EXPECT_EQ(extract(zip, u"empty.bin"), "");
}

// A closed archive let go of libzip's handle but stayed: the next add handed libzip the
// null handle and crashed. After a close every operation finds no archive, as before the
// first open, for file and stream archives alike.
TEST(ZipForge, OperationsAfterACloseFindNoArchive)
{
    lyrimax::test::TempFolder dir;
    for (bool file : { true, false }) {
        SCOPED_TRACE(file ? "file" : "stream");
        rtl::TMemoryStream archive;
        TZipForge zip(nullptr);
        zip.FileName = dir.Text("Lieder für Sonntag.zip");
        if (file)
            zip.OpenArchive(rtl::fmCreate);
        else
            zip.OpenArchive(archive, true);
        add(zip, u"Großer Gott.sng", "written");
        zip.CloseArchive();

        rtl::TMemoryStream data(std::string("after the close"));
        try {
            // After a close, adding fails with native error 6, the same code as asking for a
            // missing entry.
            zip.AddFromStream(u"late.sng", data);
            FAIL() << "an add after the close was accepted";
        } catch (const EZFException& e) {
            EXPECT_EQ(e.NativeError, 6);
        }
        try {
            extract(zip, u"Großer Gott.sng");
            FAIL() << "an extract after the close was accepted";
        } catch (const EZFException& e) {
            EXPECT_EQ(e.NativeError, 6);
        }
        EXPECT_EQ(zip.GetFileCount(), 0);
        EXPECT_TRUE(find(zip, u"*.*").empty());
        // Closing twice is accepted and changes nothing.
        zip.CloseArchive();   // a second close has nothing to do

        TZipForge reader(nullptr);
        archive.SetPosition(0);
        if (file) {
            // The file case reopens the same path; the stream case reads the bytes that the close
            // wrote.
            reader.FileName = zip.FileName;
            reader.OpenArchive(rtl::fmOpenRead);
        } else {
            reader.OpenReadOnly(archive);
        }
        EXPECT_EQ(find(reader, u"*.*"), std::vector<rtl::String>({ u"Großer Gott.sng" }));
    }
}

// A range reaching past the stream's end was cut to the stream silently.
TEST(ZipForge, ARangePastTheStreamsEndIsRefused)
{
    struct Case {
        int64_t position, count;
        bool accepted;
    };
    // The source holds 100 bytes. A range is accepted only when position plus count is at most
    // 100: 10+90 passes and 10+91 fails. A count of 0 means the rest, so 100 with 0 is an empty
    // entry.
    const Case cases[] = {
        { 10, 200, false }, { 10, 91, false }, { 0, 101, false }, { 100, 1, false },
        { 10, 90, true },   { 0, 100, true },  { 100, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << "+" << c.count);
        rtl::TMemoryStream archive;
        TZipForge zip(nullptr);
        zip.OpenArchive(archive, true);
        rtl::TMemoryStream source(std::string(100, 's'));
        if (c.accepted) {
            zip.AddFromStream(u"range.bin", source, true, c.position, c.count);
            // Every accepted case ends at the stream's end, so the entry holds 100 minus position
            // bytes.
            EXPECT_EQ(extract(zip, u"range.bin").size(), static_cast<size_t>(100 - c.position));
        } else {
            EXPECT_THROW(zip.AddFromStream(u"range.bin", source, true, c.position, c.count), EZipException);
            EXPECT_EQ(zip.GetFileCount(), 0);
        }
    }
}
