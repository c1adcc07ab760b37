// Painting the lines of a long list on a bitmap canvas's device context: for each line a
// FillRect of its background (every other line shaded, one selected) and a DrawTextW of
// its text, the way an owner-drawn list box paints. One iteration paints 10,000 lines.
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace vlmac;

namespace {

constexpr int kLines = 10000;
constexpr int kLineHeight = 18;
constexpr int kVisibleLines = 40;

void BM_PaintListLines(benchmark::State& state)
{
    // The canvas shows 40 lines; the list scrolls through all of them.
    TBitmap bitmap(320, kLineHeight * kVisibleLines);
    fmx::TCanvas& canvas = bitmap.Canvas();
    const HDC dc = TCanvasCHelper::Handle(canvas);
    tagLOGFONTW lf {};
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    std::u16string_view(u"Arial").copy(lf.lfFaceName, 5);
    const HFONT font = CreateFontIndirectW(lf);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const HBRUSH brushes[] = { CreateBrushIndirect({ 0, 0xFFFFFF, 0 }), CreateBrushIndirect({ 0, 0xF5F0EB, 0 }),
        CreateBrushIndirect({ 0, 0xD77800, 0 }) };
    std::vector<rtl::String> texts;
    texts.reserve(kLines);
    for (int i = 0; i < kLines; ++i)
        texts.push_back(u"Lied " + rtl::IntToStr(i + 1) + u" - Gro\u00DFer Gott, wir loben dich.sng");

    for (auto _ : state) {
        canvas.BeginScene();
        for (int i = 0; i < kLines; ++i) {
            const int top = (i % kVisibleLines) * kLineHeight;
            RECT r { 0, top, 320, top + kLineHeight };
            const bool selected = i == 1234;
            FillRect(dc, &r, brushes[selected ? 2 : i % 2]);
            SetTextColor(dc, selected ? 0xFFFFFF : 0x000000);
            r.left += 4;
            DrawTextW(dc, texts[size_t(i)].c_str(), int(texts[size_t(i)].size()), &r,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        canvas.EndScene();
    }
    state.counters["lines/s"] = benchmark::Counter(double(kLines) * double(state.iterations()),
        benchmark::Counter::kIsRate);
    for (HBRUSH b : brushes)
        DeleteObject(b);
    DeleteObject(font);
}

}

BENCHMARK(BM_PaintListLines)->Unit(benchmark::kMillisecond);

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
