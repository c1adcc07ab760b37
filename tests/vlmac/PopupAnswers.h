// Answers the menu pop-ups a test expects, in the order it queued them. A pop-up nobody
// expected is a failure and is cancelled; an answer still queued at the end means a pop-up
// that should have shown did not.
#pragma once

#include "platform/native/Menu.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace testsupport {

class TPopupAnswers {
public:
    using TAnswer = std::function<void(native::TMenuPopup&)>;

    void Install()
    {
        native::SetPopupResponder([this](native::TMenuPopup& popup) {
            if (Pending.empty()) {
                ADD_FAILURE() << "an unexpected pop-up";
                popup.Cancel();
                return;
            }
            TAnswer answer = std::move(Pending.front());
            Pending.pop_front();
            answer(popup);
        });
    }

    void Uninstall()
    {
        native::SetPopupResponder({});
        EXPECT_TRUE(Pending.empty()) << "a pop-up that was expected did not show";
        Pending.clear();
    }

    std::deque<TAnswer> Pending;
};

}
