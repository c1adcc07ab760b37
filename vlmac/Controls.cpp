// [unit] The mouse capture, the hint window, the list-control bases, the mouse object and
// the controls unit's start-up and shut-down.
#include "vlmac/Controls.h"
#include "vlmac/Controls.ImageList.h"

#include "platform/fmx/PlatformServices.h"
#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <array>
#include <cmath>
#include <memory>

namespace vlmac {

// Off until InitializeControls turns it on; THintWindow::CreateParams reads it to set the extended
// style to WS_EX_TOOLWINDOW.
bool NewStyleControls = false;

namespace {

// The remembered non-windowed control whose parent's window holds the capture.
TVclControl* captureControl = nullptr;

// Made by Mouse() on first call and reset by FinalizeControls; a call to Mouse() after that makes
// a new one.
std::unique_ptr<TMouse> mouse;
// Owned here: created in InitializeControls, then deleted and set back to nullptr in
// FinalizeControls, so ControlCanvasList() answers nullptr before start-up and after shut-down.
rtl::TThreadList* controlCanvasList = nullptr;
// The ownerless control that marks a drag cancelled before it started, and a second one
// that is kept and never used.
TVclControl* dragControlMarker = nullptr;
TVclControl* spareControl = nullptr;

// The declared size must equal the entry count: with fewer entries the remaining slots would be
// value-initialized entries that the lookups also search.
constexpr std::array<rtl::TIdentMapEntry, 21> kCursors { {
    { fmx::crDefault, u"crDefault" },
    { fmx::crArrow, u"crArrow" },
    { fmx::crCross, u"crCross" },
    { fmx::crIBeam, u"crIBeam" },
    { fmx::crSizeNESW, u"crSizeNESW" },
    { fmx::crSizeNS, u"crSizeNS" },
    { fmx::crSizeNWSE, u"crSizeNWSE" },
    { fmx::crSizeWE, u"crSizeWE" },
    { fmx::crUpArrow, u"crUpArrow" },
    { fmx::crHourGlass, u"crHourGlass" },
    { fmx::crDrag, u"crDrag" },
    { fmx::crNoDrop, u"crNoDrop" },
    { fmx::crHSplit, u"crHSplit" },
    { fmx::crVSplit, u"crVSplit" },
    { fmx::crMultiDrag, u"crMultiDrag" },
    { fmx::crSQLWait, u"crSQLWait" },
    { fmx::crNo, u"crNo" },
    { fmx::crAppStart, u"crAppStart" },
    { fmx::crHelp, u"crHelp" },
    { fmx::crHandPoint, u"crHandPoint" },
    { fmx::crSizeAll, u"crSizeAll" },
} };

// The two converters that InitializeControls hands to RegisterIntegerConsts for the cursor type,
// each a lookup in kCursors in one direction.
bool cursorToIdent(int32_t value, rtl::String& ident)
{
    return rtl::IntToIdent(value, ident, kCursors);
}

bool identToCursor(const rtl::String& ident, int32_t& value)
{
    return rtl::IdentToInt(ident, value, kCursors);
}

// The platform types whose older prefixed identifiers form resources still use, in the
// order they are registered.
constexpr std::array<const rtl::TTypeInfo& (*)(), 20> kAliasedTypes {
    fmx::TypeInfoVKAutoShowMode, fmx::TypeInfoCorner, fmx::TypeInfoCornerType, fmx::TypeInfoSide,
    fmx::TypeInfoTextAlign, fmx::TypeInfoTextTrimming, fmx::TypeInfoStyledSetting, fmx::TypeInfoMenuItemChange,
    fmx::TypeInfoScreenOrientation, fmx::TypeInfoFormStyle, fmx::TypeInfoAlignLayout,
    fmx::TypeInfoVirtualKeyboardType, fmx::TypeInfoReturnKeyType, fmx::TypeInfoInteractiveGesture,
    fmx::TypeInfoGestureType, fmx::TypeInfoGestureOption, fmx::TypeInfoGestureEngineFlag, fmx::TypeInfoKeyKind,
    fmx::TypeInfoVirtualKeyboardState, fmx::TypeInfoFormBorderStyle,
};

// Adds the older prefixed names as extra identifiers of each platform enumeration so form texts
// using them still read. FinalizeControls removes them by walking kAliasedTypes, so a type added
// here must also be added there.
void registerAliases()
{
    rtl::AddEnumElementAliases(fmx::TypeInfoVKAutoShowMode(), { u"vkasDefinedBySystem", u"vkasNever", u"vkasAlways" });
    rtl::AddEnumElementAliases(fmx::TypeInfoCorner(), { u"crTopLeft", u"crTopRight", u"crBottomLeft", u"crBottomRight" });
    rtl::AddEnumElementAliases(fmx::TypeInfoCornerType(), { u"ctRound", u"ctBevel", u"ctInnerRound", u"ctInnerLine" });
    rtl::AddEnumElementAliases(fmx::TypeInfoSide(), { u"sdTop", u"sdLeft", u"sdBottom", u"sdRight" });
    rtl::AddEnumElementAliases(fmx::TypeInfoTextAlign(), { u"taCenter", u"taLeading", u"taTrailing" });
    rtl::AddEnumElementAliases(fmx::TypeInfoTextTrimming(), { u"ttNone", u"ttCharacter", u"ttWord" });
    rtl::AddEnumElementAliases(fmx::TypeInfoStyledSetting(),
        { u"ssFamily", u"ssSize", u"ssStyle", u"ssFontColor", u"ssOther" });
    rtl::AddEnumElementAliases(fmx::TypeInfoMenuItemChange(),
        { u"mcEnabled", u"mcVisible", u"mcText", u"mcShortcut", u"mcChecked", u"mcBitmap" });
    rtl::AddEnumElementAliases(fmx::TypeInfoScreenOrientation(),
        { u"soPortrait", u"soLandscape", u"soInvertedPortrait", u"soInvertedLandscape" });
    rtl::AddEnumElementAliases(fmx::TypeInfoFormStyle(), { u"fsNormal", u"fsPopup", u"fsStayOnTop" });
    rtl::AddEnumElementAliases(fmx::TypeInfoAlignLayout(),
        { u"alNone", u"alTop", u"alLeft", u"alRight", u"alBottom", u"alMostTop", u"alMostBottom", u"alMostLeft",
            u"alMostRight", u"alClient", u"alContents", u"alCenter", u"alVertCenter", u"alHorzCenter", u"alHorizontal",
            u"alVertical", u"alScale", u"alFit", u"alFitLeft", u"alFitRight", u"alCustom" });
    rtl::AddEnumElementAliases(fmx::TypeInfoVirtualKeyboardType(),
        { u"vktDefault", u"vktNumbersAndPunctuation", u"vktNumberPad", u"vktPhonePad", u"vktAlphabet", u"vktURL",
            u"vktNamePhonePad", u"vktEmailAddress" });
    rtl::AddEnumElementAliases(fmx::TypeInfoReturnKeyType(),
        { u"rktDefault", u"rktDone", u"rktGo", u"rktNext", u"rktSearch" });
    rtl::AddEnumElementAliases(fmx::TypeInfoInteractiveGesture(),
        { u"igZoom", u"igPan", u"igRotate", u"igTwoFingerTap", u"igPressAndtap", u"igLongTap", u"igDoubleTap" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureType(), { u"gtStandard", u"gtRecorded", u"gtRegistered", u"gtNone" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureOption(),
        { u"goUniDirectional", u"goSkew", u"goEndpoint", u"goRotate" });
    rtl::AddEnumElementAliases(fmx::TypeInfoGestureEngineFlag(), { u"efMouseEvents", u"efTouchEvents" });
    rtl::AddEnumElementAliases(fmx::TypeInfoKeyKind(), { u"kkUsual", u"kkFunctional", u"kkUnknown" });
    rtl::AddEnumElementAliases(fmx::TypeInfoVirtualKeyboardState(),
        { u"vksAutoShow", u"vksVisible", u"vksError", u"vksTransient" });
    rtl::AddEnumElementAliases(fmx::TypeInfoFormBorderStyle(),
        { u"bsNone", u"bsSingle", u"bsSizeable", u"bsToolWindow", u"bsSizeToolWin" });
}

}

// nullptr until InitializeControls creates the marker and again after FinalizeControls frees it.
TVclControl* DragControlMarker()
{
    return dragControlMarker;
}

// ---- Mouse capture ---------------------------------------------------------------------

TVclControl* GetCaptureControl()
{
    const HWND capture = GetCapture();
    // The capturing window's object must be a windowed control; for any other object, or no
    // capture, the answer is nullptr.
    TVclControl* result = capture ? dynamic_cast<TWinControl*>(HWNDToObject(capture)) : nullptr;
    // The remembered non-windowed control is answered only while its direct parent is that
    // windowed control; once it has another parent, the windowed control itself is answered.
    if (result && captureControl && captureControl->GetParent() == result)
        result = captureControl;
    return result;
}

void SetCaptureControl(TVclControl* Control)
{
    // Every call first drops both the window capture and the remembered control, so passing
    // nullptr only releases the capture.
    ReleaseCapture();
    captureControl = nullptr;
    if (!Control)
        return;
    if (auto* windowed = dynamic_cast<TWinControl*>(Control)) {
        // GetHandle makes the window on first use, so taking the capture can create it.
        SetCapture(windowed->GetHandle());
        return;
    }
    fmx::TFmxObject* parent = Control->GetParent();
    if (!parent)
        return;
    // The control is remembered even when its parent is no platform control; in that case no
    // window takes the capture here.
    captureControl = Control;
    if (dynamic_cast<fmx::TControl*>(parent))
        SetCapture(ObjectToHWND(parent));
}

void ForgetCaptureControl(TVclControl* Control)
{
    // Clears only the remembered pointer, so GetCaptureControl does not answer a freed control;
    // the window's capture is left as it is.
    if (captureControl == Control)
        captureControl = nullptr;
}

// ---- THintWindow -----------------------------------------------------------------------

THintWindow::THintWindow(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(0x0080FFFF);
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    // Style is replaced rather than combined, so the inherited window styles are dropped; only
    // CS_SAVEBITS is added to the inherited class style.
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.WindowClass.style |= CS_SAVEBITS;
    if (NewStyleControls)
        Params.ExStyle = WS_EX_TOOLWINDOW;
}

bool THintWindow::IsHintMsg(const TMessage& Msg)
{
    const UINT m = Msg.Msg;
    // True for the key range starting at WM_KEYDOWN, the mouse range from WM_LBUTTONDOWN to
    // WM_MOUSEHWHEEL (both inclusive), and six single messages.
    return (m >= WM_KEYDOWN && m <= 0x109) || (m >= WM_LBUTTONDOWN && m <= WM_MOUSEHWHEEL) || m == WM_NCMOUSEMOVE
        || m == WM_COMMAND || m == CM_ACTIVATE || m == CM_DEACTIVATE || m == CM_APPKEYDOWN || m == CM_APPSYSCOMMAND;
}

void THintWindow::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_NCHITTEST:
        // Every hit test answers -1, so the window never takes the hit itself.
        Message.Result = -1;   // HTTRANSPARENT
        break;
    // Both messages are swallowed here and never reach TCustomControl::Dispatch.
    case WM_NCPAINT:
    case WM_PRINT:
        break;
    case CM_TEXTCHANGED:
        TCustomControl::Dispatch(Message);
        if (!FActivating) {
            // Sized to the caption as the paint canvas measures it.
            if (fmx::TCanvas* canvas = GetCanvas()) {
                // For example, a caption measuring 40 by 13 gives a 46 by 17 window, 6 wider and 4
                // higher. Without a paint canvas the size stays unchanged.
                SetWidth(TCanvasCHelper::TextWidth(*canvas, GetText()) + 6);
                SetHeight(TCanvasCHelper::TextHeight(*canvas, GetText()) + 4);
            }
        }
        break;
    default:
        TCustomControl::Dispatch(Message);
        break;
    }
}

// ---- List-control bases ------------------------------------------------------------------

int TCustomListControl::GetItemIndex() { rtl::AbstractError(); }
void TCustomListControl::SetItemIndex(int) { rtl::AbstractError(); }
void TCustomListControl::AddItem(const rtl::String&, rtl::TObject*) { rtl::AbstractError(); }
void TCustomListControl::Clear() { rtl::AbstractError(); }
void TCustomListControl::ClearSelection() { rtl::AbstractError(); }
void TCustomListControl::CopySelection(TCustomListControl*) { rtl::AbstractError(); }
void TCustomListControl::DeleteSelected() { rtl::AbstractError(); }
int TCustomListControl::GetCount() { rtl::AbstractError(); }
void TCustomListControl::SelectAll() { rtl::AbstractError(); }

void TCustomListControl::MoveSelection(TCustomListControl* Destination)
{
    // The copy runs before the delete; in the reverse order the selection would be gone before it
    // was copied. Both calls are abstract here, so a subclass must override them for this to work.
    CopySelection(Destination);
    DeleteSelected();
}

int TCustomMultiSelectListControl::GetSelCount() { rtl::AbstractError(); }
void TCustomMultiSelectListControl::SetMultiSelect(bool) { rtl::AbstractError(); }

bool TCustomPanningWindow::GetIsPanning() { rtl::AbstractError(); }
bool TCustomPanningWindow::StartPanning(HWND, TVclControl*) { rtl::AbstractError(); }
void TCustomPanningWindow::StopPanning() { rtl::AbstractError(); }

// ---- TMouse ------------------------------------------------------------------------------

TMouse::TMouse()
{
    // Reads mouse presence, wheel presence and scroll lines once, at construction.
    SettingChanged(0);
}

TMouse::~TMouse()
{
    // The field is cleared before Free runs, so it never points at a window that is being freed.
    rtl::Free(std::exchange(FPanningWindow, nullptr));
}

void TMouse::SettingChanged(int Setting)
{
    switch (Setting) {
    case 0:
        FMousePresent = GetSystemMetrics(SM_MOUSEPRESENT) != 0;
        if (FNativeWheelSupport) {
            FWheelPresent = GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0;
            // Scroll lines are read only when a wheel is present; otherwise FScrollLines keeps its
            // previous value, which starts at 0.
            if (FWheelPresent)
                SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &FScrollLines, 0);
        }
        break;
    // Rereads only the scroll lines, and only if a wheel was found at the last full read.
    case SPI_GETWHEELSCROLLLINES:
        if (FWheelPresent)
            SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &FScrollLines, 0);
        break;
    // Any other setting number is ignored.
    default:
        break;
    }
}

