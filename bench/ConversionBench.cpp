// A conversion run over a generated folder of songs of all five formats, timed beside a
// plain copy of the same files. The ratio says how far conversion is from pure file I/O.
//
//   conversion_bench [--songs=N] [benchmark flags]
//
// N defaults to a size that keeps CI quick; --songs=10000 measures the full folder.
#include "SongFolder.h"

#include "app/ConversionRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

using namespace lyrimax;

namespace {

constexpr int kDefaultSongs = 250;

// Says Yes to the overwrite question, as a user running the same import again would.
class BenchWindow : public IConversionWindow {
public:
    bool AskOverwrite(const String&) override { return true; }
    void ShowMessage(const String&) override { }
    bool SelectFolder(const String&, String&) override { return false; }
    void UpdateActionStates() override { }
    void ShowException(const rtl::Exception&) override { }
};

// Reads each file whole and writes it into the copy folder, as small programs copy files.
void copyFiles(const std::vector<std::string>& files, const std::string& folder)
{
    std::string buffer;
    for (const std::string& path : files) {
        int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        off_t size = in < 0 ? -1 : ::lseek(in, 0, SEEK_END);
        buffer.resize(size_t(std::max<off_t>(size, 0)));
        bool ok = size >= 0 && ::pread(in, buffer.data(), buffer.size(), 0) == ssize_t(buffer.size());
        if (in >= 0)
            ::close(in);
        std::string target = folder + path.substr(path.rfind('/'));
        int out = ok ? ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
        ok = out >= 0 && ::write(out, buffer.data(), buffer.size()) == ssize_t(buffer.size());
        if (out >= 0)
            ok = ::close(out) == 0 && ok;
        if (!ok)
            throw std::runtime_error("copy failed: " + path);
    }
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ConversionRun(benchmark::State& state)
{
    bench::SongFolder folder(int(state.range(0)));
    const std::string copyFolder = folder.Root() + "/copy";
    std::filesystem::create_directories(copyFolder);
    BenchWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());

    double conversion = 0, copy = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        try {
            run.Start(folder.MainList(), folder.OutputFolder());
            run.Start(folder.DreamBeamList(), folder.OutputFolder());
        } catch (const rtl::Exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        double converted = secondsSince(start);
        start = std::chrono::steady_clock::now();
        copyFiles(folder.Files(), copyFolder);
        double copied = secondsSince(start);
        state.SetIterationTime(converted);
        conversion += converted;
        copy += copied;
    }
    const double iterations = double(state.iterations());
    state.counters["songs"] = double(state.range(0));
    state.counters["convert_ms"] = 1000 * conversion / iterations;
    state.counters["copy_ms"] = 1000 * copy / iterations;
    state.counters["ratio"] = copy > 0 ? conversion / copy : 0;
    state.SetBytesProcessed(int64_t(iterations) * folder.Bytes());
}

}

int main(int argc, char** argv)
{
    int songs = kDefaultSongs;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--songs=", 8) == 0)
            songs = std::max(1, std::atoi(argv[i] + 8));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::RegisterBenchmark("BM_ConversionRun", BM_ConversionRun)
        ->Arg(songs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
