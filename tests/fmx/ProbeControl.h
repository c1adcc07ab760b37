// A styled control that writes down each step the form delivers to it.
#pragma once

#include "platform/fmx/Controls.h"

#include <string>
#include <vector>

namespace testsupport {

// Each Platform* override appends one text line to Log before passing the step to the base class,
// so a test can compare the exact sequence the form delivered. Wheel, enter, exit and the two
// style hooks do not call the base class.
class TProbeControl : public fmx::TStyledControl {
    RTL_CLASS(TProbeControl, fmx::TStyledControl)
public:
    // It captures the mouse on a press, as the controls the probe stands for do.
    explicit TProbeControl(rtl::TComponent* owner) : TStyledControl(owner) { SetAutoCapture(true); }

    // One entry per delivered step, in arrival order; tests compare the whole vector.
    std::vector<std::string> Log;
    // Copied into the wheel's handled flag; false lets the wheel go on to the parent.
    bool HandleWheel = true;
    // Counters only; the style hooks do nothing else.
    int StylesApplied = 0;
    int StylesFreed = 0;

    // Joins the names of the set flags in table order with '+', for example ssShift|ssLeft gives
    // "Shift+Left"; with no flag set it gives "-".
    static std::string ShiftText(fmx::TShiftState shift)
    {
        static const std::pair<fmx::TShiftState, const char*> names[] = {
            { fmx::ssShift, "Shift" }, { fmx::ssAlt, "Alt" },     { fmx::ssCtrl, "Ctrl" },
            { fmx::ssLeft, "Left" },   { fmx::ssRight, "Right" }, { fmx::ssMiddle, "Middle" },
            { fmx::ssDouble, "Double" }, { fmx::ssCommand, "Command" }, { fmx::ssHorizontal, "Horizontal" },
        };
        std::string text;
        for (auto [flag, name] : names)
            if (shift & flag)
                text += text.empty() ? name : std::string("+") + name;
        return text.empty() ? "-" : text;
    }

protected:
    static const char* buttonName(fmx::TMouseButton b)
    {
        // Any button other than left or right is logged as "M".
        return b == fmx::TMouseButton::mbLeft ? "L" : b == fmx::TMouseButton::mbRight ? "R" : "M";
    }
    void PlatformMouseDown(fmx::TMouseButton b, fmx::TShiftState s, float x, float y) override
    {
        // Coordinates are truncated to int, so 10.7 logs as 10.
        Log.push_back(std::string("down ") + buttonName(b) + " " + ShiftText(s) + " " + std::to_string(int(x)) + ","
                      + std::to_string(int(y)));
        // The base class keeps its own handling, such as the capture and the click the tests
        // expect.
        Inherited::PlatformMouseDown(b, s, x, y);
    }
    void PlatformMouseUp(fmx::TMouseButton b, fmx::TShiftState s, float x, float y) override
    {
        Log.push_back(std::string("up ") + buttonName(b) + " " + ShiftText(s) + " " + std::to_string(int(x)) + ","
                      + std::to_string(int(y)));
        Inherited::PlatformMouseUp(b, s, x, y);
    }
    void PlatformMouseMove(fmx::TShiftState s, float x, float y) override
    {
        Log.push_back("move " + ShiftText(s) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
        Inherited::PlatformMouseMove(s, x, y);
    }
    void PlatformMouseWheel(fmx::TShiftState s, int delta, bool& handled) override
    {
        Log.push_back("wheel " + ShiftText(s) + " " + std::to_string(delta));
        // The base class is not called; the only effect besides the log entry is the handled flag.
        handled = HandleWheel;
    }
    void PlatformKeyDown(uint16_t& key, char16_t& keyChar, fmx::TShiftState s) override
    {
        // The key and char are logged as numbers before the base class can change them.
        Log.push_back("keydown " + std::to_string(key) + " " + std::to_string(int(keyChar)) + " " + ShiftText(s));
        Inherited::PlatformKeyDown(key, keyChar, s);
    }
    void PlatformKeyUp(uint16_t& key, char16_t& keyChar, fmx::TShiftState s) override
    {
        Log.push_back("keyup " + std::to_string(key) + " " + std::to_string(int(keyChar)) + " " + ShiftText(s));
        Inherited::PlatformKeyUp(key, keyChar, s);
    }
    void PlatformClick() override
    {
        Log.push_back("click");
        Inherited::PlatformClick();
    }
    void PlatformEnter() override { Log.push_back("enter"); }
    void PlatformExit() override { Log.push_back("exit"); }
    void ApplyStyle() override { ++StylesApplied; }
    void FreeStyle() override { ++StylesFreed; }
};

}
