/*
 * Exercises caret painting and blinking, flasher factories chosen by caret class name, and nested
 * BeginUpdate/EndUpdate holding back realign and repaint. It also covers the cursor asked for as
 * the pointer moves and the modal loop behind ShowModal. Each test builds a form through the
 * PlatformTest fixture and checks screenshot pixels or the native window. It drives the event loop
 * with RunLoopUntil or dispatched input. Global settings a test changes (flasher registration,
 * cursor service, idle handler) are put back by that same test.
 */
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "platform/fmx/Caret.h"
#include "platform/fmx/CursorService.h"
#include "platform/native/Cursor.h"
#include "tests/fmx/PlatformTest.h"

#include <gtest/gtest.h>

using namespace fmx;
using namespace testsupport;

namespace {

class CaretAndUpdates : public PlatformTest { };

// A control filled with one colour.
class TFilled : public TControl {
    RTL_CLASS(TFilled, TControl)
public:
    using TControl::TControl;
    // Counts PaintBackground calls; nothing else in the control reads it.
    int Paints = 0;

protected:
    void PaintBackground(TCanvas& canvas) override
    {
        ++Paints;
        // A solid blue fill over the whole local rectangle lets a screenshot pixel inside the
        // control read Blue unless something painted later covers it.
        canvas.Fill().Kind = TBrushKind::Solid;
        canvas.Fill().Color = TAlphaColors::Blue;
        canvas.FillRect(LocalRect());
    }
};

// A flasher that counts its paints and paints nothing of its own colour.
class TCountingFlasher : public TCaretRectangle {
public:
    using TCaretRectangle::TCaretRectangle;
    int Paints = 0;
    void Paint(TCanvas& canvas) override
    {
        ++Paints;
        // Calls the base paint so the caret still draws; the override only adds the count.
        TCaretRectangle::Paint(canvas);
    }
};

// Its class name is the key the flasher factory is registered under below, so this class gets the
// counting flasher while a plain TCaret does not.
class TSpecialCaret : public TCaret {
    RTL_CLASS(TSpecialCaret)
public:
    using TCaret::TCaret;
};

}

TEST_F(CaretAndUpdates, TheCaretIsPaintedLastOverItsOwnerAndBlinks)
{
    auto form = ShowForm(10, 10, 120, 80);
    auto* owner = rtl::New<TFilled>(nullptr);
    owner->SetParent(form.get());
    // The owner sits at (10, 10) in the form, so the caret at local (5, 5), 2 wide and 12 high,
    // covers form pixels x 15 to 16 and y 15 to 26: (15, 16) lies inside and (17, 16) is one pixel
    // past its right edge.
    owner->PlatformSetBounds(10, 10, 60, 40);
    TCaret caret(owner);
    caret.SetPos({ 5, 5 });
    caret.SetSize({ 2, 12 });
    caret.SetColor(TAlphaColors::Red);
    caret.SetInterval(50);

    // Not shown yet: the owner's colour.
    EXPECT_EQ(form->MakeScreenshot()->GetPixel(15, 16), TAlphaColors::Blue);
    caret.Show();
    EXPECT_TRUE(caret.GetDisplayed());
    EXPECT_EQ(form->MakeScreenshot()->GetPixel(15, 16), TAlphaColors::Red);
    EXPECT_EQ(form->MakeScreenshot()->GetPixel(17, 16), TAlphaColors::Blue);
    // At opacity 0 nothing of the caret shows.
    caret.Flasher().SetOpacity(0);
    EXPECT_EQ(form->MakeScreenshot()->GetPixel(15, 16), TAlphaColors::Blue);
    // The timer flips the opacity each interval.
    ASSERT_TRUE(RunLoopUntil([&] { return caret.Flasher().GetOpacity() == 1; }));
    ASSERT_TRUE(RunLoopUntil([&] { return caret.Flasher().GetOpacity() == 0; }));
    // Read-only or hidden: not displayed.
    caret.SetReadOnly(true);
    EXPECT_FALSE(caret.GetDisplayed());
    EXPECT_EQ(form->MakeScreenshot()->GetPixel(15, 16), TAlphaColors::Blue);
}

TEST_F(CaretAndUpdates, FlasherClassesAreChosenPerCaretClass)
{
    auto form = ShowForm(10, 10, 120, 80);
    auto* owner = rtl::New<TFilled>(nullptr);
    owner->SetParent(form.get());
    TCountingFlasher* made = nullptr;
    // The factory records the flasher it makes so the test can compare it with the caret's own
    // flasher.
    TCaret::RegisterFlasherClass(
        [&](TCaret& caret) {
            auto flasher = std::make_unique<TCountingFlasher>(caret);
            made = flasher.get();
            return flasher;
        },
        u"TSpecialCaret");
    {
        TSpecialCaret special(owner);
        special.Show();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(&special.Flasher(), made);
        form->MakeScreenshot();
        // One screenshot paints the flasher exactly once.
        EXPECT_EQ(made->Paints, 1);
        TCaret plain(owner);
        // A plain TCaret does not match the registered class name and gets a default flasher.
        EXPECT_EQ(dynamic_cast<TCountingFlasher*>(&plain.Flasher()), nullptr);
    }
    // Unregistering keeps later carets of this class from getting the counting flasher; both
    // carets here were destroyed at the end of the block above.
    TCaret::UnregisterFlasherClass(u"TSpecialCaret");
    // Carets freed with the form still showing leave nothing behind to paint.
    form->MakeScreenshot();
}

