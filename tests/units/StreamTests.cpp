/*
 * Exercises the stream and storage units against in-memory streams and real files in a per-test
 * temporary folder. TClippedStream is checked as a read-only window over a base stream, and the
 * ANSI read and write helpers are run both on a plain memory stream and through such a window.
 * TKWTemporaryFile must keep its data reachable only through the open stream and must refuse to
 * create over an existing path. Round-trip tests on TGpStructuredStorageEx close the storage and
 * open it again, so values come back from the file. Its fallback to an in-memory store is checked
 * for damaged, unreachable and already held files.
 */
#include "Units/KWFileUtils.Storage.h"
#include "Units/KWFileUtils.Streams.h"

#include "platform/rtl/TypInfo.h"

#include "platform/rtl/Files.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using lyrimax::test::TempFolder;
using namespace vlmac;

namespace {

// A persistent class with one integer and one text property, used to save an object into the
// storage and load it back.
class TStoredSettings : public rtl::TPersistent {
    RTL_CLASS(TStoredSettings, rtl::TPersistent)
public:
    int32_t Width = 0;
    rtl::String Title;
    // Publishes Width with a default of 0, and Title, so both take part when the object is written
    // and read.
    static void Publish(rtl::TClassBuilder& b)
    {
        b.Integer(u"Width", &TStoredSettings::Width, &TStoredSettings::Width).Default(0);
        b.Text(u"Title", &TStoredSettings::Title, &TStoredSettings::Title);
    }
};

// A fresh folder for one test, removed with everything in it at the end.
std::string counting(int n)
{
    // Builds n bytes where byte i holds the value i as a char, wrapping every 256, so a read
    // position can be checked from the byte it returns; in counting(1000), byte 105 is 105.
    std::string bytes(static_cast<size_t>(n), '\0');
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(i);
    return bytes;
}

}

TEST(ClippedStream, SeeksAndReadsWithinItsWindow)
{
    rtl::TMemoryStream base(counting(1000));
    // The window starts at base offset 100 and is 10 bytes long, so positions inside it run from 0
    // to 10.
    TClippedStream clipped(base, 100, 10);
    // A seek past the window is clamped to its length: 20 from the start gives 10.
    EXPECT_EQ(clipped.Seek(20, rtl::TSeekOrigin::soBeginning), 10);
    // An offset from the end is counted back from the window's end: 10 - 3 = 7.
    EXPECT_EQ(clipped.Seek(3, rtl::TSeekOrigin::soEnd), 7);
    EXPECT_EQ(clipped.Seek(5, rtl::TSeekOrigin::soBeginning), 5);
    char buffer[50];
    // From position 5 only 5 bytes remain in the window, so a 50-byte request returns 5, and the
    // first of them is base byte 100 + 5 = 105.
    EXPECT_EQ(clipped.Read(buffer, 50), 5);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 105);
    // Writes are refused with a count of 0 and leave the base bytes unchanged.
    EXPECT_EQ(clipped.Write("x", 1), 0);
    EXPECT_EQ(base.Bytes(), counting(1000));
}

TEST(StreamHelper, ReadUntilWhileAndAll)
{
    rtl::TMemoryStream s(std::string("abc\ndef"));
    // The terminator is included in the result, and the position moves past it.
    EXPECT_EQ(ReadAnsiStringUntil(s, '\n'), "abc\n");
    EXPECT_EQ(s.GetPosition(), 4);
    // Peeking returns the next byte without moving the position.
    EXPECT_EQ(PeekAnsiChar(s), 'd');
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(ReadAnsiStringUntil(s, '\n'), "def");   // no terminator: to the end
    EXPECT_EQ(s.GetPosition(), 7);
    // At the end, ReadAnsiChar yields 0 instead of failing.
    EXPECT_EQ(ReadAnsiChar(s), 0);
    EXPECT_EQ(PeekAnsiChar(s), 0);
    EXPECT_EQ(s.GetPosition(), 7);   // a peek at the end does not step back

    rtl::TMemoryStream digits(std::string("123abc"));
    // The set is indexed by unsigned byte value; here it holds the ten digits.
    TSysCharSet set;
    for (char c = '0'; c <= '9'; ++c)
        set.set(static_cast<unsigned char>(c));
    // Reading stops before the first byte outside the set, so 'a' is the next byte.
    EXPECT_EQ(ReadAnsiStringWhile(digits, set), "123");
    EXPECT_EQ(ReadAnsiChar(digits), 'a');
    // ReadAnsiStringAll takes whatever remains after the position.
    EXPECT_EQ(ReadAnsiStringAll(digits), "bc");

    rtl::TMemoryStream out;
    WriteAnsiChar(out, 'x');
    WriteAnsiString(out, "yz");
    EXPECT_EQ(out.Bytes(), "xyz");
}

