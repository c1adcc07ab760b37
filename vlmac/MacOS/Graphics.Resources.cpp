#include "vlmac/MacOS/Graphics.Resources.h"

#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Windows.h"

#include <cstring>

namespace vlmac {

uint16_t TResourceManager::Hash(const void* data, size_t size)
{
    uint16_t hash = 0;
    for (size_t i = 0; i < size; ++i)
        hash = uint16_t(uint16_t(hash << 5 | hash >> 11) ^ static_cast<const uint8_t*>(data)[i]);
    return hash;
}

PResource TResourceManager::AllocResource(const void* data)
{
    const uint16_t hash = Hash(data, ResDataSize);
    std::lock_guard lock(FLock);
    const uintptr_t owner = GetCurrentThreadId();
    PResource resource = ResList;
    while (resource && !(resource->Owner == owner && resource->HashCode == hash
               && std::memcmp(&resource->Data, data, ResDataSize) == 0))
        resource = resource->Next;
    if (!resource) {
        resource = new TResource;
        resource->Next = ResList;
        std::memcpy(&resource->Data, data, ResDataSize);
        std::memcpy(&resource->Handle, data, sizeof resource->Handle);   // every record starts with its handle
        resource->HashCode = hash;
        resource->Owner = owner;
        ResList = resource;
    }
    ++resource->RefCount;
    return resource;
}

void TResourceManager::FreeResource(PResource resource)
{
    if (!resource)
        return;
    bool unlinked = false;
    {
        std::lock_guard lock(FLock);
        if (--resource->RefCount == 0) {
            if (ResList == resource) {
                ResList = resource->Next;
            } else {
                PResource previous = ResList;
                while (previous && previous->Next != resource)
                    previous = previous->Next;
                if (previous)
                    previous->Next = resource->Next;
            }
            unlinked = true;
        }
    }
    if (!unlinked)
        return;
    if (resource->Handle != 0)
        DeleteObject(resource->Handle);
    FreeObjects(resource);
    delete resource;
}

void TBrushResourceManager::FreeObjects(PResource resource)
{
    TBrushData& brush = resource->Data.Brush;
    if (brush.OwnsBitmap && brush.Bitmap)
        rtl::Free(brush.Bitmap);
    brush.Bitmap = nullptr;
}

void TResourceManager::ChangeResource(TGraphicsObject& object, const void* data)
{
    std::lock_guard lock(FLock);
    const PResource old = object.FResource;
    object.FResource = AllocResource(data);
    if (object.FResource != old)
        object.Changed();
    FreeResource(old);
}

void TResourceManager::AssignResource(TGraphicsObject& object, PResource resource)
{
    std::lock_guard lock(FLock);
    const PResource old = object.FResource;
    if (old == resource)
        return;
    if (old && old->Owner == resource->Owner) {
        ++resource->RefCount;
        object.FResource = resource;
        object.Changed();
        FreeResource(old);
    } else {
        // A record of another thread is never shared: an equal one of this thread is.
        ChangeResource(object, &resource->Data);
    }
}

}
