// The song list with 10,000 song paths: adding one by one and in one update, painting
// at the top, middle and end, scrolling by page and by the thumb with a paint each
// step, selecting all by keys and by LB_SETSEL, deleting the selection, type-to-find;
// and a memo on a shown form taking 12,000 lines one by one and giving each back.
// Each benchmark reports the time of one user step. Needs a display (xvfb-run).
#include "platform/fmx/Application.h"
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "platform/native/Display.h"
#include "platform/native/Input.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/VCLListBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace vlmac;

namespace {

// Number of song paths songPaths builds; BM_Paint, BM_PageDownWithPaint and BM_DeleteSelected
// index up to kSongs - 1.
constexpr int kSongs = 10000;

// Built on the first call through a function-local static and handed back by reference afterwards,
// so every benchmark shares one vector of the same strings.
std::vector<rtl::String>& songPaths()
{
    static std::vector<rtl::String> paths = [] {
        std::vector<rtl::String> result;
        result.reserve(kSongs);
        // Forty folders in turn and songs numbered from 1; for example i = 41 gives folder
        // "Gemeinde 1" and "Lied 42".
        for (int i = 0; i < kSongs; ++i)
            result.push_back(u"/home/kantor/Lieder/OpenSong/Gemeinde " + rtl::IntToStr(i % 40) + u"/Lied "
                + rtl::IntToStr(i + 1) + u" - Gro\u00DFer Gott, wir loben dich");
        return result;
    }();
    return paths;
}

// A shown form with the song list as the converter window has it.
struct TSongList {
    rtl::TOwned<fmx::TForm> Form;
    // Raw pointer: New gets no owner, only the form as parent, and the benchmarks tear down by
    // resetting Form.
    TListBox* Box = nullptr;

    // With fill the whole path list goes in through one AddStrings call; without it the list
    // starts empty for the benchmarks that time the adding.
    explicit TSongList(bool fill)
    {
        Form.reset(rtl::New<fmx::TForm>(nullptr));
        Form->SetBounds(50, 50, 500, 400);
        Form->Show();
        Box = rtl::New<TListBox>(nullptr);
        Box->SetParent(Form.get());
        Box->SetBounds(10, 10, 480, 380);
        Box->SetMultiSelect(true);
        Box->SetItemHeight(13);
        // Requests the handle in the constructor, which the add and delete benchmarks run with
        // timing paused, so whatever that request sets up stays outside their timed steps.
        Box->GetHandle();
        if (fill)
            Box->GetItems()->AddStrings(songPaths());
    }
    // A paint here is the form rendered into a screenshot, so it covers the list as drawn on the
    // shown form.
    void Paint() { Form->MakeScreenshot(); }
    // Sends a key down and then a key up to the form's window, as one keystroke; Text carries the
    // typed character for printable keys and stays empty for navigation keys.
    void Key(uint32_t keyValue, uint32_t modifiers = 0, rtl::String text = u"")
    {
        native::TInputEvent e;
        e.Window = &Form->GetHandle()->Wnd();
        e.KeyValue = keyValue;
        e.Modifiers = modifiers;
        e.Text = text;
        e.Kind = native::TInputKind::KeyDown;
        native::DispatchInput(e);
        e.Kind = native::TInputKind::KeyUp;
        native::DispatchInput(e);
    }
};

// Only the Add loop is timed; building the shown form and destroying it run with timing paused.
void BM_AddOneByOne(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TSongList list(false);
        state.ResumeTiming();
        for (const rtl::String& path : songPaths())
            list.Box->GetItems()->Add(path);
        state.PauseTiming();
        list.Form.reset();
        state.ResumeTiming();
    }
    // kIsRate divides the item count by the time, and kInvert turns that into time per item:
    // 10,000 items in 2 s gives 5,000 per second, shown as 0.2 ms per item.
    state.counters["per item"] = benchmark::Counter(double(kSongs) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddStringsInOneUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TSongList list(false);
        state.ResumeTiming();
        list.Box->GetItems()->AddStrings(songPaths());
        state.PauseTiming();
        list.Form.reset();
        state.ResumeTiming();
    }
}

void BM_Paint(benchmark::State& state)
{
    TSongList list(true);
    // Arg 0, 1 and 2 put the first item, item 5,000 or the last item at the top before painting.
    const int top[] = { 0, kSongs / 2, kSongs - 1 };
    list.Box->SetTopIndex(top[state.range(0)]);
    for (auto _ : state)
        list.Paint();
}