TEST(StreamHelper, WorksThroughAClippedStream)
{
    rtl::TMemoryStream base(std::string("xxhead\nbodyxx"));
    // The window covers base bytes 2 to 10, "head\nbody", so the helpers see neither the leading
    // nor the trailing "xx".
    TClippedStream clipped(base, 2, 9);
    EXPECT_EQ(ReadAnsiStringUntil(clipped, '\n'), "head\n");
    // Reading all stops at the window's end, not at the base stream's end.
    EXPECT_EQ(ReadAnsiStringAll(clipped), "body");
}

TEST(TemporaryFile, DataLivesOnlyWithTheStreamAndNoFileIsTruncated)
{
    TempFolder dir;
    rtl::String name = dir.Text("scratch.tmp");
    {
        // While the stream is open the file is not visible under its name, yet writes and reads
        // through the stream work as on any file.
        TKWTemporaryFile temp(name);
        EXPECT_FALSE(rtl::FileExists(name));   // nameless from the start
        temp.WriteBuffer("data", 4);
        // Writing leaves the position at 4, so it is reset to 0 before reading back.
        temp.SetPosition(0);
        char buffer[4];
        temp.ReadBuffer(buffer, 4);
        EXPECT_EQ(std::string(buffer, 4), "data");
    }
    // An existing file is left alone: creating over it fails instead of truncating it.
    rtl::String existing = dir.Text("keep.txt");
    // Writes known bytes first, so the test can show afterwards that the failed create left them
    // untouched.
    rtl::WriteFileReplacing(existing, "precious");
    try {
        // Constructing over an existing path must throw, so reaching FAIL means the file was taken
        // over.
        TKWTemporaryFile temp(existing);
        FAIL();
    } catch (const rtl::EFCreateError& e) {
        // The error message names the path that could not be created.
        EXPECT_EQ(e.Message(), u"Cannot create file " + existing);
    }
    EXPECT_EQ(rtl::ReadFileBytes(existing), "precious");
    // A path inside a missing folder also throws EFCreateError.
    EXPECT_THROW(TKWTemporaryFile(dir.Text("no/such/folder")), rtl::EFCreateError);
}

TEST(StructuredStorage, StringsRoundTripThroughTheFile)
{
    TempFolder dir;
    rtl::String name = dir.Text("settings.sfs4");
    {
        // The constructor reports failure through CreationErrorMsg instead of throwing; an empty
        // message means the file opened.
        TGpStructuredStorageEx storage(name, 4096);
        EXPECT_EQ(storage.CreationErrorMsg(), u"");
        EXPECT_EQ(storage.FileName(), name);
        // Paths use backslashes as separators; the value mixes non-ASCII letters with a character
        // outside the basic plane, so the round trip covers both.
        storage.SaveWideString(u"\\Main\\Title", u"Grüße \U0001F3B5");
        // An empty string is stored as a real file, so loading it later returns the empty text and
        // not the default.
        storage.SaveWideString(u"Main\\Empty", u"");
        rtl::TStringList lines;
        lines.Add(u"eins");
        lines.Add(u"zwei");
        storage.SaveStrings(u"List", lines);
        // ForceDirectories creates the whole folder chain and reports success.
        EXPECT_TRUE(storage.ForceDirectories(u"\\Any\\Where"));
    }
    TGpStructuredStorageEx storage(name, 4096);
    // A path without the leading "\" names the same file.
    EXPECT_EQ(storage.LoadWideString(u"Main\\Title"), u"Grüße \U0001F3B5");
    EXPECT_EQ(storage.LoadWideString(u"\\Main\\Empty", u"default"), u"");
    // A missing path returns the given default, or an empty string when no default is given.
    EXPECT_EQ(storage.LoadWideString(u"\\Missing", u"default"), u"default");
    EXPECT_EQ(storage.LoadWideString(u"\\Missing"), u"");
    rtl::TStringList lines;
    lines.Add(u"stale");
    // LoadStrings replaces the list's contents: the stale line is gone and the two saved lines
    // remain, in order.
    storage.LoadStrings(u"\\List", lines);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1], u"zwei");
    // Loading a missing path clears the list instead of leaving it as it was.
    storage.LoadStrings(u"\\Missing", lines);
    EXPECT_EQ(lines.Count(), 0);
    // A file without the UTF-16 mark reads as empty, not as text.
    EXPECT_EQ(storage.LoadWideString(u"\\List"), u"");
}

