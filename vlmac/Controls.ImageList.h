// VLMac.Controls, image lists: TDragImageList, the image list that keeps the state of a
// drag image, and TImageList, the image list placed on forms. (Kept apart from
// Controls.h so that units that need no image list do not include one.)
#pragma once

#include "platform/fmx/Types.h"
#include "vlmac/ImgList.h"

namespace vlmac {

// The image list that keeps the state of a drag image. The list's drag operations show
// no picture here; what stays is the state and the screen cursor during the drag.
class TDragImageList : public TCustomImageList {
    RTL_CLASS(TDragImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
    // The base step, then DragCursor crNone.
    void Initialize() override;

    // False without a list handle; otherwise the image and its hotspot become the drag
    // image.
    bool SetDragImage(int Index, int HotSpotX, int HotSpotY);
    // False without a list handle; sets the stored drag image when none is set yet,
    // locks it to the window at the client point and, when that succeeds, puts
    // DragCursor on the screen (the screen's cursor kept for EndDrag).
    bool BeginDrag(HWND Window, int X, int Y);
    // False without a list handle or when the image is locked to the window already;
    // otherwise moves the lock to the window.
    bool DragLock(HWND Window, int XPos, int YPos);
    // False without a list handle.
    bool DragMove(int X, int Y);
    void DragUnlock();
    // False without a list handle or drag image; otherwise ends the drag and gives the
    // screen back its cursor.
    bool EndDrag();
    void HideDragImage() { }
    void ShowDragImage() { }

    fmx::TCursor GetDragCursor() const { return FDragCursor; }
    // While a drag image is set, the new cursor is the screen's.
    void SetDragCursor(fmx::TCursor Value);
    bool GetDragging() const { return FDragging; }
    HWND GetDragHandle() const { return FDragHandle; }
    rtl::TPoint GetDragHotspot() const { return FDragHotspot; }
    int GetDragIndex() const { return FDragIndex; }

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
