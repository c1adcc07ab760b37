#include "vlmac/Controls.ImageList.h"

#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"

namespace vlmac {

void TDragImageList::Initialize()
{
    TCustomImageList::Initialize();
    FDragCursor = fmx::crNone;
}

namespace {

const rtl::TTypeInfo& typeInfoDrawingStyle()
{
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
    builder.Integer(u"BlendColor", &T::GetBlendColor, &T::SetBlendColor).Default(clNone);
    builder.Integer(u"BkColor", &T::GetBkColor, &T::SetBkColor).Default(clNone);
    builder.Integer(u"AllocBy", &T::GetAllocBy, &T::SetAllocBy).Default(4);
    builder.Enumeration(u"ColorDepth", typeInfoColorDepth(), &T::GetColorDepth, &T::SetColorDepth)
        .Default(int(TColorDepth::cdDeviceDependent));
    builder.Enumeration(u"DrawingStyle", typeInfoDrawingStyle(), &T::GetDrawingStyle, &T::SetDrawingStyle)
        .Default(int(TDrawingStyle::dsNormal));
    builder.Integer(u"Height", &T::GetHeight, &T::SetHeight).Default(16);
    builder.Enumeration(u"ImageType", typeInfoImageType(), &T::GetImageType, &T::SetImageType)
        .Default(int(TImageType::itImage));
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
