// File names as the file system keeps them (bytes, not always UTF-8), and the whole-file
// reads and writes that take them.
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace rtl;
using namespace std::string_view_literals;

namespace {

// A fresh folder under the temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-path-XXXXXX";
        if (::mkdtemp(pattern.data()))
            FPath = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    // The bytes of a name inside the folder.
    std::string Bytes(std::string_view name) const { return FPath + "/" + std::string(name); }

private:
    std::string FPath;
};

std::string readRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}

TEST(SystemPath, NamesComeBackByteForByte)
{
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        { "/songs/Gr\xC3\xBC\xC3\x9F" "e.ppl", u"/songs/Grüße.ppl" },       // UTF-8 decodes as usual
        { "/songs/Gr\xFC\xDF" "e.ppl", u"/songs/Gr\xDCFC\xDCDF" "e.ppl" },    // Latin-1: one escape per byte
        { "\xC3", u"\xDCC3" },                                              // a sequence cut short
        { "\xC3\xC3\xBC", u"\xDCC3\u00FC" },                                // ... then a whole one
        { "\xC0\xAF", u"\xDCC0\xDCAF" },                                    // overlong "/"
        { "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80" },                          // an encoded surrogate
        { "\xED\xB3\xBC", u"\xDCED\xDCB3\xDCBC" },                          // ... even the one for U+DCFC
        { "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80" },                // above U+10FFFF
        { "\xF0\x9F\x8E\xB5\xFF", u"\U0001F3B5\xDCFF" },                    // a pair, then an escape
        { "", u"" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromSystemPath(c.bytes), String(c.text)) << c.bytes;
        EXPECT_EQ(ToSystemPath(c.text), c.bytes) << c.bytes;
    }
    // Every byte after every lead byte: whatever the name, it comes back unchanged.
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int next = 0; next <= 0xFF; ++next) {
            const std::string bytes { 'a', char(lead), char(next), 'z' };
            ASSERT_EQ(ToSystemPath(FromSystemPath(bytes)), bytes) << lead << " " << next;
        }
}

TEST(SystemPath, OtherLoneSurrogatesAndSongTextStayStrict)
{
    // Only U+DC80..U+DCFF stand for bytes; other unpaired surrogates have no bytes.
    EXPECT_EQ(ToSystemPath(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(ToSystemPath(u"\xDC7F\xDD00"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Song text written from a name with escapes stays valid UTF-8.
    const String title = FromSystemPath("Gr\xFC\xDF" "e");
    EXPECT_EQ(ToUtf8(title), "Gr\xEF\xBF\xBD\xEF\xBF\xBD" "e");
    EXPECT_TRUE(IsValidUtf8(ToUtf8(title)));
    EXPECT_EQ(FromUtf8("Gr\xFC\xDF" "e"), String(u"Gr\uFFFD\uFFFDe"));
}

TEST(SystemPath, FilesWithLatin1NamesOpen)
{
    ScratchFolder scratch;
    const std::string bytes = scratch.Bytes("Gr\xFC\xDF" "e.ppl");
    const String name = FromSystemPath(bytes);

    WriteFileReplacing(name, "first");
    EXPECT_EQ(readRaw(bytes), "first");
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(ReadFileBytes(name), "first");
    {
        TFileStream stream(name, fmOpenRead);
        char buffer[5];
        stream.ReadBuffer(buffer, 5);
        EXPECT_EQ(std::string_view(buffer, 5), "first");
    }
    EXPECT_FALSE(FileExists(FromUtf8(bytes))); // the replaced form names another file
    EXPECT_TRUE(DirectoryExists(FromSystemPath(scratch.Bytes(""))));
}

TEST(ReadFileBytes, ReadsEveryLengthWhole)
{
    ScratchFolder scratch;
    for (size_t size : { 0, 1, 4095, 65536, 65537, 300001 }) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = char('a' + i % 26);
        const String name = FromSystemPath(scratch.Bytes("f" + std::to_string(size)));
        WriteFileReplacing(name, bytes);
        EXPECT_EQ(ReadFileBytes(name), bytes) << size;
    }
    // A file whose status gives no size (kernel files say 0) is read to its end.
    std::string status = ReadFileBytes(u"/proc/self/status");
    EXPECT_NE(status.find("Name:"), std::string::npos);
    EXPECT_NE(status.find("Pid:"), std::string::npos);
}

TEST(WriteFileReplacing, AsksBeforeReplacingARegularFileOnly)
{
    ScratchFolder scratch;
    const String name = FromSystemPath(scratch.Bytes("song.sng"));
    int asked = 0;
    auto answer = [&](bool yes) {
        return [&asked, yes] {
            ++asked;
            return yes;
        };
    };

    EXPECT_TRUE(WriteFileReplacing(name, "new", answer(false))); // nothing to replace: not asked
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(WriteFileReplacing(name, "newer", answer(false)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFileBytes(name), "new");
    EXPECT_TRUE(WriteFileReplacing(name, "newest", answer(true)));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ReadFileBytes(name), "newest");

    // A folder in the way is an error, not a question.
    const String folder = FromSystemPath(scratch.Bytes(""));
    EXPECT_THROW(WriteFileReplacing(folder, "x", answer(true)), EFCreateError);
    EXPECT_EQ(asked, 2);
}
