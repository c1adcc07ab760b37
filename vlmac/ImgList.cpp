#include "vlmac/ImgList.h"

#include <algorithm>

namespace vlmac {

// ---- TChangeLink -----------------------------------------------------------------------

TChangeLink::~TChangeLink()
{
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    if (OnChange)
        OnChange(FSender);
}

// ---- TCustomImageList: change notification ---------------------------------------------

TCustomImageList::TCustomImageList(rtl::TComponent* AOwner) : TComponent(AOwner) { }

TCustomImageList::~TCustomImageList()
{
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
}

void TCustomImageList::BeforeDestruction()
{
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
    TComponent::BeforeDestruction();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value)
{
    Value->SetSender(this);
    FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value)
{
    auto it = std::find(FClients.begin(), FClients.end(), Value);
    if (it == FClients.end())
        return;
    FClients.erase(it);
    Value->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    FChanged = true;
    if (FUpdateCount > 0)
        return;
    // A link's handler may unregister links: walk a copy and skip those that left.
    for (TChangeLink* link : std::vector(FClients)) {
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
    }
    if (FOnChange)
        FOnChange(this);
}

bool TCustomImageList::GetBitmap(int, TBitmap*)
{
    // No images are held before the list handle exists.
    return false;
}

void TCustomImageList::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FChanged) {
        FChanged = false;
        Change();
    }
}

}
