// Small real controls and forms for the window and message tests: what the controls
// layer will provide, reduced to what the system layer asks of it. Each records the
// messages its Dispatch receives.
#pragma once

#include "platform/fmx/Controls.h"
#include "platform/fmx/Forms.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.Cursors.h"
#include "vlmac/Windows.h"

#include <array>
#include <memory>
#include <vector>

namespace testsupport {

// One message as a window procedure or a Dispatch saw it.
struct TRecordedMessage {
    const void* Receiver;   // the object, or the procedure
    vlmac::UINT Msg;
    vlmac::WPARAM WParam;
    vlmac::LPARAM LParam;
};

// Every message the test objects and procedures receive, in order.
inline std::vector<TRecordedMessage>& MessageLog()
{
    static std::vector<TRecordedMessage> log;
    return log;
}

// What a test object answers: WM_USER + 1 gives 42; everything is written down.
inline void RecordAndAnswer(const void* receiver, vlmac::TMessage& message)
{
    MessageLog().push_back({ receiver, message.Msg, message.WParam, message.LParam });
    if (message.Msg == vlmac::WM_USER + 1)
        message.Result = 42;
}

// The window a test object owns: made on first use, forgotten when WM_NCDESTROY says
// it is gone (whoever destroyed it), destroyed with the object otherwise.
class TOwnedWindow {
public:
    vlmac::HWND Get(rtl::TObject* owner, int width, int height)
    {
        if (!FHandle)
            FHandle = vlmac::CreateWindowExW(owner, 0, nullptr, u"", 0, 0, 0, width, height, 0, 0, 0, nullptr);
        return FHandle;
    }
    void Received(const vlmac::TMessage& message)
    {
        if (message.Msg == vlmac::WM_NCDESTROY)
            FHandle = 0;
    }
    void Destroy()
    {
        if (FHandle)
            vlmac::DestroyWindow(FHandle);
        FHandle = 0;
    }

private:
    vlmac::HWND FHandle = 0;
};

// The scroll bars of a test control: what 0xE9 stored, what 0xEA answers.
struct TTestScrollBars {
    std::array<vlmac::TVLMacScrollInfo, 2> Bars {};   // SB_HORZ, SB_VERT

    void Answer(vlmac::TMessage& message)
    {
        auto* info = reinterpret_cast<vlmac::TVLMacScrollInfo*>(message.LParam);
        if (info->nBar != vlmac::SB_HORZ && info->nBar != vlmac::SB_VERT)
            return;
        vlmac::TVLMacScrollInfo& bar = Bars[size_t(info->nBar)];
        if (message.Msg == vlmac::SBM_GETSCROLLINFO) {
            info->nMin = bar.nMin;
            info->nMax = bar.nMax;
            info->nPage = bar.nPage;
            info->nPos = bar.nPos;
            info->nTrackPos = bar.nPos;
            info->bVisible = bar.bVisible;
            return;
        }
        // The layer completes and clamps the whole record before it sends it.
        if (info->fMask & (vlmac::SIF_RANGE | vlmac::SIF_PAGE | vlmac::SIF_POS)) {
            bar.nMin = info->nMin;
            bar.nMax = info->nMax;
            bar.nPage = info->nPage;
            bar.nPos = info->nPos;
        }
        if (info->fMaskEx & vlmac::vlmsi_Visible)
            bar.bVisible = info->bVisible;
        message.Result = bar.nPos;
    }
};

// A windowed control: its window is made on first use of Handle and destroyed with it.
// It keeps a caret, scroll bars answering 0xE9/0xEA, and a non-client border that
// WM_NCCALCSIZE takes off the window rectangle.
class TTestWinControl : public fmx::TStyledControl, public vlmac::IVclControl, public vlmac::IWinControl {
    RTL_CLASS(TTestWinControl, fmx::TStyledControl)
public:
    explicit TTestWinControl(rtl::TComponent* owner) : TStyledControl(owner) { }
    void BeforeDestruction() override
    {
        FCaret.reset();
        FWindow.Destroy();
        Inherited::BeforeDestruction();
    }
    void Dispatch(vlmac::TMessage& message) override
    {
        RecordAndAnswer(this, message);
        FWindow.Received(message);
        if (message.Msg == vlmac::SBM_SETSCROLLINFO || message.Msg == vlmac::SBM_GETSCROLLINFO)
            ScrollBars.Answer(message);
        if (message.Msg == vlmac::WM_NCCALCSIZE) {
            vlmac::RECT& r = reinterpret_cast<vlmac::NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0];
            r = { r.left + NonClient.left, r.top + NonClient.top, r.right - NonClient.right,
                  r.bottom - NonClient.bottom };
        }
    }

    // IWinControl
    vlmac::HWND GetHandle() override { return FWindow.Get(this, GetWidth(), GetHeight()); }
    void SetFocus() override { fmx::TControl::PlatformSetFocus(); }
    void Invalidate() override { Repaint(); }
    void ReplaceCaret(vlmac::TWinCaret* caret) override { FCaret.reset(caret); }
    vlmac::TWinCaret* ICaret_GetCaret() override { return FCaret.get(); }
    void ICaret_HideCaret() override
    {
        ++CaretHides;
        if (FCaret)
            FCaret->Hide();
    }
    void ICaret_ShowCaret() override
    {
        ++CaretShows;
        if (FCaret)
            FCaret->Show();
    }
    int GetControlCount() const override { return ControlsCount(); }
    vlmac::IVclControl* GetControl(int index) const override { return dynamic_cast<vlmac::IVclControl*>(Controls(index)); }
    fmx::TCanvas* GetPaintCanvas() override { return Canvas(); }
    rtl::TRect GetLocalRect() const override { return { 0, 0, GetWidth(), GetHeight() }; }

