#include "vlmac/MacOS/Graphics.Colors.h"

#include "vlmac/Windows.h"

namespace vlmac {

TColor ColorToRGB(TColor color)
{
    if (color < 0)
        return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;
}

TAlphaColor ColorToAlphaColor(TColor color)
{
    uint32_t rgb;
    if (color >= clBackground && color <= clMenuBar)
        rgb = GetSysColor(color & 0xFF);
    else if (color == clNone || color == clDefault)
        rgb = 0;
    else
        rgb = static_cast<uint32_t>(color);
    uint32_t red = rgb & 0xFF;
    uint32_t green = (rgb >> 8) & 0xFF;
    uint32_t blue = (rgb >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

TColor AlphaColorToColor(TAlphaColor color)
{
    return static_cast<TColor>(((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16));
}

native::TRGBAColor ToNSColor(TColor color)
{
    const TAlphaColor value = ToAlphaColor(color);
    auto component = [value](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return { component(16), component(8), component(0), component(24) };
}

}
