// VLMac.Controls, image lists: TDragImageList, the image list that keeps the state of a
// drag image, and TImageList, the image list placed on forms. (Kept apart from
// Controls.h so that units that need no image list do not include one.)
#pragma once

#include "platform/fmx/Types.h"
#include "vlmac/ImgList.h"

namespace vlmac {

// The drag operations (SetDragImage, BeginDrag, DragLock, DragMove, EndDrag) come with
// the drag machinery that calls them.
class TDragImageList : public TCustomImageList {
    RTL_CLASS(TDragImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
    // The base step, then DragCursor crNone.
    void Initialize() override;
    fmx::TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(fmx::TCursor Value) { FDragCursor = Value; }
    bool GetDragging() const { return FDragging; }

protected:
    fmx::TCursor FDragCursor = fmx::crNone;
    bool FDragging = false;
    HWND FDragHandle = 0;
    rtl::TPoint FDragHotspot {};
    int FDragIndex = 0;
    fmx::TCursor FOldCursor = 0;
};

class TImageList : public TDragImageList {
    RTL_CLASS(TImageList, TDragImageList)
public:
    using TDragImageList::TDragImageList;

protected:
    static void Publish(rtl::TClassBuilder& builder);
};

// Registers TImageList for form resources (the controls unit's start-up).
void RegisterImageListClasses();

}
