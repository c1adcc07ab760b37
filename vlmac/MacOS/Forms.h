// VLMac.Forms: the forms unit.
//
// Section index (sources by topic, same header):
//   [helpers]   parent form, accelerators, shift states         Forms.cpp
//   [form]      TForm: properties, streaming, handle, modal      Forms.Form.cpp
//   [input]     key chain, shortcuts, wheel, drop, tab order     Forms.Input.cpp
//   [screen]    application and screen helpers, monitors, unit   Forms.Screen.cpp
//   [frames]    scrolling windowed control, scroll-bar objects, frames  Forms.Frames.cpp
//   [scrollbox] scroll box, its content and its scrolling calculator    Forms.ScrollBox.cpp
#pragma once

#include "platform/fmx/Forms.h"
#include "platform/fmx/Forward.h"
#include "platform/fmx/InertialMovement.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/String.h"
#include "vlmac/Controls.h"
#include "vlmac/Messages.h"
#include "vlmac/MultiMon.h"

#include <cstdint>
#include <functional>

namespace vlmac {


using fmx::TShiftState;

// The platform form a control sits on: with TopForm the object at the top of its parent
// chain, else the first platform form up the chain; nullptr when that object is no
// platform form. A control being designed always looks for the nearest form.
fmx::TCustomForm* GetParentForm(fmx::TFmxObject* Control, bool TopForm = true);

// The caption's hotkey character is the character of the virtual key VK, compared
// without regard to case. A caption without hotkey never matches.
bool IsAccel(uint16_t VK, rtl::StringView Str);

// The mouse-key word of a mouse message (MK_LBUTTON 0x01, MK_RBUTTON 0x02, MK_SHIFT 0x04,
// MK_CONTROL 0x08, MK_MBUTTON 0x10, then 0x20 Command, 0x40 Alt, 0x80 touch, 0x100 pen,
// 0x200 double click, 0x400 horizontal) as a shift state; ssAlt also when the Alt key is
// down now.
TShiftState KeysToShiftState(uint16_t Keys);
// The shift state as a mouse-key word (the reverse of the table above).
uint16_t ShiftStateToKeys(TShiftState Shift);
// The modifier keys down now (GetKeyState): Shift, Ctrl (the Super key here), Alt and
// Command (the Ctrl key here).
TShiftState GetShiftState();

}

