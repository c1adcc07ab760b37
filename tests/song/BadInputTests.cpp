// Every reader against input from the wild: each bad file ends in a clear exception that
// names it, writes no ".sng" and leaves an existing one as it was; the odd but valid
// files (UTF-16, very long lyrics) convert.
#include "song/Import_DreamBeam.h"
#include "song/Import_FoilPresenter.h"
#include "song/Import_OpenLP.h"
#include "song/Import_OpenSong.h"
#include "song/ImportPowerPraisePPL.h"
#include "tests/CpuTime.h"
#include "tests/song/ReaderTestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using rtl::String;
using namespace lyrimax::test;
namespace fs = std::filesystem;

// Makes a fresh reader for each call and sets its output folder before ProcessFile. Every reader
// class gets the same plain signature this way, so one function pointer in kReaders can hold it.
template <class Reader>
void convertWith(const String& input, const String& outputDir)
{
    Reader reader;
    reader.SetOutputDir(outputDir);
    reader.ProcessFile(input);
}

// How one reader's valid file looks, so each bad case can be made for every reader.
struct ReaderUnderTest {
    const char* name;
    // Appended to "song" to name the input file. The empty string for opensong makes the input
    // file plain "song".
    const char* extension;
    void (*convert)(const String& input, const String& outputDir);
    // A valid document with this title and these lyric lines (already XML-escaped).
    std::string (*document)(const std::string& title, const std::vector<std::string>& lines);
};

// Puts the separator only between items, never before the first or after the last. For example
// {"a","b"} with "\n" gives "a\nb", and an empty vector gives "".
std::string join(const std::vector<std::string>& lines, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? separator : "") + lines[i];
    return out;
}

// Title and lines are spliced into each builder's markup unchanged. That lets bad cases put entity
// references or raw invalid bytes exactly where a reader reads text.
const ReaderUnderTest kReaders[] = {
    { "opensong", "", convertWith<lyrimax::TOpenSongImport>,
      [](const std::string& title, const std::vector<std::string>& lines) {
          return "<song><title>" + title + "</title><lyrics>" + join(lines, "\n") + "</lyrics></song>";
      } },
    { "openlyrics", ".xml", convertWith<lyrimax::TXMLOpenLyricImport>,
      [](const std::string& title, const std::vector<std::string>& lines) {
          return "<song><properties><titles><title>" + title + "</title></titles></properties><lyrics>"
                 "<verse name=\"v1\"><lines>" + join(lines, "<br/>") + "</lines></verse></lyrics></song>";
      } },
    { "dreambeam", ".xml", convertWith<lyrimax::TXMLDreamBeamSongImport>,
      [](const std::string& title, const std::vector<std::string>& lines) {
          return "<dreamsong><Text0><Text>" + title + "</Text></Text0><Text1><Text>" + join(lines, "\n")
                 + "</Text></Text1></dreamsong>";
      } },
    { "powerpraise", ".ppl", convertWith<lyrimax::TImportPowerPraisePPL>,
      [](const std::string& title, const std::vector<std::string>& lines) {
          std::string slides;
          for (const std::string& line : lines)
              slides += "<line>" + line + "</line>";
          return "<ppl><general><title>" + title + "</title></general><songtext><part caption=\"Strophe 1\">"
                 "<slide>" + slides + "</slide></part></songtext></ppl>";
      } },
    { "foilpresenter", ".foil", convertWith<lyrimax::TFoilPresenterImport>,
      [](const std::string& title, const std::vector<std::string>& lines) {
          return "<foilpresenterfolie><titel><titelstring>" + title + "</titelstring></titel><strophen>"
                 "<strophe><key>1</key><text>" + join(lines, "\n") + "</text></strophe></strophen></foilpresenterfolie>";
      } },
};

// Converts to UTF-16 code units with rtl::FromUtf8, then writes each unit as its low byte and then
// its high byte. "A" becomes 'A' followed by a zero byte, with FF FE in front when a mark is asked
// for. A character above the BMP arrives as a surrogate pair, so each half is written on its own.
std::string utf16le(const std::string& utf8, bool byteOrderMark)
{
    String text = rtl::FromUtf8(utf8);
    std::string out = byteOrderMark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// a0 is "lol" and each a_i holds ten references to a_(i-1). So &a10; in the title stands for 10^10
// copies of "lol", about 30 GB if a parser expanded it all.
std::string entityBomb(const ReaderUnderTest& reader)
{
    std::string bomb = "<!DOCTYPE song [<!ENTITY a0 'lol'>";
    for (int i = 1; i <= 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k)
            refs += "&a" + std::to_string(i - 1) + ";";
        bomb += "<!ENTITY a" + std::to_string(i) + " '" + refs + "'>";
    }
    return bomb + "]>" + reader.document("&a10;", { "x" });
}

