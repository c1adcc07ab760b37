// Type information of the platform's enumerations and integer types, as form streaming
// reads them: each enumeration with its identifiers in value order.
#pragma once

#include "platform/rtl/TypInfo.h"

namespace fmx {

const rtl::TTypeInfo& TypeInfoVKAutoShowMode();
const rtl::TTypeInfo& TypeInfoCorner();
const rtl::TTypeInfo& TypeInfoCornerType();
const rtl::TTypeInfo& TypeInfoSide();
const rtl::TTypeInfo& TypeInfoTextAlign();
const rtl::TTypeInfo& TypeInfoTextTrimming();
const rtl::TTypeInfo& TypeInfoStyledSetting();
const rtl::TTypeInfo& TypeInfoMenuItemChange();
const rtl::TTypeInfo& TypeInfoScreenOrientation();
const rtl::TTypeInfo& TypeInfoFormStyle();
const rtl::TTypeInfo& TypeInfoAlignLayout();
const rtl::TTypeInfo& TypeInfoVirtualKeyboardType();
const rtl::TTypeInfo& TypeInfoReturnKeyType();
const rtl::TTypeInfo& TypeInfoInteractiveGesture();
const rtl::TTypeInfo& TypeInfoGestureType();
const rtl::TTypeInfo& TypeInfoGestureOption();
const rtl::TTypeInfo& TypeInfoGestureEngineFlag();
const rtl::TTypeInfo& TypeInfoKeyKind();
const rtl::TTypeInfo& TypeInfoVirtualKeyboardState();
const rtl::TTypeInfo& TypeInfoFormBorderStyle();
// TCursor: an integer type whose identifiers ("crDefault" ...) a unit registers.
const rtl::TTypeInfo& TypeInfoCursor();

}
