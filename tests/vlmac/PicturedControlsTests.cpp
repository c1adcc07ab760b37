// The up-down and the track bar, drawn from the library's pictures.
#include "platform/rtl/Encoding.h"
#include "vlmac/ComCtrls.h"
#include "vlmac/StdCtrls.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

class PicturedControls : public testsupport::ControlsUnitTest {
protected:
    static void Save(fmx::TBitmap& bitmap, const char* name)
    {
        bitmap.SaveToFile(rtl::FromUtf8(std::string(LYRIMAX_TEST_OUTPUT "/") + name));
    }
};

// Writes down what an up-down reports, in order.
struct TUpDownLog : rtl::TObject {
    std::vector<std::string> Events;
    bool Allow = true;
    void Changing(rtl::TObject*, bool& AllowChange)
    {
        Events.push_back("changing");
        AllowChange = Allow;
    }
    void ChangingEx(rtl::TObject*, bool&, int16_t NewValue, TUpDownDirection Direction)
    {
        static const char* const names[] = { "none", "up", "down" };
        Events.push_back("changingEx " + std::to_string(NewValue) + " " + names[int(Direction)]);
    }
    void Click(rtl::TObject*, TUDBtnType Button)
    {
        Events.push_back(Button == TUDBtnType::btNext ? "click next" : "click prev");
    }
    void Attach(TVLCustomUpDown& upDown)
    {
        upDown.SetOnChanging(TUDChangingEvent(this, &TUpDownLog::Changing));
        upDown.SetOnChangingEx(TUDChangingEventEx(this, &TUpDownLog::ChangingEx));
        upDown.SetOnClick(TUDClickEvent(this, &TUpDownLog::Click));
    }
};

// An up-down's repeat timer ticking once, as the event loop would make it.
void Tick(TVLCustomUpDown& upDown)
{
    fmx::TTimer* timer = upDown.RepeatTimer();
    ASSERT_NE(timer, nullptr);
    timer->GetOnTimer()(timer);
}

// Classes named as the data-aware edits are, which an up-down refuses as associates.
class TDBEdit : public TEdit {
    RTL_CLASS(TDBEdit, TEdit)
public:
    using TEdit::TEdit;
};
class TOwnDBEdit : public TDBEdit {
    RTL_CLASS(TOwnDBEdit, TDBEdit)
public:
    using TDBEdit::TDBEdit;
};
class TDBMemo : public TPanel {
    RTL_CLASS(TDBMemo, TPanel)
public:
    using TPanel::TPanel;
};

TEST_F(PicturedControls, AStepAsksThenClicks)
{
    auto upDown = Make<TUpDown>(nullptr);
    EXPECT_EQ(upDown->GetWidth(), 15);
    EXPECT_EQ(upDown->GetHeight(), 23);
    TUpDownLog log;
    log.Attach(*upDown);
    // The upper button (rows 0 to 10) steps up, the lower one down.
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 15);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 15);
    const std::vector<std::string> expected { "changing", "changingEx 1 up", "click next", "changing", "changingEx 2 up",
        "click next", "changing", "changingEx 1 down", "click prev" };
    EXPECT_EQ(log.Events, expected);
    EXPECT_EQ(upDown->GetPosition(), 1);

    // A veto leaves the position.
    log.Events.clear();
    log.Allow = false;
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    EXPECT_EQ(upDown->GetPosition(), 1);
    EXPECT_EQ(log.Events, (std::vector<std::string> { "changing", "changingEx 2 up" }));

    // Position set past Max asks without a direction, is stored as it is and clicks nothing.
    log.Events.clear();
    log.Allow = true;
    upDown->SetPosition(200);
    EXPECT_EQ(upDown->GetPosition(), 200);
    EXPECT_EQ(log.Events, (std::vector<std::string> { "changing", "changingEx 200 none" }));
}

TEST_F(PicturedControls, AtMaxAPressShowsAndRepeatsButStepsNothing)
{
    for (bool wrap : { false, true }) {
        SCOPED_TRACE(wrap);
        auto upDown = Make<TUpDown>(nullptr);
        upDown->SetWrap(wrap);
        upDown->SetPosition(100);
        TUpDownLog log;
        log.Attach(*upDown);
        upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
        EXPECT_EQ(upDown->ButtonState(), 1);
        EXPECT_NE(upDown->RepeatTimer(), nullptr);
        Tick(*upDown);
        EXPECT_TRUE(log.Events.empty());
        EXPECT_EQ(upDown->GetPosition(), 100);
        upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    }
}

