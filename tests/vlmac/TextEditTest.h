// The fixture the edit and memo tests share: the units initialised, a clipboard of the
// test's own standing in for the platform's, and keys typed through the form.
#pragma once

#include "platform/fmx/PlatformServices.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <cstdint>
#include <vector>

namespace testsupport {

// A clipboard of the test's own, so that paste cases never meet the X selection that
// tests beside them use.
class TFakeClipboard final : public fmx::IFMXClipboardService {
public:
    bool GetClipboard(rtl::String& text) override
    {
        if (!Has)
            return false;
        text = Text;
        return true;
    }
    void SetClipboard(rtl::StringView text) override
    {
        Text = text;
        Has = true;
    }
    rtl::String Text;
    bool Has = false;
};

// Key values (X keysyms) of typed input; the modifier bits are native::modShift and its kin.
namespace keys {
constexpr uint32_t kLeft = 0xff51;
constexpr uint32_t kUp = 0xff52;
constexpr uint32_t kRight = 0xff53;
constexpr uint32_t kDown = 0xff54;
constexpr uint32_t kHome = 0xff50;
constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kDelete = 0xffff;
constexpr uint32_t kReturn = 0xff0d;
}

// One key of a case table: its value, the text it types and the modifiers held.
struct TKeyStep {
    uint32_t keyValue;
    const char16_t* text;
    uint32_t modifiers;
};

class TextEditTest : public ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        fmx::PlatformServices().RemovePlatformService(fmx::kClipboardServiceName);
        fmx::PlatformServices().AddPlatformService(fmx::kClipboardServiceName, &Clipboard);
    }
    void TearDown() override
    {
        fmx::PlatformServices().RemovePlatformService(fmx::kClipboardServiceName);
        ControlsUnitTest::TearDown();
    }

    // A key press (and release) typed into the form.
    void Press(fmx::TCommonCustomForm& form, uint32_t keyValue, rtl::String text = u"", uint32_t modifiers = 0)
    {
        native::DispatchInput(Key(form, native::TInputKind::KeyDown, keyValue, text, modifiers));
        native::DispatchInput(Key(form, native::TInputKind::KeyUp, keyValue, text, modifiers));
    }
    void PressSteps(fmx::TCommonCustomForm& form, const std::vector<TKeyStep>& steps)
    {
        for (const TKeyStep& step : steps)
            Press(form, step.keyValue, step.text, step.modifiers);
    }
    void Type(fmx::TCommonCustomForm& form, rtl::StringView text)
    {
        for (char16_t c : text)
            Press(form, c, rtl::String(1, c));
    }

    TFakeClipboard Clipboard;
};

}
