// The fixture of the standard-control tests: windows as VlmacTest gives them, the
// library's units started for each test, and helpers to place controls and read back
// the colours they painted.
#pragma once

#include "platform/fmx/Bitmap.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/Units.h"
#include "tests/vlmac/VlmacTestFixture.h"

namespace testsupport {

class ControlsUnitTest : public VlmacTest {
protected:
    void SetUp() override
    {
        VlmacTest::SetUp();
        vlmac::InitializeUnits();
    }
    void TearDown() override
    {
        vlmac::FinalizeUnits();
        VlmacTest::TearDown();
    }
    // A new control of T on the parent at the integer bounds.
    template <class T>
    static T* Add(fmx::TFmxObject& parent, int x, int y, int w, int h)
    {
        T* control = rtl::New<T>(nullptr);
        control->SetParent(&parent);
        control->SetBounds(x, y, w, h);
        return control;
    }
    // The pixel as a colour value (blue in the high byte).
    static vlmac::TColor ColorAt(const fmx::TBitmap& bitmap, int x, int y)
    {
        const fmx::TAlphaColor c = bitmap.GetPixel(x, y);
        return vlmac::TColor(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
    }
};

}
