// The platform form with its native window, the window handle object that ties the
// two together, and the screen with its forms and displays.
#pragma once

#include "platform/fmx/Caret.h"
#include "platform/fmx/Controls.h"
#include "platform/native/Window.h"

#include <memory>
#include <vector>

namespace fmx {

enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

using TCloseEvent = rtl::TEvent<void(rtl::TObject* sender, TCloseAction& action)>;

// The platform's form borders.
enum class TFmxFormBorderStyle : uint8_t { None, Single, Sizeable, ToolWindow, SizeToolWin };
// The title bar's buttons: bit n is member n.
enum TBorderIcon : uint8_t { biSystemMenu = 1 << 0, biMinimize = 1 << 1, biMaximize = 1 << 2, biHelp = 1 << 3 };
using TBorderIcons = uint8_t;
// Where a form is put when it is first shown.
enum class TFormPosition : uint8_t {
    Designed, Default, DefaultPosOnly, DefaultSizeOnly, ScreenCenter, DesktopCenter, MainFormCenter, OwnerFormCenter
};
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
// The form's state: bit n is member n.
enum TFmxFormStateFlag : uint8_t {
    fsRecreating = 1 << 0, fsModal = 1 << 1, fsReleased = 1 << 2, fsInDesigner = 1 << 3, fsWasNotShown = 1 << 4,
    fsShowing = 1 << 5, fsUpdateBorder = 1 << 6, fsActivation = 1 << 7,
};
using TFmxFormState = uint8_t;
// The root properties of a form resource read ahead, by name, as their identifier or
// value text.
using TPreloadedProperties = std::vector<std::pair<rtl::String, rtl::String>>;
// Tag of the constructor that reads no form resource (CreateNew).
struct TCreateNew { };
using TCloseQueryEvent = rtl::TEvent<void(rtl::TObject* sender, bool& canClose)>;

// The platform's handle of a form's window: the form and its native window.
class TWindowHandle : public rtl::TObject {
    RTL_CLASS(TWindowHandle)
public:
    explicit TWindowHandle(TCommonCustomForm& form);
    ~TWindowHandle() override;
    TCommonCustomForm& Form() const { return FForm; }
    native::TNativeWindow& Wnd() const { return *FWnd; }

private:
    TCommonCustomForm& FForm;
    std::unique_ptr<native::TNativeWindow> FWnd;
};

class TCommonCustomForm : public TFmxObject, public IScene, public IRoot, public native::IWindowClient,
                          public IContainerObject {
    RTL_CLASS(TCommonCustomForm, TFmxObject)
public:
    float GetContainerWidth() const override { return float(GetClientWidth()); }
    float GetContainerHeight() const override { return float(GetClientHeight()); }
    // Reads the form resource named after the class (EResNotFound when there is none)
    // once the object is whole.
    explicit TCommonCustomForm(rtl::TComponent* owner);
    // Reads no resource.
    TCommonCustomForm(rtl::TComponent* owner, TCreateNew);
    ~TCommonCustomForm() override;
    // InitializeNewForm, the form resource (not for CreateNew), then OnCreate; an
    // exception from OnCreate goes to the application's handling and the form stays.
    void AfterConstruction() override;
    // Resets the form's settings; both constructors run it first in AfterConstruction.
    virtual void InitializeNewForm();
    // The class whose resource and whose ancestors' are not read (the platform's TForm).
    virtual rtl::TClass ResourceRootClass() const;
    bool CreatedNew() const { return FCreatedNew; }
    // Runs OnDestroy, frees the controls, then the window.
    void BeforeDestruction() override;

    // ---- Window handle: made on demand, freed with the form
    TWindowHandle* GetHandle() const { return FHandle.get(); }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    void DestroyHandle();

    const rtl::String& GetCaption() const { return FCaption; }
    void SetCaption(const rtl::String& caption);

    // ---- Geometry: screen position; the size is the drawing area's
    int GetLeft() const { return FBounds.Left; }
    void SetLeft(int value) { SetBounds(value, FBounds.Top, GetWidth(), GetHeight()); }
    int GetTop() const { return FBounds.Top; }
    void SetTop(int value) { SetBounds(FBounds.Left, value, GetWidth(), GetHeight()); }
    int GetWidth() const { return FBounds.Width(); }
    void SetWidth(int value) { SetBounds(FBounds.Left, FBounds.Top, value, GetHeight()); }
    int GetHeight() const { return FBounds.Height(); }
    void SetHeight(int value) { SetBounds(FBounds.Left, FBounds.Top, GetWidth(), value); }
    int GetClientWidth() const { return GetWidth(); }
    int GetClientHeight() const { return GetHeight(); }
    void SetClientWidth(int value) { SetWidth(value); }
    void SetClientHeight(int value) { SetHeight(value); }
    // Every way of setting the geometry (the properties above, form resources, placing at
    // show) comes through here; a form class that keeps rules of its own overrides it.
    virtual void SetBounds(int left, int top, int width, int height);
    rtl::TRect GetBoundsRect() const { return FBounds; }
    // (0, 0, client width, client height).
    TRectF ClientRect() const { return { 0, 0, float(GetWidth()), float(GetHeight()) }; }

    // ---- Showing and closing
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Asks CloseQuery, then OnClose for the action (hide by default). Closing the main
    // form ends the application's loop instead.
    void Close();
    // OnCloseQuery's answer (True when unassigned).
    virtual bool CloseQuery();
    // Frees the form when the application next becomes idle.
    void Release();
    // Raises the window and asks for the keyboard focus.
    void Activate();
    // The window has the keyboard focus.
    bool GetActive() const { return FActive; }

    // Shows the form as the application's modal form and runs the event loop until
    // ModalResult is set or the form is closed (or the application terminates); the
    // form is hidden again and its ModalResult returned (mrCancel when it was closed).
    int ShowModal();
    int GetModalResult() const { return FModalResult; }
    void SetModalResult(int value) { FModalResult = value; }

    // ---- Window settings, applied to the native window when it exists
    TFmxFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFmxFormBorderStyle value);
    TBorderIcons GetBorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    // Stored only: the window has no see-through background here.
    bool GetTransparency() const { return FTransparency; }
    void SetTransparency(bool value) { FTransparency = value; }
    TFormPosition GetPosition() const { return FPosition; }
    void SetPosition(TFormPosition value) { FPosition = value; }
    TWindowState GetWindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value) { FWindowState = value; }
    TFmxFormState GetFormState() const { return FFormState; }
    // Realign does nothing while set.
    bool GetDisableAlign() const { return FDisableAlign; }
    void SetDisableAlign(bool value) { FDisableAlign = value; }
    // The control focused when the form is loaded or shown (not owned).
    TControl* GetActiveControl() const { return FActiveControl; }
    void SetActiveControl(TControl* control);
    // A drag session from `data.Source`: returns when the button is released (a drop on
    // the control under the pointer) or Escape or EndDragDrop
    // cancels it. The pointer is grabbed meanwhile; the controls under it get the drag
    // steps, the source control (when it is one) the end step.
    void BeginDragDrop(const TDragObject& data);
    void EndDragDrop() { FDragEnded = true; }
    bool IsDragging() const { return FDragging; }
    // Frees the native window and makes it anew (the form's settings kept).
    virtual void Recreate();

    TAlphaColor GetFill() const { return FFill; }
    void SetFill(TAlphaColor color);

    // Asks for the whole window to be painted again.
    void Invalidate();
    // The control at a point of the form's coordinates, or nullptr.
    TControl* ObjectAtPoint(const TPointF& point);
    // Moves the focus to the next control in tab order that can take it (the previous
    // one backwards), wrapping round; false when no control can take it.
    bool SelectNext(bool forward);
    // The control under the pointer, as the last move saw it.
    TControl* GetHovered() const { return FHovered; }
    // The form painted into a bitmap of its size, as it paints its window; an empty
    // bitmap when it is not shown.
    std::unique_ptr<TBitmap> MakeScreenshot();

    void Realign() override;

    // Flashers of carets in the form, painted after every control.
    void AddFlasher(TCaretRectangle* flasher);
    void RemoveFlasher(TCaretRectangle* flasher);

    // ---- IRoot
    TControl* GetFocused() const override { return FFocused; }
    void SetFocused(TControl* control) override;
    TControl* GetCaptured() const override { return FCaptured; }
    void SetCaptured(TControl* control) override { FCaptured = control; }
    void ObjectLeaving(TFmxObject* object) override;

    // ---- IScene
    TCanvas* GetSceneCanvas() override { return FCanvas.get(); }
    void AddUpdateRect(const TRectF& rect) override;
    TPointF LocalToScreen(const TPointF& point) const override;
    // The screen point of the drawing area's top-left corner.
    rtl::TPoint ClientOrigin() const;
    TPointF ScreenToLocal(const TPointF& point) const override;

    // ---- Events
    const rtl::TNotifyEvent& GetOnCreate() const { return FOnCreate; }
    void SetOnCreate(const rtl::TNotifyEvent& e) { FOnCreate = e; }
    const rtl::TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(const rtl::TNotifyEvent& e) { FOnDestroy = e; }
    const TCloseEvent& GetOnClose() const { return FOnClose; }
    void SetOnClose(const TCloseEvent& e) { FOnClose = e; }
    const rtl::TNotifyEvent& GetOnShow() const { return FOnShow; }
    void SetOnShow(const rtl::TNotifyEvent& e) { FOnShow = e; }
    const rtl::TNotifyEvent& GetOnHide() const { return FOnHide; }
    void SetOnHide(const rtl::TNotifyEvent& e) { FOnHide = e; }
    const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(const TCloseQueryEvent& e) { FOnCloseQuery = e; }
    const rtl::TNotifyEvent& GetOnActivate() const { return FOnActivate; }
    void SetOnActivate(const rtl::TNotifyEvent& e) { FOnActivate = e; }
    const rtl::TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
    void SetOnDeactivate(const rtl::TNotifyEvent& e) { FOnDeactivate = e; }
    const rtl::TNotifyEvent& GetOnResize() const { return FOnResize; }
    void SetOnResize(const rtl::TNotifyEvent& e) { FOnResize = e; }
    const TOnPaintEvent& GetOnPaint() const { return FOnPaint; }
    void SetOnPaint(const TOnPaintEvent& e) { FOnPaint = e; }
    const TKeyEvent& GetOnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(const TKeyEvent& e) { FOnKeyDown = e; }
    const TKeyEvent& GetOnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(const TKeyEvent& e) { FOnKeyUp = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);
    // The root's properties of the form resource, read ahead before the rest is read (the
    // border style); an override may rewrite them before the platform applies them.
    virtual void PreloadProperties(TPreloadedProperties& properties);
    // Around the native window: after it is made, and before it goes.
    virtual void NativeHandleCreated() { }
    virtual void NativeHandleDestroying() { }
    // The show and hide steps: OnShow after the window is shown, OnHide before it hides.
    virtual void DoShow();
    virtual void DoHide();
    // Puts the settings on the native window.
    void applyWindowSettings();
    // The modal run is over: the window takes no more of the input, and a form released
    // during the run goes in the next idle pass.
    void endModal();
    // Places the form by its Position when it is first shown.
    void placeByPosition();

    // The steps the window's events go through; each default routes to the controls
    // (form coordinates for the mouse).
    virtual void PlatformPaint(TCanvas& canvas, const TRectF& rect);
    virtual void PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y);
    virtual void PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y);
    virtual void PlatformMouseMove(TShiftState shift, float x, float y);
    virtual void PlatformMouseWheel(TShiftState shift, int wheelDelta, float x, float y);
    // To the focused control, else to OnKeyDown / OnKeyUp. The key-down answers whether
    // the key was used (by the focused control, a dialog key or a focus move; without a
    // focused control, by OnKeyDown clearing it); an unused key goes on to GTK.
    virtual bool PlatformKeyDown(uint16_t& key, char16_t& keyChar, TShiftState shift);
    virtual void PlatformKeyUp(uint16_t& key, char16_t& keyChar, TShiftState shift);
    // A control's own wheel step (for forms that route the wheel themselves).
    static void ControlMouseWheel(TControl& control, TShiftState shift, int wheelDelta, bool& handled)
    {
        control.PlatformMouseWheel(shift, wheelDelta, handled);
    }
    // The pointer left the window's drawing area.
    virtual void PlatformMouseLeave() { }
    virtual void PlatformActivate();
    virtual void PlatformDeactivate();
    virtual void PlatformResize();
    // The drag session's steps over this form, at a point of its coordinates: the control
    // under the point gets the drag (a leave for the one it was over before) and the drop.
    // A form that takes drags itself overrides these and then calls them.
    virtual void DragOver(const TDragObject& data, const TPointF& point, TDragOperation& operation);
    virtual void DragDrop(const TDragObject& data, const TPointF& point);

    // ---- native::IWindowClient
    void WindowPaint(cairo_t* context, const rtl::TRect& dirty) override;
    bool WindowInput(const native::TInputEvent& event) override;
    void WindowResized(int width, int height) override;
    void WindowMoved(int left, int top) override;
    void WindowCloseRequest() override;

