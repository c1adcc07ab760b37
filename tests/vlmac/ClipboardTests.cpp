// The clipboard functions on the X CLIPBOARD selection. The selection belongs to the
// display, so these run as "OnScreen" tests: one at a time, on a display of their own.
#include "platform/native/Pasteboard.h"
#include "platform/rtl/Encoding.h"
#include "tests/native/TestDisplay.h"
#include "tests/vlmac/ForeignClipboard.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vlmac;

namespace {

// Written to the last error before a call, so a later GetLastError check proves that the call
// itself set the code it expects.
constexpr DWORD kSentinel = 0xDEADBEEF;

class ClipboardOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard lives on an X display, so without one no test here can run at all.
        ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run";
        InitializeUnits();
    }
    void TearDown() override
    {
        // Closes until CloseClipboard answers FALSE, undoing any nested opens that a failed
        // assertion left behind, so the next test starts with the clipboard closed.
        while (CloseClipboard()) { }
        FinalizeUnits();
    }

    // A global block holding the bytes.
    static HGLOBAL Block(const void* data, size_t size)
    {
        // The handle is handed back to the caller; the tests below show that a refused
        // SetClipboardData leaves the block with its caller.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(block), data, size);
        return block;
    }
    static HGLOBAL TextBlock(std::u16string_view text)
    {
        // Appends one zero char16_t, so the block holds (length + 1) * 2 bytes: "x" gives 4 and
        // "abc" gives 8.
        std::u16string withZero(text);
        withZero.push_back(0);
        return Block(withZero.data(), withZero.size() * 2);
    }
    static std::u16string TextOf(HANDLE block)
    {
        // Reads up to the first zero character, so the result does not include the terminator.
        return std::u16string(static_cast<const char16_t*>(GlobalLock(block)));
    }
    // Opens, writes and closes in one go, so the text is the whole content of its own write
    // period.
    static void PutText(std::u16string_view text)
    {
        ASSERT_TRUE(OpenClipboard(0));
        ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(text)), 0u);
        ASSERT_TRUE(CloseClipboard());
    }
};

TEST_F(ClipboardOnScreen, OpensNestAndEachNeedsAClose)
{
    // The second open succeeds as well and raises the open count to 2.
    EXPECT_EQ(OpenClipboard(0), TRUE);
    EXPECT_EQ(OpenClipboard(0), TRUE);
    EXPECT_EQ(CloseClipboard(), TRUE);
    // Still open: the count is 1.
    SetLastError(kSentinel);
    EXPECT_EQ(EmptyClipboard(), TRUE);
    EXPECT_EQ(CloseClipboard(), TRUE);
    // The count is already 0 here, so a close with nothing open fails.
    EXPECT_EQ(CloseClipboard(), FALSE);
}

// Error 1418 is ERROR_CLIPBOARD_NOT_OPEN: every call in the table needs an open clipboard.
TEST_F(ClipboardOnScreen, WhileClosedTheFunctionsAnswerError1418)
{
    HGLOBAL block = TextBlock(u"x");
    struct Case {
        const char* Name;
        // Each call is wrapped in a plain function pointer returning uint64_t, so that a BOOL, a
        // handle and a UINT can all be checked against 0 the same way.
        uint64_t (*Call)(HGLOBAL);
    };
    const Case cases[] = {
        { "EmptyClipboard", [](HGLOBAL) -> uint64_t { return uint64_t(EmptyClipboard()); } },
        { "SetClipboardData", [](HGLOBAL b) -> uint64_t { return SetClipboardData(CF_UNICODETEXT, b); } },
        { "GetClipboardData", [](HGLOBAL) -> uint64_t { return GetClipboardData(CF_UNICODETEXT); } },
        { "EnumClipboardFormats", [](HGLOBAL) -> uint64_t { return EnumClipboardFormats(0); } },
    };
    for (const Case& c : cases) {
        SetLastError(kSentinel);
        // The sentinel set on the line before shows that each call, and not an earlier one, set
        // error 1418.
        EXPECT_EQ(c.Call(block), 0u) << c.Name;
        EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN) << c.Name;
    }
    // The refused block is still the caller's.
    EXPECT_EQ(GlobalSize(block), 4u);
    // Freed here because no call took ownership of it.
    GlobalFree(block);
}

