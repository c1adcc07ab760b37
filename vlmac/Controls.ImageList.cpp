/*
 * TDragImageList runs the image list's drag calls: SetDragImage starts an image-list drag,
 * BeginDrag locks it onto one window and swaps the screen cursor for the drag cursor, DragMove
 * follows the pointer, and EndDrag unlocks and puts the saved cursor back. Every one of these does
 * nothing and returns false while the list has no handle. The rest describes TImageList's
 * published properties with their defaults for the class registry and registers the class.
 */
#include "vlmac/Controls.ImageList.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Colors.h"

namespace vlmac {

void TDragImageList::Initialize()
{
    TCustomImageList::Initialize();
    FDragCursor = fmx::crNone;
}

bool TDragImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY)
{
    // Without a handle, nothing is stored and the result is false.
    if (!HandleAllocated())
        return false;
    FDragIndex = Index;
    FDragHotspot = { HotSpotX, HotSpotY };
    ImageList_BeginDrag(HIMAGELIST(GetHandle()), Index, HotSpotX, HotSpotY);
    FDragging = true;
    return true;
}

bool TDragImageList::BeginDrag(HWND Window, int X, int Y)
{
    if (!HandleAllocated())
        return false;
    // When not already dragging, restarts the drag with the stored index and hotspot.
    if (!FDragging)
        SetDragImage(FDragIndex, FDragHotspot.X, FDragHotspot.Y);
    const bool locked = DragLock(Window, X, Y);
    // The screen cursor is saved and swapped only when the lock succeeds. EndDrag restores the
    // saved cursor either way.
    if (locked) {
        FOldCursor = ControlServices().GetScreenCursor();
        ControlServices().SetScreenCursor(int16_t(FDragCursor));
    }
    return locked;
}

bool TDragImageList::DragLock(HWND Window, int XPos, int YPos)
{
    // Locking the window that is already locked returns false, so a second BeginDrag on the same
    // window leaves the cursor untouched.
    if (!HandleAllocated() || Window == FDragHandle)
        return false;
    DragUnlock();
    FDragHandle = Window;
    // Client coordinates are turned into window coordinates of the locked window.
    const rtl::TPoint p = ClientToWindow(Window, XPos, YPos);
    return ImageList_DragEnter(Window, p.X, p.Y) != FALSE;
}

bool TDragImageList::DragMove(int X, int Y)
{
    if (!HandleAllocated())
        return false;
    // Uses the window that DragLock recorded.
    const rtl::TPoint p = ClientToWindow(FDragHandle, X, Y);
    return ImageList_DragMove(p.X, p.Y) != FALSE;
}

void TDragImageList::DragUnlock()
{
    if (HandleAllocated() && FDragHandle) {
        ImageList_DragLeave(FDragHandle);
        FDragHandle = 0;
    }
}

bool TDragImageList::EndDrag()
{
    if (!HandleAllocated() || !FDragging)
        return false;
    DragUnlock();
    const bool ended = ImageList_EndDrag() != FALSE;
    FDragging = false;
    // Resetting to crNone makes the next SetDragCursor with any other value take effect.
    FDragCursor = fmx::crNone;
    ControlServices().SetScreenCursor(int16_t(FOldCursor));
    return ended;
}

void TDragImageList::SetDragCursor(fmx::TCursor Value)
{
    // Setting the same value again changes nothing. The screen cursor follows only while a drag
    // runs.
    if (Value == FDragCursor)
        return;
    FDragCursor = Value;
    if (FDragging)
        ControlServices().SetScreenCursor(int16_t(Value));
}

namespace {

const rtl::TTypeInfo& typeInfoDrawingStyle()
{
    // The order of the names gives each its ordinal, which Publish's defaults use.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TDrawingStyle",
        { u"dsFocus", u"dsSelected", u"dsNormal", u"dsTransparent" });
    return type;
}

const rtl::TTypeInfo& typeInfoImageType()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TImageType", { u"itImage", u"itMask" });
    return type;
}

const rtl::TTypeInfo& typeInfoColorDepth()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TColorDepth",
        { u"cdDefault", u"cdDeviceDependent", u"cd4Bit", u"cd8Bit", u"cd16Bit", u"cd24Bit", u"cd32Bit" });
    return type;
}

}

void TImageList::Publish(rtl::TClassBuilder& builder)
{
    using T = TCustomImageList;
    builder.Factory(rtl::ComponentFactory<TImageList>);
    // clNone is the default for both colors.
    builder.Integer(u"BlendColor", &T::GetBlendColor, &T::SetBlendColor, &TypeInfoColor()).Default(clNone);
    builder.Integer(u"BkColor", &T::GetBkColor, &T::SetBkColor, &TypeInfoColor()).Default(clNone);
    builder.Integer(u"AllocBy", &T::GetAllocBy, &T::SetAllocBy).Default(4);
    builder.Enumeration(u"ColorDepth", typeInfoColorDepth(), &T::GetColorDepth, &T::SetColorDepth)
        .Default(int(TColorDepth::cdDeviceDependent));
    builder.Enumeration(u"DrawingStyle", typeInfoDrawingStyle(), &T::GetDrawingStyle, &T::SetDrawingStyle)
        .Default(int(TDrawingStyle::dsNormal));
    builder.Integer(u"Height", &T::GetHeight, &T::SetHeight).Default(16);
    builder.Enumeration(u"ImageType", typeInfoImageType(), &T::GetImageType, &T::SetImageType)
        .Default(int(TImageType::itImage));
    // 1 means true and 0 means false for the Boolean defaults.
    builder.Boolean(u"Masked", &T::GetMasked, &T::SetMasked).Default(1);
    builder.Event(u"OnChange", &T::GetOnChange, &T::SetOnChange);
    builder.Boolean(u"ShareImages", &T::GetShareImages, &T::SetShareImages).Default(0);
    builder.Integer(u"Width", &T::GetWidth, &T::SetWidth).Default(16);
}

void RegisterImageListClasses()
{
    rtl::RegisterClass(TImageList::StaticClassType());
}

}
