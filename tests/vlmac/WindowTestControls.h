// Small real controls and forms for the window and message tests: what the controls
// layer will provide, reduced to what the system layer asks of it. Each records the
// messages its Dispatch receives.
#pragma once

#include "platform/fmx/Controls.h"
#include "platform/fmx/Forms.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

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

// A windowed control: its window is made on first use of Handle and destroyed with it.
class TTestWinControl : public fmx::TStyledControl, public vlmac::IVclControl, public vlmac::IWinControl {
    RTL_CLASS(TTestWinControl, fmx::TStyledControl)
public:
    explicit TTestWinControl(rtl::TComponent* owner) : TStyledControl(owner) { }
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

    // IWinControl
    vlmac::HWND GetHandle() override { return FWindow.Get(this, GetWidth(), GetHeight()); }
    void SetFocus() override { fmx::TControl::SetFocus(); }
    void Invalidate() override { Repaint(); }
    void ReplaceCaret(vlmac::TWinCaret*) override { }
    vlmac::TWinCaret* ICaret_GetCaret() override { return nullptr; }
    void ICaret_HideCaret() override { }
    void ICaret_ShowCaret() override { }
    int GetControlCount() const override { return ControlsCount(); }
    vlmac::IVclControl* GetControl(int index) const override { return dynamic_cast<vlmac::IVclControl*>(Controls(index)); }
    fmx::TCanvas* GetPaintCanvas() override { return Canvas(); }
    rtl::TRect GetLocalRect() const override { return { 0, 0, GetWidth(), GetHeight() }; }

    // IVclControl
    void Hide() override { fmx::TControl::SetVisible(false); }
    void SetVisible(bool value) override { fmx::TControl::SetVisible(value); }
    void SetBounds(int l, int t, int w, int h) override { fmx::TStyledControl::SetBounds(l, t, w, h); }
    void SetLeft(int v) override { SetPosition({ float(v), GetPosition().Y }); }
    void SetTop(int v) override { SetPosition({ GetPosition().X, float(v) }); }
    void SetWidth(int v) override { fmx::TControl::SetWidth(float(v)); }
    void SetHeight(int v) override { fmx::TControl::SetHeight(float(v)); }
    int GetWidth() const override { return int(fmx::TControl::GetWidth()); }
    int GetHeight() const override { return int(fmx::TControl::GetHeight()); }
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

private:
    TOwnedWindow FWindow;
};

// A library form: its window handle is made on demand.
class TTestForm : public fmx::TForm, public vlmac::IVclForm {
    RTL_CLASS(TTestForm, fmx::TForm)
public:
    explicit TTestForm(rtl::TComponent* owner) : TForm(owner) { }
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
};

}
