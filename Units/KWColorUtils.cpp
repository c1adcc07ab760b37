/*
 * Converts colours between the packed TColor form (red in the low byte, then green, then blue),
 * byte triples, HSL, HSV, CIE XYZ and CIE L*a*b*, and between TColor and hex text. Channel and
 * TRGB unpack the bytes. The HSL and HSV pairs share HueOf for the hue and RoundExt for turning
 * 0..1 channels back into bytes. Lab is reached through XYZ, and intermediate sums are widened to
 * long double before being stored in float fields.
 */
#include "Units/KWColorUtils.h"

#include "Units/DUtil.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <utility>

namespace dutil {

namespace {

using Extended = long double;

// Round to nearest with halves to even (the default floating-point rounding mode).
int64_t RoundExt(Extended value)
{
    return static_cast<int64_t>(std::nearbyintl(value));
}

int64_t FloorExt(Extended value)
{
    return static_cast<int64_t>(std::floor(value));
}

float Channel(TColor color, int shift)
{
    // Shifts 0, 8 and 16 pick red, green and blue; the byte is scaled to 0..1, so 0xFF gives 1.
    return static_cast<float>(static_cast<Extended>((static_cast<uint32_t>(color) >> shift) & 0xFF) / 255);
}

// The hue step shared by HSL and HSV: exact equalities in this order, so red wins a tie
// with green or blue and green wins a tie with blue. The result is in [0, 1).
float HueOf(float r, float g, float b, float max, float delta)
{
    float h;
    if (r == max)
        h = static_cast<float>((static_cast<Extended>(g) - b) / delta);
    else if (g == max)
        h = static_cast<float>((static_cast<Extended>(b) - r) / delta + 2);
    else
        h = static_cast<float>((static_cast<Extended>(r) - g) / delta + 4);
    h = static_cast<float>(static_cast<Extended>(h) / 6);
    // Magenta (r 1, g 0, b 1) takes the red branch: (0 - 1) / 1 = -1, which divided by 6 is
    // -0.1667 and becomes 0.8333 once raised by 1.
    if (h < 0)
        h = static_cast<float>(static_cast<Extended>(h) + 1);
    return h;
}

uint8_t LowByte(int64_t value)
{
    return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFF);
}

}

TRGB::TRGB(TColor color)
    : R(LowByte(color)), G(LowByte(color >> 8)), B(LowByte(color >> 16))
{
}

THSL::THSL(TColor color) : THSL(RGBToHSL(color)) { }
THSL::operator TColor() const { return HSLToRGB(*this); }
THSV::THSV(TColor color) : THSV(RGBToHSV(color)) { }
THSV::operator TColor() const { return HSVToRGB(*this); }

THSL RGBToHSL(TColor color)
{
    float r = Channel(color, 0), g = Channel(color, 8), b = Channel(color, 16);
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    THSL hsl;
    hsl.L = static_cast<float>((static_cast<Extended>(max) + min) / 2);
    // Gray has no hue or saturation, so H and S keep the values of a default THSL.
    if (max == min)
        return hsl;
    float d = static_cast<float>(static_cast<Extended>(max) - min);
    // Example pure red 0x0000FF: max 1, min 0 and L 0.5, so the first formula gives S = 1 / 1 = 1,
    // and HueOf gives H 0.
    if (hsl.L <= 0.5f)
        hsl.S = static_cast<float>(d / (static_cast<Extended>(max) + min));
    else
        hsl.S = static_cast<float>(d / (2 - static_cast<Extended>(max) - min));
    hsl.H = HueOf(r, g, b, max, d);
    return hsl;
}

uint8_t HueToRGB(float m1, float m2, float h)
{
    // Keeps only the fractional part, so the callers' H + 1/3 and H - 1/3 may lie outside 0..1;
    // for instance -1/3 becomes 2/3.
    h = static_cast<float>(h - static_cast<Extended>(FloorExt(h)));
    Extended v;
    if (6 * static_cast<Extended>(h) < 1)
        v = m1 + (static_cast<Extended>(m2) - m1) * h * 6;
    else if (2 * static_cast<Extended>(h) < 1)
        v = m2;
    else if (3 * static_cast<Extended>(h) < 2)
        v = m1 + (static_cast<Extended>(m2) - m1) * (Extended(2) / 3 - h) * 6;
    else
        v = m1;
    return LowByte(RoundExt(v * 255));
}

