// KWColorUtils: colour-space records and the conversions between a TColor (0x00BBGGRR;
// the high byte is ignored) and RGB, HSL, HSV, CIE XYZ and CIE L*a*b*, the six-digit
// colour texts and the light grey drawn for a disabled swatch.
// Hue is a fraction of the full turn in [0, 1); S, L and V are in [0, 1]. Values are
// Single, intermediates extended, and Round takes halves to the even neighbour.
// Everything here is pure and allocation-free except ColorToHex and HexToColor.
#pragma once

#include "platform/rtl/String.h"

#include <cstdint>

namespace dutil {

// The same type as the Windows-style layer's TColor.
using TColor = int32_t;

struct THSL;
struct THSV;

struct TRGB {
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
    TRGB() = default;
    TRGB(uint8_t r, uint8_t g, uint8_t b) : R(r), G(g), B(b) { }
    // The low three bytes of the colour.
    TRGB(TColor color);
    // R or (G shl 8) or (B shl 16).
    TColor Color() const { return TColor(R) | (TColor(G) << 8) | (TColor(B) << 16); }
    friend bool operator==(const TRGB&, const TRGB&) = default;
};

struct THSL {
    float H = 0;
    float S = 0;
    float L = 0;
    THSL() = default;
    THSL(float h, float s, float l) : H(h), S(s), L(l) { }
    THSL(TColor color); // RGBToHSL
    operator TColor() const; // HSLToRGB
};

struct THSV {
    float H = 0;
    float S = 0;
    float V = 0;
    THSV() = default;
    THSV(float h, float s, float v) : H(h), S(s), V(v) { }
    THSV(TColor color); // RGBToHSV
    operator TColor() const; // HSVToRGB
};

// CIE XYZ with the white point at Y = 100.
struct TXYZ {
    float X = 0;
    float Y = 0;
    float Z = 0;
};

// CIE L*a*b*, L from 0 to 100.
struct TCIELab {
    float L = 0;
    float a = 0;
    float b = 0;
};

THSL RGBToHSL(TColor color);
TColor HSLToRGB(const THSL& hsl);
// One channel byte of the HSL pair (m1, m2) at hue h (any real hue; it wraps).
uint8_t HueToRGB(float m1, float m2, float h);
THSV RGBToHSV(TColor color);
// A hue outside [0, 1] (other than exactly 1) gives black.
TColor HSVToRGB(const THSV& hsv);
TColor HSVComponentsToColor(float h, float s, float v);
// sRGB with the D65 white.
TXYZ RGBToXYZ(uint8_t r, uint8_t g, uint8_t b);
TXYZ ColorToXYZ(TColor color);
TCIELab XYZToCIELab(const TXYZ& xyz);
TCIELab ColorToCIELab(TColor color);
// "RRGGBB" in upper case.
rtl::String ColorToHex(TColor color);
// "#RRGGBB", "RRGGBB" (both right-aligned as RRGGBB) or "$BBGGRR"; 0 for a text that is not
// a hexadecimal literal. More digits than 64 bits hold raise EConvertError.
TColor HexToColor(rtl::StringView text);
// The grey Round(135 * luma) + 120 (at most 255) in all three channels.
TColor LumaGray(TColor color);

}