TEST_F(CaretAndUpdates, RealignAndRepaintWaitForTheLastEndUpdate)
{
    auto form = ShowForm(10, 10, 200, 100);
    auto* parent = rtl::New<TFilled>(nullptr);
    parent->SetParent(form.get());
    parent->PlatformSetBounds(0, 0, 200, 100);
    auto* child = rtl::New<TFilled>(nullptr);
    child->SetParent(parent);
    child->PlatformSetBounds(0, 0, 50, 50);
    native::TNativeWindow& window = form->GetHandle()->Wnd();
    // Waits for the first paint to finish so a NeedsDisplay of false below means nothing new was
    // requested.
    ASSERT_TRUE(RunLoopUntil([&] { return !window.NeedsDisplay(); }));

    parent->BeginUpdate();
    // Two nested BeginUpdate calls mean two EndUpdate calls are needed before anything happens.
    parent->BeginUpdate();
    child->SetAlign(TAlignLayout::Top);
    EXPECT_TRUE(child->IsUpdating());
    EXPECT_EQ(child->PlatformGetWidth(), 50) << "no realign while updating";
    EXPECT_FALSE(window.NeedsDisplay()) << "no repaint while updating";
    parent->EndUpdate();
    EXPECT_EQ(child->PlatformGetWidth(), 50);
    parent->EndUpdate();
    // Only after the last EndUpdate does the Top alignment apply, stretching the child from 50 to
    // the parent's width of 200.
    EXPECT_EQ(child->PlatformGetWidth(), 200);
    EXPECT_TRUE(window.NeedsDisplay());
    parent->EndUpdate();   // one too many: nothing happens
    EXPECT_FALSE(parent->IsUpdating());
}

TEST_F(CaretAndUpdates, ControlsCursorIsAskedForAsThePointerMoves)
{
    struct TRecordingService : ICursorService {
        TCursor Current = crDefault;
        int Sets = 0;
        void SetCursor(TCursor c) override
        {
            Current = c;
            ++Sets;
        }
        TCursor GetCursor() override { return Current; }
    } service;
    // The recording service replaces the current one and is restored at the end, since it lives on
    // this test's stack.
    ICursorService* previous = SetCursorService(&service);
    auto form = ShowForm(10, 10, 200, 100);
    auto* panel = rtl::New<TFilled>(nullptr);
    panel->SetParent(form.get());
    panel->PlatformSetBounds(0, 0, 100, 100);
    panel->SetCursor(crHandPoint);
    auto* inner = rtl::New<TFilled>(nullptr);
    inner->SetParent(panel);
    // Inner covers form pixels 10 to 30 inside the panel, so the move to (15, 15) lands on inner,
    // whose default cursor defers to the panel's crHandPoint.
    inner->PlatformSetBounds(10, 10, 20, 20);   // crDefault: takes its parent's
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 15, 15));
    EXPECT_EQ(service.Current, crHandPoint);
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 16, 16));
    EXPECT_EQ(service.Sets, 1) << "the same cursor is not set again";
    // (150, 50) lies past the panel's right edge at 100, so the form's default cursor applies.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 150, 50));
    EXPECT_EQ(service.Current, crDefault);
    SetCursorService(previous);
    EXPECT_EQ(&CursorService(), previous);
}

TEST_F(CaretAndUpdates, ShowModalRunsUntilAResultOrClose)
{
    auto dialog = Make<TForm>(nullptr);
    dialog->SetBounds(20, 20, 100, 60);
    struct TCloser : rtl::TObject {
        TForm* Dialog = nullptr;
        bool ByClose = false;
        TCommonCustomForm* SeenModal = nullptr;
        // Runs inside the modal loop; it waits until the dialog is visible, records the modal
        // form, then ends the loop by closing or by setting a result.
        void Idle(rtl::TObject*, bool&)
        {
            if (!Dialog->GetVisible())
                return;
            SeenModal = Application().GetModalForm();
            if (ByClose)
                Dialog->Close();
            else
                Dialog->SetModalResult(mrOk);
        }
    } closer;
    closer.Dialog = dialog.get();
    Application().SetOnIdle(TIdleEvent(&closer, &TCloser::Idle));
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(closer.SeenModal, dialog.get());
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_EQ(Application().GetModalForm(), nullptr);
    closer.ByClose = true;
    // Closing without a modal result makes ShowModal return mrCancel.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    // Clears the handler, since the closer it points to lives on this test's stack.
    Application().SetOnIdle({});
}