rtl::TPoint TMouse::GetCursorPos() const
{
    const fmx::TPointF p = fmx::PlatformServices().Require<fmx::IFMXMouseService>(fmx::kMouseServiceName).GetMousePos();
    // The service reports floats; lround rounds halves away from zero, so (10.5, -2.5) becomes
    // (11, -3).
    return { int(std::lround(p.X)), int(std::lround(p.Y)) };
}

void TMouse::SetCursorPos(const rtl::TPoint& Value)
{
    fmx::PlatformServices().Require<fmx::IFMXMouseService>(fmx::kMouseServiceName).SetMousePos({ float(Value.X), float(Value.Y) });
}

void TMouse::SetPanningWindow(TCustomPanningWindow* Value)
{
    // Passing the window already held does nothing. Otherwise the old window is freed, so the
    // mouse owns whatever window it is given.
    if (Value == FPanningWindow)
        return;
    rtl::Free(std::exchange(FPanningWindow, Value));
}

void TMouse::CreatePanningWindow()
{
    // Nothing is made without a factory or without a wheel. Otherwise any existing window is freed
    // before the factory's new one replaces it.
    if (!FPanningWindowClass || !FWheelPresent)
        return;
    rtl::Free(std::exchange(FPanningWindow, nullptr));
    FPanningWindow = FPanningWindowClass();
}

