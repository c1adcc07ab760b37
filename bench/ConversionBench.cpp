// Conversion runs over generated folders of songs, timed beside a plain copy of the
// same files. The ratio says how far conversion is from pure file I/O.
//
//   conversion_bench [--songs=N] [benchmark flags]
//
// BM_ConversionRun converts N songs of all five formats with the Start command;
// BM_OpenSongLibrary converts an OpenSong library of N songs in song-book folders with
// the OpenSong-folder command. Each iteration times a first run into an empty output
// folder and a second run over the songs it wrote, and copies the files the same two
// ways: first_ratio and rerun_ratio compare like with like, ratio the two together, and
// the cpu_ ratios the processor time (user and system) of the same steps. The _user_us
// and _sys_us counters give each step's processor time per song, user and system apart.
// N defaults to a size that keeps CI quick; --songs=10000 measures the full folder.
#include "SongFolder.h"

#include "app/ConversionRun.h"
#include "vlmac/Units.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <utility>
#include <unistd.h>

using namespace lyrimax;

namespace {

constexpr int kDefaultSongs = 250;

// Says Yes to the overwrite question, as a user running the same import again would,
// and chooses the folder the OpenSong-folder command asks for.
class BenchWindow : public IConversionWindow {
public:
    bool AskOverwrite(const String&) override { return true; }
    void ShowMessage(const String&) override { }
    bool SelectFolder(const String&, String& folder) override
    {
        folder = Chosen;
        return true;
    }
    void UpdateActionStates() override { }
    void ShowException(const rtl::Exception&) override { }
    String Chosen;
};

// Reads each file whole and writes it into the same place below `to`, making folders as
// it goes, as small programs copy files.
void copyFiles(const std::vector<std::string>& files, const std::string& from, const std::string& to)
{
    std::string buffer;
    std::string madeFolder;
    for (const std::string& relative : files) {
        const std::string folder = relative.substr(0, relative.rfind('/') + 1);
        if (folder != madeFolder) {
            std::filesystem::create_directories(to + "/" + folder);
            madeFolder = folder;
        }
        const std::string path = from + "/" + relative;
        int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        off_t size = in < 0 ? -1 : ::lseek(in, 0, SEEK_END);
        buffer.resize(size_t(std::max<off_t>(size, 0)));
        bool ok = size >= 0 && ::pread(in, buffer.data(), buffer.size(), 0) == ssize_t(buffer.size());
        if (in >= 0)
            ::close(in);
        const std::string target = to + "/" + relative;
        int out = ok ? ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
        ok = out >= 0 && ::write(out, buffer.data(), buffer.size()) == ssize_t(buffer.size());
        if (out >= 0)
            ok = ::close(out) == 0 && ok;
        if (!ok)
            throw std::runtime_error("copy failed: " + path);
    }
}

// Wall and processor time (user and system) of one step. On a loaded machine the
// processor times compare the two sides more steadily than the wall times.
struct Times {
    double wall = 0;
    double user = 0;
    double system = 0;
    double Cpu() const { return user + system; }
    Times& operator+=(const Times& other)
    {
        wall += other.wall;
        user += other.user;
        system += other.system;
        return *this;
    }
};

double seconds(const timeval& t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

template <typename Run>
Times timed(Run&& run)
{
    rusage before {}, after {};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::getrusage(RUSAGE_SELF, &after);
    return { wall, seconds(after.ru_utime) - seconds(before.ru_utime),
             seconds(after.ru_stime) - seconds(before.ru_stime) };
}

void runBenchmark(benchmark::State& state, bench::SongFolder::Kind kind)
{
    bench::SongFolder folder(int(state.range(0)), kind);
    const std::string in = folder.Root() + "/in";
    const std::string copyFolder = folder.Root() + "/copy";
    BenchWindow window;
    window.Chosen = folder.InputFolder();
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    auto convert = [&] {
        if (kind == bench::SongFolder::Mixed) {
            run.Start(folder.MainList(), folder.OutputFolder());
            run.Start(folder.DreamBeamList(), folder.OutputFolder());
        } else {
            run.ImportOpenSongFolder(folder.OutputFolder());
        }
    };

    Times first, rerun, copyFirst, copyRerun;
    bool checked = false;
    for (auto _ : state) {
        std::filesystem::remove_all(folder.Root() + "/out");
        std::filesystem::remove_all(copyFolder);
        Times firstRun, secondRun;
        try {
            firstRun = timed(convert);
            if (!checked) {
                std::vector<std::string> missing = folder.MissingSongs();
                if (!missing.empty()) {
                    state.SkipWithError(("no song file for " + missing.front()).c_str());
                    return;
                }
                checked = true;
            }
            secondRun = timed(convert);
        } catch (const rtl::Exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        first += firstRun;
        rerun += secondRun;
        copyFirst += timed([&] { copyFiles(folder.Files(), in, copyFolder); });
        copyRerun += timed([&] { copyFiles(folder.Files(), in, copyFolder); });
        state.SetIterationTime(firstRun.wall + secondRun.wall);
    }
    const double iterations = double(state.iterations());
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["songs"] = double(state.range(0));
    state.counters["first_ms"] = 1000 * first.wall / iterations;
    state.counters["rerun_ms"] = 1000 * rerun.wall / iterations;
    state.counters["copy_first_ms"] = 1000 * copyFirst.wall / iterations;
    state.counters["copy_rerun_ms"] = 1000 * copyRerun.wall / iterations;
    state.counters["first_ratio"] = ratio(first.wall, copyFirst.wall);
    state.counters["rerun_ratio"] = ratio(rerun.wall, copyRerun.wall);
    state.counters["ratio"] = ratio(first.wall + rerun.wall, copyFirst.wall + copyRerun.wall);
    state.counters["cpu_first_ratio"] = ratio(first.Cpu(), copyFirst.Cpu());
    state.counters["cpu_rerun_ratio"] = ratio(rerun.Cpu(), copyRerun.Cpu());
    // Processor time per song in microseconds, user and system apart.
    const double perSong = 1e6 / (iterations * double(state.range(0)));
    for (auto [name, times] : { std::pair<const char*, const Times*> { "first", &first }, { "rerun", &rerun },
                                { "copy_first", &copyFirst }, { "copy_rerun", &copyRerun } }) {
        state.counters[std::string(name) + "_user_us"] = times->user * perSong;
        state.counters[std::string(name) + "_sys_us"] = times->system * perSong;
    }
    state.SetBytesProcessed(int64_t(iterations) * 2 * folder.Bytes());
}

void BM_ConversionRun(benchmark::State& state)
{
    runBenchmark(state, bench::SongFolder::Mixed);
}

void BM_OpenSongLibrary(benchmark::State& state)
{
    runBenchmark(state, bench::SongFolder::OpenSongLibrary);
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
    vlmac::TUnitsScope units;
    using Function = void (*)(benchmark::State&);
    for (auto [name, function] : { std::pair<const char*, Function> { "BM_ConversionRun", BM_ConversionRun },
                                   std::pair<const char*, Function> { "BM_OpenSongLibrary", BM_OpenSongLibrary } })
        benchmark::RegisterBenchmark(name, function)->Arg(songs)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
