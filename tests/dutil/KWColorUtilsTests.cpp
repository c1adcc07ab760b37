#include "Units/KWColorUtils.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dutil;

namespace {

struct HueCase {
    const char* name;
    TColor color;
    float hslH, hslS, hslL;
    float hsvH, hsvS, hsvV;
};

TEST(KWColorUtils, RGBToHSLAndHSV)
{
    const HueCase cases[] = {
        // Greys and black have no hue and no saturation.
        { "grey", 0x808080, 0, 0, 128.0f / 255, 0, 0, 128.0f / 255 },
        { "black", 0x000000, 0, 0, 0, 0, 0, 0 },
        { "white", 0xFFFFFF, 0, 0, 1, 0, 0, 1 },
        { "red", 0x0000FF, 0, 1, 0.5f, 0, 1, 1 },
        // -1/6 wraps by adding 1.
        { "magenta", 0xFF00FF, 5.0f / 6, 1, 0.5f, 5.0f / 6, 1, 1 },
        // Red and green tie for the maximum: the red step decides.
        { "yellow", 0x00FFFF, 1.0f / 6, 1, 0.5f, 1.0f / 6, 1, 1 },
        { "cyan", 0xFFFF00, 0.5f, 1, 0.5f, 0.5f, 1, 1 },
        // A light colour takes the saturation over 2 - max - min.
        { "light blue", 0xFFC080, 7.0f / 12, 1, (255.0f + 128) / 510, 7.0f / 12, 127.0f / 255, 1 },
        // The high byte is ignored.
        { "system red", static_cast<TColor>(0xFF0000FF), 0, 1, 0.5f, 0, 1, 1 },
    };
    for (const HueCase& c : cases) {
        SCOPED_TRACE(c.name);
        THSL hsl = c.color;
        EXPECT_NEAR(hsl.H, c.hslH, 2e-3);
        EXPECT_FLOAT_EQ(hsl.S, c.hslS);
        EXPECT_FLOAT_EQ(hsl.L, c.hslL);
        THSV hsv = c.color;
        EXPECT_NEAR(hsv.H, c.hsvH, 2e-3);
        EXPECT_FLOAT_EQ(hsv.S, c.hsvS);
        EXPECT_FLOAT_EQ(hsv.V, c.hsvV);
        // Back to the colour they came from.
        TColor plain = c.color & 0xFFFFFF;
        EXPECT_EQ(HSLToRGB(hsl), plain);
        EXPECT_EQ(HSVToRGB(hsv), plain);
    }
}

struct ToColorCase {
    const char* name;
    float h, s, x;
    TColor expected;
};

TEST(KWColorUtils, HSVToRGB)
{
    const ToColorCase cases[] = {
        { "red", 0, 1, 1, 0x0000FF },
        { "hue 1 is hue 0", 1.0f, 1, 1, 0x0000FF },
        { "hue above 1 is black", 1.01f, 1, 1, 0 },
        { "negative hue is black", -0.01f, 1, 1, 0 },
        { "green", 1.0f / 3, 1, 1, 0x00FF00 },
        { "blue", 2.0f / 3, 1, 1, 0xFF0000 },
        { "half grey", 0.7f, 0, 0.5f, 0x808080 },
        // 127.5 rounds to the even 128 and 382.5 to the even 382 (no clamping: 382 carries
        // into the next channel).
        { "tie 127.5", 0, 0, 0.5f, 0x808080 },
        { "tie 382.5", 0, 0, 1.5f, 382 + 382 * 256 + 382 * 65536 },
        { "dark orange", 1.0f / 12, 1, 0.5f, 0x004080 },
    };
    for (const ToColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HSVComponentsToColor(c.h, c.s, c.x), c.expected);
        EXPECT_EQ(TColor(THSV(c.h, c.s, c.x)), c.expected);
    }
}