private:
    // Paints the form and its controls on a cairo context.
    void PaintInto(cairo_t* context, const rtl::TRect& dirty);
    void sizeChanged(int oldWidth, int oldHeight);
    void deliverMouse(const native::TInputEvent& event);
    bool deliverKey(const native::TInputEvent& event);
    // Asks the cursor service for the cursor of the control under the pointer.
    void updateCursor(float x, float y);
    // The pointer is over another control (nullptr: none): leave, then enter.
    void setHovered(TControl* control);
    static constexpr uint16_t kTabKey = 0x09;
    // The drag session's steps for a pointer at a point of this form.
    void dragMove(float x, float y);
    void dragFinish(bool drop, float x, float y);
    // The form under a point of this form (another form, when the screen point lies on
    // it) and the point in its coordinates; nullptr over no form.
    TCommonCustomForm* dragFormAt(float x, float y, TPointF& formPoint);
    // The session's steps for the control under a point of a form (none: the pointer is
    // over no form).
    void dragOverControl(TCommonCustomForm* form, const TPointF& point, TDragOperation& operation);
    void dropOnControl(TCommonCustomForm& form, const TPointF& point);

    std::unique_ptr<TWindowHandle> FHandle;
    std::unique_ptr<TCanvas> FCanvas;
    rtl::String FCaption;
    rtl::TRect FBounds { 0, 0, 640, 480 };
    bool FVisible = false;
    bool FActive = false;
    TAlphaColor FFill = TAlphaColors::Whitesmoke;
    TControl* FFocused = nullptr;
    TControl* FCaptured = nullptr;
    // The control a mouse event is being delivered to; cleared when it leaves the tree.
    TControl* FMouseTarget = nullptr;
    // The control a left press went to (a click needs the release there), and the one
    // the pointer is over.
    TControl* FPressed = nullptr;
    TControl* FHovered = nullptr;
    std::vector<TCaretRectangle*> FFlashers;
    int FModalResult = 0;
    bool FCreatedNew = false;
    bool FDragging = false;
    bool FDragEnded = false;
    TDragObject FDragData;
    TControl* FDragTarget = nullptr;
    TControl* FDragSource = nullptr;
    TDragOperation FDragOperation = TDragOperation::None;
    TFmxFormBorderStyle FBorderStyle = TFmxFormBorderStyle::Sizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    bool FTransparency = false;
    TFormPosition FPosition = TFormPosition::DefaultPosOnly;
    TWindowState FWindowState = TWindowState::wsNormal;
    TFmxFormState FFormState = fsWasNotShown;
    bool FDisableAlign = false;
    TControl* FActiveControl = nullptr;
    rtl::TNotifyEvent FOnShow;
    rtl::TNotifyEvent FOnHide;
    rtl::TNotifyEvent FOnCreate;
    rtl::TNotifyEvent FOnDestroy;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
    rtl::TNotifyEvent FOnActivate;
    rtl::TNotifyEvent FOnDeactivate;
    rtl::TNotifyEvent FOnResize;
    TOnPaintEvent FOnPaint;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
};

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;
constexpr int mrAll = 12;
constexpr int mrNoToAll = 13;
constexpr int mrYesToAll = 14;