TMouse& Mouse()
{
    if (!mouse)
        mouse = std::make_unique<TMouse>();
    return *mouse;
}

// ---- Start-up and shut-down ----------------------------------------------------------------

void InitializeControls()
{
    registerAliases();
    NewStyleControls = true;
    controlCanvasList = new rtl::TThreadList();
    // Both controls have no owner, so FinalizeControls frees them itself.
    dragControlMarker = rtl::New<TVclControl>(nullptr);
    spareControl = rtl::New<TVclControl>(nullptr);
    // Another unit's cursor names, when it registered some first, stay.
    if (!rtl::FindIdentToInt(fmx::TypeInfoCursor()))
        rtl::RegisterIntegerConsts(fmx::TypeInfoCursor(), identToCursor, cursorToIdent);
    rtl::StartClassGroup(TVclControl::StaticClassType());
    rtl::ActivateClassGroup(TVclControl::StaticClassType());
    RegisterImageListClasses();
    // Matched by RegisterTextControlStyle(false), the first step of FinalizeControls.
    RegisterTextControlStyle(true);
}

void FinalizeControls()
{
    RegisterTextControlStyle(false);
    // kAliasedTypes holds getters, so each type's information is fetched only at this point, and
    // every type registered by registerAliases is covered.
    for (auto type : kAliasedTypes)
        rtl::RemoveEnumElementAliases(type());
    // FreeAndNil leaves the pointer at nullptr, so DragControlMarker() answers nullptr afterwards.
    rtl::FreeAndNil(dragControlMarker);
    rtl::FreeAndNil(spareControl);
    // Destroying the mouse also frees any panning window it still holds.
    mouse.reset();
    // Canvases still holding a device context give it back before their list goes.
    if (controlCanvasList) {
        // The pointers are copied out under the lock, and FreeHandle runs only after UnlockList.
        // FreeHandle takes the canvas off this same list, so calling it while walking the list
        // would change the list mid-walk.
        std::vector<TControlCanvas*> holding;
        {
            rtl::TList& list = *controlCanvasList->LockList();
            for (int i = 0; i < list.Count(); ++i)
                holding.push_back(static_cast<TControlCanvas*>(list.Get(i)));
            controlCanvasList->UnlockList();
        }
        for (TControlCanvas* canvas : holding)
            canvas->FreeHandle();
    }
    // Leaves the pointer at nullptr, so ControlCanvasList() answers nullptr after shut-down.
    delete std::exchange(controlCanvasList, nullptr);
    // Only the remembered pointer is cleared; any window capture is not released here.
    captureControl = nullptr;
}

rtl::TThreadList* ControlCanvasList()
{
    return controlCanvasList;
}

}