void BM_PageDownWithPaint(benchmark::State& state)
{
    TSongList list(true);
    list.Box->SetFocus();
    list.Box->SetItemIndex(0);
    for (auto _ : state) {
        list.Key(0xff56);   // Page Down
        list.Paint();
        // Once the current item reaches the last row, Home puts it back at the top, untimed, so
        // the following Page Downs keep moving.
        if (list.Box->GetItemIndex() >= kSongs - 1) {
            state.PauseTiming();
            list.Key(0xff50);   // Home
            state.ResumeTiming();
        }
    }
}

void BM_ThumbStepWithPaint(benchmark::State& state)
{
    TSongList list(true);
    TWinListBox* window = list.Box->WinListBox();
    int position = 0;
    for (auto _ : state) {
        // Steps 97 positions and wraps at the maximum; with a maximum of 200 the positions run 97,
        // 194, then 291 % 201 = 90.
        position = (position + 97) % (window->ScrollBarMax() + 1);
        window->Perform(WM_VSCROLL, SB_THUMBTRACK, 0);
        window->Scroll(SB_THUMBTRACK, position);
        list.Paint();
    }
}

void BM_SelectAllByShiftEnd(benchmark::State& state)
{
    TSongList list(true);
    list.Box->SetFocus();
    for (auto _ : state) {
        // Home first, so that every Shift+End selects from the first item to the last, starting
        // from the same state.
        list.Key(0xff50);   // Home
        list.Key(0xff57, native::modShift);   // Shift+End
    }
}

void BM_SelectAllBySetSel(benchmark::State& state)
{
    TSongList list(true);
    // LB_SETSEL with wParam 1 and index -1 selects every item in one message.
    for (auto _ : state)
        SendMessage(list.Box->GetHandle(), LB_SETSEL, 1, -1);
}

void BM_DeleteSelected(benchmark::State& state)
{
    // Arg 1 selects the 5,000 even-numbered items, scattered through the list; Arg 0 selects all
    // 10,000.
    const bool everyOther = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        TSongList list(true);
        for (int i = 0; i < kSongs; ++i)
            if (!everyOther || i % 2 == 0)
                SendMessage(list.Box->GetHandle(), LB_SETSEL, 1, i);
        state.ResumeTiming();
        list.Box->DeleteSelected();
        state.PauseTiming();
        list.Form.reset();
        state.ResumeTiming();
    }
}

void BM_TypeToFind(benchmark::State& state)
{
    TSongList list(true);
    list.Box->SetFocus();
    // The same letter with its text each iteration, so every step is one type-to-find keystroke on
    // the full list.
    for (auto _ : state)
        list.Key('l', 0, u"l");
}

constexpr int kMemoLines = 12000;

// A memo on a shown form with the lines added one by one.
struct TMemoForm {
    rtl::TOwned<fmx::TForm> Form;
    TMemo* Memo = nullptr;

    explicit TMemoForm(bool fill)
    {
        Form.reset(rtl::New<fmx::TForm>(nullptr));
        Form->SetBounds(50, 50, 500, 400);
        Form->Show();
        Memo = rtl::New<TMemo>(nullptr);
        Memo->SetParent(Form.get());
        Memo->SetBounds(10, 10, 480, 380);
        if (fill)
            for (int i = 0; i < kMemoLines; ++i)
                Memo->GetLines()->Add(songPaths()[size_t(i % kSongs)]);
    }
};

void BM_MemoAddLines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        TMemoForm memo(false);
        state.ResumeTiming();
        for (int i = 0; i < kMemoLines; ++i)
            memo.Memo->GetLines()->Add(songPaths()[size_t(i % kSongs)]);
        state.PauseTiming();
        memo.Form.reset();
        state.ResumeTiming();
    }
}

void BM_MemoReadLines(benchmark::State& state)
{
    TMemoForm memo(true);
    for (auto _ : state) {
        // The summed lengths go through DoNotOptimize, so the 12,000 reads cannot be dropped as
        // unused.
        size_t units = 0;
        for (int i = 0; i < kMemoLines; ++i)
            units += memo.Memo->GetLines()->Get(i).size();
        benchmark::DoNotOptimize(units);
    }
}

}

// The benchmarks that rebuild a full list or memo per iteration are pinned to one or two
// iterations instead of letting the library choose a count.
BENCHMARK(BM_AddOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddStringsInOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Paint)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDownWithPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbStepWithPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllByShiftEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllBySetSel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteSelected)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TypeToFind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoAddLines)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MemoReadLines)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Set before native::Initialize; the third argument 0 keeps a value that the caller already
    // put in the environment.
    setenv("NO_AT_BRIDGE", "1", 0);
    // Without a display native::Initialize fails and the program exits with 1 before running any
    // benchmark.
    if (!native::Initialize())
        return 1;
    // The application is initialized before TUnitsScope and before any benchmark builds a form.
    fmx::Application().Initialize();
    TUnitsScope units;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