class TCustomForm : public TCommonCustomForm {
    RTL_CLASS(TCustomForm, TCommonCustomForm)
public:
    using TCommonCustomForm::TCommonCustomForm;
};

class TForm : public TCustomForm {
    RTL_CLASS(TForm, TCustomForm)
public:
    using TCustomForm::TCustomForm;
};

// Reads the form resources of the instance's class and of its ancestors below
// `rootAncestor`, the oldest first, into the instance; false when none of them has one.
bool InitInheritedComponent(rtl::TComponent* instance, rtl::TClass rootAncestor);

// One display of the screen.
struct TDisplay {
    int Index = 0;
    bool Primary = false;
    rtl::TRect Bounds;
    rtl::TRect WorkArea;
};

// The screen: every form that exists and the displays showing them.
class TScreen {
public:
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCommonCustomForm* Forms(int index) const { return FForms.at(static_cast<size_t>(index)); }
    // The form whose window has the keyboard focus, or nullptr.
    TCommonCustomForm* GetActiveForm() const;

    int DisplayCount() const;
    TDisplay Displays(int index) const;
    // The primary display (display 0 when none is marked).
    TDisplay PrimaryDisplay() const;
    // The primary display's work area, top-left origin.
    rtl::TRect WorkAreaRect() const { return PrimaryDisplay().WorkArea; }

private:
    friend class TCommonCustomForm;
    std::vector<TCommonCustomForm*> FForms;
};

TScreen& Screen();

// The shift state of a native event's modifiers: Ctrl gives ssCommand, Super ssCtrl.
TShiftState ShiftStateOf(uint32_t modifiers);

}