TEST_F(PicturedControls, AHeldButtonRepeatsAfterHalfASecondThenEveryTenth)
{
    auto upDown = Make<TUpDown>(nullptr);
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    EXPECT_EQ(upDown->GetPosition(), 1);   // one step at the press
    ASSERT_NE(upDown->RepeatTimer(), nullptr);
    EXPECT_EQ(upDown->RepeatTimer()->GetInterval(), 500u);
    Tick(*upDown);
    EXPECT_EQ(upDown->GetPosition(), 2);
    EXPECT_EQ(upDown->RepeatTimer()->GetInterval(), 100u);
    Tick(*upDown);
    EXPECT_EQ(upDown->GetPosition(), 3);
    // Off the button: the released look and no timer; back on it: the fast pace again,
    // without a step.
    upDown->MouseMove(0, 5, 15);
    EXPECT_EQ(upDown->ButtonState(), 0);
    EXPECT_EQ(upDown->RepeatTimer(), nullptr);
    upDown->MouseMove(0, 5, 3);
    EXPECT_EQ(upDown->ButtonState(), 1);
    ASSERT_NE(upDown->RepeatTimer(), nullptr);
    EXPECT_EQ(upDown->RepeatTimer()->GetInterval(), 100u);
    EXPECT_EQ(upDown->GetPosition(), 3);
    // Leaving the control stops the timer; the picture stays pressed until the release.
    upDown->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(upDown->RepeatTimer(), nullptr);
    EXPECT_EQ(upDown->ButtonState(), 1);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    EXPECT_EQ(upDown->ButtonState(), 0);
    // A press outside the control shows nothing pressed and starts no timer.
    upDown->MouseDown(TMouseButton::mbLeft, 0, 40, 40);
    EXPECT_EQ(upDown->ButtonState(), 0);
    EXPECT_EQ(upDown->RepeatTimer(), nullptr);
}

TEST_F(PicturedControls, AnAssociateIsASiblingThatIsNoUpDownNorDataAware)
{
    auto form = ShowTestForm(100, 100, 300, 120);
    auto* upDown = Add<TUpDown>(*form, 100, 10, 15, 23);
    auto* edit = Add<TEdit>(*form, 10, 10, 80, 23);
    auto* panel = Add<TPanel>(*form, 10, 50, 200, 60);
    auto* inner = Add<TEdit>(*panel, 5, 5, 80, 23);
    auto* other = Add<TUpDown>(*form, 150, 10, 15, 23);
    auto* dbEdit = Add<TDBEdit>(*form, 10, 40, 60, 23);
    auto* ownDbEdit = Add<TOwnDBEdit>(*form, 10, 70, 60, 23);
    auto* dbMemo = Add<TDBMemo>(*form, 220, 50, 60, 60);
    struct Case {
        const char* name;
        TWinControl* candidate;
        bool taken;
    };
    const Case cases[] = {
        { "a sibling edit", edit, true },
        { "an edit of another parent", inner, false },
        { "another up-down", other, false },
        { "a class named TDBEdit", dbEdit, false },
        { "a descendant of TDBEdit", ownDbEdit, false },
        { "a class named TDBMemo", dbMemo, false },
        { "nothing", nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        upDown->SetAssociate(edit);
        ASSERT_EQ(upDown->GetAssociate(), edit);
        upDown->SetAssociate(c.candidate);
        // A refusal drops the previous associate all the same.
        EXPECT_EQ(upDown->GetAssociate(), c.taken ? c.candidate : nullptr);
    }
    // An attached edit shows the position; later steps leave its text.
    edit->SetText(u"x");
    upDown->SetAssociate(edit);
    EXPECT_EQ(edit->GetText(), u"0");
    upDown->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    upDown->MouseUp(TMouseButton::mbLeft, 0, 5, 3);
    EXPECT_EQ(upDown->GetPosition(), 1);
    EXPECT_EQ(edit->GetText(), u"0");
    // A freed associate is forgotten.
    rtl::Free(edit);
    EXPECT_EQ(upDown->GetAssociate(), nullptr);
}

TEST_F(PicturedControls, TheUpDownTurnsAndDrawsItsThreePictures)
{
    auto upDown = Make<TUpDown>(nullptr);
    upDown->SetOrientation(TUDOrientation::udHorizontal);
    EXPECT_EQ(upDown->GetWidth(), 23);
    EXPECT_EQ(upDown->GetHeight(), 15);
    upDown->Perform(CM_ALLCHILDRENFLIPPED, 0, 0);
    EXPECT_EQ(upDown->GetAlignButton(), TUDAlignButton::udLeft);

    auto form = ShowTestForm(100, 100, 100, 50);
    form->SetFill(0xFFFFFFFF);
    TUpDown* shown[3] {};
    for (int i = 0; i < 3; ++i)
        shown[i] = Add<TUpDown>(*form, 10 + 25 * i, 10, 15, 23);
    shown[1]->MouseDown(TMouseButton::mbLeft, 0, 5, 3);
    shown[2]->MouseDown(TMouseButton::mbLeft, 0, 5, 15);
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    Save(*snapshot, "updown.png");
    const auto blue = [&](int x, int y) {
        const TColor c = ColorAt(*snapshot, x, y);
        return ((c >> 16) & 0xFF) > (c & 0xFF) + 60;
    };
    const auto grey = [&](int x, int y) {
        const TColor c = ColorAt(*snapshot, x, y);
        return !blue(x, y) && (c & 0xFF) > 0xC0;
    };
    // Released: both halves light grey, a dark arrow in each.
    EXPECT_TRUE(grey(10 + 2, 10 + 5));
    EXPECT_TRUE(grey(10 + 2, 10 + 15));
    EXPECT_LT(ColorAt(*snapshot, 10 + 7, 10 + 6) & 0xFF, 0x60u);
    EXPECT_LT(ColorAt(*snapshot, 10 + 7, 10 + 14) & 0xFF, 0x60u);
    // Upper pressed: blue above, grey below; lower pressed the other way round.
    EXPECT_TRUE(blue(35 + 2, 10 + 5));
    EXPECT_TRUE(grey(35 + 2, 10 + 15));
    EXPECT_TRUE(grey(60 + 2, 10 + 5));
    EXPECT_TRUE(blue(60 + 2, 10 + 15));
    // The corners are transparent: the form shows through.
    EXPECT_EQ(ColorAt(*snapshot, 10, 10), clWhite);
}

// ---- Track bar ----

// Counts the times its window is made again.
class TCountingTrackBar : public TTrackBar {
public:
    using TTrackBar::TTrackBar;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == CM_RECREATEWND)
            ++Recreated;
        TTrackBar::Dispatch(Message);
    }
    int Recreated = 0;
};

