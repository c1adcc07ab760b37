// The fixture of the system-layer tests that open windows: the display, the
// application, the test controls' services, and exceptions written down instead of
// shown.
#pragma once

#include "tests/fmx/PlatformTest.h"
#include "vlmac/AppEvnts.h"
#include "tests/vlmac/WindowTestControls.h"

namespace testsupport {

class VlmacTest : public PlatformTest {
protected:
    void SetUp() override
    {
        // The application events' dispatch is there before the test, as a program's first
        // application-events component leaves it: the fixture then restores the
        // application's hooks to it, not to none.
        if (!vlmac::MultiCaster())
            rtl::Free(rtl::New<vlmac::TApplicationEvents>(nullptr));
        PlatformTest::SetUp();
        FPreviousServices = vlmac::SetControlServices(&FServices);
        MessageLog().clear();
    }
    void TearDown() override
    {
        PlatformTest::TearDown();
        vlmac::SetControlServices(FPreviousServices);
        MessageLog().clear();
    }

    // A library form at (left, top) with the size, shown.
    static TOwned<TTestForm> ShowTestForm(int left, int top, int width, int height)
    {
        auto form = Make<TTestForm>(nullptr);
        form->SetBounds(left, top, width, height);
        form->SetFill(fmx::TAlphaColors::White);
        form->Show();
        return form;
    }
    // A windowed test control of T on the parent at the bounds.
    template <class T = TTestWinControl>
    static T* AddControl(fmx::TFmxObject& parent, float x, float y, float width, float height)
    {
        T* control = rtl::New<T>(nullptr);
        control->SetParent(&parent);
        control->fmx::TControl::PlatformSetBounds(x, y, width, height);
        return control;
    }

    TTestControlServices FServices;

private:
    vlmac::IControlServices* FPreviousServices = nullptr;
};

}
