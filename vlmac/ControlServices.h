// What the Windows-style system layer asks of the controls and forms above it. The
// controls layer implements these interfaces on its classes (TVclControl, TWinControl,
// TForm) and registers its services at start-up; the system layer reaches up only
// through them.
#pragma once

#include "platform/fmx/Application.h"
#include "platform/fmx/Forward.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>
#include <memory>

namespace vlmac {

class TFont;
class TVclControl;
class TWinCaret;
class TWMKey;

// The control base class (TVclControl).
class IVclControl {
public:
    virtual ~IVclControl() = default;
    virtual void Hide() = 0;
    virtual void SetVisible(bool value) = 0;
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) = 0;
    virtual void SetLeft(int value) = 0;
    virtual void SetTop(int value) = 0;
    virtual void SetWidth(int value) = 0;
    virtual void SetHeight(int value) = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The position in the parent.
    virtual rtl::TPoint GetParentPosition() const = 0;
    // The control's rectangle in its form's coordinates.
    virtual rtl::TRect GetFormRect() const = 0;
    virtual rtl::TPoint ClientToScreen(const rtl::TPoint& point) const = 0;
    // Builds a TMessage and dispatches it to the control's message methods; its Result.
    virtual LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
    // The control is a scroll bar of the standard controls (TScrollBar): scrolling a
    // window leaves it in place.
    virtual bool IsScrollBar() const { return false; }
};

// The windowed control class (TWinControl).
class IWinControl {
public:
    virtual ~IWinControl() = default;
    // Creates the window (HandleNeeded, through CreateWindowExW) when there is none.
    virtual HWND GetHandle() = 0;
    virtual void SetFocus() = 0;
    virtual void Invalidate() = 0;
    // Frees the control's caret, if any, and keeps the new one (nullptr: none).
    virtual void ReplaceCaret(TWinCaret* caret) = 0;
    virtual TWinCaret* ICaret_GetCaret() = 0;
    virtual void ICaret_HideCaret() = 0;
    virtual void ICaret_ShowCaret() = 0;
    virtual int GetControlCount() const = 0;
    virtual IVclControl* GetControl(int index) const = 0;
    // The canvas paints go to (its temporary canvas, else its scene's) and the local
    // rectangle (0, 0, width, height).
    virtual fmx::TCanvas* GetPaintCanvas() = 0;
    virtual rtl::TRect GetLocalRect() const = 0;
};

// The VCL-style form (TForm).
class IVclForm {
public:
    virtual ~IVclForm() = default;
    // Creates the form's window on demand, then answers its handle.
    virtual HWND GetHandle() = 0;
};

// What a control asks of the library form it sits on (TForm): its shortcuts, the cancel
// mode before a modal loop, its colour for a control that takes its parent's, a message
// for all its controls.
class IVclParentForm {
public:
    virtual ~IVclParentForm() = default;
    // The message to each child (and their children) until one answers it.
    virtual void Broadcast(rtl::TMessage& Message) = 0;
    // The form's shortcut handling (its OnShortCut, menu and actions): True when one took
    // the key.
    virtual bool IsShortCut(TWMKey& Message) = 0;
    // CM_CANCELMODE to the active control of the active form.
    virtual void SendCancelMode(TVclControl* Sender) = 0;
    // The form's colour (a TColor).
    virtual int32_t GetColor() const = 0;
};

// What the controls ask of the forms unit above them: the application's shortcuts, the
// screen's cursors and its icon font. The forms unit registers it when it starts; the
// controls reach the forms only through it and IVclParentForm.
class IFormServices {
public:
    virtual ~IFormServices() = default;
    // The application's shortcut handling: True when one took the key.
    virtual bool IsApplicationShortCut(TWMKey& Message) = 0;
    // The screen's cursor handle for a cursor id.
    virtual HCURSOR ScreenCursor(int Index) = 0;
    // The screen's icon font.
    virtual TFont* IconFont() = 0;
};

// Registers the forms unit's services (nullptr: none); returns the previous ones.
IFormServices* SetFormServices(IFormServices* services);
// The registered services, or nullptr while the forms unit has not started.
IFormServices* FormServices();

// The controls layer's helpers, registered once at start-up.
class IControlServices {
public:
    virtual ~IControlServices() = default;
    // A new application-events component without owner whose OnIdle is `onIdle`.
    virtual std::unique_ptr<rtl::TObject> CreateApplicationEvents(const fmx::TIdleEvent& onIdle) = 0;
    // The control's parent form; with topForm the top-level one. nullptr when none.
    virtual fmx::TCommonCustomForm* GetParentForm(fmx::TControl* control, bool topForm) = 0;
    // TCustomFormHelper.Handle: a library form's window handle, or ObjectToHWND of
    // any other form.
    virtual HWND FormHandle(fmx::TCommonCustomForm* form) = 0;
    // TScreenHelper.SetCursor: when the id differs from the screen's current one, keeps
    // it and calls SetCursor with the screen's cursor handle for the id.
    virtual void SetScreenCursor(int16_t cursor) = 0;
    // The screen's current cursor id.
    virtual int16_t GetScreenCursor() = 0;
};

// Registers the controls layer's services (nullptr: none); returns the previous ones.
IControlServices* SetControlServices(IControlServices* services);
// The registered services; an assertion failure when the controls layer registered none.
IControlServices& ControlServices();

}