TColor HSLToRGB(const THSL& hsl)
{
    Extended l = hsl.L, s = hsl.S;
    float m2 = static_cast<float>(hsl.L <= 0.5f ? l * (1 + s) : l + s - l * s);
    float m1 = static_cast<float>(2 * l - m2);
    uint8_t r, g, b;
    // Example H 0, S 1, L 0.5: m2 is 1 and m1 is 0. Red reads hue 1/3, falls in the m2 band and
    // gives 255; green reads hue 0 at the start of the rising band and gives 0.
    if (hsl.S == 0) {
        r = g = b = LowByte(RoundExt(l * 255));
    } else {
        r = HueToRGB(m1, m2, static_cast<float>(hsl.H + Extended(1) / 3));
        g = HueToRGB(m1, m2, hsl.H);
        b = HueToRGB(m1, m2, static_cast<float>(hsl.H - Extended(1) / 3));
    }
    return TRGB(r, g, b).Color();
}

THSV RGBToHSV(TColor color)
{
    float r = Channel(color, 0), g = Channel(color, 8), b = Channel(color, 16);
    float max = std::fmax(r, std::fmax(g, b));
    float min = std::fmin(r, std::fmin(g, b));
    float delta = static_cast<float>(static_cast<Extended>(max) - min);
    THSV hsv;
    hsv.V = max;
    // Black has max 0, so S is set to 0 instead of dividing by zero; with S 0 the hue stays as
    // THSV was constructed.
    hsv.S = max == 0 ? 0 : static_cast<float>(static_cast<Extended>(delta) / max);
    if (hsv.S != 0)
        hsv.H = HueOf(r, g, b, max, delta);
    return hsv;
}

TColor HSVToRGB(const THSV& hsv)
{
    Extended v = hsv.V;
    float r, g, b;
    if (hsv.S == 0) {
        r = g = b = hsv.V;
    } else {
        // A hue of exactly 1 is the same angle as 0 and would otherwise land in sector 6.
        float h = hsv.H == 1 ? 0.0f : hsv.H;
        float h6 = static_cast<float>(static_cast<Extended>(h) * 6);
        int64_t i = FloorExt(h6);
        float f = static_cast<float>(h6 - static_cast<Extended>(i));
        Extended s = hsv.S;
        float p = static_cast<float>(v * (1 - s));
        float q = static_cast<float>(v * (1 - s * f));
        float t = static_cast<float>(v * (1 - s * (1 - static_cast<Extended>(f))));
        // Example H 0.5, S 1, V 1: h6 is 3, so the sector is 3, f is 0, p is 0 and q is 1, which
        // gives r 0, g 1, b 1, or TColor 0xFFFF00.
        switch (i) {
        case 0: r = hsv.V, g = t, b = p; break;
        case 1: r = q, g = hsv.V, b = p; break;
        case 2: r = p, g = hsv.V, b = t; break;
        case 3: r = p, g = q, b = hsv.V; break;
        case 4: r = t, g = p, b = hsv.V; break;
        case 5: r = hsv.V, g = p, b = q; break;
        default: r = g = b = 0; break; // a hue below 0 or above 1
        }
    }
    int64_t result = RoundExt(static_cast<Extended>(r) * 255) + RoundExt(static_cast<Extended>(g) * 255) * 256
        + RoundExt(static_cast<Extended>(b) * 255) * 65536;
    return static_cast<TColor>(static_cast<uint32_t>(result));
}

TColor HSVComponentsToColor(float h, float s, float v)
{
    return HSVToRGB(THSV(h, s, v));
}

