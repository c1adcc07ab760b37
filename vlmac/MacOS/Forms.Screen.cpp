// [screen] The application, screen and form helpers, monitors, the controls layer's
// services for the system layer, and the forms unit's start-up and shut-down.
#include "vlmac/MacOS/Forms.h"

#include "platform/fmx/Application.h"
#include "platform/native/Window.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Encoding.h"
#include "platform/text/FontLibrary.h"
#include "vlmac/AppEvnts.h"

#include <memory>

namespace vlmac {

namespace {

// The screen's cursors by index, the newest first.
struct TCursorRec {
    // The TCursor value this handle answers to; GetCursors looks entries up by it and SetCursors
    // replaces them by it.
    int Index;
    HCURSOR Handle;
};
// A function-local static, so the list exists on first use whatever the order of static
// initialisation; InitializeForms fills it and FinalizeForms destroys its handles and empties it.
std::vector<TCursorRec>& cursorList()
{
    static std::vector<TCursorRec> list;
    return list;
}

// Created on first use by TScreenHelper::Fonts, IconFont and HintFont, and deleted and reset to
// nullptr by FinalizeForms.
rtl::TStringList* fontList = nullptr;
TFont* iconFont = nullptr;
TFont* hintFont = nullptr;

// Builds a new TMonitor from entry index and numbers it by its position in the list. An index
// outside the list gives nullptr instead of an error, so callers that allow for no monitor can
// pass it on; with two monitors, index 2 gives nullptr.
IMonitorPtr monitorOf(const std::vector<TMonitorInfo>& monitors, int index)
{
    if (index < 0 || index >= int(monitors.size()))
        return nullptr;
    const TMonitorInfo& m = monitors[size_t(index)];
    return std::make_shared<TMonitor>(m.Bounds, m.WorkArea, m.Primary, index);
}

// Maps the enumeration to the MONITOR_DEFAULTTO flag; mdNearest, and any value the switch does not
// name, fall through to the nearest-monitor flag.
DWORD flagOf(TMonitorDefaultTo Default)
{
    switch (Default) {
    case TMonitorDefaultTo::mdNull: return MONITOR_DEFAULTTONULL;
    case TMonitorDefaultTo::mdPrimary: return MONITOR_DEFAULTTOPRIMARY;
    case TMonitorDefaultTo::mdNearest: break;
    }
    return MONITOR_DEFAULTTONEAREST;
}

// Treats the monitor handle as a one-based position in MonitorList, so handle 1 gives entry 0 and
// a zero handle gives nullptr.
IMonitorPtr monitorOfHandle(HMONITOR handle)
{
    return handle == 0 ? nullptr : monitorOf(MonitorList(), int(handle) - 1);
}

// The cursors of the indices -22 .. -2, in that order. Those of -17 .. -12 are the
// program's own pictures; LoadCursorW finds them by id like the system's.
struct TCursorId {
    int Index;
    uintptr_t Id;
};
// Listed from -22 to -2; InitializeForms inserts each entry at the front of the cursor list, so -2
// ends up first.
constexpr TCursorId kCursorIds[] = {
    { -22, 0x7F86 },   // crSizeAll
    { -21, 0x7F89 },   // crHandPoint
    { -20, 0x7F8B },   // crHelp
    { -19, 0x7F8A },   // crAppStart
    { -18, 0x7F88 },   // crNo
    { -17, 0x7FFA },   // crSQLWait
    { -16, 0x7FFB },   // crMultiDrag
    { -15, 0x7FFC },   // crVSplit
    { -14, 0x7FFD },   // crHSplit
    { -13, 0x7FFF },   // crNoDrop
    { -12, 0x7FFE },   // crDrag
    { -11, 0x7F02 },   // crHourGlass
    { -10, 0x7F04 },   // crUpArrow
    { -9, 0x7F84 },    // crSizeWE
    { -8, 0x7F82 },    // crSizeNWSE
    { -7, 0x7F85 },    // crSizeNS
    { -6, 0x7F83 },    // crSizeNESW
    { -5, 0x7F86 },    // crSize
    { -4, 0x7F01 },    // crIBeam
    { -3, 0x7F03 },    // crCross
    { -2, 0x7F00 },    // crArrow
};
// Keeps the table at one entry for each index from -22 to -2.
static_assert(std::size(kCursorIds) == 21);

// What the system layer asks of the forms and controls above it.
class TControlServicesImpl final : public IControlServices {
public:
    // The events object is created with no owner and is handed to the caller through the
    // unique_ptr; the idle handler is set before the return, so it is in place as soon as the
    // caller has the object.
    std::unique_ptr<rtl::TObject> CreateApplicationEvents(const fmx::TIdleEvent& onIdle) override
    {
        auto* events = rtl::New<TApplicationEvents>(nullptr);
        events->SetOnIdle(onIdle);
        return std::unique_ptr<rtl::TObject>(events);
    }
    fmx::TCommonCustomForm* GetParentForm(fmx::TControl* control, bool topForm) override
    {
        return vlmac::GetParentForm(control, topForm);
    }
    // Dereferences form, so the caller must pass a form and not nullptr.
    HWND FormHandle(fmx::TCommonCustomForm* form) override { return TCustomFormHelper::Handle(*form); }
    void SetScreenCursor(int16_t cursor) override { TScreenHelper::SetCursor(cursor); }
    int16_t GetScreenCursor() override { return TScreenHelper::GetCursor(); }
};

// InitializeForms installs this instance, and the service it replaced is kept in previousServices
// so that FinalizeForms can put it back.
TControlServicesImpl controlServices;
IControlServices* previousServices = nullptr;

// What the controls ask of the forms unit.
class TFormServicesImpl final : public IFormServices {
public:
    bool IsApplicationShortCut(TWMKey& Message) override { return ApplicationHelper::IsShortCut(Message); }
    HCURSOR ScreenCursor(int Index) override { return TScreenHelper::GetCursors(Index); }
    TFont* IconFont() override { return TScreenHelper::IconFont(); }
};

// Installed and restored the same way as controlServices, with previousFormServices holding the
// replaced one.
TFormServicesImpl formServices;
IFormServices* previousFormServices = nullptr;

}

// ---- ApplicationHelper -----------------------------------------------------------------

void ApplicationHelper::ForceBringToFront()
{
    // There is no other application to leave behind: the active form's window comes
    // to the front.
    if (fmx::TCommonCustomForm* form = fmx::Screen().GetActiveForm())
        form->Activate();
    else if (fmx::TCommonCustomForm* main = fmx::Application().GetMainForm())
        main->Activate();
}

void ApplicationHelper::BringToFront()
{
    // The same as ForceBringToFront: the active form, else the main form, is activated.
    ForceBringToFront();
}

void ApplicationHelper::Restore()
{
    // Only a visible main form is activated; a hidden or missing main form is left as it is.
    if (fmx::TCommonCustomForm* main = fmx::Application().GetMainForm())
        if (main->GetVisible())
            main->Activate();
}

void ApplicationHelper::SetPresentationOptions(bool Value)
{
    // Only the flag changes, and an unchanged value returns early.
    if (Value == PresentationOptionsActive)
        return;
    PresentationOptionsActive = Value;
}

bool ApplicationHelper::GetActive()
{
    return fmx::Screen().GetActiveForm() != nullptr;
}

fmx::TFmxObject* ApplicationHelper::GetActiveStyle()
{
    return fmx::TStyleManager::ActiveStyle();
}

bool ApplicationHelper::UseRightToLeftReading()
{
    // Needs both the application's flag and a Middle East system locale.
    return RightToLeftReading && rtl::SysLocaleMiddleEast();
}

HWND ApplicationHelper::ActiveFormHandle()
{
    HWND handle = 0;
    // The handler may put a handle into its reference argument; when there is no handler, or it
    // leaves 0, the system's active window is used.
    if (OnGetActiveFormHandle)
        OnGetActiveFormHandle(handle);
    return handle != 0 ? handle : GetActiveWindow();
}

HWND ApplicationHelper::MainFormHandle()
{
    fmx::TCommonCustomForm* main = fmx::Application().GetMainForm();
    // 0 when the application has no main form.
    return main ? TCustomFormHelper::Handle(*main) : 0;
}

bool ApplicationHelper::OpenFile(const rtl::String& FileName)
{
    if (!OnFileOpen)
        return false;
    // An exception is not passed back to the platform caller: it goes to HandleException with no
    // sender, and the request answers false.
    try {
        return OnFileOpen(FileName);
    } catch (...) {
        fmx::Application().HandleException(nullptr);
        return false;
    }
}

// ---- TScreenHelper ---------------------------------------------------------------------

void TScreenHelper::SetCursor(TCursor Value)
{
    // The system cursor is only set when the value changes, but FCursorCount grows on every call,
    // including repeats of the same value, so it counts calls rather than changes.
    if (Value != FCursor) {
        FCursor = Value;
        vlmac::SetCursor(GetCursors(Value));
    }
    ++FCursorCount;
}

HCURSOR TScreenHelper::GetCursors(int Index)
{
    // crNone means no cursor. Any index not in the list gets FDefaultCursor, and since the list
    // holds at most one entry per index, the first match is the only one.
    if (Index == fmx::crNone)
        return 0;
    for (const TCursorRec& rec : cursorList())
        if (rec.Index == Index)
            return rec.Handle;
    return FDefaultCursor;
}

void TScreenHelper::SetCursors(int Index, HCURSOR Handle)
{
    // crDefault replaces the fallback cursor instead of going into the list; a null handle sets
    // the fallback back to the system arrow.
    if (Index == fmx::crDefault) {
        FDefaultCursor = Handle ? Handle : LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW));
        return;
    }
    if (Index == fmx::crNone)
        return;
    std::vector<TCursorRec>& list = cursorList();
    // Any entry already held for the index is destroyed and removed first, so the list keeps at
    // most one entry per index; a null Handle only removes it.
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Index == Index) {
            DestroyCursor(it->Handle);
            list.erase(it);
            break;
        }
    if (Handle)
        list.insert(list.begin(), { Index, Handle });
}

