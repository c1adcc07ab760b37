// VLMac.Controls: the VCL-style control classes on the platform's styled controls.
//
// Section index (sources by topic, same header):
//   [types]      control style and state, events, message records   Controls.h
//   [input]      TStyledControlIntermediate, key translation       Controls.Input.cpp
//   [sizing]     TSizeConstraints, TMargins, TPadding               Controls.Control.cpp
//   [control]    TVclControl: properties, messages, dynamics        Controls.Control.cpp, Controls.Messages.cpp
//   [windowed]   TWinControl, TCreateParams, lookups                Controls.WinControl.cpp
//   [drag]       drag objects, the drag state, CM_DRAG, file drops  Controls.Drag.cpp
//   [painted]    TGraphicControl, TCustomControl, TWinControlContent Controls.Painting.cpp
//   [text]       TCustomTextControl and its text settings           Controls.TextControl.cpp
//   [native]     TOSXControl, hosted native views                   Controls.NativeView.cpp
//   [canvas]     TControlCanvas, the canvases holding a context     Controls.Canvas.cpp
//   [mouse]      capture control, TMouse, the panning window        Controls.Mouse.cpp
//   [hint]       THintWindow                                        Controls.HintWindow.cpp
//   [lists]      the list-control bases                             Controls.ListControls.cpp
//   [unit]       start-up and shut-down, the canvas list            Controls.Startup.cpp
//   [published]  the common published members, TTouchManager        Controls.Published.cpp
// The image list has a header of its own (Controls.ImageList.h, Controls.ImageList.cpp);
// what the sources share and this header does not publish is in Controls.Private.h.
#pragma once

#include "platform/fmx/Controls.h"
#include "platform/fmx/TextSettings.h"
#include "platform/rtl/Lists.h"
#include "vlmac/ControlServices.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.VCLCanvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fmx {
class TCustomForm;
}

