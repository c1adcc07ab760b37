// VLMac.ImgList: the image-list component and the change links that tell its users
// about every change.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <vector>

namespace vlmac {

class TCustomImageList;

// A user's registration with an image list: OnChange(the list) after every change. A
// link freed first leaves its list; a list freed first leaves the link with no sender.
class TChangeLink : public rtl::TObject {
    RTL_CLASS(TChangeLink, rtl::TObject)
public:
    TChangeLink() = default;
    ~TChangeLink() override;
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;

    virtual void Change();
    TCustomImageList* Sender() const { return FSender; }
    void SetSender(TCustomImageList* Value) { FSender = Value; }

    rtl::TNotifyEvent OnChange;

private:
    TCustomImageList* FSender = nullptr;
};

// The image-list component: images of one size in a list handle, and the change links
// of its users.
class TCustomImageList : public rtl::TComponent {
    RTL_CLASS(TCustomImageList, rtl::TComponent)
public:
    explicit TCustomImageList(rtl::TComponent* AOwner);
    ~TCustomImageList() override;
    void BeforeDestruction() override;

    // ---- Change notification
    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    // Every link in order, then OnChange; inside an update only noted for EndUpdate.
    virtual void Change();
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // Draws image Index into the bitmap, sized to the list's images; False (and the
    // bitmap untouched) without such an image.
    bool GetBitmap(int Index, class TBitmap* Image);

    int GetWidth() const { return FWidth; }
    int GetHeight() const { return FHeight; }

    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

protected:
    int FHeight = 16;
    int FWidth = 16;

private:
    std::vector<TChangeLink*> FClients;
    bool FChanged = false;
    int FUpdateCount = 0;
    rtl::TNotifyEvent FOnChange;
};

}