TEST_F(ClipboardOnScreen, UnicodeTextComesBackInABlockFreedAtClose)
{
    PutText(u"abc");
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(block, 0u);
    // 8 bytes is "abc" plus its zero, as UTF-16.
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(TextOf(block), u"abc");
    // CF_TEXT is reported as available although only CF_UNICODETEXT was written.
    EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), TRUE);
    EXPECT_EQ(IsClipboardFormatAvailable(CF_UNICODETEXT), TRUE);
    // Their own open and close are nested in ours: the block lives on until our close.
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(TextOf(block), u"abc");
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalSize(block), 8u);
    // Closing the outermost open frees the blocks handed out during the open period.
    ASSERT_TRUE(CloseClipboard());
    SetLastError(kSentinel);
    // A freed block reports size 0 and sets ERROR_INVALID_HANDLE, and the sentinel shows that
    // GlobalSize set it.
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    // Emptying frees the blocks handed out so far.
    ASSERT_TRUE(OpenClipboard(0));
    block = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(block, 0u);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(GlobalSize(block), 0u);
    ASSERT_TRUE(CloseClipboard());
}

// The first SetClipboardData of an open period drops everything from earlier periods; later ones
// in the same period add to the list.
TEST_F(ClipboardOnScreen, TheFirstWriteClearsAndLaterWritesAdd)
{
    const UINT custom = RegisterClipboardFormatW(u"Lyrimax Test Data");
    const UINT other = RegisterClipboardFormatW(u"Lyrimax Other Data");
    ASSERT_TRUE(OpenClipboard(0));
    // This write has its own period, so the next period's first write removes it.
    ASSERT_NE(SetClipboardData(other, Block("old", 3)), 0u);
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"text")), 0u);
    ASSERT_NE(SetClipboardData(custom, Block("\x01\x00\x02", 3)), 0u);
    // Only the two formats of this period remain; the one named other is gone.
    EXPECT_EQ(CountClipboardFormats(), 2);
    // The argument acts as a zero-based position in the list, in the order of writing, and a
    // position past the end gives 0.
    EXPECT_EQ(EnumClipboardFormats(0), CF_UNICODETEXT);
    EXPECT_EQ(EnumClipboardFormats(1), custom);
    EXPECT_EQ(EnumClipboardFormats(2), 0u);
    HANDLE data = GetClipboardData(custom);
    ASSERT_NE(data, 0u);
    // The data is compared for its full GlobalSize, so the zero byte inside it must survive as
    // well.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data)), GlobalSize(data)), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(GetClipboardData(other), 0u);
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"text");
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardOnScreen, FormatsThatAreNotWrittenOrRead)
{
    ASSERT_TRUE(OpenClipboard(0));
    HGLOBAL block = Block("x", 1);
    // CF_HDROP is registered only, 0x100 is no format: nothing is written, the block stays.
    for (UINT format : { CF_HDROP, 0x100u, 0xC000u + 0x3FFFu }) {
        SetLastError(kSentinel);
        EXPECT_EQ(SetClipboardData(format, block), 0u) << format;
        // The block still has its one byte, so a refused call neither frees it nor takes ownership
        // of it.
        EXPECT_EQ(GlobalSize(block), 1u) << format;
    }
    // A value that is no live block: error 6, nothing written.
    SetLastError(kSentinel);
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, 0x1234), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // CF_HDROP is never offered, so reading it gives 0 too.
    EXPECT_EQ(GetClipboardData(CF_HDROP), 0u);
    GlobalFree(block);
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardOnScreen, RegisteredNamesHaveDotsForBlanks)
{
    const UINT first = RegisterClipboardFormatW(u"My  Format");
    // Registered formats get ids of 0xC000 or above.
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatW(u"My  Format"), first);
    // Blanks are stored as dots, so a name that already has dots in those places gets the same id.
    EXPECT_EQ(RegisterClipboardFormatW(u"My..Format"), first);

    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_NE(SetClipboardData(first, Block("1", 1)), 0u);
    ASSERT_TRUE(CloseClipboard());
    // A second X client reads the selection under the dotted name, proving that the id goes out to
    // other programs under that name.
    testsupport::TForeignClipboard foreign;
    ASSERT_TRUE(foreign.Valid());
    std::string bytes;
    EXPECT_TRUE(foreign.ReadData("My..Format", bytes));
    EXPECT_EQ(bytes, "1");
}

