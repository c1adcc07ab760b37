// VLMac.Forms, the screen (Forms.Screen.cpp): the VCL members of the platform
// application, screen and forms.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/String.h"
#include "vlmac/MacOS/Forms.Form.h"
#include "vlmac/MacOS/Forms.Monitors.h"
#include "vlmac/MultiMon.h"

#include <functional>

namespace vlmac {

using TApplicationFileOpenEvent = std::function<bool(const rtl::String& FileName)>;
using TApplicationFormCreateEvent = std::function<void(fmx::TCommonCustomForm* Form)>;
using TGetHandleEvent = std::function<void(HWND& Handle)>;

// The VCL members of the platform application.
struct ApplicationHelper {
    static inline TShortCutEvent OnShortCut;
    static inline TGetHandleEvent OnGetActiveFormHandle;
    static inline TApplicationFileOpenEvent OnFileOpen;
    static inline TApplicationFormCreateEvent OnFormCreate;
    static inline bool PresentationOptionsActive = false;
    static inline bool MainFormOnTaskBar = false;
    static inline bool RightToLeftReading = false;

    // OnShortCut, then the main form's shortcut test while its window takes input.
    static bool IsShortCut(TWMKey& Message);
    // Presents the active form's window (there is no other application to leave).
    static void ForceBringToFront();
    static void BringToFront();
    static void Restore();
    // Keeps the value; there is no dock or menu bar to hide here.
    static void SetPresentationOptions(bool Value);
    // Some window of the application has the keyboard focus.
    static bool GetActive();
    static bool HelpContext(int) { return false; }
    static bool UseRightToLeftReading();
    static void CancelHint() { }
    static void NormalizeTopMosts() { }
    static void RestoreTopMosts() { }
    static HWND ActiveFormHandle();
    static HWND MainFormHandle();
    // The platform style manager's active style: the registered styles found by name
    // through its FindStyleResource.
    static fmx::TFmxObject* GetActiveStyle();
    // The platform's request to open a file: OnFileOpen's answer, else false; an
    // exception from the callback goes to the application's handling and answers false.
    // Nothing on this system calls it.
    static bool OpenFile(const rtl::String& FileName);
};

// The VCL members of the platform screen.
struct TScreenHelper {
    static void SetCursor(TCursor Value);
    static TCursor GetCursor() { return FCursor; }
    static int CursorCount() { return FCursorCount; }
    static HCURSOR GetCursors(int Index);
    static void SetCursors(int Index, HCURSOR Handle);
    static int MonitorCount();
    // EListError (the run-time library's list-index error) for an index outside the list.
    static IMonitorPtr Monitors(int Index);
    static IMonitorPtr PrimaryMonitor();
    static IMonitorPtr MonitorFromPoint(const rtl::TPoint& Point, TMonitorDefaultTo Default = TMonitorDefaultTo::mdNearest);
    static IMonitorPtr MonitorFromRect(const rtl::TRect& Rect, TMonitorDefaultTo Default = TMonitorDefaultTo::mdNearest);
    static IMonitorPtr MonitorFromWindow(HWND Handle, TMonitorDefaultTo Default = TMonitorDefaultTo::mdNearest);
    static IMonitorPtr MainScreenMonitor();
    static rtl::TRect WorkAreaRect();
    static int WorkAreaLeft() { return WorkAreaRect().Left; }
    static int WorkAreaTop() { return WorkAreaRect().Top; }
    static int WorkAreaWidth() { return WorkAreaRect().Width(); }
    static int WorkAreaHeight() { return WorkAreaRect().Height(); }
    static int Width();
    static int Height();
    static int DesktopLeft();
    static int DesktopTop();
    static int DesktopWidth();
    static int DesktopHeight();
    static rtl::TRect DesktopRect();
    static int PixelsPerInch() { return FPixelsPerInch; }
    static rtl::String DefaultIme() { return {}; }
    static TFont* IconFont();
    static TFont* HintFont();
    static void SetHintFont(TFont* Value) { HintFont()->Assign(Value); }
    // The installed font families, sorted.
    static rtl::TStringList* Fonts();
    // The form whose native window has the keyboard focus, or nullptr.
    static fmx::TCommonCustomForm* GetKeyWindowForm();
    static TForm* ActiveVclForm();
    static void SetPresentationOptions(bool) { }

    static inline TCursor FCursor = 0;
    static inline int FCursorCount = 0;
    static inline int FPixelsPerInch = 96;
    static inline HCURSOR FDefaultCursor = 0;
};

// The VCL members of the platform forms.
struct TFormHelper {
    // The form's native window and its drawing area (GtkWindow, GtkDrawingArea), or
    // nullptr without one.
    static void* NSWin(const fmx::TCommonCustomForm& Form);
    static void* NSView(const fmx::TCommonCustomForm& Form);
    // The monitor holding the centre of the form's window, else monitor 0.
    static IMonitorPtr Monitor(const fmx::TCommonCustomForm& Form);
};
struct TCustomFormHelper {
    static HWND Handle(fmx::TCommonCustomForm& Form);
};

}
