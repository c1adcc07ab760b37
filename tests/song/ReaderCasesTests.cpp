// Every source format's folder of cases under tests/data, run through its reader.
//
// A case is an input file <case>.<ext> (OpenSong files have no extension) beside either
//   <case>.sng    the exact bytes the reader must write, or
//   <case>.error  the message of the exception it must raise instead, with the input's
//                 path written as {file}; then no ".sng" may be written and an existing
//                 one must stay as it was.
// A new case is these two files; a new format is one row of kFormats.
#include "song/Import_DreamBeam.h"
#include "song/Import_FoilPresenter.h"
#include "song/Import_OpenLP.h"
#include "song/ImportPowerPraisePPL.h"
#include "song/Import_OpenSong.h"
#include "song/SongFileName.h"
#include "tests/song/ReaderTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

namespace fs = std::filesystem;
using rtl::String;
using namespace lyrimax::test;

// Converts one input file into `outputDir` the way the converter window does.
template <class Reader>
void convertWith(const String& input, const String& outputDir)
{
    Reader reader;
    reader.SetOutputDir(outputDir);
    reader.ProcessFile(input);
}

struct ReaderFormat {
    const char* folder;  // below tests/data
    void (*convert)(const String& input, const String& outputDir);
};

const ReaderFormat kFormats[] = {
    { "opensong", convertWith<lyrimax::TOpenSongImport> },
    { "openlyrics", convertWith<lyrimax::TXMLOpenLyricImport> },
    { "dreambeam", convertWith<lyrimax::TXMLDreamBeamSongImport> },
    { "foilpresenter", convertWith<lyrimax::TFoilPresenterImport> },
    { "powerpraise", convertWith<lyrimax::TImportPowerPraisePPL> },
};

// ---- Cases ----------------------------------------------------------------------------

struct ReaderCase {
    const ReaderFormat* format;
    fs::path input;
    std::string stem;  // the input's name without extension, as the reader names its output
};

// Names the case by its file when a test fails.
void PrintTo(const ReaderCase& c, std::ostream* os)
{
    *os << c.input.string();
}

fs::path dataFolder(const ReaderFormat& format)
{
    return fs::path(LYRIMAX_TEST_DATA) / format.folder;
}

fs::path expectedFile(const ReaderCase& c, const char* extension)
{
    return c.input.parent_path() / (c.stem + extension);
}

bool isInput(const fs::path& file)
{
    std::string name = file.filename().string();
    return name.front() != '.' && file.extension() != ".sng" && file.extension() != ".error";
}

std::vector<ReaderCase> collectCases()
{
    std::vector<ReaderCase> cases;
    for (const ReaderFormat& format : kFormats) {
        std::error_code error;
        std::vector<fs::path> inputs;
        for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder(format), error))
            if (entry.is_regular_file() && isInput(entry.path()))
                inputs.push_back(entry.path());
        std::sort(inputs.begin(), inputs.end());
        for (const fs::path& input : inputs)
            cases.push_back({ &format, input, std::string(lyrimax::SongFileNameWithoutExt(input.string())) });
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<ReaderCase>& info)
{
    std::string name = std::string(info.param.format->folder) + "_" + info.param.stem;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// ---- Reporting ------------------------------------------------------------------------

// A line with its line break, control characters and the byte-order mark spelled out.
std::string visible(std::string_view line)
{
    std::string out;
    if (line.starts_with("\xEF\xBB\xBF")) {
        out += "<BOM>";
        line.remove_prefix(3);
    }
    for (char c : line) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(c));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}

// The lines of a file, each with its LF (CR stays inside the line, where it shows).
std::vector<std::string_view> linesOf(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end);
    }
    return lines;
}

std::string firstDifference(std::string_view expected, std::string_view actual)
{
    std::vector<std::string_view> want = linesOf(expected), got = linesOf(actual);
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    auto show = [i](const std::vector<std::string_view>& lines) {
        return i < lines.size() ? "\"" + visible(lines[i]) + "\"" : std::string("<end of file>");
    };
    return "first difference at line " + std::to_string(i + 1) + "\n  expected: " + show(want)
        + "\n  written:  " + show(got);
}

std::string trimEnd(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

std::string withPlaceholder(std::string message, const std::string& path)
{
    for (size_t at = message.find(path); at != std::string::npos; at = message.find(path, at))
        message.replace(at, path.size(), "{file}");
    return message;
}

// ---- The runner -----------------------------------------------------------------------

class ReaderCases : public testing::TestWithParam<ReaderCase> { };

TEST_P(ReaderCases, WritesExpectedSongFile)
{
    const ReaderCase& c = GetParam();
    const std::string input = c.input.string();
    const fs::path expectedSng = expectedFile(c, ".sng");
    const fs::path expectedError = expectedFile(c, ".error");
    ASSERT_TRUE(fs::exists(expectedSng) != fs::exists(expectedError))
        << input << ": needs exactly one of " << expectedSng.filename() << " and "
        << expectedError.filename();

    TempFolder output;
    const std::string outputName = c.stem + ".sng";
    // A failing conversion must leave an older song file alone.
    const std::string older = "older song file\n";
    if (fs::exists(expectedError))
        WriteBytes(output.Path() / outputName, older);

    std::string raised;
    try {
        c.format->convert(rtl::FromUtf8(input), rtl::FromUtf8(output.Path().string()));
    } catch (const rtl::Exception& e) {
        raised = withPlaceholder(rtl::ToUtf8(e.Message()), input);
    }

    if (fs::exists(expectedError)) {
        EXPECT_EQ(raised, trimEnd(ReadBytes(expectedError))) << input;
        EXPECT_EQ(output.Names(), std::vector<std::string> { outputName }) << input;
        EXPECT_EQ(ReadBytes(output.Path() / outputName), older) << input << ": older file changed";
        return;
    }
    ASSERT_EQ(raised, "") << input;
    ASSERT_EQ(output.Names(), std::vector<std::string> { outputName }) << input;
    const std::string want = ReadBytes(expectedSng);
    const std::string got = ReadBytes(output.Path() / outputName);
    EXPECT_TRUE(want == got) << input << ": " << firstDifference(want, got);
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCases, testing::ValuesIn(collectCases()), caseName);

TEST(ReaderCasesTable, EveryFormatHasCases)
{
    std::vector<ReaderCase> cases = collectCases();
    for (const ReaderFormat& format : kFormats)
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
            [&](const ReaderCase& c) { return c.format == &format; }))
            << "no cases in " << dataFolder(format);
}

}
