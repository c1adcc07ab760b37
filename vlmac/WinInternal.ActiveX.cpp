/*
 * Keeps one drop target per window handle in a map keyed by the handle's 32-bit value, adding a
 * reference on registration and releasing it on revoke or when the registry is destroyed. The
 * registry is a single object made on first use. After FinalizeWinInternalActiveX destroys it, a
 * later WinDragDrop call makes a fresh, empty one.
 */
#include "vlmac/WinInternal.ActiveX.h"

#include "vlmac/WinInternal.h"

#include <memory>

namespace vlmac {

namespace {
std::unique_ptr<TWinDragDrop> winDragDrop;
}

TWinDragDrop::~TWinDragDrop()
{
    for (auto& [wnd, target] : FWindows)
        target->Release();
}

HRESULT TWinDragDrop::RegisterDragDrop(HWND wnd, IDropTarget* dropTarget)
{
    // A nil target would be called on the first drag over the window.
    if (!dropTarget)
        return E_INVALIDARG;
    uint32_t key = static_cast<uint32_t>(wnd);
    // The duplicate check comes before the window check, so a handle already in the map reports
    // already registered even if it is no longer a window.
    if (FWindows.count(key))
        return DRAGDROP_E_ALREADYREGISTERED;
    if (!UserObjects().IsHWND(key))
        return DRAGDROP_E_INVALIDHWND;
    dropTarget->AddRef();
    FWindows.emplace(key, dropTarget);
    return S_OK;
}

HRESULT TWinDragDrop::RevokeDragDrop(HWND wnd)
{
    uint32_t key = static_cast<uint32_t>(wnd);
    auto it = FWindows.find(key);
    if (it == FWindows.end())
        return DRAGDROP_E_NOTREGISTERED;
    if (!UserObjects().IsHWND(key))
        return DRAGDROP_E_INVALIDHWND;
    IDropTarget* target = it->second;
    FWindows.erase(it);
    target->Release();
    return S_OK;
}

bool TWinDragDrop::IsRegistered(HWND wnd) const
{
    return FWindows.count(static_cast<uint32_t>(wnd)) != 0;
}

TWinDragDrop& WinDragDrop()
{
    if (!winDragDrop)
        winDragDrop = std::make_unique<TWinDragDrop>();
    return *winDragDrop;
}

void FinalizeWinInternalActiveX()
{
    // The moved-out owner dies at the end of the block, destroying the registry and releasing its
    // targets, and winDragDrop is left null.
    std::unique_ptr<TWinDragDrop> object = std::move(winDragDrop);
}

}