TEST(KWColorUtils, HSLToRGB)
{
    const ToColorCase cases[] = {
        // Without saturation a grey of Round(L * 255), halves to even.
        { "grey 0.25", 0.6f, 0, 0.25f, 0x404040 },
        { "tie 127.5", 0.6f, 0, 0.5f, 0x808080 },
        { "tie 382.5 keeps the low byte of 382", 0, 0, 1.5f, 0x7E7E7E },
        { "tie -127.5 keeps the low byte of -128", 0, 0, -0.5f, 0x808080 },
        { "red", 0, 1, 0.5f, 0x0000FF },
        { "hue 0.25", 0.25f, 0.5f, 0.4f, 0x339966 },
        { "hue 1.25 wraps to 0.25", 1.25f, 0.5f, 0.4f, 0x339966 },
        { "hue -0.75 wraps to 0.25", -0.75f, 0.5f, 0.4f, 0x339966 },
        { "light", 0.5f, 0.5f, 0.75f, 0xDFDF9F },
    };
    for (const ToColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HSLToRGB(THSL(c.h, c.s, c.x)), c.expected);
    }
    // One channel: the four hue ranges of the pair (0, 1).
    EXPECT_EQ(HueToRGB(0, 1, 0.1f), 153); // rising: 0.6 * 255
    EXPECT_EQ(HueToRGB(0, 1, 0.3f), 255);
    EXPECT_EQ(HueToRGB(0, 1, 0.6f), 102); // falling: 0.4 * 255
    EXPECT_EQ(HueToRGB(0, 1, 0.9f), 0);
    EXPECT_EQ(HueToRGB(0, 1, 2.3f), 255);
}

TEST(KWColorUtils, HexTexts)
{
    EXPECT_EQ(ColorToHex(0x0000FF), u"FF0000");
    EXPECT_EQ(ColorToHex(0x123456), u"563412");
    EXPECT_EQ(ColorToHex(0x1FFFFFFF), u"FFFFFF"); // clNone: the high byte is ignored
    EXPECT_EQ(ColorToHex(0x00AB0C), u"0CAB00");

    const struct {
        const char16_t* text;
        TColor expected;
    } cases[] = {
        { u"#FF0000", 0x0000FF },
        { u"FF0000", 0x0000FF },
        { u"ff8000", 0x0080FF },
        { u"$FF0000", 0xFF0000 },
        { u"#12", 0x120000 },
        { u"", 0 },
        { u"#", 0 },
        { u"$", 0 },
        { u"xyz", 0 },
        { u"#12 34", 0 },
        // Only the low three bytes count.
        { u"#AB123456", 0x563412 },
        { u"#FFFFFFFFFFFFFFFF", 0xFFFFFF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::String(c.text).size());
        EXPECT_EQ(HexToColor(c.text), c.expected);
    }
    // More digits than 64 bits hold are a conversion error.
    EXPECT_THROW(HexToColor(u"#1FFFFFFFFFFFFFFFF"), rtl::EConvertError);
}

TEST(KWColorUtils, LumaGrayAndLab)
{
    EXPECT_EQ(LumaGray(0x000000), 0x787878);
    EXPECT_EQ(LumaGray(0xFFFFFF), 0xFFFFFF);
    EXPECT_EQ(LumaGray(0x0000FF), 0xA0A0A0); // Round(135 * 0.299) + 120 = 160
    EXPECT_EQ(LumaGray(0x00FF00), 0xC7C7C7); // Round(135 * 0.587) + 120 = 199

    TCIELab white = ColorToCIELab(0xFFFFFF);
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.a, 0, 0.05);
    EXPECT_NEAR(white.b, 0, 0.05);
    TCIELab black = ColorToCIELab(0x000000);
    EXPECT_NEAR(black.L, 0, 1e-4);
    TCIELab red = ColorToCIELab(0x0000FF);
    EXPECT_NEAR(red.L, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    TXYZ xyz = RGBToXYZ(255, 255, 255);
    EXPECT_NEAR(xyz.X, 95.05, 0.01);
    EXPECT_NEAR(xyz.Y, 100.0, 0.01);
    EXPECT_NEAR(xyz.Z, 108.9, 0.01);
    // A dark channel takes the linear part of the curve.
    EXPECT_NEAR(ColorToXYZ(0x000008).Y, 0.2126 * (8.0 / 255 / 12.92) * 100, 1e-5);
}

TEST(KWColorUtils, TRGBRecord)
{
    TRGB rgb(static_cast<TColor>(0x7F123456));
    EXPECT_EQ(rgb, TRGB(0x56, 0x34, 0x12));
    EXPECT_EQ(rgb.Color(), 0x123456);
}

}
