// [canvas] TControlCanvas and the list of control canvases that hold a device context.
#include "vlmac/Controls.h"

#include <vector>

namespace vlmac {

namespace {

// The list lock, held for a scope.
class TCanvasListLock {
public:
    TCanvasListLock() : FList(*ControlCanvasList()->LockList()) { }
    ~TCanvasListLock() { ControlCanvasList()->UnlockList(); }
    TCanvasListLock(const TCanvasListLock&) = delete;
    TCanvasListLock& operator=(const TCanvasListLock&) = delete;
    rtl::TList& List() { return FList; }

private:
    rtl::TList& FList;
};

constexpr int kMaxIdleContexts = 4;

// Every control canvas alive, so that a control going away can be forgotten by each
// canvas that draws on it. Canvases live on the main thread.
std::vector<TControlCanvas*>& liveCanvases()
{
    static std::vector<TControlCanvas*> canvases;
    return canvases;
}

}

TControlCanvas::TControlCanvas()
{
    liveCanvases().push_back(this);
}

TControlCanvas::~TControlCanvas()
{
    std::erase(liveCanvases(), this);
    FreeHandle();
}

void ForgetCanvasControl(TVclControl* Control)
{
    for (TControlCanvas* canvas : liveCanvases())
        if (canvas->GetControl() == Control)
            canvas->SetControl(nullptr);
}

void TControlCanvas::SetControl(TVclControl* Value)
{
    if (Value == FControl)
        return;
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::FreeHandle()
{
    if (FDeviceContext == 0)
        return;
    SetHandle(0);
    if (rtl::TThreadList* list = ControlCanvasList())
        list->Remove(this);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = 0;
}

void TControlCanvas::UpdateTextFlags()
{
    if (!FControl)
        return;
    if (FControl->UseRightToLeftReading())
        SetTextFlags(GetTextFlags() | int32_t(ETO_RTLREADING));
    else
        SetTextFlags(GetTextFlags() & ~int32_t(ETO_RTLREADING));
}

void TControlCanvas::CreateHandle()
{
    if (!FControl) {
        TVCLCanvas::CreateHandle();
        return;
    }
    if (FDeviceContext == 0)
        if (auto* windowed = dynamic_cast<TWinControl*>(FControl))
            windowed->HandleNeeded();
    if (FDeviceContext == 0) {
        // The list lock is given back also when the control has no parent window.
        TCanvasListLock lock;
        if (lock.List().Count() >= kMaxIdleContexts)
            FreeDeviceContext();
        FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
        lock.List().Add(this);
    }
    SetHandle(FDeviceContext);
    UpdateTextFlags();
}

void FreeDeviceContext()
{
    // The lock is re-entrant: this runs inside CreateHandle's hold on it.
    TCanvasListLock lock;
    for (int i = 0; i < lock.List().Count(); ++i) {
        auto* canvas = static_cast<TControlCanvas*>(lock.List().Get(i));
        if (canvas->TryLock()) {
            canvas->FreeHandle();
            canvas->Unlock();
            return;
        }
    }
}

}
