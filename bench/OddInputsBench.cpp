// Conversion of single odd source files whose size once made the readers slow down with
// the square of the input: long runs of empty lines, a song of nothing but part markers,
// one very long lyric line and an ini-layout song of many sections. Each should take
// time in proportion to its size, a fraction of a second here.
//
//   odd_inputs_bench [--output=DIR] [benchmark flags]
//
// --output=DIR keeps each input's song in DIR/<input>/ instead of a temporary folder, so
// that the songs two builds write can be compared byte for byte.
#include "app/ConversionRun.h"
#include "vlmac/Units.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace lyrimax;

namespace {

std::string gOutputRoot; // empty: a temporary folder, removed afterwards

class BenchWindow : public IConversionWindow {
public:
    bool AskOverwrite(const String&) override { return true; }
    void ShowMessage(const String&) override { }
    bool SelectFolder(const String&, String&) override { return false; }
    void UpdateActionStates() override { }
    void ShowException(const rtl::Exception&) override { }
};

std::string repeated(const std::string& piece, int count)
{
    std::string text;
    text.reserve(piece.size() * size_t(count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// 100,000 empty lines around two lyric lines: a quarter before, half between, a quarter after.
std::string emptyLines()
{
    return repeated("\n", 25000) + "[V1]\nAmazing grace, how sweet the sound\n" + repeated("\n", 50000) +
           "that saved a wretch like me\n" + repeated("\n", 25000);
}

std::string openSongEmptyLines()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song>\n  <title>Empty lines</title>\n  <lyrics>" +
           emptyLines() + "</lyrics>\n</song>\n";
}

std::string dreamBeamEmptyLines()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DreamSong>\n  <Text0><Text>Empty lines</Text></Text0>\n"
           "  <Text1>\n    <Text>" +
           emptyLines() + "</Text>\n  </Text1>\n</DreamSong>\n";
}

std::string openSongMarkers()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song>\n  <title>Markers</title>\n  <lyrics>" +
           repeated("[V]\n", 100000) + "</lyrics>\n</song>\n";
}

// One lyric line of 400,000 characters: words with blanks, a comma now and then.
std::string foilPresenterLongLine()
{
    static const char* const kWords[] = { "grace ", "light ", "morning, ", "river ", "singing ", "heart ", "mountain ",
                                          "shepherd. " };
    std::string line;
    for (size_t i = 0; line.size() < 400000; ++i)
        line += kWords[i % 8];
    line.resize(400000);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<foilpresenterfolie>\n  <titel><titelstring>Long line"
           "</titelstring></titel>\n  <strophen>\n    <strophe><key>1</key><text>" +
           line + "</text></strophe>\n  </strophen>\n</foilpresenterfolie>\n";
}

// The ini layout with 5,000 numbered sections, each named in "Parts" and "Order".
std::string powerPraiseSections()
{
    constexpr int kSections = 5000;
    std::string text = "[Main]\r\nTitle=Sections\r\nCategory=Lob\r\n[Information]\r\nSource=Buch 1\r\n[Parts]\r\n";
    for (int i = 1; i <= kSections; ++i)
        text += "Strophe " + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= kSections; ++i)
        text += "[" + std::to_string(i) + "]\r\nZeile " + std::to_string(i) + " eins\r\nZeile " + std::to_string(i) +
                " zwei\r\n";
    text += "[Order]\r\n";
    for (int i = 1; i <= kSections; ++i)
        text += "Strophe " + std::to_string(i) + "\r\n";
    return text;
}

struct OddInput {
    const char* name;
    const char* fileName;
    std::string (*text)();
};

const OddInput kInputs[] = {
    { "OpenSongEmptyLines", "Empty lines", openSongEmptyLines },
    { "DreamBeamEmptyLines", "Empty lines.xml", dreamBeamEmptyLines },
    { "OpenSongMarkers", "Markers", openSongMarkers },
    { "FoilPresenterLongLine", "Long line.foil", foilPresenterLongLine },
    { "PowerPraiseSections", "Sections.ppl", powerPraiseSections },
};

void BM_OddInput(benchmark::State& state, const OddInput& input)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string root = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyrimax-odd-XXXXXX";
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    const std::string source = root + "/" + input.fileName;
    const std::string bytes = input.text();
    std::ofstream(source, std::ios::binary) << bytes;
    const std::string output = gOutputRoot.empty() ? root + "/out" : gOutputRoot + "/" + input.name;

    BenchWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    for (auto _ : state) {
        std::filesystem::remove_all(output);
        try {
            run.Start({ rtl::FromUtf8(source) }, rtl::FromUtf8(output));
        } catch (const rtl::Exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.counters["input_bytes"] = double(bytes.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}

int main(int argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--output=", 9) == 0)
            gOutputRoot = argv[i] + 9;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    vlmac::TUnitsScope units;
    for (const OddInput& input : kInputs)
        benchmark::RegisterBenchmark((std::string("BM_OddInput/") + input.name).c_str(), BM_OddInput, input)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