namespace vlmac {

// ---- [form] ----------------------------------------------------------------------------

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
using TScrollBarInc = int;

enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum class TPosition : uint8_t {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
enum class TPopupMode : uint8_t { pmNone, pmAuto, pmExplicit };
enum class TDefaultMonitor : uint8_t { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
enum class TPrintScale : uint8_t { poNone, poProportional, poPrintToFit };
enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TWindowAnimationBehavior : uint8_t { Default, Reserved1, None, DocumentWindow, UtilityWindow, AlertPanel };

using TShortCutEvent = rtl::TEvent<void(TWMKey& Msg, bool& Handled)>;
using THelpEvent = rtl::TEvent<bool(WORD Command, intptr_t Data, bool& CallHelp)>;
using fmx::TCloseAction;
using fmx::TCloseEvent;
using fmx::TCloseQueryEvent;

class TMainMenu;

// The VCL-style form over the platform form: a window handle of the window table, the
// VCL form-file properties, border styles and positions mapped onto the platform's,
// VCL-style events, size constraints, menus, tab order and shortcut dispatch.
class TForm : public fmx::TForm, public IVclForm {
    RTL_CLASS(TForm, fmx::TForm)
public:
    // Reads the form resource named after the class (the library's TForm itself reads
    // none).
    explicit TForm(rtl::TComponent* AOwner);
    // Reads no resource.
    TForm(rtl::TComponent* AOwner, fmx::TCreateNew);
    ~TForm() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void InitializeNewForm() override;
    rtl::TClass ResourceRootClass() const override { return TForm::StaticClassType(); }
    void Dispatch(TMessage& Message) override;

    // ---- Window handle
    HWND GetHandle() override;
    void HandleNeeded();
    bool HandleAllocated() const { return FHandle != 0; }
    virtual void CreateHandle();
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWindowHandle(const TCreateParams& Params);
    // Destroys the window handle; raises the last OS error when DestroyWindow fails.
    void DestroyHandle();

    // ---- New virtual operations
    virtual void DoPaint();
    virtual rtl::TPoint GetClientSize() { return { GetWidth(), GetHeight() }; }
    virtual void DoCreate();
    // Prepares the form (capture, maximized state), then runs the platform's modal loop.
    virtual int ShowModal();

    bool CloseQuery() override;
    void Recreate() override;
    void Loaded() override;
    void DefineProperties(rtl::TFiler& Filer) override;
    // What the form's resource holds: its components that sit on no control, then the
    // controls on the form that it owns, each with its own children.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

    // ---- Properties
    TFormBorderStyle GetBorderStyle() const;
    void SetBorderStyle(TFormBorderStyle Value);
    TPosition GetPosition() const;
    void SetPosition(TPosition Value);
    int GetPixelsPerInch() const;
    void SetPixelsPerInch(int Value);
    bool GetScaled() const { return FPixelsPerInch != 0; }
    void SetScaled(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value) { FParentFont = Value; }
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    TSizeConstraints* GetConstraints() const { return FConstraints; }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    bool GetAlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value);
    int GetAlphaBlendValue() const { return FAlphaBlendValue; }
    void SetAlphaBlendValue(int Value);
    TMainMenu* GetMenu() const { return FMenu; }
    // Shows the main menu as the window's menu bar (not on a dialog-style form, nor
    // while the menu merges automatically); nullptr removes the bar.
    void SetMenu(TMainMenu* Value);
    TPopupMode GetPopupMode() const { return FPopupMode; }
    void SetPopupMode(TPopupMode Value) { FPopupMode = Value; }
    fmx::TCustomForm* GetPopupParent() const { return FPopupParent; }
    void SetPopupParent(fmx::TCustomForm* Value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    int GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    // VCL form values that have nothing to act on here: read, kept and written back.
    TFormStyle GetFormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value) { FFormStyle = Value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value) { FBorderWidth = Value; }
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value) { FCtl3D = Value; }
    TMargins* GetMargins() const { return FMargins; }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    // The icon's bytes as the form resource holds them ("Icon.Data").
    const std::string& GetIconData() const { return FIconData; }
    TDefaultMonitor GetDefaultMonitor() const { return FDefaultMonitor; }
    void SetDefaultMonitor(TDefaultMonitor Value) { FDefaultMonitor = Value; }
    TPrintScale GetPrintScale() const { return FPrintScale; }
    void SetPrintScale(TPrintScale Value) { FPrintScale = Value; }
    TAlignLayout GetAlign() const { return FAlign; }
    void SetAlign(TAlignLayout Value) { FAlign = Value; }
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    TCursor GetCursor() const { return FPlatformCursor; }
    void SetCursor(TCursor) { }
    // Stored only: no window animation here.
    TWindowAnimationBehavior GetAnimationBehavior() const { return FAnimationBehavior; }
    void SetAnimationBehavior(TWindowAnimationBehavior Value) { FAnimationBehavior = Value; }
    bool GetShowing() const;
    bool GetIsControl() const { return FIsControl; }
    int GetTextHeight() const { return FTextHeight; }
    rtl::TPoint GetDesignSize() const { return FDesignSize; }
    TScalingFlags GetScalingFlags() const { return FScalingFlags; }
    int GetCurrentPPI() const { return FCurrentPPI; }
    TControlState GetControlState() const { return FControlState; }
    // The native window's frame, screen coordinates with the origin top left.
    rtl::TRect GetOSXBounds() const;
    void SetOSXBounds(const rtl::TRect& Value);
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void DisableAlign();
    void EnableAlign();

    // ---- Operations
    // The message to each child (and their children) until one answers it.
    void Broadcast(TMessage& Message);
    // CM_CANCELMODE to the active control of the active form.
    void SendCancelMode(TVclControl* Sender);
    void Refresh();
    UINT DrawTextBiDiModeFlagsReadingOnly() const { return 0; }
    // The control after (or before) CurControl in tab order that can take the focus.
    fmx::TControl* FindNextControl(fmx::TControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(fmx::TControl* CurControl, bool GoForward, bool CheckTabStop);
    // Tab list entries (the platform's), children right after their container.
    virtual void GetTabOrderList(rtl::TList* List);
    // Windowed and platform children in the order they were added.
    const std::vector<fmx::TFmxObject*>& TabList() const { return FTabList; }

    // ---- Dynamic operations (plain virtuals)
    virtual void ChangeScale(int, int) { }
    virtual void Activate();
    virtual void Deactivate();
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos);
    virtual bool IsShortCut(TWMKey& Message);
    virtual void FlipChildren(bool) { }
    virtual bool CanFocus() { return true; }
    virtual void KeyPress(char16_t& Key);
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);