TEST_F(ClipboardOnScreen, EnumerationNamesForeignTypesAndDropsMetaTargets)
{
    testsupport::TForeignClipboard foreign;
    ASSERT_TRUE(foreign.Valid());
    // The other program offers text, a type that no format is registered for, and a type whose
    // dotted name matches a format registered only on the next line.
    ASSERT_TRUE(foreign.Own("hello", { { "application/x-unknown-to-us", "?" }, { "Lyrimax.Registered", "r" } }));
    const UINT registered = RegisterClipboardFormatW(u"Lyrimax Registered");

    ASSERT_TRUE(OpenClipboard(0));
    // The text targets (UTF8_STRING, STRING, text/plain, ...) fold into the string type;
    // TARGETS, TIMESTAMP, MULTIPLE and SAVE_TARGETS are not types.
    ASSERT_EQ(CountClipboardFormats(), 3);
    EXPECT_EQ(EnumClipboardFormats(0), CF_UNICODETEXT);
    // The unknown type keeps its place in the list as 0xFFFFFFFF, ahead of the registered type.
    EXPECT_EQ(EnumClipboardFormats(1), 0xFFFFFFFFu);
    EXPECT_EQ(EnumClipboardFormats(2), registered);
    // The registration made after the other program took ownership is still found, since the types
    // are matched at open time.
    EXPECT_EQ(EnumClipboardFormats(3), 0u);
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardOnScreen, EachOpenAsksTheOwnerForItsTypesAfresh)
{
    // Another program changes what it offers between our opens, with no turn of our loop
    // in between to bring the news: only the owner's own answer tells.
    testsupport::TForeignClipboard foreign;
    ASSERT_TRUE(foreign.Valid());
    const UINT first = RegisterClipboardFormatW(u"Lyrimax First");
    const UINT second = RegisterClipboardFormatW(u"Lyrimax Second");
    struct TOffer {
        const char* Name;
        std::string Text;
        std::vector<std::pair<std::string, std::string>> Data;
        std::vector<UINT> Formats;
    };
    const TOffer offers[] = {
        { "text and the first type", "a", { { "Lyrimax.First", "1" } }, { CF_UNICODETEXT, first } },
        { "the second type alone", "", { { "Lyrimax.Second", "2" } }, { second } },
        { "both types, no text", "", { { "Lyrimax.Second", "2" }, { "Lyrimax.First", "1" } }, { second, first } },
        { "text alone", "b", {}, { CF_UNICODETEXT } },
    };
    for (const TOffer& o : offers) {
        // Labels each failure with the offer it belongs to.
        SCOPED_TRACE(o.Name);
        // An empty text offers no text type, so the second and third offers have no
        // CF_UNICODETEXT.
        ASSERT_TRUE(foreign.Own(o.Text, o.Data));
        ASSERT_TRUE(OpenClipboard(0));
        std::vector<UINT> formats;
        // The listing follows the owner's order, with the folded text type first.
        for (UINT i = 0; i < UINT(CountClipboardFormats()); ++i)
            formats.push_back(EnumClipboardFormats(i));
        EXPECT_EQ(formats, o.Formats);
        // Reading the first type succeeds exactly when the offer ends with it: true for offers one
        // and three, false for two and four.
        EXPECT_EQ(GetClipboardData(first) != 0, o.Formats.back() == first);
        ASSERT_TRUE(CloseClipboard());
    }
}

