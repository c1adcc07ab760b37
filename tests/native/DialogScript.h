// The dialog responder of the test programs: a script of the dialogs a test expects,
// each with its answer. Every dialog shown is recorded; one that no test expects, one
// that the watchdog has to close, and an expected one that never came fail the test.
// An empty script is installed in every test program that includes this header (through
// TestDisplay.h), so no test can hang on a dialog.
#pragma once

#include "platform/native/Dialogs.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace native {

inline void PrintTo(const TDialogDescription& d, std::ostream* os)
{
    *os << (d.Kind == TDialogKind::Message ? "message dialog" : "chooser") << " \"" << rtl::ToUtf8(d.Title) << "\"";
    if (!d.Text.empty())
        *os << ": \"" << rtl::ToUtf8(d.Text) << "\"";
}

}

namespace testsupport {

using TDialogAnswerFn = std::function<native::TDialogAnswer(const native::TDialogDescription&)>;

class TDialogScript : public native::IDialogResponder {
public:
    // One more dialog, answered by `answer`.
    TDialogScript& Expect(TDialogAnswerFn answer)
    {
        FExpected.push_back({ std::move(answer), false });
        return *this;
    }
    // One more dialog, answered with a response id (a button's for message dialogs,
    // native::kResponseCancel for choosers).
    TDialogScript& ExpectResponse(int response)
    {
        return Expect([response](const native::TDialogDescription&) { return native::TDialogAnswer { response }; });
    }
    // One more chooser, accepted with these paths (handed back without touching the
    // widget) or, with selectInWidget, selected in the chooser first.
    TDialogScript& ExpectChoice(std::vector<rtl::String> paths, bool selectInWidget = false)
    {
        return Expect([paths, selectInWidget](const native::TDialogDescription&) {
            native::TDialogAnswer answer { native::kResponseAccept, paths };
            answer.SelectInWidget = selectInWidget;
            return answer;
        });
    }
    // One more dialog that nobody answers: the watchdog closes it, and that is expected.
    TDialogScript& ExpectUnanswered()
    {
        FExpected.push_back({ [](const native::TDialogDescription&) { return native::TDialogAnswer {}; }, true });
        return *this;
    }

    // Every dialog shown, in order.
    const std::vector<native::TDialogDescription>& Requests() const { return FRequests; }
    int TimeOuts() const { return FTimeOuts; }
    int Pending() const { return int(FExpected.size()); }

    // Fails the test for each expected dialog that never came; the script is empty
    // afterwards.
    void Verify()
    {
        EXPECT_EQ(Pending(), 0) << "expected dialogs that were never shown";
        FExpected.clear();
    }

    native::TDialogAnswer Answer(const native::TDialogDescription& dialog) override
    {
        FRequests.push_back(dialog);
        if (FExpected.empty()) {
            ADD_FAILURE() << "unexpected " << ::testing::PrintToString(dialog);
            return native::TDialogAnswer { native::kResponseCancel };
        }
        TExpectation next = std::move(FExpected.front());
        FExpected.pop_front();
        FUnansweredNow = next.Unanswered;
        return next.Answer(dialog);
    }

    void TimedOut(const native::TDialogDescription& dialog) override
    {
        ++FTimeOuts;
        if (!FUnansweredNow)
            ADD_FAILURE() << "the watchdog closed " << ::testing::PrintToString(dialog);
        FUnansweredNow = false;
    }

private:
    struct TExpectation {
        TDialogAnswerFn Answer;
        bool Unanswered;
    };
    std::deque<TExpectation> FExpected;
    std::vector<native::TDialogDescription> FRequests;
    int FTimeOuts = 0;
    bool FUnansweredNow = false;
};

// The script installed when the test program starts: empty, so any dialog fails.
inline TDialogScript& DefaultDialogScript()
{
    static TDialogScript script;
    return script;
}

inline const bool dialogScriptInstalled = [] {
    native::SetDialogResponder(&DefaultDialogScript());
    return true;
}();

// A test's own script for its scope: installed on construction; at the end of the
// scope the expected dialogs are checked and the previous responder comes back.
class TScopedDialogScript : public TDialogScript {
public:
    explicit TScopedDialogScript(int watchdogMs = native::kMinimumWatchdogMs)
        : FPrevious(native::SetDialogResponder(this, watchdogMs)) { }
    ~TScopedDialogScript()
    {
        Verify();
        native::SetDialogResponder(FPrevious);
    }
    TScopedDialogScript(const TScopedDialogScript&) = delete;
    TScopedDialogScript& operator=(const TScopedDialogScript&) = delete;

private:
    native::IDialogResponder* FPrevious;
};

}
