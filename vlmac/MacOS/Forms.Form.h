// VLMac.Forms, the form (Forms.Form.cpp, Forms.Input.cpp): TForm over the platform
// form, its types and events, and the file-drop block.
#pragma once

#include "platform/fmx/Forms.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/String.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/Forms.Types.h"
#include "vlmac/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlmac {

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
class TForm : public fmx::TForm, public IVclForm, public IVclParentForm {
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
    TColor GetColor() const override { return FColor; }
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
    // The platform form keeps no cursor of its own: crDefault; setting does nothing.
    TCursor GetCursor() const { return fmx::crDefault; }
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
    void Broadcast(TMessage& Message) override;
    // CM_CANCELMODE to the active control of the active form.
    void SendCancelMode(TVclControl* Sender) override;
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
    bool IsShortCut(TWMKey& Message) override;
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
    TWindowAnimationBehavior FAnimationBehavior = TWindowAnimationBehavior::Default;
    // The caption that CreateParams hands out in its record.
    rtl::String FParamsCaption;
};

using TFormClass = TForm* (*)(rtl::TComponent* AOwner);

// The _DROPFILES block of a file drop: a 20-byte header (pFiles 20, the point, fNC 0,
// fWide set), each name in UTF-16 with its terminating zero, one more zero. The block
// is a GlobalAlloc block the receiver owns.
HGLOBAL MakeDropFilesBlock(const std::vector<rtl::String>& Files, const rtl::TPoint& Point);

}
