// The fixture of the platform-layer tests: an open display, the application set up,
// and exceptions that would be shown in a message box written down instead.
#pragma once

#include "platform/fmx/Application.h"
#include "platform/fmx/Forms.h"
#include "platform/native/Cursor.h"
#include "platform/native/Input.h"
#include "tests/native/TestDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

using rtl::TOwned;

template <class T, class... Args>
TOwned<T> Make(Args&&... args)
{
    return TOwned<T>(rtl::New<T>(std::forward<Args>(args)...));
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenTestDisplay()) << "no X display: run under xvfb-run";
        fmx::Application().Initialize();
        Shown().clear();
        FPreviousDisplay = fmx::TApplication::SetExceptionDisplay(recordShown);
        FPreviousIdle = fmx::Application().GetOnIdle();
        FPreviousException = fmx::Application().GetOnException();
        FPreviousActionUpdate = fmx::Application().GetOnActionUpdate();
        FModalDeadline.emplace(60000);
        FPointer = native::PointerPosition();
    }
    void TearDown() override
    {
        FModalDeadline.reset();
        // The application's hooks as the test found them: a hook a test sets goes with
        // it, one that lives longer (the application events' dispatch) stays.
        fmx::Application().SetOnIdle(FPreviousIdle);
        fmx::Application().SetOnException(FPreviousException);
        fmx::Application().SetOnActionUpdate(FPreviousActionUpdate);
        fmx::TApplication::SetExceptionDisplay(FPreviousDisplay);
        // The last event a test injected stays the current one, and the key state reads
        // it: the next test starts with no event (an event for no window goes nowhere).
        native::DispatchInput(native::TInputEvent {});
        // The pointer goes back where the test found it: a test that moved it would
        // otherwise leave it over the next test's window, whose widgets then show hovered.
        if (native::PointerPosition() != FPointer)
            native::WarpPointer(FPointer);
        // Whatever the test left for idle time (released forms) goes now.
        fmx::Application().ProcessMessages();
    }

    // The messages of the exceptions the application showed during the test.
    static std::vector<rtl::String>& Shown()
    {
        static std::vector<rtl::String> shown;
        return shown;
    }

    // A form shown at (left, top) with the size, painted at least once.
    static TOwned<fmx::TForm> ShowForm(int left, int top, int width, int height)
    {
        auto form = Make<fmx::TForm>(nullptr);
        form->SetBounds(left, top, width, height);
        form->SetFill(fmx::TAlphaColors::White);
        form->Show();
        return form;
    }

    // An input event for the form's window.
    static native::TInputEvent Input(fmx::TCommonCustomForm& form, native::TInputKind kind)
    {
        native::TInputEvent e;
        e.Kind = kind;
        e.Window = &form.GetHandle()->Wnd();
        return e;
    }
    static native::TInputEvent Mouse(fmx::TCommonCustomForm& form, native::TInputKind kind, double x, double y,
                                     int button = 1, uint32_t modifiers = 0)
    {
        native::TInputEvent e = Input(form, kind);
        e.X = x;
        e.Y = y;
        e.Button = button;
        e.Modifiers = modifiers;
        return e;
    }
    static native::TInputEvent Key(fmx::TCommonCustomForm& form, native::TInputKind kind, uint32_t keyValue,
                                   rtl::String text, uint32_t modifiers = 0)
    {
        native::TInputEvent e = Input(form, kind);
        e.KeyValue = keyValue;
        e.Text = std::move(text);
        e.Modifiers = modifiers;
        return e;
    }

    // Ends every modal run of the platform's forms that is still going when the time is
    // up, one a turn, with mrAbort and a failure.
    class TModalDeadline : public TLoopDeadline {
    public:
        explicit TModalDeadline(int timeoutMs = 20000) : TLoopDeadline(abortModalForms, timeoutMs) { }

    private:
        static void abortModalForms()
        {
            fmx::TScreen& screen = fmx::Screen();
            for (int i = screen.FormCount() - 1; i >= 0; --i) {
                fmx::TCommonCustomForm* form = screen.Forms(i);
                if ((form->GetFormState() & fmx::fsModal) && form->GetModalResult() == 0) {
                    ADD_FAILURE() << "a modal run outlived its deadline";
                    form->SetModalResult(fmx::mrAbort);
                    return;
                }
            }
        }
    };

private:
    static void recordShown(const rtl::Exception& e) { Shown().push_back(e.Message()); }
    fmx::TShowExceptionProc FPreviousDisplay = nullptr;
    fmx::TIdleEvent FPreviousIdle;
    fmx::TExceptionEvent FPreviousException;
    rtl::TActionEvent FPreviousActionUpdate;
    // No modal run of a test outlives this.
    std::optional<TModalDeadline> FModalDeadline;
    rtl::TPoint FPointer;
};

}