    // IVclControl
    void Hide() override { fmx::TControl::PlatformSetVisible(false); }
    void SetVisible(bool value) override { fmx::TControl::PlatformSetVisible(value); }
    void SetBounds(int l, int t, int w, int h) override { fmx::TStyledControl::PlatformSetBounds(l, t, w, h); }
    void SetLeft(int v) override { SetPosition({ float(v), GetPosition().Y }); }
    void SetTop(int v) override { SetPosition({ GetPosition().X, float(v) }); }
    void SetWidth(int v) override { fmx::TControl::PlatformSetWidth(float(v)); }
    void SetHeight(int v) override { fmx::TControl::PlatformSetHeight(float(v)); }
    int GetWidth() const override { return int(fmx::TControl::PlatformGetWidth()); }
    int GetHeight() const override { return int(fmx::TControl::PlatformGetHeight()); }
    rtl::TPoint GetParentPosition() const override { return { int(GetPosition().X), int(GetPosition().Y) }; }
    rtl::TRect GetFormRect() const override { return fmx::CoveringRect(AbsoluteRect()); }
    rtl::TPoint ClientToScreen(const rtl::TPoint& p) const override
    {
        fmx::TPointF s = LocalToScreen({ float(p.X), float(p.Y) });
        return { int(s.X), int(s.Y) };
    }
    vlmac::LRESULT Perform(vlmac::UINT Msg, vlmac::WPARAM WParam, vlmac::LPARAM LParam) override
    {
        vlmac::TMessage message { Msg, WParam, LParam, 0 };
        Dispatch(message);
        return message.Result;
    }

    TTestScrollBars ScrollBars;
    vlmac::RECT NonClient {};   // border widths WM_NCCALCSIZE takes off
    int CaretHides = 0;
    int CaretShows = 0;

private:
    TOwnedWindow FWindow;
    std::unique_ptr<vlmac::TWinCaret> FCaret;
};

// A scroll bar of the standard controls: scrolling a window leaves it where it is.
class TTestScrollBar : public TTestWinControl {
    RTL_CLASS(TTestScrollBar, TTestWinControl)
public:
    using TTestWinControl::TTestWinControl;
    bool IsScrollBar() const override { return true; }
};

// A library form: its window handle is made on demand.
class TTestForm : public fmx::TForm, public vlmac::IVclForm {
    RTL_CLASS(TTestForm, fmx::TForm)
public:
    explicit TTestForm(rtl::TComponent* owner) : TForm(owner, fmx::TCreateNew {}) { }
    void BeforeDestruction() override
    {
        FWindow.Destroy();
        Inherited::BeforeDestruction();
    }
    void Dispatch(vlmac::TMessage& message) override
    {
        RecordAndAnswer(this, message);
        FWindow.Received(message);
    }
    vlmac::HWND GetHandle() override { return FWindow.Get(this, GetWidth(), GetHeight()); }

private:
    TOwnedWindow FWindow;
};

// The application-events component: its idle event joins the application's idle time.
class TTestApplicationEvents : public rtl::TComponent {
    RTL_CLASS(TTestApplicationEvents, rtl::TComponent)
public:
    TTestApplicationEvents(rtl::TComponent* owner, const fmx::TIdleEvent& onIdle) : TComponent(owner), FOnIdle(onIdle)
    {
        fmx::Application().AddIdleHandler(FOnIdle);
    }
    ~TTestApplicationEvents() override { fmx::Application().RemoveIdleHandler(FOnIdle); }

private:
    fmx::TIdleEvent FOnIdle;
};

class TTestControlServices : public vlmac::IControlServices {
public:
    std::unique_ptr<rtl::TObject> CreateApplicationEvents(const fmx::TIdleEvent& onIdle) override
    {
        return std::make_unique<TTestApplicationEvents>(nullptr, onIdle);
    }
    fmx::TCommonCustomForm* GetParentForm(fmx::TControl* control, bool) override
    {
        return dynamic_cast<fmx::TCommonCustomForm*>(control->TopParent());
    }
    vlmac::HWND FormHandle(fmx::TCommonCustomForm* form) override
    {
        if (auto* library = dynamic_cast<vlmac::IVclForm*>(form))
            return library->GetHandle();
        return vlmac::ObjectToHWND(form);
    }
    // The screen's cursors: each id by the standard cursor that plays it.
    void SetScreenCursor(int16_t cursor) override
    {
        if (cursor == FCursor)
            return;
        FCursor = cursor;
        vlmac::SetCursor(vlmac::LoadCursorW(0, vlmac::MAKEINTRESOURCE(standardCursorOf(cursor))));
    }
    int16_t GetScreenCursor() override { return FCursor; }

private:
    static uintptr_t standardCursorOf(int16_t cursor)
    {
        switch (cursor) {
        case fmx::crIBeam: return vlmac::IDC_IBEAM;
        case fmx::crCross: return vlmac::IDC_CROSS;
        case fmx::crHourGlass: return vlmac::IDC_WAIT;
        case fmx::crHandPoint: return vlmac::IDC_HAND;
        case fmx::crSizeWE: return vlmac::IDC_SIZEWE;
        case fmx::crSizeNS: return vlmac::IDC_SIZENS;
        case fmx::crNo: return vlmac::IDC_NO;
        default: return vlmac::IDC_ARROW;
        }
    }
    int16_t FCursor = fmx::crDefault;
};

}