int TScreenHelper::MonitorCount()
{
    return int(MonitorList().size());
}

IMonitorPtr TScreenHelper::Monitors(int Index)
{
    // The list is read once, so the bounds check and the lookup see the same entries.
    const std::vector<TMonitorInfo> monitors = MonitorList();
    // An index outside the list is the caller's error; it never reads outside.
    if (Index < 0 || Index >= int(monitors.size()))
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
    return monitorOf(monitors, Index);
}

IMonitorPtr TScreenHelper::PrimaryMonitor()
{
    // The first entry flagged primary wins; with none flagged it is entry 0, and an empty list
    // gives nullptr through monitorOf.
    const std::vector<TMonitorInfo> monitors = MonitorList();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Primary)
            return monitorOf(monitors, int(i));
    return monitorOf(monitors, 0);
}

IMonitorPtr TScreenHelper::MonitorFromPoint(const rtl::TPoint& Point, TMonitorDefaultTo Default)
{
    // With mdNull and a point off every display, the lookup returns a zero handle, which becomes
    // nullptr.
    return monitorOfHandle(vlmac::MonitorFromPoint(Point, flagOf(Default)));
}

IMonitorPtr TScreenHelper::MonitorFromRect(const rtl::TRect& Rect, TMonitorDefaultTo Default)
{
    return monitorOfHandle(vlmac::MonitorFromRect(Rect, flagOf(Default)));
}

