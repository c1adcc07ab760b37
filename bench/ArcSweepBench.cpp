// AngleArc on the own device context with sweeps of one turn up to far more turns than a
// float can count. Every turn past the first covers the same pixels, so each sweep should
// cost about what one turn costs; a sweep of 10,000 turns once took minutes. A call that
// takes longer than the bound makes the program exit non-zero, so a run of the
// benchmarks shows the slowdown.
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace vlmac;

namespace {

// Far above a turn's cost, even under the sanitizers; far below what the sweeps cost when
// every turn was drawn.
constexpr std::chrono::milliseconds kBound { 250 };
bool gOverBound = false;

constexpr float kSweeps[] = { 360, 36000, 3600000, 1e30f };

void BM_AngleArcSweep(benchmark::State& state)
{
    const float sweep = kSweeps[state.range(0)];
    const HDC hdc = GdiTable().CreateHandle(otDC2, std::make_unique<TDCImpl>(), nullptr, false);
    const HBITMAP bitmap = GdiTable().CreateHandle(otBitmap2,
        TBitmapImpl2::CreateBitmap({ 200, 200, 200 * 4, 1, 32, 1, nullptr }), nullptr, false);
    SelectObject(hdc, bitmap);
    for (auto _ : state) {
        MoveToEx(hdc, 100, 100, nullptr);
        const auto before = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(AngleArc(hdc, 100, 100, 90, 30, sweep));
        if (std::chrono::steady_clock::now() - before > kBound && !gOverBound) {
            gOverBound = true;
            std::fprintf(stderr, "AngleArc with a sweep of %g degrees took longer than %lld ms\n", double(sweep),
                static_cast<long long>(kBound.count()));
        }
    }
    state.SetLabel(std::to_string(sweep) + " degrees");
    DeleteDC(hdc);
    DeleteObject(bitmap);
}

}

BENCHMARK(BM_AngleArcSweep)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    TUnitsScope units;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return gOverBound ? 1 : 0;
}