TEST_F(ClipboardOnScreen, AnsiTextGoesThroughTheSystemCodePage)
{
    // The test depends on the system code page being 1252, and it stops if that is not so.
    ASSERT_EQ(rtl::DefaultSystemCodePage(), 1252u);
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_NE(SetClipboardData(CF_TEXT, Block("\xE9", 2)), 0u);   // "é" in 1252, zero-terminated
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, 0u);
    // Text written as CF_TEXT is read back as CF_UNICODETEXT through the code page.
    EXPECT_EQ(TextOf(wide), u"\u00E9");
    HANDLE ansi = GetClipboardData(CF_TEXT);
    ASSERT_NE(ansi, 0u);
    // The ANSI form comes back as the same 2 bytes, terminator included.
    EXPECT_EQ(GlobalSize(ansi), 2u);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(ansi))), "\xE9");
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardOnScreen, UnterminatedTextIsReadWithinItsBlock)
{
    ASSERT_TRUE(OpenClipboard(0));
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Block(u"abc", 6)), 0u);   // no zero
    // Without a terminator the read stops at the end of the 6-byte block, giving the 3 characters.
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"abc");
    ASSERT_NE(SetClipboardData(CF_TEXT, Block("xyz", 3)), 0u);
    // After the CF_TEXT write, CF_UNICODETEXT yields the converted text of those 3 unterminated
    // bytes.
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"xyz");
    // An odd byte count: the half character at the end is not read.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, Block(u"pq", 3)), 0u);
    // 3 bytes hold one whole UTF-16 character and half of another, so only "p" is read.
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"p");
    ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardOnScreen, EmptyingLeavesNothingOnOffer)
{
    PutText(u"abc");
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE block = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(block, 0u);
    EXPECT_EQ(EmptyClipboard(), TRUE);
    EXPECT_EQ(GlobalSize(block), 0u);   // freed by the empty
    EXPECT_EQ(CountClipboardFormats(), 0);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), 0u);
    ASSERT_TRUE(CloseClipboard());
    // After close the empty is what the display offers: no format is available any more.
    EXPECT_EQ(IsClipboardFormatAvailable(CF_UNICODETEXT), FALSE);
}

TEST_F(ClipboardOnScreen, ARealRoundTripWithAnotherProgram)
{
    testsupport::TForeignClipboard foreign;
    ASSERT_TRUE(foreign.Valid());
    // Another program owns text (not valid UTF-8 at its end) and a registered type.
    ASSERT_TRUE(foreign.Own("Gr\xC3\xBC\xC3\x9F" "e", { { "Lyrimax.Song", std::string("\x00\xFF\x10", 3) } }));
    const UINT song = RegisterClipboardFormatW(u"Lyrimax Song");
    ASSERT_TRUE(OpenClipboard(0));
    HANDLE text = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(text, 0u);
    EXPECT_EQ(TextOf(text), u"Grüße");
    HANDLE data = GetClipboardData(song);
    ASSERT_NE(data, 0u);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data)), GlobalSize(data)), std::string("\x00\xFF\x10", 3));

    // Then we write, and the other program reads what we offer.
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"Ä \U0001D11E")), 0u);
    ASSERT_NE(SetClipboardData(song, Block("ours", 4)), 0u);
    ASSERT_TRUE(CloseClipboard());
    // Writing and closing made us the selection owner, so the other program no longer owns it.
    EXPECT_FALSE(foreign.Owns());
    std::string utf8;
    ASSERT_TRUE(foreign.ReadText(utf8));
    EXPECT_EQ(utf8, "\xC3\x84 \xF0\x9D\x84\x9E");
    std::string bytes;
    ASSERT_TRUE(foreign.ReadData("Lyrimax.Song", bytes));
    EXPECT_EQ(bytes, "ours");

    // When the other program takes the selection again, our table goes (once the loop
    // has seen the news).
    ASSERT_TRUE(foreign.Own("theirs", {}));
    // Waits until the event loop has noticed the lost ownership; before that our old table could
    // still answer the reads below.
    ASSERT_TRUE(testsupport::RunLoopUntil([] { return !native::GeneralPasteboard().Owned(); }));
    ASSERT_TRUE(OpenClipboard(0));
    EXPECT_EQ(TextOf(GetClipboardData(CF_UNICODETEXT)), u"theirs");
    EXPECT_EQ(GetClipboardData(song), 0u);
    ASSERT_TRUE(CloseClipboard());
}

}