// A 100000-deep but well-formed nest of elements, placed as one lyric line. It makes 100000
// opening tags, then the same number of closing tags.
std::string deepNesting(const ReaderUnderTest& reader)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<d>";
    for (int i = 0; i < 100000; ++i)
        deep += "</d>";
    return reader.document("t", { deep });
}

// name is shown through SCOPED_TRACE. bytes builds the input from the given reader, so one case
// can target every format.
struct BadCase {
    const char* name;
    std::string (*bytes)(const ReaderUnderTest& reader);
};

const BadCase kBadCases[] = {
    { "empty file", [](const ReaderUnderTest&) { return std::string(); } },
    { "binary garbage", [](const ReaderUnderTest&) {
          static const char kPng[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\xFF\xFE";
          // sizeof minus one drops the terminator the literal adds. Building from pointer and
          // length keeps the embedded zero bytes, which a constructor taking only a pointer would
          // stop at.
          return std::string(kPng, sizeof kPng - 1);
      } },
    { "truncated XML", [](const ReaderUnderTest& r) { std::string d = r.document("t", { "a", "b" }); return d.substr(0, d.size() / 2); } },
    { "wrong root element", [](const ReaderUnderTest&) { return std::string("<?xml version=\"1.0\"?><presentation><slide/></presentation>"); } },
    { "external entity", [](const ReaderUnderTest& r) { return "<!DOCTYPE song [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + r.document("&x;", { "a" }); } },
    { "entity bomb", entityBomb },
    { "deep nesting", deepNesting },
    { "invalid UTF-8", [](const ReaderUnderTest& r) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.document("Gr\xFC\xDF", { "a" }); } },
    { "UTF-16 without mark or declaration", [](const ReaderUnderTest& r) { return utf16le(r.document("t", { "a" }), false); } },
    { "unknown encoding", [](const ReaderUnderTest& r) { return "<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>" + r.document("t", { "a" }); } },
};

// An existing song file, starting with a UTF-8 byte-order mark. Comparing it byte for byte after a
// rejection shows the reader did not touch it.
const std::string kOldSong = "\xEF\xBB\xBF#Title=Old\n---\nold lyrics\n";

// The parameter is a pointer into kReaders, so every TEST_P below runs once per reader.
class BadInput : public ::testing::TestWithParam<const ReaderUnderTest*> {
protected:
    // Writes the input beside an existing "song.sng" in the output folder, converts it and
    // expects an exception naming the input, with the output folder left as it was.
    void ExpectRejected(const std::string& caseName, const std::string& bytes)
    {
        SCOPED_TRACE(caseName);
        const ReaderUnderTest& reader = *GetParam();
        // Each case gets its own temporary folder, so output left by one case cannot hide or cause
        // a failure in the next.
        TempFolder folder;
        fs::create_directory(folder.Path() / "out");
        WriteBytes(folder.Path() / "out" / "song.sng", kOldSong);
        // Convert reads "out/song.sng" after converting "song" plus the extension. A reader that
        // wrongly accepted this input would overwrite the old song, and the checks below would
        // catch it.
        fs::path input = folder.Path() / (std::string("song") + reader.extension);
        WriteBytes(input, bytes);
        ExpectRejectedFile(rtl::FromUtf8(input.string()), folder);
    }

    void ExpectRejectedFile(const String& input, const TempFolder& folder)
    {
        const ReaderUnderTest& reader = *GetParam();
        try {
            reader.convert(input, folder.Text("out"));
            // ADD_FAILURE, unlike FAIL, does not return. The checks on the output folder below
            // still run after an unexpected success.
            ADD_FAILURE() << "converted without an error";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message().find(input), String::npos) << "message does not name the file: " << e.what();
        }
        // The folder must list exactly song.sng, so no new or half-written file may be left
        // behind.
        EXPECT_EQ(folder.Names("out"), std::vector<std::string> { "song.sng" });
        EXPECT_EQ(ReadBytes(folder.Path() / "out" / "song.sng"), kOldSong);
    }

    // Converts the input and returns the written song file.
    std::string Convert(const std::string& bytes, double* seconds = nullptr)
    {
        const ReaderUnderTest& reader = *GetParam();
        TempFolder folder;
        fs::path input = folder.Path() / (std::string("song") + reader.extension);
        WriteBytes(input, bytes);
        // Only the convert call is timed. Writing the input and reading the output back are left
        // out.
        double start = lyrimax::test::ThreadCpuSeconds();
        reader.convert(rtl::FromUtf8(input.string()), folder.Text("out"));
        if (seconds)
            *seconds = lyrimax::test::ThreadCpuSeconds() - start;
        return ReadBytes(folder.Path() / "out" / "song.sng");
    }
};

TEST_P(BadInput, BadFilesRaiseNamingTheFileAndWriteNothing)
{
    // Each case builds its bytes through the current reader's own document builder.
    for (const BadCase& c : kBadCases)
        ExpectRejected(c.name, c.bytes(*GetParam()));
}

TEST_P(BadInput, FoldersAndUnreadableFilesRaise)
{
    TempFolder folder;
    fs::create_directory(folder.Path() / "out");
    WriteBytes(folder.Path() / "out" / "song.sng", kOldSong);
    // A directory sits at the exact path a valid input file would have.
    fs::create_directory(folder.Path() / (std::string("song") + GetParam()->extension));
    {
        SCOPED_TRACE("a folder given as a file");
        ExpectRejectedFile(folder.Text(std::string("song") + GetParam()->extension), folder);
    }
    // Reading this file fails with an I/O error even for root, where permission bits
    // would not stop the read.
    fs::create_symlink("/proc/self/mem", folder.Path() / (std::string("song") + GetParam()->extension + ".lnk"));
    {
        SCOPED_TRACE("a file that cannot be read");
        // The same "out" folder and old song are reused here. This check also confirms the folder
        // case above left song.sng unchanged.
        ExpectRejectedFile(folder.Text(std::string("song") + GetParam()->extension + ".lnk"), folder);
    }
}

TEST_P(BadInput, Utf16WithByteOrderMarkOrDeclarationConverts)
{
    std::string withMark = Convert(utf16le(GetParam()->document("Grüße", { "Käse" }), true));
    EXPECT_NE(withMark.find("#Title=Grüße\n"), std::string::npos);
    EXPECT_NE(withMark.find("Käse\n"), std::string::npos);
    // The XML declaration is encoded to UTF-16 along with the rest and has no mark. Equal output
    // shows that both ways of detecting UTF-16 decode the same way.
    std::string declared = Convert(utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + GetParam()->document("Grüße", { "Käse" }), false));
    EXPECT_EQ(declared, withMark);
}