namespace vlmac {

class TVclControl;
class TWinControl;
class TWinCaret;
class TPopupMenu;
class TControlActionLink;

using fmx::TAlignLayout;
using fmx::TCursor;
using fmx::TMouseButton;
using fmx::TShiftState;

// ---- [types] ---------------------------------------------------------------------------

// TControlStyle: bit n is member n.
enum TControlStyleFlag : uint32_t {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csDesignInteractive = 1u << 2,
    csClickEvents = 1u << 3,
    csFramed = 1u << 4,
    csSetCaption = 1u << 5,
    csOpaque = 1u << 6,
    csDoubleClicks = 1u << 7,
    csFixedWidth = 1u << 8,
    csFixedHeight = 1u << 9,
    csNoDesignVisible = 1u << 10,
    csReplicatable = 1u << 11,
    csNoStdEvents = 1u << 12,
    csDisplayDragImage = 1u << 13,
    csReflector = 1u << 14,
    csActionClient = 1u << 15,
    csMenuEvents = 1u << 16,
    csNeedsBorderPaint = 1u << 17,
    csParentBackground = 1u << 18,
    csPannable = 1u << 19,
    csAlignWithMargins = 1u << 20,
    csGestures = 1u << 21,
    csPaintBlackOpaqueOnGlass = 1u << 22,
    csOverrideStylePaint = 1u << 23,
};
using TControlStyle = uint32_t;

// TControlState: bit n is member n.
enum TControlStateFlag : uint32_t {
    csLButtonDown = 1u << 0,
    csClicked = 1u << 1,
    csPalette = 1u << 2,
    csReadingState = 1u << 3,
    csAlignmentNeeded = 1u << 4,
    csFocusing = 1u << 5,
    csCreating = 1u << 6,
    csPaintCopy = 1u << 7,
    csCustomPaint = 1u << 8,
    csDestroyingHandle = 1u << 9,
    csDocking = 1u << 10,
    csDesignerHide = 1u << 11,
    csPanning = 1u << 12,
    csRecreating = 1u << 13,
    csAligning = 1u << 14,
    csGlassPaint = 1u << 15,
    csPrintClient = 1u << 16,
};
using TControlState = uint32_t;

enum class TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum class TDragMode : uint8_t { dmManual, dmAutomatic };
enum class TDragKind : uint8_t { dkDrag, dkDock };
enum class TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

enum TScalingFlag : uint8_t { sfLeft = 1 << 0, sfTop = 1 << 1, sfWidth = 1 << 2, sfHeight = 1 << 3, sfFont = 1 << 4, sfDesignSize = 1 << 5 };
using TScalingFlags = uint8_t;

enum TStyleElement : uint8_t { seFont = 1 << 0, seClient = 1 << 1, seBorder = 1 << 2 };
using TStyleElements = uint8_t;

enum class TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge : uint8_t { beLeft = 1 << 0, beTop = 1 << 1, beRight = 1 << 2, beBottom = 1 << 3 };
using TBevelEdges = uint8_t;
enum class TImeMode : uint8_t { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel, imHanguel };

using TMouseEvent = rtl::TEvent<void(rtl::TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = rtl::TEvent<void(rtl::TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = rtl::TEvent<void(rtl::TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = rtl::TEvent<void(rtl::TObject* Sender, char16_t& Key)>;
using TMouseWheelEvent = rtl::TEvent<void(rtl::TObject* Sender, TShiftState Shift, int WheelDelta, rtl::TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = rtl::TEvent<void(rtl::TObject* Sender, TShiftState Shift, rtl::TPoint MousePos, bool& Handled)>;
using TCanResizeEvent = rtl::TEvent<void(rtl::TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent = rtl::TEvent<void(rtl::TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
using TContextPopupEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::TPoint MousePos, bool& Handled)>;
using TDragDropEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y)>;
using TDragOverEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TEndDragEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::TObject* Target, float X, float Y)>;
using TStartDragEvent = rtl::TEvent<void(rtl::TObject* Sender, rtl::TObject*& DragObject)>;
using TGetSiteInfoEvent = rtl::TEvent<void(rtl::TObject* Sender, TVclControl* DockClient, rtl::TRect& InfluenceRect, rtl::TPoint MousePos, bool& CanDock)>;
class TDragDockObject;
using TStartDockEvent = rtl::TEvent<void(rtl::TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = rtl::TEvent<void(rtl::TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent = rtl::TEvent<void(rtl::TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TUnDockEvent = rtl::TEvent<void(rtl::TObject* Sender, TVclControl* Client, TWinControl* NewTarget, bool& Allow)>;
enum class TMouseActivate : uint8_t { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TMouseActivateEvent = rtl::TEvent<void(rtl::TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest, TMouseActivate& MouseActivate)>;
// What a gesture event reports (nothing here recognises gestures).
struct TGestureEventInfo {
    int GestureID = 0;
    rtl::TPoint Location;
    uint32_t Flags = 0;
    int Angle = 0;
    rtl::TPoint InertiaVector;
    int Distance = 0;
    rtl::TPoint TapLocation;
};
using TGestureEvent = rtl::TEvent<void(rtl::TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

// Type information of the control enumerations and sets that form resources name.
const rtl::TTypeInfo& TypeInfoBiDiMode();
const rtl::TTypeInfo& TypeInfoDragKind();
const rtl::TTypeInfo& TypeInfoDragMode();
const rtl::TTypeInfo& TypeInfoBevelCut();
const rtl::TTypeInfo& TypeInfoBevelKind();
const rtl::TTypeInfo& TypeInfoBevelEdges();
const rtl::TTypeInfo& TypeInfoImeMode();
const rtl::TTypeInfo& TypeInfoStyleElements();

// Mouse-key word bits of mouse messages (the rest are in the forms unit's table).
constexpr WORD MK_LBUTTON = 0x0001;
constexpr WORD MK_RBUTTON = 0x0002;
constexpr WORD MK_SHIFT = 0x0004;
constexpr WORD MK_CONTROL = 0x0008;
constexpr WORD MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Control messages above the classic range that these classes use.
constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
constexpr UINT CM_ALLCHILDRENFLIPPED = CM_BASE + 62;
constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
constexpr UINT CM_DOCKNOTIFICATION = CM_BASE + 66;
constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
constexpr UINT CM_ISSHORTCUT = CM_BASE + 68;
constexpr UINT CM_INVALIDATEDOCKHOST = CM_BASE + 70;
constexpr UINT CM_SETACTIVECONTROL = CM_BASE + 71;
constexpr UINT CM_POPUPHWNDDESTROY = CM_BASE + 72;
constexpr UINT CM_CREATEPOPUP = CM_BASE + 73;
constexpr UINT CM_DESTROYHANDLE = CM_BASE + 74;
constexpr UINT CM_MOUSEACTIVATE = CM_BASE + 75;
constexpr UINT CM_CONTROLLISTCHANGING = CM_BASE + 76;
constexpr UINT CM_BUFFEREDPRINTCLIENT = CM_BASE + 77;
constexpr UINT CM_UNTHEMECONTROL = CM_BASE + 78;
constexpr UINT CM_DOUBLEBUFFEREDCHANGED = CM_BASE + 79;
constexpr UINT CM_PARENTDOUBLEBUFFEREDCHANGED = CM_BASE + 80;
constexpr UINT CM_STYLECHANGED = CM_BASE + 81;
constexpr UINT CM_GESTURE = CM_BASE + 82;
constexpr UINT CM_CUSTOMGESTURESCHANGED = CM_BASE + 83;
constexpr UINT CM_GESTUREMANAGERCHANGED = CM_BASE + 84;
constexpr UINT CM_STANDARDGESTURESCHANGED = CM_BASE + 85;
constexpr UINT CM_INPUTLANGCHANGE = CM_BASE + 86;
constexpr UINT CM_TABLETOPTIONSCHANGED = CM_BASE + 87;
constexpr UINT CM_PARENTTABLETOPTIONSCHANGED = CM_BASE + 88;
constexpr UINT CM_REQUESTALIGN = CM_BASE + 90;
// Sent by a windowed control to itself and every descendant when its visibility changed;
// native views answer it.
constexpr UINT CM_VISIBLECHANGEDRECURSIVE = CM_BASE + 91;
static_assert(CM_BORDERCHANGED == 0xB03B && CM_MOUSEWHEEL == 0xB043 && CM_DOUBLEBUFFEREDCHANGED == 0xB04F);
static_assert(CM_PARENTTABLETOPTIONSCHANGED == 0xB058 && CM_REQUESTALIGN == 0xB05A && CM_VISIBLECHANGEDRECURSIVE == 0xB05B);

// The scroll record of SBM_SETSCROLLINFO / SBM_GETSCROLLINFO (TVLMacScrollInfo of the
// system layer: the SCROLLINFO fields, then Bar, Options and Visible).
using TScrollInfoMessage = TVLMacScrollInfo;

// ---- [input] ---------------------------------------------------------------------------

// The platform form a control sits on: with TopForm the object at the top of its parent
// chain, else the first platform form up the chain; nullptr when that object is no
// platform form. A control being designed always looks for the nearest form.
fmx::TCustomForm* GetParentForm(fmx::TFmxObject* Control, bool TopForm = true);

// The caption's hotkey character is the character of the virtual key VK, compared
// without regard to case. A caption without hotkey never matches.
bool IsAccel(uint16_t VK, rtl::StringView Str);

// The mouse-key word of a mouse message (all the bits of the table below) as a shift
// state; ssAlt also when the Alt key is down now.
TShiftState KeysToShiftState(uint16_t Keys);
// The shift state as a mouse-key word (the reverse, all bits).
uint16_t ShiftStateToKeys(TShiftState Shift);
// The modifier keys down now (GetKeyState): Shift, Ctrl (the Super key here), Alt and
// Command (the Ctrl key here).
TShiftState GetShiftState();

// The mouse-key word of mouse messages and the shift state, one table read both ways:
// MK_* of ssLeft, ssRight, ssShift, ssCtrl and ssMiddle, then 0x20 ssCommand, 0x40 ssAlt,
// 0x80 ssTouch, 0x100 ssPen, 0x200 ssDouble and 0x400 ssHorizontal. A mask picks the bits
// a use takes: the platform's mouse events carry kMouseEventKeys, the forms unit's
// conversions all of them.
constexpr WORD kAllMouseKeys = 0x07FF;
constexpr WORD kMouseEventKeys = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON | 0x0020 | 0x0200;
// The mouse-key word of a shift state, the bits outside the mask left out.
WORD MouseKeysOf(TShiftState Shift, WORD Mask = kMouseEventKeys);
// The shift state of a mouse-key word's bits inside the mask; no key state is read.
TShiftState ShiftOfMouseKeys(WORD Keys, WORD Mask = kMouseEventKeys);

// Adds a wheel delta to the accumulator and takes whole notches (WHEEL_DELTA) off it
// towards zero; what is left keeps its sign. Calls step(down) once per notch, down for a
// negative accumulator, and gives the last step's answer: false when no notch was whole.
template <class Step>
bool TakeWheelNotches(int& Accumulator, int WheelDelta, Step step)
{
    bool handled = false;
    Accumulator += WheelDelta;
    while (std::abs(Accumulator) >= WHEEL_DELTA) {
        const bool down = Accumulator < 0;
        Accumulator = std::abs(Accumulator) - WHEEL_DELTA;
        if (down && Accumulator != 0)
            Accumulator = -Accumulator;
        handled = step(down);
    }
    return handled;
}

// The virtual key and character of the platform's key event. The virtual key is the
// current native key event's (computed once by the native layer); with no key event
// current it is 0 and the character is kept; the space bar with Ctrl alone held (ssCtrl
// or ssCommand) is VK_SPACE. Then Ctrl alone turns Backspace into 0x7F,
// Return into 0x0D and a letter into its control character; without modifiers Return
// gives 0x0D, a blank, "+", "-", a digit or a letter gives its virtual key, and
// Backspace and Escape without character give theirs.
void MapFMXKeyToVirtualKey(WORD Key, char16_t KeyChar, TShiftState Shift, char16_t& NewKeyChar, WORD& VirtualKey);
// Sends WM_KEYDOWN or WM_KEYUP (Alt sets KeyData bit 29) and, for a key-down with
// SendChar, WM_CHAR with the character; Key and KeyChar come back as the handlers left
// them. CheckShortCut asks the parent form and the application first; every caller here
// passes false.
void DispatchKeyMessages(TVclControl& Control, TShiftState Shift, char16_t& KeyChar, WORD& Key, bool IsKeyDown,
    bool SendChar, bool CheckShortCut);
// A cleared WM_KEYDOWN record with the virtual key of the platform's key event.
void KeyEventToWMKey(WORD Key, char16_t KeyChar, TShiftState Shift, TMessage& Message);

// Between the platform's styled control and TVclControl: every platform input, focus and
// mouse-hover event becomes a Win32-style message dispatched to the control.
class TStyledControlIntermediate : public fmx::TStyledControl {
    RTL_CLASS(TStyledControlIntermediate, fmx::TStyledControl)
public:
    explicit TStyledControlIntermediate(rtl::TComponent* AOwner) : TStyledControl(AOwner) { }
    void Dispatch(TMessage& Message) override;

    // The platform's float bounds go through the integer SetBounds of TVclControl, and
    // its enabled state through TVclControl's SetEnabled.
    void PlatformSetBounds(float X, float Y, float Width, float Height) override;
    void PlatformSetEnabled(bool Value) override;
    bool IsInputFocused() const { return FFocused; }

protected:
    friend void DispatchKeyMessages(TVclControl&, TShiftState, char16_t&, WORD&, bool, bool, bool);

    void PlatformClick() override { }
    void PlatformMouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    void PlatformMouseMove(TShiftState Shift, float X, float Y) override;
    void PlatformMouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) override;
    // The key as WM_KEYDOWN and WM_CHAR. The control uses every key it is given, as a
    // focused window does, except a system key (Alt held, or F10) that both messages
    // brought to the default handling unhandled: that one goes on to the window's menu.
    void PlatformKeyDown(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
    bool PlatformKeyUsed(uint16_t, char16_t) const override { return FKeyUsed; }
    void PlatformKeyUp(uint16_t& Key, char16_t& KeyChar, TShiftState Shift) override;
    void PlatformEnter() override;
    void PlatformExit() override;
    void PlatformMouseEnter() override;
    void PlatformMouseLeave() override;

    TShiftState FKeyEventShiftState = 0;
    bool FFocused = false;
    // The last key-down: used, and which of its messages reached the default handling.
    bool FKeyUsed = false;
    bool FKeyAtDefault = false;
    bool FCharAtDefault = false;

private:
    TVclControl& vcl();
};

// ---- [sizing] --------------------------------------------------------------------------

// Minimum and maximum width and height; 0 means no limit.
class TSizeConstraints : public rtl::TPersistent {
    RTL_CLASS(TSizeConstraints, rtl::TPersistent)
public:
    explicit TSizeConstraints(TVclControl* Control) : FControl(Control) { }
    virtual void Change();
    int GetMaxHeight() const { return FMaxHeight; }
    int GetMaxWidth() const { return FMaxWidth; }
    int GetMinHeight() const { return FMinHeight; }
    int GetMinWidth() const { return FMinWidth; }
    void SetMaxHeight(int Value) { SetConstraints(0, Value); }
    void SetMaxWidth(int Value) { SetConstraints(1, Value); }
    void SetMinHeight(int Value) { SetConstraints(2, Value); }
    void SetMinWidth(int Value) { SetConstraints(3, Value); }
    // 0 MaxHeight, 1 MaxWidth, 2 MinHeight, 3 MinWidth; a maximum below the minimum
    // lowers the minimum, a minimum above the maximum raises the maximum.
    void SetConstraints(int Index, int Value);
    TVclControl* Control() const { return FControl; }
    rtl::TNotifyEvent OnChange;

protected:
    void AssignTo(rtl::TPersistent* Dest) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    TVclControl* FControl;
    int FMaxHeight = 0;
    int FMaxWidth = 0;
    int FMinHeight = 0;
    int FMinWidth = 0;
};

// A control's touch and tablet settings as form resources carry them; nothing here
// recognises gestures, so they are read, kept and written back.
class TTouchManager : public rtl::TPersistent {
    RTL_CLASS(TTouchManager, rtl::TPersistent)
public:
    static constexpr uint8_t DefaultInteractiveGestures = 1 << 1 | 1 << 4;   // igPan, igPressAndTap
    static constexpr uint8_t DefaultInteractiveGestureOptions = 0x1F;       // all five
    static constexpr uint8_t DefaultTabletOptions = 1 << 0;                 // toPressAndHold

    uint8_t GetInteractiveGestures() const { return FInteractiveGestures; }
    void SetInteractiveGestures(uint8_t Value) { FInteractiveGestures = Value; }
    uint8_t GetInteractiveGestureOptions() const { return FInteractiveGestureOptions; }
    void SetInteractiveGestureOptions(uint8_t Value) { FInteractiveGestureOptions = Value; }
    bool GetParentTabletOptions() const { return FParentTabletOptions; }
    void SetParentTabletOptions(bool Value) { FParentTabletOptions = Value; }
    uint8_t GetTabletOptions() const { return FTabletOptions; }
    void SetTabletOptions(uint8_t Value) { FTabletOptions = Value; }

protected:
    void AssignTo(rtl::TPersistent* Dest) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    uint8_t FInteractiveGestures = DefaultInteractiveGestures;
    uint8_t FInteractiveGestureOptions = DefaultInteractiveGestureOptions;
    bool FParentTabletOptions = true;
    uint8_t FTabletOptions = DefaultTabletOptions;
};

// Space kept around a control aligned with margins (3 on every side by default).
class TMargins : public rtl::TPersistent {
    RTL_CLASS(TMargins, rtl::TPersistent)
public:
    explicit TMargins(TVclControl* Control);
    void AfterConstruction() override { InitDefaults(); }
    virtual void Change();
    virtual int GetControlBound(int Index) const;
    virtual void InitDefaults();
    int GetLeft() const { return FLeft; }
    int GetTop() const { return FTop; }
    int GetRight() const { return FRight; }
    int GetBottom() const { return FBottom; }
    void SetLeft(int Value) { SetMargin(0, Value); }
    void SetTop(int Value) { SetMargin(1, Value); }
    void SetRight(int Value) { SetMargin(2, Value); }
    void SetBottom(int Value) { SetMargin(3, Value); }
    // 0 Left, 1 Top, 2 Right, 3 Bottom.
    void SetMargin(int Index, int Value);
    // Stores all four and calls Change once when any differs.
    void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
    // Sets the control's bounds inside the margins when it aligns with them.
    void SetControlBounds(int ALeft, int ATop, int AWidth, int AHeight, bool Aligning = false);
    void SetControlBounds(const rtl::TRect& R, bool Aligning = false);
    // The control's Left, Top, Width and Height with the margins around them, and the
    // same of its explicit bounds.
    int ControlLeft() const { return GetControlBound(0); }
    int ControlTop() const { return GetControlBound(1); }
    int ControlWidth() const { return GetControlBound(2); }
    int ControlHeight() const { return GetControlBound(3); }
    TVclControl* Control() const { return FControl; }
    rtl::TNotifyEvent OnChange;

protected:
    void AssignTo(rtl::TPersistent* Dest) override;
    static void Publish(rtl::TClassBuilder& builder);
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;

private:
    TVclControl* FControl;
};

// Space kept inside a windowed control (0 on every side by default).
class TPadding : public TMargins {
    RTL_CLASS(TPadding, TMargins)
public:
    using TMargins::TMargins;
    void InitDefaults() override { }

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// ---- [control] -------------------------------------------------------------------------

// The watch kept over a control across a call that may free it (the platform's: the
// platform form's input and focus steps keep it too).
using fmx::TControlWatch;

// The VCL-style control base: integer bounds over the platform's float bounds, a
// VCL-style font, colour and text, control style and state, margins and constraints, and
// Win32-style messages through Dispatch.
class TVclControl : public TStyledControlIntermediate, public IVclControl {
    RTL_CLASS(TVclControl, TStyledControlIntermediate)
public:
    explicit TVclControl(rtl::TComponent* AOwner);
    ~TVclControl() override;
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;

    // ---- New virtual operations, in slot order
    virtual rtl::String GetText() const { return FText; }
    // Sets the platform's Enabled and performs CM_ENABLEDCHANGED when it changes.
    virtual void SetEnabled(bool Value);
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight) { return true; }
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    virtual rtl::TRect GetClientRect();
    // A device context on the control's canvas (CloneDC); EInvalidOperation "Control '%s'
    // has no parent window" without a parent.
    virtual HDC GetDeviceContext(HWND& WindowHandle);
    virtual void RequestAlign();
    virtual void SetAutoSize(bool Value);
    virtual void SetParentBiDiMode(bool Value);
    virtual void SetBiDiMode(TBiDiMode Value);
    virtual void WndProc(TMessage&) { }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    virtual void Click();
    virtual void DragDrop(rtl::TObject* Source, int X, int Y);
    virtual rtl::TObject* GetDragImages() { return nullptr; }
    virtual rtl::TPoint GetClientOrigin();
    virtual void Update();
    virtual void ScaleForPPI(int) { }
    // Constrained and checked; nothing when the bounds are the current ones.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The same with each value rounded.
    void SetBounds(float X, float Y, float Width, float Height);
    virtual void Invalidate() { Repaint(); }

    // ---- Overrides of platform steps
    // The platform's visibility goes through SetVisible.
    void PlatformSetVisible(bool Value) override { SetVisible(Value); }
    void SetVisible(bool Value) override;
    void SetParent(fmx::TFmxObject* NewParent) override;
    void DefineProperties(rtl::TFiler& Filer) override;
    void Loaded() override;
    void ReadState(rtl::TReader& Reader) override;

    // ---- Dragging (Controls.Drag.cpp)
    // Starts a drag from the control: at once with Immediate, else once the pointer has
    // moved Threshold pixels (-1: the mouse's threshold). Returns when the drag ended.
    void BeginDrag(bool Immediate, int Threshold = -1);
    // Ends the control's drag (a drop with Drop); before a drag started, keeps it from
    // starting.
    void EndDrag(bool Drop);
    bool Dragging() const;

    // ---- Public methods
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    template <class T>
    LRESULT Perform(UINT Msg, WPARAM WParam, T* LParam)
    {
        return Perform(Msg, WParam, reinterpret_cast<LPARAM>(LParam));
    }
    void Refresh() { Repaint(); }
    void Show() { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    void Changed() { Perform(CM_CHANGED, 0, this); }
    // WM_SETTEXT, then CM_TEXTCHANGED, when the text differs.
    void SetText(const rtl::String& Value);
    int GetTextLen() const { return int(FText.size()); }
    // At most BufSize - 1 characters and a terminating zero; 0 and nothing written for
    // BufSize <= 0.
    int GetTextBuf(char16_t* Buffer, int BufSize) const;
    void SetTextBuf(const char16_t* Buffer);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    bool GetAlignWithMargins() const { return FControlStyle & csAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    bool GetAutoSize() const { return FAutoSize; }
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    const rtl::String& GetHint() const { return FHint; }
    void SetHint(const rtl::String& Value) { FHint = Value; }

    int GetLeft() const;
    int GetTop() const;
    int GetWidth() const override;
    int GetHeight() const override;
    void SetLeft(int Value) override;
    void SetTop(int Value) override;
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    int GetClientWidth();
    int GetClientHeight();
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    void SetClientSize(const rtl::TPoint& Value);
    rtl::TRect GetBoundsRect() const;
    void SetBoundsRect(const rtl::TRect& Value);
    rtl::TPoint ScreenToClient(const rtl::TPoint& P);
    rtl::TPoint ClientToScreen(const rtl::TPoint& P) const override;
    // -1 is ignored.
    void SetCursor(TCursor Value);
    TCursor GetCursor() const { return fmx::TControl::GetCursor(); }
    bool GetMouseCapture() const;
    void SetMouseCapture(bool Value);

    int ScaleValue(int Value) const;
    double ScaleValue(double Value) const { return Value * FScaleFactor; }
    rtl::TPoint ScaleValue(const rtl::TPoint& Value) const { return { ScaleValue(Value.X), ScaleValue(Value.Y) }; }
    rtl::TRect ScaleValue(const rtl::TRect& Value) const;
    rtl::TSize ScaleValue(const rtl::TSize& Value) const { return { ScaleValue(Value.cx), ScaleValue(Value.cy) }; }
    rtl::TRect ScaleRectSize(const rtl::TRect& R) const;

    bool UseRightToLeftReading() const;
    virtual bool UseRightToLeftAlignment() const;
    bool UseRightToLeftScrollBar() const;
    UINT DrawTextBiDiModeFlagsReadingOnly() const;
    UINT DrawTextBiDiModeFlags(UINT Flags) const;
    // Asks the component to tell this control when it is freed.
    void FreeNotification(rtl::TComponent* Component);
    // Nothing on this platform.
    void DisableScreenUpdatesUntilFlush() { }
    // One line per control, indented two blanks per level: unit and class name.
    rtl::String DebugPrintComponentTree(int Level = 0);
    // The library control at a point of the control (nullptr when none).
    TVclControl* ControlAtPos(const rtl::TPoint& P, bool AllowDisabled = false, bool AllowWinControls = false);

    TControlStyle GetControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
    TControlState GetControlState() const { return FControlState; }
    void SetControlState(TControlState Value) { FControlState = Value; }
    TMargins* GetMargins() const { return FMargins; }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    TSizeConstraints* GetConstraints() const { return FConstraints; }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    bool GetParentCustomHint() const { return FParentCustomHint; }
    void SetParentCustomHint(bool Value) { FParentCustomHint = Value; }
    TStyleElements GetStyleElements() const { return FStyleElements; }
    void SetStyleElements(TStyleElements Value) { FStyleElements = Value; }
    bool GetParentBackground() const { return FControlStyle & csParentBackground; }
    TDragMode GetDragMode() const { return FDragMode; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TScalingFlags GetScalingFlags() const { return FScalingFlags; }
    bool GetIsControl() const { return FIsControl; }
    void SetIsControl(bool Value) { FIsControl = Value; }
    rtl::TRect GetExplicitBounds() const { return FExplicitBounds; }
    int GetExplicitLeft() const { return FExplicitBounds.Left; }
    int GetExplicitTop() const { return FExplicitBounds.Top; }
    int GetExplicitWidth() const { return FExplicitBounds.Width(); }
    int GetExplicitHeight() const { return FExplicitBounds.Height(); }

    // IVclControl
    rtl::TPoint GetParentPosition() const override { return { GetLeft(), GetTop() }; }
    rtl::TRect GetFormRect() const override { return fmx::CoveringRect(AbsoluteRect()); }

    // ---- Dynamic methods (plain virtuals)
    virtual void AdjustSize();
    // BeginDrag with the mouse's DragImmediate and DragThreshold.
    virtual void BeginAutoDrag();
    virtual HPALETTE GetPalette() { return 0; }
    virtual TPopupMenu* GetPopupMenu() { return FPopupMenu; }
    virtual void ChangeScale(int, int) { }
    virtual void SetZOrder(bool TopMost);
    virtual void VisibleChanging() { }
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos);
    virtual bool DoMouseHWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos);
    virtual bool DoMouseHWheelDown(TShiftState Shift, rtl::TPoint MousePos);
    virtual bool DoMouseHWheelUp(TShiftState Shift, rtl::TPoint MousePos);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char16_t& Key);
    virtual void DragCanceled() { }
    virtual void DragOver(rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoEndDrag(rtl::TObject* Target, int X, int Y);
    virtual void DoStartDrag(rtl::TObject*& DragObject);
    virtual void DoContextPopup(rtl::TPoint MousePos, bool& Handled);
    virtual int GetControlsAlignment() { return 0; }
    virtual void MouseWheelHandler(TMessage& Message);
    void SetParentComponent(rtl::TComponent* Value) override;

    // ---- Action and popup menu
    rtl::TBasicAction* GetAction() const;
    // Links the control to the action (nullptr unlinks): its caption, state, hint and
    // click follow the action while they show the action's values.
    void SetAction(rtl::TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink; }
    // Stores the menu (not owned, free-notified).
    void SetPopupMenu(TPopupMenu* Value);
    TPopupMenu* GetPopupMenuProperty() const { return FPopupMenu; }

    // ---- Size check
    bool CheckNewSize(int& NewWidth, int& NewHeight);
    bool DoCanResize(int& NewWidth, int& NewHeight);
    void DoConstrainedResize(int& NewWidth, int& NewHeight);
    bool DoCanAutoSize(int& NewWidth, int& NewHeight);
    // Invalidates where the control is, unless it is invisible (and not designed).
    void InvalidateControl(bool IsVisible, bool IsOpaque);

    // ---- Events
    const rtl::TNotifyEvent& GetOnClick() const { return fmx::TControl::GetOnClick(); }
    void SetOnClick(const rtl::TNotifyEvent& e) { fmx::TControl::SetOnClick(e); }
    const TMouseEvent& GetOnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(const TMouseEvent& e) { FOnMouseDown = e; }
    const TMouseEvent& GetOnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(const TMouseEvent& e) { FOnMouseUp = e; }
    const TMouseMoveEvent& GetOnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(const TMouseMoveEvent& e) { FOnMouseMove = e; }
    const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { FOnKeyDown = e; }
    const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { FOnKeyUp = e; }
    const TKeyPressEvent& GetOnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(const TKeyPressEvent& e) { FOnKeyPress = e; }
    const TMouseWheelEvent& GetOnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(const TMouseWheelEvent& e) { FOnMouseWheel = e; }
    const TMouseWheelUpDownEvent& GetOnMouseWheelDown() const { return FOnMouseWheelDown; }
    void SetOnMouseWheelDown(const TMouseWheelUpDownEvent& e) { FOnMouseWheelDown = e; }
    const TMouseWheelUpDownEvent& GetOnMouseWheelUp() const { return FOnMouseWheelUp; }
    void SetOnMouseWheelUp(const TMouseWheelUpDownEvent& e) { FOnMouseWheelUp = e; }
    const TMouseWheelEvent& GetOnMouseHWheel() const { return FOnMouseHWheel; }
    void SetOnMouseHWheel(const TMouseWheelEvent& e) { FOnMouseHWheel = e; }
    const TMouseWheelUpDownEvent& GetOnMouseHWheelDown() const { return FOnMouseHWheelDown; }
    void SetOnMouseHWheelDown(const TMouseWheelUpDownEvent& e) { FOnMouseHWheelDown = e; }
    const TMouseWheelUpDownEvent& GetOnMouseHWheelUp() const { return FOnMouseHWheelUp; }
    void SetOnMouseHWheelUp(const TMouseWheelUpDownEvent& e) { FOnMouseHWheelUp = e; }
    const TCanResizeEvent& GetOnCanResize() const { return FOnCanResize; }
    void SetOnCanResize(const TCanResizeEvent& e) { FOnCanResize = e; }
    const TConstrainedResizeEvent& GetOnConstrainedResize() const { return FOnConstrainedResize; }
    void SetOnConstrainedResize(const TConstrainedResizeEvent& e) { FOnConstrainedResize = e; }
    const TContextPopupEvent& GetOnContextPopup() const { return FOnContextPopup; }
    void SetOnContextPopup(const TContextPopupEvent& e) { FOnContextPopup = e; }
    const TDragDropEvent& GetOnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(const TDragDropEvent& e) { FOnDragDrop = e; }
    const TDragOverEvent& GetOnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(const TDragOverEvent& e) { FOnDragOver = e; }
    const TEndDragEvent& GetOnEndDrag() const { return FOnEndDrag; }
    void SetOnEndDrag(const TEndDragEvent& e) { FOnEndDrag = e; }
    const TStartDragEvent& GetOnStartDrag() const { return FOnStartDrag; }
    void SetOnStartDrag(const TStartDragEvent& e) { FOnStartDrag = e; }
    // Stored for form resources: docking, gestures and mouse activation have no source
    // here. OnMouseEnter and OnMouseLeave fire from CM_MOUSEENTER and CM_MOUSELEAVE, once
    // as the pointer comes onto the control and once as it goes.
    const TStartDockEvent& GetOnStartDock() const { return FOnStartDock; }
    void SetOnStartDock(const TStartDockEvent& e) { FOnStartDock = e; }
    const TEndDragEvent& GetOnEndDock() const { return FOnEndDock; }
    void SetOnEndDock(const TEndDragEvent& e) { FOnEndDock = e; }
    const TMouseActivateEvent& GetOnMouseActivate() const { return FOnMouseActivate; }
    void SetOnMouseActivate(const TMouseActivateEvent& e) { FOnMouseActivate = e; }
    const rtl::TNotifyEvent& GetOnMouseEnter() const { return FOnMouseEnter; }
    void SetOnMouseEnter(const rtl::TNotifyEvent& e) { FOnMouseEnter = e; }
    const rtl::TNotifyEvent& GetOnMouseLeave() const { return FOnMouseLeave; }
    void SetOnMouseLeave(const rtl::TNotifyEvent& e) { FOnMouseLeave = e; }
    const TGestureEvent& GetOnGesture() const { return FOnGesture; }
    void SetOnGesture(const TGestureEvent& e) { FOnGesture = e; }
    TTouchManager* GetTouch() const { return FTouch; }
    void SetTouch(TTouchManager* Value) { FTouch->Assign(Value); }

    // The common published members, defined once (Controls.Published.cpp): a class's
    // Publish names those its list carries and may give the one returned a default of
    // its own. An unknown name is a fault of the caller (EArgumentException).
    static rtl::TPropInfo& PublishCommon(rtl::TClassBuilder& builder, rtl::StringView Name);
    static void PublishCommon(rtl::TClassBuilder& builder, std::initializer_list<const char16_t*> Names);

    int WheelAccumulator() const { return FWheelAccumulator; }
    int HWheelAccumulator() const { return FHWheelAccumulator; }

protected:
    // The action's values: each one, or with CheckDefaults only over the control's
    // defaults (an empty caption or the name, enabled, no hint, visible, no OnClick).
    virtual void ActionChange(rtl::TObject* Sender, bool CheckDefaults);
    void DoActionChange(rtl::TObject* Sender);
    // A new link of the control's action-link class (SetAction makes one on first need).
    virtual TControlActionLink* CreateActionLink();
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // The font's, the constraints' and the margins' OnChange.
    void FontChanged(rtl::TObject* Sender);
    void ConstraintsChanged(rtl::TObject*) { AdjustSize(); }
    void MarginsChanged(rtl::TObject*) { RequestAlign(); }
    // The internal colour setter of the parent-colour handler.
    void setColorInternal(TColor Value, bool designStep);
    // The control's platform canvas: its temporary one, else its scene's.
    fmx::TCanvas* PaintCanvas() const { return Canvas(); }
    void PlatformPaint() override;
    void PlatformMouseWheel(TShiftState Shift, int WheelDelta, bool& Handled) override;
    bool UsesStyleObject() const override { return FIsStyledControl; }
    // The platform's drag session over the control becomes the VCL-style drag messages,
    // or, for files over a registered window, its drop target's calls.
    void PlatformDragOver(const fmx::TDragObject& Data, const fmx::TPointF& Point, fmx::TDragOperation& Operation) override;
    void PlatformDragDrop(const fmx::TDragObject& Data, const fmx::TPointF& Point) override;
    void PlatformDragLeave() override;
    void CMDrag(TMessage& Message);
    // The target's side of CM_DRAG.
    void DoDragMsg(TMessage& Message);

    // Message handlers (Controls.Messages.cpp).
    void WMCancelMode(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMKeyUp(TMessage& Message);
    void WMChar(TMessage& Message);
    void WMMouseMove(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMRButtonDown(TMessage& Message);
    void WMRButtonUp(TMessage& Message);
    void WMRButtonDblClk(TMessage& Message);
    void WMMButtonDown(TMessage& Message);
    void WMMButtonDblClk(TMessage& Message);
    void WMMouseWheel(TMessage& Message);
    void WMMouseHWheel(TMessage& Message);
    void WMMouseLeave(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMSysFontChanged(TMessage& Message);
    void CMChanged(TMessage& Message);
    void CMBiDiModeChanged(TMessage& Message);
    void CMParentBiDiModeChanged(TMessage& Message);
    void CMMouseWheel(TMessage& Message);

    // Helpers of the handlers.
    void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState ExtraShift);
    void DoMouseUp(TMessage& Message, TMouseButton Button);
    bool DoKeyDown(TMessage& Message);
    bool DoKeyUp(TMessage& Message);
    bool DoKeyPress(TMessage& Message);
    // CM_CANCELMODE to the focused control of the control's form, when that is active.
    void SendCancelMode(TVclControl* Sender);
    void SendContextMenu(const rtl::TPoint& ScreenPoint);
    // The client position of a mouse message; from the cursor for a control too wide or
    // high for 16-bit coordinates.
    rtl::TPoint MessagePosition(TMessage& Message);

    rtl::String FText;
    TControlStyle FControlStyle = 0;
    TControlState FControlState = 0;
    TFont* FFont = nullptr;
    TMargins* FMargins = nullptr;
    TSizeConstraints* FConstraints = nullptr;
    TColor FColor = 0xFFFFFF;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FAutoSize = false;
    bool FDesktopFont = false;
    TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
    bool FParentBiDiMode = true;
    int FFontHeight = 0;
    TScalingFlags FScalingFlags = 0;
    int FHWheelAccumulator = 0;
    int FWheelAccumulator = 0;
    TDragKind FDragKind = TDragKind::dkDrag;
    TCursor FDragCursor = fmx::crDrag;
    TDragMode FDragMode = TDragMode::dmManual;
    bool FIsControl = false;
    bool FDragAccept = false;
    bool FParentShowHint = true;
    bool FParentCustomHint = true;
    bool FShowHint = false;
    TStyleElements FStyleElements = seFont | seClient | seBorder;
    int FCurrentPPI = 96;
    bool FIsStyledControl = false;
    float FScaleFactor = 1.0f;
    rtl::String FHint;
    rtl::TRect FExplicitBounds;
    TPopupMenu* FPopupMenu = nullptr;
    TControlActionLink* FActionLink = nullptr;

    TMouseWheelUpDownEvent FOnMouseWheelDown;
    TMouseWheelUpDownEvent FOnMouseWheelUp;
    TCanResizeEvent FOnCanResize;
    TConstrainedResizeEvent FOnConstrainedResize;
    TMouseEvent FOnMouseUp;
    TDragDropEvent FOnDragDrop;
    TDragOverEvent FOnDragOver;
    TMouseWheelEvent FOnMouseWheel;
    TStartDragEvent FOnStartDrag;
    TEndDragEvent FOnEndDrag;
    TContextPopupEvent FOnContextPopup;
    TMouseEvent FOnMouseDown;
    TMouseMoveEvent FOnMouseMove;
    TKeyPressEvent FOnKeyPress;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TMouseWheelUpDownEvent FOnMouseHWheelDown;
    TMouseWheelUpDownEvent FOnMouseHWheelUp;
    TMouseWheelEvent FOnMouseHWheel;
    TStartDockEvent FOnStartDock;
    TEndDragEvent FOnEndDock;
    TMouseActivateEvent FOnMouseActivate;
    rtl::TNotifyEvent FOnMouseEnter;
    rtl::TNotifyEvent FOnMouseLeave;
    TGestureEvent FOnGesture;
    TTouchManager* FTouch = nullptr;
    // OnMouseEnter fired and OnMouseLeave not yet.
    bool FMouseInside = false;

private:
    void updateExplicitBounds();
    // csLoading or csReading on the component.
    bool loading() const { return ComponentState() & rtl::csLoading; }
    bool designing() const { return ComponentState() & rtl::csDesigning; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Reads the "ExplicitLeft" .. "ExplicitHeight" values of a form text into the bounds
// (read only: they are never written).
void DefineExplicitBounds(rtl::TFiler& Filer, rtl::TRect& Bounds);

// ---- [windowed] ------------------------------------------------------------------------

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;

// The Win32 window class record.
struct tagWNDCLASSW {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int32_t cbClsExtra = 0;
    int32_t cbWndExtra = 0;
    HINSTANCE hInstance = 0;
    HICON hIcon = 0;
    HCURSOR hCursor = 0;
    HBRUSH hbrBackground = 0;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
};

// The window creation record that CreateParams fills, in the Win32 order.
struct TCreateParams {
    LPCWSTR Caption = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    HWND WndParent = 0;
    void* Param = nullptr;
    tagWNDCLASSW WindowClass;
    char16_t WinClassName[64] = {};
};

// The scroll bar class a windowed control makes its own bars of (the standard controls'
// scroll bar); its unit sets it at start-up. It must answer SBM_SETSCROLLINFO and
// SBM_GETSCROLLINFO with the bar in SB_CTL. Without one, no own bars are made.
using TScrollBarFactory = TWinControl* (*)(TWinControl* Owner, bool Vertical);
TScrollBarFactory SetScrollBarClass(TScrollBarFactory factory);

// A VCL-style control with a window handle of the window table, made from its creation
// parameters on first use. It keeps its windowed and other children and its tab order,
// paints through BeginPaint, erases with its brush and keeps a border, bevel and
// scroll-bar frame in its non-client area.
class TWinControl : public TVclControl, public IWinControl {
    RTL_CLASS(TWinControl, TVclControl)
public:
    explicit TWinControl(rtl::TComponent* AOwner);
    ~TWinControl() override;
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;

    // ---- New virtual operations, in slot order
    virtual void SetTabStop(bool Value);
    virtual void PaintWindow(HDC DC);
    virtual void AdjustClientRect(rtl::TRect& Rect);
    virtual void CreateHandle();
    virtual void CreateParams(TCreateParams& Params);
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void CreateWnd();
    virtual void DestroyHandle();
    virtual void DestroyWindowHandle();
    virtual void DestroyWnd() { DestroyWindowHandle(); }
    virtual rtl::TRect GetControlExtents();
    virtual void SetParentBackground(bool Value);
    void SetFocus() override;

    // ---- Handle
    HWND GetHandle() override;
    void HandleNeeded();
    bool HandleAllocated() const { return FHandle != 0; }
    void RecreateWnd();
    const TCreateParams& GetCreateParams() const { return FCreateParams; }

    void Broadcast(TMessage& Message);
    void BroadcastRecursive(TMessage Message, fmx::TFmxObject* Control);
    void NotifyControls(UINT Msg);
    void DisableAlign();
    void EnableAlign();
    // Inside DisableAlign (realigning waits for the last EnableAlign).
    bool AlignDisabled() const { return FAlignLevel > 0; }
    void Update() override;
    BOOL InvalidateRect(HWND Wnd, const RECT* Rect, BOOL Erase) { return vlmac::InvalidateRect(Wnd, Rect, Erase); }
    void ReplaceCaret(TWinCaret* Caret) override;
    void PaintTo(fmx::TCanvas& Canvas, int X, int Y);
    void ScaleBy(int, int) { }
    void ScrollBy(int DeltaX, int DeltaY);
    void UpdateControlState();
    void UpdateShowing();
    int GetControlCount() const override { return ControlsCount(); }
    IVclControl* GetControl(int Index) const override;
    rtl::TRect GetClientRect() override;
    rtl::TRect ClientRect() { return GetClientRect(); }
    bool IsControlMouseMsg(TMessage& Message);

    // IWinControl
    void Invalidate() override { TVclControl::Invalidate(); }
    TWinCaret* ICaret_GetCaret() override { return FCaret; }
    void ICaret_HideCaret() override;
    void ICaret_ShowCaret() override;
    fmx::TCanvas* GetPaintCanvas() override { return PaintCanvas(); }
    rtl::TRect GetLocalRect() const override { return { 0, 0, GetWidth(), GetHeight() }; }

    // ---- Dynamic methods
    virtual void CreateDockManager() { }
    virtual void DoFlipChildren() { }
    virtual void GetSiteInfo(TVclControl* Client, rtl::TRect& InfluenceRect, rtl::TPoint MousePos, bool& CanDock);
    virtual void GetTabOrderList(std::vector<fmx::TControl*>& List);
    virtual bool VclCanFocus();
    virtual void FlipChildren(bool AllLevels);
    virtual bool Focused() { return FFocused; }
    void AdjustSize() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

    // ---- Properties
    bool GetTabStop() const { return FTabStop; }
    int GetTabOrder() const;
    void SetTabOrder(int Value);
    TKWBrush* GetBrush() const { return FBrush; }
    TPadding* GetPadding() const { return FPadding; }
    void SetPadding(TPadding* Value) { FPadding->Assign(Value); }
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value);
    bool GetParentDoubleBuffered() const { return FParentDoubleBuffered; }
    void SetParentDoubleBuffered(bool Value);
    int GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool Value);
    bool GetUseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool Value) { FUseDockManager = Value; }
    TBevelEdges GetBevelEdges() const { return FBevelEdges; }
    void SetBevelEdges(TBevelEdges Value);
    TBevelCut GetBevelInner() const { return FBevelInner; }
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    // Index 0 inner, 1 outer.
    void SetBevelCut(int Index, TBevelCut Value);
    TBevelKind GetBevelKind() const { return FBevelKind; }
    void SetBevelKind(TBevelKind Value);
    int GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    bool GetShowing() const { return FShowing; }
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode Value) { FImeMode = Value; }
    const rtl::String& GetImeName() const { return FImeName; }
    void SetImeName(const rtl::String& Value) { FImeName = Value; }
    HWND GetParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value) { FParentWindow = Value; }
    rtl::TPoint GetDesignSize() const { return FDesignSize; }
    // The own scroll bars (nullptr while not needed).
    TWinControl* VertScrollBar() const { return FVScrollBar; }
    TWinControl* HorzScrollBar() const { return FHScrollBar; }
    const TGetSiteInfoEvent& GetOnGetSiteInfo() const { return FOnGetSiteInfo; }
    void SetOnGetSiteInfo(const TGetSiteInfoEvent& e) { FOnGetSiteInfo = e; }
    // Stored for form resources: nothing docks here.
    const TDockDropEvent& GetOnDockDrop() const { return FOnDockDrop; }
    void SetOnDockDrop(const TDockDropEvent& e) { FOnDockDrop = e; }
    const TDockOverEvent& GetOnDockOver() const { return FOnDockOver; }
    void SetOnDockOver(const TDockOverEvent& e) { FOnDockOver = e; }
    const TUnDockEvent& GetOnUnDock() const { return FOnUnDock; }
    void SetOnUnDock(const TUnDockEvent& e) { FOnUnDock = e; }
    void SetBevelInner(TBevelCut Value) { SetBevelCut(0, Value); }
    void SetBevelOuter(TBevelCut Value) { SetBevelCut(1, Value); }

    // The common published members of windowed controls and of all controls.
    static rtl::TPropInfo& PublishCommon(rtl::TClassBuilder& builder, rtl::StringView Name);
    static void PublishCommon(rtl::TClassBuilder& builder, std::initializer_list<const char16_t*> Names);

    // The children lists: windowed, other, tab order.
    // The children in tab order: the platform's own list, which TabOrder reads and moves.
    std::vector<fmx::TFmxObject*> TabList() const;
    const std::vector<fmx::TFmxObject*>& WinControls() const { return FWinControls; }
    const std::vector<fmx::TFmxObject*>& Controls() const { return FControls; }

    void SetParent(fmx::TFmxObject* Value) override;
    void DefineProperties(rtl::TFiler& Filer) override;
    void ReadState(rtl::TReader& Reader) override;
    void Realign() override;
    // Puts each child read from a form resource at the tab position it was read with.
    void FixupTabList();
    // The same for the windowed children of any parent (a form's own).
    static void FixupTabOrders(fmx::TFmxObject& Parent);
    // What a form resource holds inside the control: the root's components that sit on
    // no control when the control is the root, then the child controls the root owns.
    void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;
    // The child controls of any parent (a form's own) that the root owns.
    static void GetChildControls(fmx::TFmxObject& Parent, const rtl::TGetChildProc& Proc, rtl::TComponent* Root);

protected:
    void DoAddObject(fmx::TFmxObject* Child) override;
    void DoRemoveObject(fmx::TFmxObject* Child) override;
    void DialogKey(uint16_t& Key, TShiftState Shift) override;
    bool CanTakeFocus() const override;

    void WMPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMCancelMode(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void SBMSetScrollInfo(TMessage& Message);
    void SBMGetScrollInfo(TMessage& Message);
    void CMVisibleChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);
    void CMBorderChanged(TMessage& Message);
    void CMDoubleBufferedChanged(TMessage& Message);
    void CMParentDoubleBufferedChanged(TMessage& Message);

    void PaddingChanged(rtl::TObject* Sender);
    // The painting core behind WM_PAINT.
    void PaintHandler(TMessage& Message);

    HWND FHandle = 0;
    TCreateParams FCreateParams;

private:
    friend UINT WinControlClassStyle(const TWinControl& Control);
    static void UpdateTabOrder(fmx::TControl* Control, int Value);
    void setRecreating(bool Value);
    void destroyHandleOnDestruction();
    // The own bar of that direction, made or freed as the scroll record needs it.
    void updateScrollBar(bool Vertical, const TScrollInfoMessage& Info);
    void forwardScrollInfo(TWinControl* Bar, TMessage& Message, TScrollInfoMessage& Info);

    uint16_t FAlignLevel = 0;
    TBevelEdges FBevelEdges = beLeft | beTop | beRight | beBottom;
    TBevelCut FBevelInner = TBevelCut::bvRaised;
    TBevelCut FBevelOuter = TBevelCut::bvLowered;
    TBevelKind FBevelKind = TBevelKind::bkNone;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TPadding* FPadding = nullptr;
    TKWBrush* FBrush = nullptr;
    rtl::TList* FDockClients = nullptr;
    TImeMode FImeMode = TImeMode::imDontCare;
    rtl::String FImeName;
    HWND FParentWindow = 0;
    std::vector<fmx::TFmxObject*> FControls;
    std::vector<fmx::TFmxObject*> FWinControls;
    int FTabOrder = -1;
    bool FShowing = false;
    bool FUseDockManager = false;
    bool FDockSite = false;
    bool FParentDoubleBuffered = true;
    bool FPerformingShowingChanged = false;
    TGetSiteInfoEvent FOnGetSiteInfo;
    TDockDropEvent FOnDockDrop;
    TDockOverEvent FOnDockOver;
    TUnDockEvent FOnUnDock;
    bool FTabStop = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TWinControl* FVScrollBar = nullptr;
    TWinControl* FHScrollBar = nullptr;
    int FInUpdateScrollBarRecursions = 0;
    TWinCaret* FCaret = nullptr;
    int FPixelsPerInch = 99;
    bool FDoubleBuffered = false;
    rtl::TPoint FDesignSize;
};

// Destroys the window with csDestroyingHandle set meanwhile, then clears the handle; a
// failing DestroyWindow raises the last OS error and leaves the handle as it was.
void DestroyWindowHandleOf(HWND& Handle, TControlState& State);

// The window-class style of the control's creation parameters (CS_DBLCLKS decides
// whether a second click is a double-click message).
UINT WinControlClassStyle(const TWinControl& Control);

// Copies the class name into the record's WinClassName: at most 63 units and a zero.
void SetWinClassName(TCreateParams& Params, rtl::StringView ClassName);
// Takes a child out of a parent's list of children. The newest child is the usual one to
// go, so the last entry is looked at first.
void RemoveChildEntry(std::vector<fmx::TFmxObject*>& List, fmx::TFmxObject* Child);

// ---- Lookups ----

// Dispatches the message to each child of Parent in order, and through each child that is
// not a library control to its children the same way; stops at a non-zero Result.
void BroadcastToChildren(fmx::TFmxObject& Parent, TMessage& Message);

// The windowed control of a window handle, else nullptr.
TWinControl* FindControl(HWND Handle);
// The form under a screen point; nullptr when none. A window of any other object raises
// EVLMACNotImplemented "FindVCLWindow".
fmx::TCommonCustomForm* FindVCLWindow(const rtl::TPoint& Pos);
// The control under a screen point of the form there, or nullptr.
fmx::TControl* FindDragTarget(const rtl::TPoint& Pos, bool AllowDisabled);
// The window of the control's windowed parent; 0 without one.
HWND GetParentHandle(TVclControl* Control);
// A client point of the window relative to the window's top-left corner.
rtl::TPoint ClientToWindow(HWND Handle, int X, int Y);

// ---- [drag] ----------------------------------------------------------------------------

enum class TDragMessage : uint8_t { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
class TDragObject;

// What CM_DRAG's LParam points at.
struct TDragRec {
    rtl::TPoint Pos;
    TDragObject* Source = nullptr;
    rtl::TObject* Target = nullptr;
    bool Docking = false;
};

class TDragObject : public rtl::TObject {
    RTL_CLASS(TDragObject)
public:
    void AfterConstruction() override;
    void BeforeDestruction() override;
    // An object freed while its drag finishes (by its owner's OnEndDrag, say) stops being
    // the finishing object, whatever its class's BeforeDestruction does.
    ~TDragObject() override;
    virtual void Finished(rtl::TObject* Target, int X, int Y, bool Accepted) { }
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y) { return Accepted ? fmx::crDrag : fmx::crNoDrop; }
    virtual rtl::TObject* GetDragImages() { return nullptr; }
    virtual void WndProc(TMessage&) { }
    virtual void Assign(TDragObject* Source);
    virtual rtl::String GetName() { return ClassName(); }
    virtual void HideDragImage() { }
    virtual HINSTANCE Instance() { return 0; }
    virtual void ShowDragImage() { }

    bool FAlwaysShowDragImages = false;
    bool FCancelling = false;
    HWND FDragHandle = 0;
    rtl::TPoint FDragPos;
    rtl::TObject* FDragTarget = nullptr;
    rtl::TPoint FDragTargetPos;
    bool FDropped = false;
    double FMouseDeltaX = 0;
    double FMouseDeltaY = 0;
    bool FRightClickCancels = false;
};

// Freed by the library when its drag ends.
class TDragObjectEx : public TDragObject {
    RTL_CLASS(TDragObjectEx, TDragObject)
public:
    void BeforeDestruction() override { }
};

class TBaseDragControlObject : public TDragObject {
    RTL_CLASS(TBaseDragControlObject, TDragObject)
public:
    explicit TBaseDragControlObject(TVclControl* AControl) : FControl(AControl) { }
    void Assign(TDragObject* Source) override;
    // Not accepted: the control's DragCanceled, and no target; then EndDrag.
    void Finished(rtl::TObject* Target, int X, int Y, bool Accepted) override;
    virtual void EndDrag(rtl::TObject* Target, int X, int Y);
    TVclControl* Control() const { return FControl; }

protected:
    TVclControl* FControl;

private:
    // A source freed by the drop's handler is forgotten there.
    friend void DragDone(bool Drop);
};

class TDragControlObject : public TBaseDragControlObject {
    RTL_CLASS(TDragControlObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    rtl::TObject* GetDragImages() override { return FControl ? FControl->GetDragImages() : nullptr; }
};

// The object made when a drag starts without one from OnStartDrag; freed at its end.
class TDragControlObjectEx : public TDragControlObject {
    RTL_CLASS(TDragControlObjectEx, TDragControlObject)
public:
    using TDragControlObject::TDragControlObject;
    void BeforeDestruction() override { }
};

// Declared for docking, which is not built: no drag makes them.
class TDragDockObject : public TBaseDragControlObject {
    RTL_CLASS(TDragDockObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
};
class TDragDockObjectEx : public TDragDockObject {
    RTL_CLASS(TDragDockObjectEx, TDragDockObject)
public:
    using TDragDockObject::TDragDockObject;
    void BeforeDestruction() override { }
};

// The drag state of the unit.
void DragInitControl(TVclControl* Control, bool Immediate, int Threshold);
void DragInit(TDragObject* ADragObject, bool Immediate, int Threshold);
// The pointer is at a screen point: finds the target, sends leave, enter and move.
void DragTo(const rtl::TPoint& Pos);
// Ends the drag: a drop on the target when it accepts, else a cancel.
void DragDone(bool Drop);
// CM_DRAG to the window with a drag record; 0 for no window.
LRESULT DragMessage(HWND Handle, TDragMessage Msg, TDragObject* Source, rtl::TObject* Target, const rtl::TPoint& Pos);
// The ownerless control that marks a drag cancelled before it started.
TVclControl* DragControlMarker();
// The control that started the drag, or nullptr (also the marker of a drag cancelled
// before it started).
TVclControl* DragControl();
TDragObject* DragObject();
// A control going away stops being the drag's source or target.
void ForgetDragControl(TVclControl* Control);
// Adds or removes a dock site of the list.
void RegisterDockSite(TWinControl* Site, bool Register);

// ---- [painted] -------------------------------------------------------------------------

// Keeps a paint canvas's drawing state and its VCL-style font, pen and brush, and puts
// them back when it goes (also when the paint raised).
class TPaintCanvasRecall {
public:
    explicit TPaintCanvasRecall(fmx::TCanvas& Canvas);
    ~TPaintCanvasRecall();
    TPaintCanvasRecall(const TPaintCanvasRecall&) = delete;
    TPaintCanvasRecall& operator=(const TPaintCanvasRecall&) = delete;

private:
    struct TState;
    cairo_t* FContext;
    std::unique_ptr<TState> FState;
};

// A control without window that draws itself in Paint on the platform canvas.
class TGraphicControl : public TVclControl {
    RTL_CLASS(TGraphicControl, TVclControl)
public:
    using TVclControl::TVclControl;
    void Dispatch(TMessage& Message) override;
    virtual void Paint() { }
    // The canvas Paint draws on (the platform paint's), or nullptr outside a paint.
    fmx::TCanvas* GetCanvas() const { return PaintCanvas(); }

protected:
    void WMPaint(TMessage& Message);
};

// A windowed control that draws itself in Paint on the platform canvas.
class TCustomControl : public TWinControl {
    RTL_CLASS(TCustomControl, TWinControl)
public:
    using TWinControl::TWinControl;
    void Dispatch(TMessage& Message) override;
    virtual void Paint() { }
    void PaintWindow(HDC DC) override;
    fmx::TCanvas* GetCanvas() const { return PaintCanvas(); }

protected:
    void WMPaint(TMessage& Message);
};

// A windowed control that hosts one platform control.
class IFMXControlContainer {
public:
    virtual ~IFMXControlContainer() = default;
    // The hosted control.
    virtual fmx::TControl* GetFMXControl() const = 0;
};

// A windowed control whose whole client area is one platform control of class T, which
// it creates and owns. The container itself takes no hits and no tab stop: the hosted
// control does; its focus entry and exit raise the container's OnEnter and OnExit.
template <class T>
class TFMXControlContainer : public TWinControl, public IFMXControlContainer {
public:
    explicit TFMXControlContainer(rtl::TComponent* AOwner) : TWinControl(AOwner)
    {
        SetHitTest(false);
        SetTabStop(false);
        FControl = rtl::New<T>(this);
        FControl->SetAlign(fmx::TAlignLayout::Client);
        FControl->SetParent(this);
        FControl->SetOnEnter(rtl::TNotifyEvent(this, &TFMXControlContainer::ControlEnter));
        FControl->SetOnExit(rtl::TNotifyEvent(this, &TFMXControlContainer::ControlExit));
    }
    fmx::TControl* GetFMXControl() const override { return FControl; }
    T* Control() const { return FControl; }

    // The hosted control keeps covering the client area (it is aligned to fill it).
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override
    {
        TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        if (FControl)
            FControl->PlatformSetBounds(0.0f, 0.0f, float(GetWidth()), float(GetHeight()));
    }
    using TWinControl::SetBounds;
    void SetFocus() override
    {
        if (FControl)
            FControl->PlatformSetFocus();
        else
            TWinControl::SetFocus();
    }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override
    {
        TWinControl::Notification(AComponent, Operation);
        if (Operation == rtl::TOperation::opRemove && AComponent == FControl)
            FControl = nullptr;
    }

private:
    void ControlEnter(rtl::TObject*)
    {
        if (const rtl::TNotifyEvent& e = fmx::TControl::GetOnEnter())
            e(this);
    }
    void ControlExit(rtl::TObject*)
    {
        if (const rtl::TNotifyEvent& e = fmx::TControl::GetOnExit())
            e(this);
    }

    T* FControl = nullptr;
};

// The content holder of a container control: realigning it realigns the container too.
class TWinControlContent : public TWinControl {
    RTL_CLASS(TWinControlContent, TWinControl)
public:
    explicit TWinControlContent(rtl::TComponent* AOwner);
    void Loaded() override;
    void Realign() override;

private:
    bool FParentAligning = false;
};

// ---- [text] --------------------------------------------------------------------------

class TCustomTextControl;

// The text settings of a text control: made only for a TCustomTextControl; each
// composition of the resulting settings tells the control.
class TTextControlSettingsInfo : public fmx::TTextSettingsInfo {
    RTL_CLASS(TTextControlSettingsInfo, fmx::TTextSettingsInfo)
public:
    // EArgumentException "You can use only the inheritors of class "TTextControl"" for
    // any other owner.
    TTextControlSettingsInfo(rtl::TPersistent* AOwner, fmx::TTextSettingsClass ASettingsClass);
    // The settings changed since the control last announced a change.
    bool SettingsChanged() const { return FSettingsChanged; }
    void ClearChanged() { FSettingsChanged = false; }

protected:
    void DoTextChanged() override;

private:
    TCustomTextControl* FControl = nullptr;
    bool FSettingsChanged = false;
};

// The class of a text control's default, current and resulting settings.
class TTextControlTextSettings : public fmx::TTextSettings {
    RTL_CLASS(TTextControlTextSettings, fmx::TTextSettings)
public:
    using TTextSettings::TTextSettings;
    static fmx::TTextSettings* Create(rtl::TPersistent* AOwner) { return new TTextControlTextSettings(AOwner); }
};

// The code-built style of text controls: the "text" element filling the control and a
// "foreground" brush of that colour.
fmx::TControl* MakeTextControlStyle(fmx::TAlphaColor Foreground);
// Registers (or removes) "textcontrolstyle", that style with black text.
void RegisterTextControlStyle(bool Register);

// Something that offers a font for a scene's scale (a style's font provider).
class IFontProvider {
public:
    virtual ~IFontProvider() = default;
    virtual rtl::String FontFamily() const = 0;
    virtual float FontSize(float Scale) const = 0;
};

// Fills Target from a style object: its text settings when it offers them, else
// defaults; then the provider's family (when not empty) and size (when not 0). Answers
// the style object as the text object when it is a control.
fmx::TControl* LookupStyleText(fmx::TFmxObject* StyleObject, fmx::TTextSettings& Target,
    const IFontProvider* FontProvider, float Scale = 1);
// Hands a changed text to the style's text object: a platform text takes it and is made
// no wider than the control allows (its left edge and 5 pixels off the control's
// width); a text control takes it as its Text. Then the object repaints.
void FitStyleText(fmx::TControl* TextObject, TVclControl& Control, const rtl::String& Text);

// A custom control whose Text is shown by its style's "text" element with text settings
// (font, colour, alignments, word wrap, trimming; StyledSettings says which the style
// gives). The style's "foreground" brush gives the default colour; every change of text
// or settings ends in one Change.
class TCustomTextControl : public TCustomControl, public fmx::ITextSettings {
    RTL_CLASS(TCustomTextControl, TCustomControl)
public:
    explicit TCustomTextControl(rtl::TComponent* AOwner);
    ~TCustomTextControl() override;
    void AfterConstruction() override;
    void Dispatch(TMessage& Message) override;

    // ---- New virtual operations, in slot order
    // A different text is stored (CM_TEXTCHANGED), fitted into the text element, then
    // announced by Change.
    virtual void SetText(const rtl::String& Value);
    // The style's "text" element (nullptr when the style has none).
    virtual fmx::TControl* FindTextObject();
    virtual void TextControlHook() { }
    virtual void SetTextSettings(fmx::TTextSettings* Value);
    virtual void SetStyledSettings(fmx::TStyledSettings Value) override;
    // Composes the resulting settings and hands them and the translated text to the
    // text element (or repaints without one).
    virtual void DoChanged();
    virtual bool StyledSettingsStored() const;
    virtual fmx::TTextSettingsClass GetTextSettingsClass() { return &TTextControlTextSettings::Create; }

    // DoChanged once, unless constructing, changing, loading, destroying or updating.
    void Change();
    // The settings object told of a new composition.
    void TextSettingsChanged();
    rtl::String ToString() const;
    void Loaded() override;
    void DefineProperties(rtl::TFiler& Filer) override;
    void SetName(const rtl::String& NewName) override;

    rtl::String GetText() const override { return TCustomControl::GetText(); }
    fmx::TValue GetData() const override { return fmx::TValue::From(GetText()); }
    void SetData(const fmx::TValue& Value) override { SetText(Value.ToString()); }

    // ITextSettings
    fmx::TTextSettings& GetDefaultTextSettings() override { return FTextSettingsInfo->DefaultTextSettings(); }
    fmx::TTextSettings& GetTextSettings() override { return FTextSettingsInfo->TextSettings(); }
    fmx::TTextSettings& GetResultingTextSettings() override { return FTextSettingsInfo->ResultingTextSettings(); }
    fmx::TStyledSettings GetStyledSettings() const override { return FTextSettingsInfo->GetStyledSettings(); }
    TTextControlSettingsInfo& TextSettingsInfo() const { return *FTextSettingsInfo; }
    fmx::TTextSettings* GetTextSettingsObject() const { return &FTextSettingsInfo->TextSettings(); }

    // The current settings' values.
    fmx::TAlphaColor GetFontColor() const { return FTextSettingsInfo->TextSettings().GetFontColor(); }
    void SetFontColor(fmx::TAlphaColor Value) { FTextSettingsInfo->TextSettings().SetFontColor(Value); }
    fmx::TTextAlign GetTextAlign() const { return FTextSettingsInfo->TextSettings().GetHorzAlign(); }
    void SetTextAlign(fmx::TTextAlign Value) { FTextSettingsInfo->TextSettings().SetHorzAlign(Value); }
    fmx::TTextAlign GetVertTextAlign() const { return FTextSettingsInfo->TextSettings().GetVertAlign(); }
    void SetVertTextAlign(fmx::TTextAlign Value) { FTextSettingsInfo->TextSettings().SetVertAlign(Value); }
    bool GetWordWrap() const { return FTextSettingsInfo->TextSettings().GetWordWrap(); }
    void SetWordWrap(bool Value) { FTextSettingsInfo->TextSettings().SetWordWrap(Value); }
    fmx::TTextTrimming GetTrimming() const { return FTextSettingsInfo->TextSettings().GetTrimming(); }
    void SetTrimming(fmx::TTextTrimming Value) { FTextSettingsInfo->TextSettings().SetTrimming(Value); }
    // The VCL font; the setter assigns.
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // The style's text element while a style is applied.
    fmx::TControl* TextObject() const { return FTextObject; }

protected:
    void ApplyStyle() override;
    void FreeStyle() override;
    void DoEndUpdate() override;
    void ActionChange(rtl::TObject* Sender, bool CheckDefaults) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    void fontChanged(rtl::TObject* Sender);
    // The text element's settings and text, when a style is applied.
    void updateTextObject();

    TTextControlSettingsInfo* FTextSettingsInfo = nullptr;
    fmx::TControl* FTextObject = nullptr;
    fmx::ITextSettings* FITextSettings = nullptr;
    bool FIsChanging = true;
};

// ---- [native] --------------------------------------------------------------------------

// Moves a hosted view (a GtkWidget on its form's host layer) to the rectangle (form
// coordinates); nothing when it has no layer or is there already.
void PositionNativeView(void* View, const rtl::TRect& Rect);

// A windowed control whose visible part is a native view (a GTK widget) on the host
// layer of its form's window, above the drawn content. The view follows the control's
// bounds, parent, visibility and focus; a subclass makes it and stores it in
// FNSControl (holding one reference, RetainView). The control paints nothing.
class TOSXControl : public TWinControl {
    RTL_CLASS(TOSXControl, TWinControl)
public:
    explicit TOSXControl(rtl::TComponent* AOwner);
    // Releases a view still held.
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;

    // Moves the view to the control's place in its form; attaches it first when it has
    // no layer but the control has a parent.
    virtual void UpdateNativeFrame();

    // With a view: attaches it to the form the new parent is on, or detaches it.
    void SetParent(fmx::TFmxObject* Value) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    using TWinControl::SetBounds;
    // Focuses the control, then gives the view its window's keyboard focus.
    void SetFocus() override;
    void PaintWindow(HDC) override { }
    void CreateWindowHandle(const TCreateParams& Params) override;
    // Releases the view: a subclass makes a new one when it needs it.
    void DestroyWindowHandle() override;
    // The control took the focus: the view takes its window's focus.
    virtual void DoEnter();
    // The window's focus goes to the view (unless FIsFirstResponder).
    void MakeFirstResponder();
    void* NSControl() const { return FNSControl; }

protected:
    void PlatformEnter() override;
    // Takes the window's keys back from the view when it has them.
    void PlatformExit() override;
    void PlatformResize() override;
    void DoSizeChanged() override;
    void DoAbsoluteChanged() override;
    void AncestorParentChanged() override;
    void AncestorVisibleChanged(bool Visible) override;

    void* FNSControl = nullptr;   // GtkWidget, one reference held
    bool FIsFirstResponder = false;

private:
    // The control's rounded top-left corner in its form.
    rtl::TPoint formOrigin() const;
    // Takes the view off its window and lets it go.
    void releaseView();
    // The view took its window's keys: the control takes the form's focus.
    static void viewFocused(void* Data);
};

// ---- [canvas] ------------------------------------------------------------------------

// A VCL-style canvas on a control: it takes a device context from the control when it
// first needs one and gives it back when freed or moved to another control. At most
// four idle control canvases keep a context: the one that needs a fifth first makes the
// oldest listed canvas not in use give its context up.
class TControlCanvas : public TVCLCanvas {
    RTL_CLASS(TControlCanvas, TVCLCanvas)
public:
    TControlCanvas();
    ~TControlCanvas() override;
    TVclControl* GetControl() const { return FControl; }
    // Another control: the context is given back first.
    void SetControl(TVclControl* Value);
    // Gives the context back and leaves the list.
    void FreeHandle();
    // Right-to-left reading as the control reads.
    void UpdateTextFlags();

protected:
    void CreateHandle() override;

private:
    TVclControl* FControl = nullptr;
    HDC FDeviceContext = 0;
    HWND FWindowHandle = 0;
};

// Makes the first listed control canvas that is not in use give its context up.
void FreeDeviceContext();
// A control going away: every canvas on it gives its context back and has no control.
void ForgetCanvasControl(TVclControl* Control);

// ---- [mouse] ---------------------------------------------------------------------------

// The control that holds the mouse capture: the windowed control whose window holds it,
// or the remembered non-windowed child of that control.
TVclControl* GetCaptureControl();
// Releases the capture, then gives it to the control (nullptr: nobody). A non-windowed
// control without parent is ignored; one with a parent is remembered and its parent's
// window takes the capture.
void SetCaptureControl(TVclControl* Control);
// A control going away is forgotten as the remembered capture control.
void ForgetCaptureControl(TVclControl* Control);

// The abstract base of a wheel-panning window.
class TCustomPanningWindow : public TCustomControl {
    RTL_CLASS(TCustomPanningWindow, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    virtual bool GetIsPanning();
    virtual bool StartPanning(HWND AHandle, TVclControl* AControl);
    virtual void StopPanning();
};
using TPanningWindowFactory = TCustomPanningWindow* (*)();

// The mouse: cursor position, capture, drag and wheel settings.
class TMouse : public rtl::TObject {
    RTL_CLASS(TMouse)
public:
    TMouse();
    ~TMouse() override;
    // Setting 0 reads every setting again; SPI_GETWHEELSCROLLLINES the scroll lines.
    void SettingChanged(int Setting);
    bool GetDragImmediate() const { return FDragImmediate; }
    void SetDragImmediate(bool Value) { FDragImmediate = Value; }
    int GetDragThreshold() const { return FDragThreshold; }
    void SetDragThreshold(int Value) { FDragThreshold = Value; }
    bool GetMousePresent() const { return FMousePresent; }
    bool GetWheelPresent() const { return FWheelPresent; }
    int GetWheelScrollLines() const { return FScrollLines; }
    HWND GetCapture() const { return vlmac::GetCapture(); }
    void SetCapture(HWND) { }
    // The platform mouse service's position, rounded; setting it moves the pointer.
    rtl::TPoint GetCursorPos() const;
    void SetCursorPos(const rtl::TPoint& Value);
    // A drag of the controls unit runs.
    bool GetIsDragging() const;
    bool GetIsPanning() const { return false; }
    TCustomPanningWindow* GetPanningWindow() const { return FPanningWindow; }
    void SetPanningWindow(TCustomPanningWindow* Value);
    void SetPanningWindowClass(TPanningWindowFactory Value) { FPanningWindowClass = Value; }
    void CreatePanningWindow();

private:
    bool FDragImmediate = true;
    int FDragThreshold = 5;
    bool FMousePresent = false;
    bool FNativeWheelSupport = true;
    int FScrollLines = 0;
    uint32_t FWheelMessage = 0;
    bool FWheelPresent = false;
    TCustomPanningWindow* FPanningWindow = nullptr;
    TPanningWindowFactory FPanningWindowClass = nullptr;
};

// The unit's mouse object, made on first use.
TMouse& Mouse();

// ---- [hint] ----------------------------------------------------------------------------

// The VCL-style hint window: a light yellow custom control sized to its caption. Hints
// are never activated here.
class THintWindow : public TCustomControl {
    RTL_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(rtl::TComponent* AOwner);
    void Dispatch(TMessage& Message) override;
    void CreateParams(TCreateParams& Params) override;
    virtual void NCPaint(HDC) { }
    virtual void ActivateHint(const rtl::TRect&, const rtl::String&) { }
    virtual bool IsHintMsg(const TMessage& Msg);
    virtual bool ShouldHideHint() { return true; }
    virtual void ActivateHintData(const rtl::TRect& Rect, const rtl::String& AHint, void*) { ActivateHint(Rect, AHint); }
    virtual rtl::TRect CalcHintRect(int MaxWidth, const rtl::String&, void*) { return { 0, 0, MaxWidth, 0 }; }
    void Paint() override { }
    void ReleaseHandle() { DestroyHandle(); }

private:
    bool FActivating = false;
    uint32_t FLastActive = 0;
};

// ---- [lists] ---------------------------------------------------------------------------

// The abstract list-control bases of the VCL interface; every operation but
// MoveSelection raises the abstract-method error.
class TCustomListControl : public TWinControl {
    RTL_CLASS(TCustomListControl, TWinControl)
public:
    using TWinControl::TWinControl;
    virtual int GetItemIndex();
    virtual void SetItemIndex(int Value);
    virtual void AddItem(const rtl::String& Item, rtl::TObject* AObject);
    virtual void Clear();
    virtual void ClearSelection();
    virtual void CopySelection(TCustomListControl* Destination);
    virtual void DeleteSelected();
    virtual int GetCount();
    virtual void MoveSelection(TCustomListControl* Destination);
    virtual void SelectAll();
};

class TCustomMultiSelectListControl : public TCustomListControl {
    RTL_CLASS(TCustomMultiSelectListControl, TCustomListControl)
public:
    using TCustomListControl::TCustomListControl;
    virtual int GetSelCount();
    virtual void SetMultiSelect(bool Value);
    bool GetMultiSelect() const { return FMultiSelect; }

protected:
    bool FMultiSelect = false;
};

// ---- [unit] ----------------------------------------------------------------------------

// The locked list of control canvases that hold a device context (made at start-up).
rtl::TThreadList* ControlCanvasList();
// Set at start-up: the standard controls' creation parameters test it.
extern bool NewStyleControls;

// The controls unit's start-up and shut-down (the units list runs them).
void InitializeControls();
void FinalizeControls();

}