IMonitorPtr TScreenHelper::MonitorFromWindow(HWND Handle, TMonitorDefaultTo Default)
{
    return monitorOfHandle(vlmac::MonitorFromWindow(Handle, flagOf(Default)));
}

IMonitorPtr TScreenHelper::MainScreenMonitor()
{
    const std::vector<TMonitorInfo> monitors = MonitorList();
    if (monitors.empty())
        return nullptr;
    // The main screen is the primary display.
    size_t main = 0;
    // main stays 0 when no entry is flagged primary.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Primary) {
            main = i;
            break;
        }
    int num = -1;
    // The number given is that of the first entry whose bounds equal the chosen one's, so two
    // entries with equal bounds share the lower number; the search always at least finds main
    // itself.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].Bounds == monitors[main].Bounds) {
            num = int(i);
            break;
        }
    return std::make_shared<TMonitor>(monitors[main].Bounds, monitors[main].WorkArea, monitors[main].Primary, num);
}

rtl::TRect TScreenHelper::WorkAreaRect()
{
    IMonitorPtr main = MainScreenMonitor();
    // An empty TRect when there are no monitors.
    return main ? main->WorkareaRect() : rtl::TRect();
}

int TScreenHelper::Width()
{
    // Width and Height are the primary screen's size, while the Desktop members give the virtual
    // screen that spans all monitors.
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreenHelper::Height()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

int TScreenHelper::DesktopLeft()
{
    return GetSystemMetrics(SM_XVIRTUALSCREEN);
}

int TScreenHelper::DesktopTop()
{
    return GetSystemMetrics(SM_YVIRTUALSCREEN);
}

int TScreenHelper::DesktopWidth()
{
    return GetSystemMetrics(SM_CXVIRTUALSCREEN);
}

int TScreenHelper::DesktopHeight()
{
    return GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

rtl::TRect TScreenHelper::DesktopRect()
{
    const int left = DesktopLeft();
    const int top = DesktopTop();
    // TRect takes left, top, right, bottom: with a left of -1920 and a width of 3840, the right
    // edge is 1920.
    return { left, top, left + DesktopWidth(), top + DesktopHeight() };
}

TFont* TScreenHelper::IconFont()
{
    // Created empty on the first call and kept until FinalizeForms; nothing here fills it from the
    // system.
    if (!iconFont)
        iconFont = new TFont();
    return iconFont;
}

TFont* TScreenHelper::HintFont()
{
    if (!hintFont)
        hintFont = new TFont();
    return hintFont;
}

rtl::TStringList* TScreenHelper::Fonts()
{
    if (!fontList) {
        // The unique_ptr owns the list while the families are added, and fontList takes it only
        // when it is complete, so an exception leaves fontList null and the next call builds it
        // again. Sorting is switched on before the adds, so each Add keeps the order.
        auto list = std::make_unique<rtl::TStringList>();
        list->SetSorted(true);
        for (const rtl::String& family : text::FamilyNames(text::FontLibrary::Instance().Config()))
            list->Add(family);
        fontList = list.release();
    }
    return fontList;
}

fmx::TCommonCustomForm* TScreenHelper::GetKeyWindowForm()
{
    fmx::TScreen& screen = fmx::Screen();
    // Returns the first form, in the screen's order, whose native window is active; forms without
    // a handle are skipped.
    for (int i = 0; i < screen.FormCount(); ++i) {
        fmx::TCommonCustomForm* form = screen.Forms(i);
        if (form->GetHandle() && form->GetHandle()->Wnd().IsActive())
            return form;
    }
    return nullptr;
}

TForm* TScreenHelper::ActiveVclForm()
{
    // nullptr when there is no key form or it is not a TForm.
    return dynamic_cast<TForm*>(GetKeyWindowForm());
}

// ---- TFormHelper -----------------------------------------------------------------------

void* TFormHelper::NSWin(const fmx::TCommonCustomForm& Form)
{
    // nullptr while the form has no handle.
    return Form.GetHandle() ? Form.GetHandle()->Wnd().GtkHandle() : nullptr;
}

void* TFormHelper::NSView(const fmx::TCommonCustomForm& Form)
{
    return Form.GetHandle() ? Form.GetHandle()->Wnd().AreaWidget() : nullptr;
}

IMonitorPtr TFormHelper::Monitor(const fmx::TCommonCustomForm& Form)
{
    // Uses the native window's bounds when there is a handle, else the form's own bounds. A frame
    // of (100, 50, 900, 650) gives a centre of (500, 350). The test is half-open, so a centre on a
    // shared edge belongs to the monitor to its right or below.
    const rtl::TRect frame = Form.GetHandle() ? Form.GetHandle()->Wnd().GetBounds() : Form.GetBoundsRect();
    const rtl::TPoint centre { frame.Left + frame.Width() / 2, frame.Top + frame.Height() / 2 };
    const std::vector<TMonitorInfo> monitors = MonitorList();
    for (size_t i = 0; i < monitors.size(); ++i) {
        const rtl::TRect& b = monitors[i].Bounds;
        if (centre.X >= b.Left && centre.X < b.Right && centre.Y >= b.Top && centre.Y < b.Bottom)
            return monitorOf(monitors, int(i));
    }
    // A centre off every monitor gives monitor 0, or nullptr when the list is empty.
    return monitorOf(monitors, 0);
}

HWND TCustomFormHelper::Handle(fmx::TCommonCustomForm& Form)
{
    // Forms that implement IVclForm give their own handle; any other form is mapped through
    // ObjectToHWND.
    if (auto* form = dynamic_cast<IVclForm*>(&Form))
        return form->GetHandle();
    return ObjectToHWND(&Form);
}

// ---- Unit ------------------------------------------------------------------------------

void InitializeForms()
{
    // Makes sure the platform screen exists before the cursors and metrics are set up.
    fmx::Screen();
    TScreenHelper::FDefaultCursor = LoadCursorW(0, MAKEINTRESOURCE(IDC_ARROW));
    // Each entry goes in at the front, leaving the list from -2 to -22.
    for (const TCursorId& cursor : kCursorIds)
        cursorList().insert(cursorList().begin(), { cursor.Index, LoadCursorW(0, MAKEINTRESOURCE(cursor.Id)) });
    TScreenHelper::FCursor = 0;
    TScreenHelper::FCursorCount = 0;
    const HDC dc = GetDC(0);
    // The screen's vertical logical pixels per inch; the device context is released right after.
    TScreenHelper::FPixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(0, dc);
    ApplicationHelper::RightToLeftReading = false;
    // The class group is started and activated before TForm is grouped with TVclControl and
    // registered.
    rtl::StartClassGroup(TVclControl::StaticClassType());
    rtl::ActivateClassGroup(TVclControl::StaticClassType());
    rtl::GroupDescendentsWith(TForm::StaticClassType(), TVclControl::StaticClassType());
    rtl::RegisterClass(TForm::StaticClassType());
    // The containers that form resources name.
    rtl::RegisterClasses({ TScrollBox::StaticClassType(), TFrame::StaticClassType() });
    // The replaced services are kept so FinalizeForms can restore them.
    previousServices = SetControlServices(&controlServices);
    previousFormServices = SetFormServices(&formServices);
    RegisterFrameStyle(true);
    RegisterScrollBoxStyle(true);
}

void FinalizeForms()
{
    // Undoes InitializeForms in reverse: styles, classes and services first, then the objects this
    // unit created.
    RegisterScrollBoxStyle(false);
    RegisterFrameStyle(false);
    rtl::UnRegisterClass(TFrame::StaticClassType());
    rtl::UnRegisterClass(TScrollBox::StaticClassType());
    SetFormServices(previousFormServices);
    previousFormServices = nullptr;
    SetControlServices(previousServices);
    previousServices = nullptr;
    // std::exchange clears each pointer as it is deleted, so a later Fonts, IconFont or HintFont
    // call creates a new object.
    delete std::exchange(fontList, nullptr);
    delete std::exchange(iconFont, nullptr);
    delete std::exchange(hintFont, nullptr);
    // Cursors live until the program ends (DestroyCursor keeps them); the list goes.
    for (const TCursorRec& rec : cursorList())
        DestroyCursor(rec.Handle);
    cursorList().clear();
    // Clears the callbacks so none is left set after the unit shuts down.
    ApplicationHelper::OnFileOpen = nullptr;
    ApplicationHelper::OnFormCreate = nullptr;
    ApplicationHelper::OnShortCut = {};
    ApplicationHelper::OnGetActiveFormHandle = nullptr;
}

}