    // ---- File drop from a drag session over the form
    // Copy when the data has files and the form's window accepts dropped files; the drop
    // then sends the form WM_DROPFILES. The controls get the drag steps after.
    void DragOver(const fmx::TDragObject& Data, const rtl::TPointF& Point, fmx::TDragOperation& Operation) override;
    void DragDrop(const fmx::TDragObject& Data, const rtl::TPointF& Point) override;

    // ---- Events
    const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { FOnKeyDown = e; }
    const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { FOnKeyUp = e; }
    const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& e) { FOnKeyPress = e; }
    const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
    const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }
    const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& e) { FOnMouseMove = e; }
    const TMouseWheelEvent& GetOnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(const TMouseWheelEvent& e) { FOnMouseWheel = e; }
    const TMouseWheelUpDownEvent& GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
    void SetOnMouseWheelUp(const TMouseWheelUpDownEvent& e) { FOnMouseWheelUp = e; }
    const TMouseWheelUpDownEvent& GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
    void SetOnMouseWheelDown(const TMouseWheelUpDownEvent& e) { FOnMouseWheelDown = e; }
    const TMouseWheelEvent& GetOnMouseHWheel() const { return FOnMouseHWheel; }
    void SetOnMouseHWheel(const TMouseWheelEvent& e) { FOnMouseHWheel = e; }
    const rtl::TNotifyEvent& GetOnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(const rtl::TNotifyEvent& e) { FOnMouseLeave = e; }
    const rtl::TNotifyEvent& GetOnPaint() const { return FOnPaintVcl; }
    void SetOnPaint(const rtl::TNotifyEvent& e) { FOnPaintVcl = e; }
    const rtl::TNotifyEvent& GetOnActivate() const { return FOnActivateVcl; }
    void SetOnActivate(const rtl::TNotifyEvent& e) { FOnActivateVcl = e; }
    const rtl::TNotifyEvent& GetOnDeactivate() const { return FOnDeactivateVcl; }
    void SetOnDeactivate(const rtl::TNotifyEvent& e) { FOnDeactivateVcl = e; }
    const TShortCutEvent& GetOnShortCut() const { return FOnShortCut; }
    void SetOnShortCut(const TShortCutEvent& e) { FOnShortCut = e; }

    int WheelAccumulator() const { return FWheelAccumulator; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    void PreloadProperties(fmx::TPreloadedProperties& Properties) override;
    void NativeHandleCreated() override;
    void NativeHandleDestroying() override;
    void DoShow() override;
    void DoHide() override;
    void DoAddObject(fmx::TFmxObject* Child) override;
    void DoRemoveObject(fmx::TFmxObject* Child) override;
    void PlatformPaint(fmx::TCanvas& Canvas, const fmx::TRectF& Rect) override;
    void PlatformMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void PlatformMouseMove(TShiftState Shift, float X, float Y) override;
    void PlatformMouseWheel(TShiftState Shift, int WheelDelta, float X, float Y) override;
    void PlatformMouseLeave() override;
    // The key chain; answers whether something used the key: a swallowing disabled form,
    // a shortcut, a key-preview handler stopping it, or the platform's key handling.
    bool PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
    void PlatformKeyUp(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;

    void WMDestroy(TMessage& Message);
    void WMMouseHWheel(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMIsShortCut(TMessage& Message);

private:
    void platformActivated(rtl::TObject*) { Activate(); }
    void platformDeactivated(rtl::TObject*) { Deactivate(); }
    void constraintsChanged(rtl::TObject*);
    void applyConstraints();
    void applyAlpha();
    void updatePresentation();
    bool coversScreen(const rtl::TRect& R) const;
    // The first responder is the form's own drawing area (not a hosted native widget).
    bool firstResponderIsForm() const;
    void componentWalk(rtl::TComponent* Component, TWMKey& Message, bool& Found);

    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TFormBorderStyle FBorderStyleField = TFormBorderStyle::bsSizeable;
    TFormStyle FFormStyle = TFormStyle::fsNormal;
    TDefaultMonitor FDefaultMonitor = TDefaultMonitor::dmActiveForm;
    TColor FColor = 0xFFFFFF;
    TMainMenu* FMenu = nullptr;
    int FPixelsPerInch = 0;
    TScalingFlags FScalingFlags = 0;
    bool FIsControl = false;
    int FTextHeight = 0;
    bool FParentFont = false;
    TFont* FFont = nullptr;
    bool FKeyPreview = false;
    TKeyPressEvent FOnKeyPress;
    TMouseWheelUpDownEvent FOnMouseWheelDown;
    TMouseWheelUpDownEvent FOnMouseWheelUp;
    TMouseWheelEvent FOnMouseWheel;
    TShortCutEvent FOnShortCut;
    int FWheelAccumulator = 0;
    int FWheelHAccumulator = 0;
    TPopupMode FPopupMode = TPopupMode::pmNone;
    fmx::TCustomForm* FPopupParent = nullptr;
    fmx::TCustomForm* FInternalPopupParent = nullptr;
    bool FShowHint = false;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TMouseMoveEvent FOnMouseMove;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    rtl::TNotifyEvent FOnPaintVcl;
    TMouseWheelEvent FOnMouseHWheel;
    rtl::TNotifyEvent FOnDeactivateVcl;
    bool FTabStop = false;
    rtl::TNotifyEvent FOnActivateVcl;
    bool FEnabled = true;
    TSizeConstraints* FConstraints = nullptr;
    uint16_t FAlignLevel = 0;
    rtl::TRect FOSXBounds;
    bool FAlphaBlend = false;
    uint8_t FAlphaBlendValue = 255;
    TPrintScale FPrintScale = TPrintScale::poProportional;
    TControlState FControlState = 0;
    int FHelpContext = 0;
    bool FAutoSize = false;
    bool FAutoScroll = false;
    int FBorderWidth = 0;
    bool FCtl3D = true;
    TMargins* FMargins = nullptr;
    std::string FIconData;
    std::vector<fmx::TFmxObject*> FTabList;
    rtl::TNotifyEvent FOnMouseLeave;
    bool FSavedCanClose = false;
    HWND FHandle = 0;
    TAlignLayout FAlign = TAlignLayout::None;
    bool FDoubleBuffered = false;
    rtl::TPoint FDesignSize;
    int FCurrentPPI = 96;
    TCursor FPlatformCursor = 0;
    TWindowAnimationBehavior FAnimationBehavior = TWindowAnimationBehavior::Default;
    // The caption that CreateParams hands out in its record.
    rtl::String FParamsCaption;
};

using TFormClass = TForm* (*)(rtl::TComponent* AOwner);

// The _DROPFILES block of a file drop: a 20-byte header (pFiles 20, the point, fNC 0,
// fWide set), each name in UTF-16 with its terminating zero, one more zero. The block
// is a GlobalAlloc block the receiver owns.
HGLOBAL MakeDropFilesBlock(const std::vector<rtl::String>& Files, const rtl::TPoint& Point);

// ---- [screen] --------------------------------------------------------------------------

// The monitor interface: one display's frame and work area (screen coordinates, origin
// at the top left as the window system gives them).
class IMonitor {
public:
    virtual ~IMonitor() = default;
    virtual int Left() const = 0;
    virtual int Height() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual rtl::TRect BoundsRect() const = 0;
    virtual rtl::TRect WorkareaRect() const = 0;
    // The window system's primary flag.
    virtual bool Primary() const = 0;
    virtual int MonitorNum() const = 0;
};
using IMonitorPtr = std::shared_ptr<IMonitor>;

class TMonitor final : public IMonitor {
public:
    TMonitor(const rtl::TRect& Bounds, const rtl::TRect& WorkArea, bool IsPrimary, int Num)
        : FBoundsRect(Bounds), FWorkAreaRect(WorkArea), FPrimary(IsPrimary), FMonitorNum(Num) { }
    int Left() const override { return FBoundsRect.Left; }
    int Height() const override { return FBoundsRect.Height(); }
    int Top() const override { return FBoundsRect.Top; }
    int Width() const override { return FBoundsRect.Width(); }
    rtl::TRect BoundsRect() const override { return FBoundsRect; }
    rtl::TRect WorkareaRect() const override { return FWorkAreaRect; }
    bool Primary() const override { return FPrimary; }
    int MonitorNum() const override { return FMonitorNum; }

private:
    rtl::TRect FBoundsRect;
    rtl::TRect FWorkAreaRect;
    bool FPrimary;
    int FMonitorNum;
};

enum class TMonitorDefaultTo : uint8_t { mdNearest, mdNull, mdPrimary };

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

// ---- [frames] --------------------------------------------------------------------------

enum class TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };
class TScrollingWinControl;

// The VCL settings of a scrolling control's bar. Its position is the platform scroll
// bar's of a scroll box; range, size, style and visibility are kept for the VCL
// interface and have no effect.
class TControlScrollBar : public rtl::TPersistent {
    RTL_CLASS(TControlScrollBar, rtl::TPersistent)
public:
    TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind);
    // From another scroll-bar object: Visible, Range, Position and Increment.
    void Assign(rtl::TPersistent* Source) override;
    // Only a scroll box's bars have a position: any other owner fails the assertion
    // "TScrollBox needed". Before the box has its platform bar (they come with its
    // style) a position written, or read from a form resource, is kept and read back,
    // and the box moves its bar there once the bar and the laid-out content exist.
    int GetPosition() const;
    void SetPosition(int Value);
    // The kept position goes to the platform bar, when there is one now.
    void ApplyKeptPosition();
    // Position when Visible, else 0.
    int ScrollPos() const;
    // False: no window here has the scroll-bar styles.
    bool IsScrollBarVisible() const;
    // A visible horizontal bar goes to Range (right-to-left bars) or 0.
    void ChangeBiDiPosition();
    // The owner's client extent in the bar's direction is smaller than Range.
    bool NeedsScrollBarVisible() const;

    TScrollBarKind GetKind() const { return FKind; }
    int GetButtonSize() const { return FButtonSize; }
    // 0: the system's size, for one update of the owner's bars.
    void SetButtonSize(int Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    // True also sets Color to white.
    void SetParentColor(bool Value);
    TScrollBarInc GetIncrement() const { return FIncrement; }
    void SetIncrement(TScrollBarInc Value) { FIncrement = Value; }
    TScrollBarInc GetPageIncrement() const { return FPageIncrement; }
    int GetMargin() const { return FMargin; }
    void SetMargin(int Value) { FMargin = WORD(Value); }
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value) { FSmooth = Value; }
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool Value) { FTracking = Value; }
    int GetThumbSize() const { return FThumbSize; }
    void SetThumbSize(int Value) { FThumbSize = Value; }
    int GetRange() const { return FRange; }
    int GetSize() const { return FSize; }
    TScrollBarStyle GetStyle() const { return FStyle; }
    bool GetVisible() const { return FVisible; }
    // Kept for the VCL interface: no effect.
    void SetRange(int) { }
    void SetSize(int) { }
    void SetStyle(TScrollBarStyle) { }
    void SetVisible(bool) { }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TScrollingWinControl* FControl;
    TScrollBarInc FIncrement = 8;
    TScrollBarInc FPageIncrement = 80;
    int FPosition = 0;   // the kept position while FPositionKept
    bool FPositionKept = false;
    int FRange = 0;
    int FCalcRange = 0;
    TScrollBarKind FKind;
    WORD FMargin = 0;
    bool FVisible = true;
    bool FTracking = false;
    bool FScaled = false;
    bool FSmooth = false;
    int FDelay = 10;
    int FButtonSize = 0;
    TColor FColor = 0xFFFFFF;
    bool FParentColor = true;
    int FSize = 0;
    int FThumbSize = 0;
    TScrollBarStyle FStyle = TScrollBarStyle::ssRegular;
    int FPageDiv = 12;
    int FLineDiv = 4;
    bool FUpdateNeeded = true;
};

