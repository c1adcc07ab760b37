// Measuring one lyric line: GetTextExtentExPointW on a bitmap canvas's device context,
// the route the FoilPresenter reader takes, beside the font layout's own measurement,
// which it ends in. The difference is the cost of the device-context route.
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <benchmark/benchmark.h>

using namespace vlmac;

namespace {

const rtl::String kSixty = u"Lobe den Herren, den m\u00E4chtigen K\u00F6nig der Ehren, meine Seele!";

// A line with characters Arial lacks, measured in the face they are drawn with: after the
// first measurement their advances come from the same table as Arial's own.
const rtl::String kMixed = u"Lobe den Herren \u4E3B\u3092\u8B83\u3048\u3088, den m\u00E4chtigen K\u00F6nig, "
                           u"\u6804\u5149\u306E\u738B!";

void BM_LayoutGetTextExtentExPoint(benchmark::State& state, const rtl::String& line)
{
    TVLFontLayout& layout = *GetFontLayoutManager().GetFontLayout(u"Arial", 20, {});
    for (auto _ : state) {
        int32_t fit = 0;
        rtl::TSize size;
        layout.GetTextExtentExPoint(line, 400, &fit, nullptr, size);
        benchmark::DoNotOptimize(fit);
    }
}

HFONT lyricsFont()
{
    tagLOGFONTW lf {};
    lf.lfHeight = -20;
    lf.lfWeight = 400;
    std::u16string_view(u"Arial").copy(lf.lfFaceName, 5);
    return CreateFontIndirectW(lf);
}

// The canvas's Handle before every measurement.
void BM_BitmapCanvasGetTextExtentExPointW(benchmark::State& state)
{
    TBitmap bitmap;
    const HFONT font = lyricsFont();
    SelectObject(TCanvasCHelper::Handle(bitmap.Canvas()), font);
    for (auto _ : state) {
        const HDC dc = TCanvasCHelper::Handle(bitmap.Canvas());
        int fit = 0;
        SIZE size;
        GetTextExtentExPointW(dc, kSixty.c_str(), int(kSixty.size()), 400, &fit, nullptr, &size);
        benchmark::DoNotOptimize(fit);
    }
    DeleteObject(font);
}

// A bitmap with a device context writing in the lyrics font, set up as the FoilPresenter
// reader does for each strophe text: the canvas's font "Arial" at 15 points, then Handle.
void BM_LyricsBitmapSetUp(benchmark::State& state)
{
    for (auto _ : state) {
        TBitmap bitmap;
        TFont& font = TCanvasCHelper::Font(bitmap.Canvas());
        font.SetName(u"Arial");
        font.SetSize(15);
        benchmark::DoNotOptimize(TCanvasCHelper::Handle(bitmap.Canvas()));
    }
}

}

BENCHMARK_CAPTURE(BM_LayoutGetTextExtentExPoint, Lyrics, kSixty);
BENCHMARK_CAPTURE(BM_LayoutGetTextExtentExPoint, WithJapanese, kMixed);
BENCHMARK(BM_BitmapCanvasGetTextExtentExPointW);
BENCHMARK(BM_LyricsBitmapSetUp);

int main(int argc, char** argv)
{
    TUnitsScope units;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