struct TChangeCounter : rtl::TObject {
    int Count = 0;
    void Changed(rtl::TObject*) { ++Count; }
};

TEST_F(PicturedControls, ANewTrackBarMapsItsElevenPositions)
{
    auto bar = Make<TTrackBar>(nullptr);
    EXPECT_EQ(bar->GetWidth(), 150);
    EXPECT_EQ(bar->GetHeight(), 45);
    EXPECT_EQ(bar->TrackLength(), 133);
    const int columns[] = { 8, 21, 35, 48, 61, 75, 88, 101, 114, 128, 141 };
    for (int value = 0; value <= 10; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(bar->PositionToPixel(value), columns[value]);
        EXPECT_EQ(bar->PixelToPosition(columns[value], 10), value);
    }
    EXPECT_EQ(bar->ThumbRect(), (rtl::TRect { 0, 0, 17, 19 }));
}

TEST_F(PicturedControls, TheTrackBarKeepsItsRange)
{
    auto bar = Make<TTrackBar>(nullptr);
    TChangeCounter changes;
    bar->SetOnChange(rtl::TNotifyEvent(&changes, &TChangeCounter::Changed));
    // An inverted range is ignored without an error.
    bar->SetMin(20);
    bar->SetMax(-1);
    EXPECT_EQ(bar->GetMin(), 0);
    EXPECT_EQ(bar->GetMax(), 10);
    // A position outside is stored at the bound, with one OnChange.
    bar->SetPosition(50);
    EXPECT_EQ(bar->GetPosition(), 10);
    bar->SetPosition(60);
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_EQ(changes.Count, 1);
    bar->SetMax(5);
    EXPECT_EQ(bar->GetPosition(), 5);
    EXPECT_EQ(changes.Count, 2);
    // TBM_SETPOS limits the value and fires nothing.
    bar->Perform(TBM_SETPOS, 1, LPARAM(3));
    EXPECT_EQ(bar->GetPosition(), 3);
    bar->Perform(TBM_SETPOS, 0, LPARAM(-7));
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(changes.Count, 2);
    // Min = Max: everything sits at the start of the groove.
    bar->SetMax(0);
    EXPECT_EQ(bar->PositionToPixel(0), 8);
    EXPECT_EQ(bar->PixelToPosition(120, 10), 0);
    // The widest range maps without overflow.
    bar->SetMin(INT_MIN);
    bar->SetMax(INT_MAX);
    EXPECT_EQ(bar->PositionToPixel(INT_MIN), 8);
    EXPECT_EQ(bar->PositionToPixel(INT_MAX), 141);
    EXPECT_EQ(bar->PixelToPosition(141, 0), INT_MAX);
    EXPECT_EQ(bar->PixelToPosition(8, 0), INT_MIN);
}

