#include "vlmac/WinInternal.h"

#include "platform/fmx/Timers.h"
#include "vlmac/Windows.h"

#include <algorithm>

namespace vlmac {

TWinTimerItem::~TWinTimerItem()
{
    rtl::Free(FTimer);
    // A timer without window took its id from the USER table; the entry has no object.
    if (FHWND == 0)
        UserObjects().ReleaseHandle(static_cast<DWORD>(FID));
}

namespace {

// Ids are kept as 32-bit values; a timer-id handle whose reuse count is 128 or more is
// negative there, and must still be found again.
bool sameTimer(const TWinTimerItem& item, HWND hwnd, UINT_PTR id)
{
    return item.FHWND == hwnd && static_cast<uint32_t>(item.FID) == static_cast<uint32_t>(id);
}

}

UINT_PTR TWinTimerList::CreateTimer(HWND Hwnd, UINT_PTR ID, UINT Elapse, TIMERPROC TimerProc)
{
    if (Hwnd != 0 && ID == 0) {
        failWith(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (Hwnd == 0 && UserObjects().GetType(static_cast<DWORD>(ID)) != otTimerID) {
        ID = UserObjects().CreateHandle(otTimerID, nullptr, nullptr, false);
        if (ID == 0)
            return 0;
    }
    auto found = std::find_if(FItems.begin(), FItems.end(),
                              [&](const auto& item) { return sameTimer(*item, Hwnd, ID); });
    TWinTimerItem* item;
    if (found != FItems.end()) {
        item = found->get();
        item->FTimer->SetEnabled(false);
    } else {
        FItems.push_back(std::make_unique<TWinTimerItem>());
        item = FItems.back().get();
        item->FTimer = rtl::New<fmx::TTimer>(nullptr);
        item->FTimer->SetEnabled(false);
        item->FTimer->SetOnTimer(rtl::TNotifyEvent(item, &TWinTimerItem::WinTimerFired));
    }
    item->FHWND = Hwnd;
    item->FID = static_cast<int32_t>(ID);
    item->FCallBack = TimerProc;
    item->FElapse = Elapse;
    item->FTimer->SetInterval(Elapse);
    item->FTimer->SetEnabled(true);
    return ID;
}

void TWinTimerList::DestroyTimer(HWND Hwnd, UINT_PTR ID)
{
    std::erase_if(FItems, [&](const auto& item) { return sameTimer(*item, Hwnd, ID); });
}

void TWinTimerList::DestroyTimers(HWND Hwnd)
{
    std::erase_if(FItems, [&](const auto& item) { return item->FHWND == Hwnd; });
}

}