// The VCL scrolling base: two scroll-bar objects and AutoScroll.
class TScrollingWinControl : public TWinControl {
    RTL_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(rtl::TComponent* AOwner);
    ~TScrollingWinControl() override;
    // Does nothing.
    virtual void AutoScrollInView(TVclControl*) { }
    // Asks each bar whether it is needed; the answers change nothing here.
    void UpdateScrollBars();
    bool GetAutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    TControlScrollBar* GetHorzScrollBar() const { return FHorzScrollBar; }
    void SetHorzScrollBar(TControlScrollBar* Value) { FHorzScrollBar->Assign(Value); }
    TControlScrollBar* GetVertScrollBar() const { return FVertScrollBar; }
    void SetVertScrollBar(TControlScrollBar* Value) { FVertScrollBar->Assign(Value); }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    void updateScrollBar(TControlScrollBar&, bool) { }

    bool FAutoScroll = false;
    TControlScrollBar* FHorzScrollBar = nullptr;
    TControlScrollBar* FVertScrollBar = nullptr;
    bool FUpdatingScrollBars = false;
};

// What the scroll box adds to the scrolling base: a border style and the bevel
// properties.
class TScrollBoxAdditions : public TScrollingWinControl {
    RTL_CLASS(TScrollBoxAdditions, TScrollingWinControl)
public:
    using TScrollingWinControl::TScrollingWinControl;
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value) { FBorderStyle = Value; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

// A form-like container read from a form resource of its own and placed on forms. A
// TFrame made directly is 320 x 240 and reads nothing; a subclass reads its resource
// (EResNotFound "Resource %s not found" without one).
class TCustomFrame : public TScrollingWinControl {
    RTL_CLASS(TCustomFrame, TScrollingWinControl)
public:
    explicit TCustomFrame(rtl::TComponent* AOwner);
    void AfterConstruction() override;
    void SetParent(fmx::TFmxObject* Value) override;
    rtl::String GetDefaultStyleLookupName() const override { return u"Framestyle"; }
    void PaintWindow(HDC) override { }
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
};
using TCustomFrameClass = rtl::TClass;

class TFrame : public TCustomFrame {
    RTL_CLASS(TFrame, TCustomFrame)
public:
    using TCustomFrame::TCustomFrame;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Registers (or removes) "Framestyle", the code-built style of frames.
void RegisterFrameStyle(bool Register);

// ---- [scrollbox] -----------------------------------------------------------------------

class TScrollBox;
}

namespace fmx {
class TScrollBar;
}

namespace vlmac {

// The control that holds a scroll box's children. The scroll box moves it under its
// viewport (the style's "content" object); it paints and is hit only inside the viewport.
class TScrollContent : public fmx::TContent {
    RTL_CLASS(TScrollContent, fmx::TContent)
public:
    // Belongs to a scroll box when AOwner is one.
    explicit TScrollContent(rtl::TComponent* AOwner);
    TScrollBox* ScrollBox() const { return FScrollBox; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    fmx::TControl* ObjectAtPoint(const fmx::TPointF& Absolute) override;
    // Realigns, then records the size it had.
    void Realign() override;
    // A child moved, was resized, shown, hidden or re-aligned: the scroll box measures its
    // content again (not while it lays the content out itself).
    void ChildPlaceChanged() override;
    fmx::TSizeF LastSize() const { return FLastSize; }

protected:
    // The viewport in the content's coordinates.
    fmx::TRectF GetClipRect() const override;
    void DoAddObject(fmx::TFmxObject* Child) override;
    void DoRemoveObject(fmx::TFmxObject* Child) override;

private:
    TScrollBox* FScrollBox = nullptr;
    bool FLocked = false;
    fmx::TSizeF FLastSize;
};

// The scroll box's inertial calculator: tells the scene when scrolling starts and
// stops, and lays the scroll box out again before it reports a change.
class TScrollCalculations : public fmx::TAniCalculations {
    RTL_CLASS(TScrollCalculations, fmx::TAniCalculations)
public:
    // AOwner must be a scroll box (EArgumentException otherwise).
    explicit TScrollCalculations(rtl::TPersistent* AOwner);
    TScrollBox* ScrollBox() const { return FScrollBox; }

protected:
    void DoStart() override;
    void DoStop() override;
    void DoChanged() override;

private:
    TScrollBox* FScrollBox;
};

using TPositionChangeEvent = rtl::TEvent<void(
    rtl::TObject* Sender, const fmx::TPointF& OldViewportPosition, const fmx::TPointF& NewViewportPosition,
    bool ContentSizeChanged)>;

// The scroll box: its children live in a content control that is moved under the
// viewport; the scroll bars and the size grip come from its style ("scrollboxstyle")
// and are painted above the content; an inertial calculator keeps the viewport's
// position. The VCL scroll-bar objects read and write their position through the
// platform bars.
class TScrollBox : public TScrollBoxAdditions {
    RTL_CLASS(TScrollBox, TScrollBoxAdditions)
public:
    enum class TPanDirection : uint8_t { pdUndecided, pdHorizontal, pdVertical, pdArbitrary };
    struct TScrollInfo {
        fmx::TScrollBar* Scroll = nullptr;
        TAlignLayout Align = TAlignLayout::None;
        fmx::TRectF Margins;
    };

    explicit TScrollBox(rtl::TComponent* AOwner);
    ~TScrollBox() override;
    // Makes the content and the calculator (CreateScrollContent, UpdateAniCalculations).
    void AfterConstruction() override;
    // Frees the content with the children.
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(rtl::TFiler& Filer) override;
    void Loaded() override;
    // A form resource holds the children of the content as the box's own.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    void Realign() override;
    // Subclasses too are drawn by "scrollboxstyle".
    rtl::String GetDefaultStyleLookupName() const override { return u"scrollboxstyle"; }

    // ---- New virtual operations, in slot order
    virtual bool IsAddToContent(fmx::TFmxObject* Obj);
    virtual void ContentAddObject(fmx::TFmxObject* Obj);
    virtual void ContentInsertObject(int Index, fmx::TFmxObject* Obj);
    virtual void ContentBeforeRemoveObject(fmx::TFmxObject*) { }
    virtual void ContentRemoveObject(fmx::TFmxObject* Obj);
    virtual void HScrollChange();
    virtual void VScrollChange();
    virtual void ViewportPositionChange(const fmx::TPointF& OldPosition, const fmx::TPointF& NewPosition,
        bool ContentSizeChanged);
    virtual bool IsOpaque() const { return false; }
    virtual TScrollContent* CreateScrollContent();
    virtual TScrollCalculations* CreateAniCalculations();
    virtual void DoUpdateAniCalculations(TScrollCalculations* Calculations);
    virtual fmx::TRectF CalcContentBounds();
    virtual void DoRealignContent(const fmx::TRectF& R);

    // ---- Content and viewport
    TScrollContent* Content() const { return FContent; }
    // The style's "content" object (the viewport), or nullptr before the style.
    fmx::TControl* ContentLayout() const { return FContentLayout; }
    TScrollCalculations* AniCalculations() const { return FAniCalculations; }
    // Sorts the content's children.
    void Sort(const std::function<int(fmx::TFmxObject*, fmx::TFmxObject*)>& Compare);
    // Every visible bar in use goes to the middle of its range.
    void Center();
    // Each visible bar in use moves back by the delta.
    void ScrollBy(float Dx, float Dy);
    void InViewRect() { }
    fmx::TRectF ContentBounds() const { return FContentBounds; }
    // The viewport's rounded size (the control's without a content object).
    int GetClientWidth();
    int GetClientHeight();
    // Forgets the content's size and bounds and lays the content out again.
    void ForceRealignContent();
    // The calculator's position on the device pixel grid (1 / the scene's scale).
    fmx::TPointF GetViewportPosition() const;
    void SetViewportPosition(const fmx::TPointF& Value);
    // Creates the calculator when missing and sets its behaviours.
    void UpdateAniCalculations();
    // The platform bar in use for a direction: entry Ord(AutoShowing) when it has a bar,
    // else the other entry's; nullptr before the style.
    fmx::TScrollBar* VScrollBar() const { return barInUse(FVScrollInfo); }
    fmx::TScrollBar* HScrollBar() const { return barInUse(FHScrollInfo); }
    const TScrollInfo& VScrollInfo(int Index) const { return FVScrollInfo[Index]; }
    const TScrollInfo& HScrollInfo(int Index) const { return FHScrollInfo[Index]; }
    fmx::TControl* SizeGrip() const { return FSizeGrip; }
    fmx::TControl* SizeGripParent() const { return FSizeGripParent; }
    fmx::TControl* SizeGripContent() const { return FSizeGripContent; }
    // The content is being laid out under the viewport now.
    bool InInternalAlign() const { return FInInternalAlign; }
    // The scene's scale (1 without a scene or with one that is not positive).
    float SceneScale() const;
    void PlatformGesture(const fmx::TGestureEventInfo& EventInfo, bool& Handled) override;

    // ---- Properties
    bool GetAutoHide() const { return FAutoHide; }
    void SetAutoHide(bool Value);
    bool GetShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool Value);
    bool GetShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool Value);
    bool GetDisableMouseWheel() const { return FDisableMouseWheel; }
    void SetDisableMouseWheel(bool Value) { FDisableMouseWheel = Value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    const TPositionChangeEvent& GetOnViewportPositionChange() const { return FOnViewportPositionChange; }
    void SetOnViewportPositionChange(const TPositionChangeEvent& e) { FOnViewportPositionChange = e; }
    const rtl::TNotifyEvent& GetOnHScrollChange() const { return FOnHScrollChange; }
    void SetOnHScrollChange(const rtl::TNotifyEvent& e) { FOnHScrollChange = e; }
    const rtl::TNotifyEvent& GetOnVScrollChange() const { return FOnVScrollChange; }
    void SetOnVScrollChange(const rtl::TNotifyEvent& e) { FOnVScrollChange = e; }

    // ---- Dynamic steps
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    static void Publish(rtl::TClassBuilder& builder);
    void DoAddObject(fmx::TFmxObject* Child) override;
    void ApplyStyle() override;
    void FreeStyle() override;
    void PaintBackground(fmx::TCanvas& Canvas) override;
    void PaintChildren(fmx::TCanvas& Canvas) override;
    void PlatformMouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;

private:
    friend class TScrollCalculations;
    fmx::TScrollBar* barInUse(const TScrollInfo (&Info)[2]) const;
    // The layout of the content under the viewport, the bars and the grip.
    void internalAlign();
    void alignOnce();
    void updateBarVisibility(const fmx::TSizeF& ViewportSize);
    void updateSizeGrip();
    void updateBarRange(fmx::TScrollBar* Bar, float Position, float Low, float High, float Viewport);
    // A point of the control as a point of the content object, rounded.
    fmx::TPointF toContentLayout(int X, int Y) const;
    void mouseReleased();
    void hBarChanged(rtl::TObject* Sender);
    void vBarChanged(rtl::TObject* Sender);
    // The bar in use under a point of the control that takes presses, or nullptr.
    fmx::TScrollBar* barAt(int X, int Y) const;
    bool scrollWheel(TShiftState Shift, int WheelDelta);
    fmx::TControl* paintedOnTop(int Index) const;

    void* FSystemInfoSrv = nullptr;
    bool FDisableMouseWheel = false;
    fmx::TPointF FPanPoint;
    TPanDirection FPanDirection = TPanDirection::pdUndecided;
    TScrollCalculations* FAniCalculations = nullptr;
    fmx::TPointF FLastViewportPosition;
    bool FInInternalAlign = false;
    fmx::TControl* FBackground = nullptr;
    TScrollContent* FContent = nullptr;
    fmx::TControl* FContentLayout = nullptr;
    fmx::TRectF FContentBounds;
    fmx::TSizeF FCachedContentSize;
    bool FShowScrollBars = true;
    bool FAutoHide = true;
    TScrollInfo FHScrollInfo[2];
    TScrollInfo FVScrollInfo[2];
    fmx::TRectF FContentMargins;
    bool FVDisablePaint = false;
    bool FHDisablePaint = false;
    bool FGDisablePaint = false;
    fmx::TControl* FSizeGripContent = nullptr;
    fmx::TControl* FSizeGripParent = nullptr;
    fmx::TControl* FSizeGrip = nullptr;
    bool FShowSizeGrip = false;
    TPositionChangeEvent FOnViewportPositionChange;
    rtl::TNotifyEvent FOnHScrollChange;
    rtl::TNotifyEvent FOnVScrollChange;
    bool FLocked = false;
    // A change the calculator reported while the layout was running.
    bool FAlignAgain = false;
    // The bar a press on it is dragging.
    fmx::TScrollBar* FTrackingBar = nullptr;
};

// Registers (or removes) "scrollboxstyle", the code-built style of scroll boxes.
void RegisterScrollBoxStyle(bool Register);

// The forms unit's start-up and shut-down.
void InitializeForms();
void FinalizeForms();

}