TEST(StructuredStorage, PersistentObjectsInBothForms)
{
    TempFolder dir;
    rtl::String name = dir.Text("objects.sfs4");
    // Both rounds use one file, with ascii false first and then true over it. Width differs each
    // time, so a value left over from the first round would show.
    for (bool ascii : { false, true }) {
        {
            TGpStructuredStorageEx storage(name, 0);
            TStoredSettings settings;
            settings.Width = ascii ? 800 : 640;
            settings.Title = u"Lieder";
            // The last argument picks the form; LoadPersistent reads either form without being
            // told which one.
            storage.SavePersistent(u"Settings", &settings, ascii);
        }
        TGpStructuredStorageEx storage(name, 0);
        TStoredSettings loaded;
        EXPECT_TRUE(storage.LoadPersistent(u"\\Settings", &loaded));
        EXPECT_EQ(loaded.Width, ascii ? 800 : 640);
        EXPECT_EQ(loaded.Title, u"Lieder");
        // A missing path makes LoadPersistent answer false.
        EXPECT_FALSE(storage.LoadPersistent(u"Missing", &loaded));
    }
}

TEST(StructuredStorage, SfsExtensionBecomesSfs4)
{
    TempFolder dir;
    // Each pair is the name given and the name the storage uses: .sfs in any letter case becomes
    // .sfs4, and other extensions are kept.
    const std::pair<const char*, const char*> names[] = {
        { "a.SFS", "a.sfs4" }, { "b.sfs", "b.sfs4" }, { "c.sfs4", "c.sfs4" }, { "d.dat", "d.dat" },
    };
    for (auto [given, used] : names) {
        TGpStructuredStorageEx storage(dir.Text(given), 0);
        EXPECT_EQ(storage.FileName(), dir.Text(used));
        // The file is created on construction, under the adjusted name.
        EXPECT_TRUE(rtl::FileExists(dir.Text(used))) << used;
    }
}

TEST(StructuredStorage, UnusableFileFallsBackToMemory)
{
    TempFolder dir;
    rtl::String damaged = dir.Text("damaged.sfs4");
    // Bytes that are not a storage layout make opening fail with a read error.
    rtl::WriteFileReplacing(damaged, "not a storage");
    const std::pair<rtl::String, rtl::String> cases[] = {
        { damaged, u"EReadError" },
        { dir.Text("no/such/folder/x.sfs4"), u"EFCreateError" },
    };
    for (const auto& [name, errorClass] : cases) {
        TGpStructuredStorageEx storage(name, 0);
        // CreationException holds the class name of the error raised while opening, and the
        // message is filled in as well.
        EXPECT_EQ(storage.CreationException(), errorClass);
        EXPECT_NE(storage.CreationErrorMsg(), u"");
        // Even without a file, the storage accepts saves and serves them back from memory.
        storage.SaveWideString(u"k", u"v");
        EXPECT_EQ(storage.LoadWideString(u"k"), u"v");   // kept in memory
    }
    // The fallback does not overwrite the damaged file.
    EXPECT_EQ(rtl::ReadFileBytes(damaged), "not a storage");
}

