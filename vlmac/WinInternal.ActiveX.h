// VLMac.WinInternal.ActiveX: the registry of drop targets by window.
#pragma once

#include "vlmac/ActiveX.h"

#include "platform/rtl/Classes.h"

#include <map>

namespace vlmac {

constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);

// The drop targets of windows (each held by one reference) and the state of the drag in
// progress. Main thread only.
class TWinDragDrop : public rtl::TObject {
    RTL_CLASS(TWinDragDrop)
public:
    // Releases every registered target.
    ~TWinDragDrop() override;

    // S_OK, DRAGDROP_E_ALREADYREGISTERED, DRAGDROP_E_INVALIDHWND for a non-window, or
    // E_INVALIDARG for a nil target (nothing is registered).
    HRESULT RegisterDragDrop(HWND wnd, IDropTarget* dropTarget);
    // S_OK, DRAGDROP_E_NOTREGISTERED, or DRAGDROP_E_INVALIDHWND for a non-window.
    HRESULT RevokeDragDrop(HWND wnd);
    bool IsRegistered(HWND wnd) const;

    void InitDrag(HWND Handle) { FCurTarget = static_cast<uint32_t>(Handle); }
    bool IsCurrentTarget(HWND Handle) const { return FCurTarget == static_cast<uint32_t>(Handle); }
    void FinalizeDrag()
    {
        FCurTarget = 0;
        FDropEffect = 0;
    }
    void DragLeave() { FCurTarget = 0; }
    void SetDropEffect(int32_t effect) { FDropEffect = effect; }
    int32_t GetDropEffect() const { return FDropEffect; }

private:
    std::map<uint32_t, IDropTarget*> FWindows;
    uint32_t FCurTarget = 0;
    int32_t FDropEffect = 0;
};

// Created on first use; freed by FinalizeWinInternalActiveX.
TWinDragDrop& WinDragDrop();
void FinalizeWinInternalActiveX();

}