TEST_P(BadInput, MegabytesOfLyricsConvertInLinearTime)
{
    auto lyrics = [](int count) {
        std::vector<std::string> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(i % 8 == 7 ? "" : "Line " + std::to_string(i) + " of a very long song that goes on and on");
        return lines;
    };
    double small = 0, large = 0;
    // 12500 against 100000 lines is exactly eight times the input.
    std::string smallSong = Convert(GetParam()->document("Long", lyrics(12500)), &small);
    std::string largeSong = Convert(GetParam()->document("Long", lyrics(100000)), &large);  // about 5 MB
    EXPECT_GT(largeSong.size(), 4000000u);
    // More than seven times the small song's size shows that the output grows with the input.
    EXPECT_GT(largeSong.size(), 7 * smallSong.size());
    // Eight times the input may take a few times longer than eight times as long, but a
    // quadratic step would take about sixty times as long.
    EXPECT_LT(large, 20 * small + 0.5) << "small " << small << " s, large " << large << " s";
}

// Collects a pointer to each kReaders entry. The name generator appends the reader's name, for
// example "opensong", to each test name.
INSTANTIATE_TEST_SUITE_P(Readers, BadInput, ::testing::ValuesIn([] {
                             std::vector<const ReaderUnderTest*> readers;
                             for (const ReaderUnderTest& r : kReaders)
                                 readers.push_back(&r);
                             return readers;
                         }()),
                         [](const auto& test) { return std::string(test.param->name); });

}