TEST_F(PicturedControls, ANarrowTrackBarMapsEverythingToTheStart)
{
    // A groove shorter than one pixel: every position at pixel 8, every pixel at Min.
    for (int width : { 17, 10, 0 }) {
        SCOPED_TRACE(width);
        auto bar = Make<TTrackBar>(nullptr);
        bar->SetBounds(0, 0, width, 45);
        bar->SetMin(-5);
        for (int value : { -5, 0, 10 })
            EXPECT_EQ(bar->PositionToPixel(value), 8);
        for (int x : { -20, 0, 8, 30 })
            EXPECT_EQ(bar->PixelToPosition(x, 0), -5);
    }
}

TEST_F(PicturedControls, ADragFollowsThePointerAndStopsAtTheEnds)
{
    auto bar = Make<TTrackBar>(nullptr);
    TChangeCounter changes;
    bar->SetOnChange(rtl::TNotifyEvent(&changes, &TChangeCounter::Changed));
    bar->MouseDown(TMouseButton::mbLeft, 0, 75, 10);
    EXPECT_EQ(bar->GetPosition(), 5);
    bar->MouseMove(0, -50, 10);
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->MouseMove(0, 500, 10);
    EXPECT_EQ(bar->GetPosition(), 10);
    bar->MouseMove(0, 500, 10);   // unchanged, reported all the same
    bar->MouseUp(TMouseButton::mbLeft, 0, 500, 10);
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_EQ(changes.Count, 5);
    // Another button only takes the focus.
    bar->MouseDown(TMouseButton::mbRight, 0, 20, 10);
    EXPECT_EQ(bar->GetPosition(), 10);
    EXPECT_EQ(changes.Count, 5);
}

TEST_F(PicturedControls, TheTrackBarDrawsGrooveTicksAndThumb)
{
    auto form = ShowTestForm(100, 100, 200, 120);
    form->SetFill(0xFFFFFFFF);
    Add<TCountingTrackBar>(*form, 10, 10, 150, 45);   // the bar whose pixels are read at (10, 10)
    auto* wide = Add<TCountingTrackBar>(*form, 10, 60, 150, 45);
    wide->HandleNeeded();
    wide->SetMax(100);
    EXPECT_EQ(wide->Recreated, 0);
    wide->SetMax(20000);   // past 10,000 steps: the window is made again, no ticks
    EXPECT_EQ(wide->Recreated, 1);
    wide->SetPosition(20000);
    wide->MouseDown(TMouseButton::mbLeft, 0, 141, 10);   // the pressed knob
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    Save(*snapshot, "trackbar.png");
    // The groove: the dark top row and a light-grey middle row.
    EXPECT_LT(ColorAt(*snapshot, 10 + 80, 10 + 7) & 0xFF, 0x70u);
    EXPECT_GT(ColorAt(*snapshot, 10 + 80, 10 + 9) & 0xFF, 0xB0u);
    // Ticks at the positions' columns, rows 15 to 17; none between them.
    for (int x : { 21, 75, 141 }) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ColorAt(*snapshot, 10 + x, 10 + 16), clBlack);
    }
    EXPECT_EQ(ColorAt(*snapshot, 10 + 28, 10 + 16), clWhite);
    // The knob at position 0, blue; the pressed knob is more violet.
    const TColor knob = ColorAt(*snapshot, 10 + 8, 10 + 12);
    EXPECT_GT((knob >> 16) & 0xFF, (knob & 0xFF) + 60);
    const TColor pressed = ColorAt(*snapshot, 10 + 141, 60 + 12);
    EXPECT_GT((pressed >> 16) & 0xFF, (pressed & 0xFF) + 40);
    EXPECT_GT(pressed & 0xFF, knob & 0xFF);
    // The wide bar draws no ticks.
    EXPECT_EQ(ColorAt(*snapshot, 10 + 75, 60 + 16), clWhite);
}

}
