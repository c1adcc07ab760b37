// VLMac.Graphics, colours: the VCL colour (TColor) with its system colours and special
// values, the platform colour (TAlphaColor), and the conversions between them.
#pragma once

#include "platform/native/Color.h"
#include "platform/rtl/TypInfo.h"

#include <cstdint>

namespace vlmac {

// 0x00BBGGRR for an RGB colour; 0xFF000000 + index for a system colour; clNone, clDefault.
using TColor = int32_t;
// 0xAARRGGBB.
using TAlphaColor = uint32_t;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

// A negative value is a system colour: GetSysColor of its low byte. Anything else,
// clNone and clDefault included, is returned as it is.
TColor ColorToRGB(TColor color);
// Always opaque. Only 0xFF000001..0xFF00001E resolve through GetSysColor; clNone and
// clDefault give black; any other value is taken as RGB with its top byte ignored
// (so clScrollBar, index 0, is black here).
TAlphaColor ColorToAlphaColor(TColor color);
// Red and blue swap places; alpha is dropped.
TColor AlphaColorToColor(TAlphaColor color);

// The type of colour properties in form resources: the VCL colour names ("clBtnFace",
// "clWindowText", "clRed" ...) stand for their values.
const rtl::TTypeInfo& TypeInfoColor();

// TColorHelper.ToAlphaColor.
inline TAlphaColor ToAlphaColor(TColor color)
{
    return ColorToAlphaColor(color);
}

// TColorHelper.ToNSColor: the native colour of ToAlphaColor, each byte divided by 255
// (alpha too, so always 1).
native::TRGBAColor ToNSColor(TColor color);

}