TXYZ RGBToXYZ(uint8_t r, uint8_t g, uint8_t b)
{
    auto linear = [](uint8_t byte) -> Extended {
        Extended c = static_cast<Extended>(byte) / 255;
        c = c > Extended(0.04045) ? std::pow((c + Extended(0.055)) / Extended(1.055), Extended(2.4)) : c / Extended(12.92);
        // sRGB decoding uses the power curve above 0.04045 and the linear segment below it. The
        // value is scaled to 0..100 and passed through float, so the later sums work on
        // float-precision values.
        return static_cast<float>(c * 100);
    };
    Extended lr = linear(r), lg = linear(g), lb = linear(b);
    TXYZ xyz;
    // Rows of the sRGB-to-XYZ matrix: white (each channel 100) gives Y = 100, because the middle
    // row sums to 1.
    xyz.X = static_cast<float>(lr * Extended(0.4124) + lg * Extended(0.3576) + lb * Extended(0.1805));
    xyz.Y = static_cast<float>(lr * Extended(0.2126) + lg * Extended(0.7152) + lb * Extended(0.0722));
    xyz.Z = static_cast<float>(lr * Extended(0.0193) + lg * Extended(0.1192) + lb * Extended(0.9505));
    return xyz;
}

TXYZ ColorToXYZ(TColor color)
{
    TRGB rgb(color);
    return RGBToXYZ(rgb.R, rgb.G, rgb.B);
}

TCIELab XYZToCIELab(const TXYZ& xyz)
{
    auto f = [](Extended t) -> float {
        return static_cast<float>(t > Extended(0.008856) ? std::pow(t, Extended(1) / 3) : Extended(7.787) * t + Extended(16) / 116);
    };
    // Each axis is divided by the reference white (95.047, 100, 108.883), so white maps to 1 on
    // every axis and gets L = 116 - 16 = 100.
    float fx = f(static_cast<float>(xyz.X / Extended(95.047)));
    float fy = f(static_cast<float>(xyz.Y / Extended(100)));
    float fz = f(static_cast<float>(xyz.Z / Extended(108.883)));
    TCIELab lab;
    lab.L = static_cast<float>(116 * static_cast<Extended>(fy) - 16);
    lab.a = static_cast<float>(500 * (static_cast<Extended>(fx) - fy));
    lab.b = static_cast<float>(200 * (static_cast<Extended>(fy) - fz));
    return lab;
}

TCIELab ColorToCIELab(TColor color)
{
    return XYZToCIELab(ColorToXYZ(color));
}

rtl::String ColorToHex(TColor color)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    TRGB rgb(color);
    rtl::String text;
    // Red comes first, so TColor 0x0080FF becomes "FF8000", which HexToColor reads back with or
    // without a "#".
    for (uint8_t byte : { rgb.R, rgb.G, rgb.B }) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0xF]);
    }
    return text;
}

TColor HexToColor(rtl::StringView text)
{
    bool dollar = !text.empty() && text[0] == u'$';
    rtl::String literal;
    if (!text.empty() && text[0] == u'#')
        literal = u"$" + rtl::String(text.substr(1));
    else if (dollar)
        literal = rtl::String(text);
    else
        literal = u"$" + rtl::String(text);
    uint64_t value = IsInteger(literal) ? static_cast<uint64_t>(rtl::StrToInt64(literal)) : 0;
    // Example "#FF8000": the literal "$FF8000" gives first 0x00, second 0x80 and third 0xFF, and
    // the swap then puts red 0xFF in the low byte, giving TColor 0x0080FF. Text that is no integer
    // literal gives 0, which is black.
    uint32_t first = value & 0xFF, second = (value >> 8) & 0xFF, third = (value >> 16) & 0xFF;
    // "#RRGGBB" and "RRGGBB" name red first; "$BBGGRR" is already in TColor order.
    if (!dollar)
        std::swap(first, third);
    return static_cast<TColor>(first | (second << 8) | (third << 16));
}

TColor LumaGray(TColor color)
{
    TRGB rgb(color);
    Extended y = Extended(0.299) * rgb.R / 255 + Extended(0.587) * rgb.G / 255 + Extended(0.114) * rgb.B / 255;
    // y lies in 0..1, so the gray level stays between 120 (black input) and 255 (white input);
    // multiplying by 0x010101 copies it into all three bytes.
    int64_t v = RoundExt(135 * y) + 120;
    if (v > 255)
        v = 255;
    return static_cast<TColor>(v * 0x010101);
}

}
