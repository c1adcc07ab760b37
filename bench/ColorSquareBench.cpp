// One paint of the colour square at its created size (257 x 257): ColorAt for each of the
// 255 x 255 gradient pixels, written through the bitmap's scanlines. The square repaints
// on every mouse move while the user drags its marker.
#include "KWComponents/KWColorDialog.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Units.h"

#include <benchmark/benchmark.h>

using namespace kwcomponents;

namespace {

void BM_ColorSquareGradient(benchmark::State& state)
{
    const char16_t mode = char16_t(state.range(0));
    TKWColorPickerRect* square = rtl::New<TKWColorPickerRect>(nullptr);
    square->SetMode(mode);
    square->SetBaseValue(40);
    vlmac::TBitmap bitmap(square->GetWidth() - 2, square->GetHeight() - 2);
    for (auto _ : state) {
        square->PaintGradient(bitmap);
        benchmark::DoNotOptimize(bitmap.GetPixels(128, 128));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(bitmap.GetWidth()) * bitmap.GetHeight());
    rtl::Free(square);
}

}

// 'H' composes through HSVComponentsToColor; 'R' composes RGB directly.
BENCHMARK(BM_ColorSquareGradient)->Arg('H')->Arg('R')->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    vlmac::TUnitsScope units;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