// Deny-write sharing was ignored: a second storage on the file opened it too, and its
// save wrote its own view back, dropping what the first had saved. The second now falls
// back to memory, before and after the first has saved (which replaces the file), and
// the file is free again once the first is gone.
TEST(StructuredStorage, ASecondStorageOnAHeldFileWorksInMemory)
{
    TempFolder dir;
    const rtl::String name = dir.Text("Lieder.Einstellungen.sfs4");
    {
        // The first storage holds the file for as long as it lives.
        TGpStructuredStorageEx first(name, 0);
        ASSERT_EQ(first.CreationErrorMsg(), u"");
        first.SaveWideString(u"\\Erste", u"eins");
        for (const char* when : { "after the first's save", "after another save" }) {
            SCOPED_TRACE(when);
            // Each round opens a new second storage while the first still holds the file. It must
            // fall back to memory with EFOpenError and a message that names the file.
            TGpStructuredStorageEx second(name, 0);
            EXPECT_EQ(second.CreationException(), u"EFOpenError");
            EXPECT_NE(second.CreationErrorMsg().find(name), rtl::String::npos) << rtl::ToUtf8(second.CreationErrorMsg());
            // Falling back means the second storage sees none of the first's data.
            EXPECT_EQ(second.LoadWideString(u"\\Erste", u"none"), u"none");
            second.SaveWideString(u"\\Zweite", u"zwei");
            // The first saves while the second is still open, so the next round opens its second
            // storage after that save.
            first.SaveWideString(u"\\Erste", u"eins, wieder");
        }
        first.SaveWideString(u"\\Dritte", u"drei");
    }
    // Once the first storage is released, a new storage opens the file normally.
    TGpStructuredStorageEx again(name, 0);
    EXPECT_EQ(again.CreationErrorMsg(), u"");
    // The file holds the first storage's latest values and nothing the second one saved.
    EXPECT_EQ(again.LoadWideString(u"\\Erste"), u"eins, wieder");
    EXPECT_EQ(again.LoadWideString(u"\\Dritte"), u"drei");
    EXPECT_EQ(again.LoadWideString(u"\\Zweite", u"none"), u"none");
}

TEST(StructuredStorage, DamagedLayoutsAreRefused)
{
    TStructuredStorage storage;
    rtl::TMemoryStream memory;
    // Initialize ties the storage to the memory stream; after a commit, the stream holds the same
    // bytes that SaveToBytes produces.
    storage.Initialize(memory);
    auto file = storage.OpenFile(u"\\a", rtl::fmCreate);
    file->WriteBuffer("xyz", 3);
    file->Commit();
    const std::string good = storage.SaveToBytes();
    EXPECT_EQ(memory.Bytes(), good);

    std::string twice = good;
    twice[8] = 2;   // the count says two entries, only one follows
    std::string renamed = good + good.substr(12);   // the same name again
    renamed[8] = 2;
    // Each damaged layout must make LoadFromBytes throw EReadError.
    const std::string damaged[] = {
        "LYSS",                               // cut in the header
        "XYSS" + good.substr(4),              // wrong mark
        good.substr(0, good.size() - 1),      // data cut short
        good + "!",                           // bytes after the last entry
        twice,
        renamed,
        good.substr(0, 12) + std::string("\xFF\xFF\xFF\x7F", 4),   // a name longer than the file
    };
    for (const std::string& bytes : damaged) {
        TStructuredStorage other;
        EXPECT_THROW(other.LoadFromBytes(bytes), rtl::EReadError);
    }
    TStructuredStorage copy;
    // The undamaged bytes load into a fresh storage and give back the written file.
    copy.LoadFromBytes(good);
    EXPECT_EQ(copy.OpenFile(u"\\a", rtl::fmOpenRead)->Bytes(), "xyz");
    // Opening a missing path for reading throws EFOpenError.
    EXPECT_THROW(copy.OpenFile(u"\\b", rtl::fmOpenRead), rtl::EFOpenError);
}
