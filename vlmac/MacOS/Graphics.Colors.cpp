/*
 * Maps VCL-style colour values to and from their names for form resources, and converts them to
 * 0xAARRGGBB platform colours and native colour components. TypeInfoColor registers the name table
 * once, on its first call. ColorToRGB and ColorToAlphaColor look up system colours through
 * GetSysColor, using the value's low byte as the index. AlphaColorToColor converts in the other
 * direction.
 */
#include "vlmac/MacOS/Graphics.Colors.h"

#include "vlmac/Windows.h"

namespace vlmac {

namespace {

// Both converters registered by TypeInfoColor search this one table: name to value when reading
// resources, and value to name when writing them.
const rtl::TIdentMapEntry colorNames[] = {
    { clBlack, u"clBlack" }, { 0x000080, u"clMaroon" }, { 0x008000, u"clGreen" }, { 0x008080, u"clOlive" },
    { 0x800000, u"clNavy" }, { 0x800080, u"clPurple" }, { 0x808000, u"clTeal" }, { 0x808080, u"clGray" },
    { 0xC0C0C0, u"clSilver" }, { 0x0000FF, u"clRed" }, { 0x00FF00, u"clLime" }, { 0x00FFFF, u"clYellow" },
    { 0xFF0000, u"clBlue" }, { 0xFF00FF, u"clFuchsia" }, { 0xFFFF00, u"clAqua" }, { clWhite, u"clWhite" },
    { 0xC0DCC0, u"clMoneyGreen" }, { 0xF0CAA6, u"clSkyBlue" }, { 0xF0FBFF, u"clCream" },
    { 0xA4A0A0, u"clMedGray" },
    { clScrollBar, u"clScrollBar" }, { clBackground, u"clBackground" },
    { clActiveCaption, u"clActiveCaption" }, { clInactiveCaption, u"clInactiveCaption" }, { clMenu, u"clMenu" },
    { clWindow, u"clWindow" }, { clWindowFrame, u"clWindowFrame" }, { clMenuText, u"clMenuText" },
    { clWindowText, u"clWindowText" }, { clCaptionText, u"clCaptionText" }, { clActiveBorder, u"clActiveBorder" },
    { clInactiveBorder, u"clInactiveBorder" }, { clAppWorkSpace, u"clAppWorkSpace" },
    { clHighlight, u"clHighlight" }, { clHighlightText, u"clHighlightText" }, { clBtnFace, u"clBtnFace" },
    { clBtnShadow, u"clBtnShadow" }, { clGrayText, u"clGrayText" }, { clBtnText, u"clBtnText" },
    { clInactiveCaptionText, u"clInactiveCaptionText" }, { clBtnHighlight, u"clBtnHighlight" },
    { cl3DDkShadow, u"cl3DDkShadow" }, { cl3DLight, u"cl3DLight" }, { clInfoText, u"clInfoText" },
    { clInfoBk, u"clInfoBk" }, { clHotLight, u"clHotLight" },
    { clGradientActiveCaption, u"clGradientActiveCaption" },
    { clGradientInactiveCaption, u"clGradientInactiveCaption" }, { clMenuHighlight, u"clMenuHighlight" },
    { clMenuBar, u"clMenuBar" }, { clNone, u"clNone" }, { clDefault, u"clDefault" },
};

}

const rtl::TTypeInfo& TypeInfoColor()
{
    // The type is a function-local static, so it is built on the first call. The language makes
    // that initialisation happen once, even with concurrent callers.
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Integer(u"TColor");
    // The lambda runs only while `registered` is being initialised, so the name converters are
    // registered exactly once.
    static const bool registered = [] {
        rtl::RegisterIntegerConsts(
            type, [](const rtl::String& ident, int32_t& value) { return rtl::IdentToInt(ident, value, colorNames); },
            [](int32_t value, rtl::String& ident) { return rtl::IntToIdent(value, ident, colorNames); });
        return true;
    }();
    (void)registered;
    return type;
}

TColor ColorToRGB(TColor color)
{
    // System colours have 0xFF as their top byte, which makes them negative as int32_t. For
    // example, clBtnFace (0xFF00000F) resolves to GetSysColor(15). clNone and clDefault are
    // positive, so they pass through unchanged.
    if (color < 0)
        return static_cast<TColor>(GetSysColor(color & 0xFF));
    return color;
}

TAlphaColor ColorToAlphaColor(TColor color)
{
    uint32_t rgb;
    // As int32_t the system range runs from -16777215 (clBackground) to -16777186 (clMenuBar). The
    // comparison is signed, so ordinary RGB values, which are positive, never fall inside it.
    if (color >= clBackground && color <= clMenuBar)
        rgb = GetSysColor(color & 0xFF);
    else if (color == clNone || color == clDefault)
        rgb = 0;
    else
        rgb = static_cast<uint32_t>(color);
    // TColor keeps red in the low byte, while the alpha colour wants red in bits 16 to 23, so red
    // and blue swap places. For example, 0x0000FF (clRed) becomes 0xFFFF0000.
    uint32_t red = rgb & 0xFF;
    uint32_t green = (rgb >> 8) & 0xFF;
    uint32_t blue = (rgb >> 16) & 0xFF;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

TColor AlphaColorToColor(TAlphaColor color)
{
    // This is the same swap in reverse. For example, 0xFF112233 gives 0x332211, and the alpha byte
    // is discarded.
    return static_cast<TColor>(((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16));
}

native::TRGBAColor ToNSColor(TColor color)
{
    const TAlphaColor value = ToAlphaColor(color);
    // Scales each channel byte to the range 0..1; for example, 0x80 gives 128/255, about 0.502.
    // The components are returned in the order red, green, blue, alpha.
    auto component = [value](int shift) { return double((value >> shift) & 0xFF) / 255.0; };
    return { component(16), component(8), component(0), component(24) };
}

}
