// [mouse] The mouse capture of the controls, the mouse object and its panning window.
#include "vlmac/Controls.h"
#include "vlmac/Controls.Private.h"

#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <memory>
#include <utility>

namespace vlmac {

namespace {

// The remembered non-windowed control whose parent's window holds the capture.
TVclControl* captureControl = nullptr;

// The single mouse object, built on first use by Mouse() and destroyed by FinalizeMouse; it stays
// null until Mouse() is called.
std::unique_ptr<TMouse> mouse;

}

// ---- Mouse capture ---------------------------------------------------------------------

TVclControl* GetCaptureControl()
{
    // The capturing window is mapped back to its windowed control. If the remembered non-windowed
    // control sits directly on that control, the remembered control is reported instead, because
    // that control captures on its parent's behalf.
    const HWND capture = GetCapture();
    // A capture handle that maps to no TWinControl gives null, so the remembered control is
    // ignored as well.
    TVclControl* result = capture ? dynamic_cast<TWinControl*>(HWNDToObject(capture)) : nullptr;
    if (result && captureControl && captureControl->GetParent() == result)
        result = captureControl;
    return result;
}

// Every call first drops any capture and forgets the remembered control, so passing null only
// releases the capture. A windowed control captures its own handle. A non-windowed one is
// remembered, and its parent's window captures only when that parent is an fmx::TControl. A
// parentless non-windowed control leaves nothing captured and nothing remembered.
void SetCaptureControl(TVclControl* Control)
{
    ReleaseCapture();
    captureControl = nullptr;
    if (!Control)
        return;
    if (auto* windowed = dynamic_cast<TWinControl*>(Control)) {
        SetCapture(windowed->GetHandle());
        return;
    }
    fmx::TFmxObject* parent = Control->GetParent();
    if (!parent)
        return;
    captureControl = Control;
    if (dynamic_cast<fmx::TControl*>(parent))
        SetCapture(ObjectToHWND(parent));
}

// Clears the remembered control only when it is this one, so freeing any other control leaves a
// capture held for a different control in place.
void ForgetCaptureControl(TVclControl* Control)
{
    if (captureControl == Control)
        captureControl = nullptr;
}

// ---- Panning window ----------------------------------------------------------------------

bool TCustomPanningWindow::GetIsPanning() { rtl::AbstractError(); }
// These base members only raise through AbstractError, so a panning window class must override all
// three before any of them is called.
bool TCustomPanningWindow::StartPanning(HWND, TVclControl*) { rtl::AbstractError(); }
void TCustomPanningWindow::StopPanning() { rtl::AbstractError(); }

// ---- TMouse ------------------------------------------------------------------------------

TMouse::TMouse()
{
    // Setting 0 is the full refresh: it reads mouse presence, wheel presence and the scroll-line
    // count.
    SettingChanged(0);
}

TMouse::~TMouse()
{
    // exchange leaves the field null before the old window is freed.
    rtl::Free(std::exchange(FPanningWindow, nullptr));
}

// Setting 0 re-reads everything. Wheel presence is re-read only when native wheel support is set;
// otherwise FWheelPresent keeps its old value. The wheel-lines setting refreshes only
// FScrollLines, and only with a wheel present. Every other setting is ignored.
void TMouse::SettingChanged(int Setting)
{
    switch (Setting) {
    case 0:
        FMousePresent = GetSystemMetrics(SM_MOUSEPRESENT) != 0;
        if (FNativeWheelSupport) {
            FWheelPresent = GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0;
            if (FWheelPresent)
                SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &FScrollLines, 0);
        }
        break;
    case SPI_GETWHEELSCROLLLINES:
        if (FWheelPresent)
            SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &FScrollLines, 0);
        break;
    default:
        break;
    }
}

rtl::TPoint TMouse::GetCursorPos() const
{
    // The mouse service is looked up on every call. Its float position is rounded to the nearest
    // whole pixel, with halves rounded away from zero, so 10.5 becomes 11 and -2.5 becomes -3.
    const fmx::TPointF p = fmx::PlatformServices().Require<fmx::IFMXMouseService>(fmx::kMouseServiceName).GetMousePos();
    return { int(std::lround(p.X)), int(std::lround(p.Y)) };
}

void TMouse::SetCursorPos(const rtl::TPoint& Value)
{
    fmx::PlatformServices().Require<fmx::IFMXMouseService>(fmx::kMouseServiceName).SetMousePos({ float(Value.X), float(Value.Y) });
}

// The mouse takes ownership of the new window and frees the old one. Passing the window it already
// holds returns early, because otherwise that window would be freed while it is still stored.
void TMouse::SetPanningWindow(TCustomPanningWindow* Value)
{
    if (Value == FPanningWindow)
        return;
    rtl::Free(std::exchange(FPanningWindow, Value));
}

void TMouse::CreatePanningWindow()
{
    // Nothing happens without a panning window class or a wheel, and any existing window is then
    // kept. Otherwise the old window is freed before the class function builds the new one.
    if (!FPanningWindowClass || !FWheelPresent)
        return;
    rtl::Free(std::exchange(FPanningWindow, nullptr));
    FPanningWindow = FPanningWindowClass();
}

TMouse& Mouse()
{
    // Built lazily, so the constructor's system queries run only when the mouse is first wanted.
    if (!mouse)
        mouse = std::make_unique<TMouse>();
    return *mouse;
}

void FinalizeMouse()
{
    // The remembered control is cleared here too, so no pointer to a freed control outlives the
    // unit.
    mouse.reset();
    captureControl = nullptr;
}

}
