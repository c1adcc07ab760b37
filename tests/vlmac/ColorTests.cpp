/*
 * Checks the colour conversions through tables of input and expected pairs: GetSysColor's fixed
 * entries with black outside them, TColor to opaque alpha colour with red and blue swapped, system
 * colours resolved by ColorToRGB, the round trip back through AlphaColorToColor, and ToNSColor's
 * fractional components.
 */
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

using namespace vlmac;

TEST(SysColor, FixedEntriesAndBlackOutsideTheTable)
{
    // Apart from the five named entries, indexes 25, 30, 31, -1 and 1000 all expect 0.
    const std::pair<int, COLORREF> cases[] = {
        { COLOR_WINDOW, 0xFFFFFF }, { COLOR_BTNFACE, 0xF0F0F0 }, { COLOR_BTNSHADOW, 0xA0A0A0 },
        { COLOR_BTNTEXT, 0x000000 }, { COLOR_BTNHIGHLIGHT, 0xFFFFFF }, { 25, 0 }, { 30, 0 }, { 31, 0 },
        { -1, 0 }, { 1000, 0 },
    };
    for (auto [index, colour] : cases)
        EXPECT_EQ(GetSysColor(index), colour) << index;
}

TEST(Colors, ColorToAlphaColor)
{
    // Trace for 0x12345678: the top byte is dropped, and bytes 78, 56 and 34 become red, green and
    // blue, packed behind an opaque 0xFF as 0xFF785634.
    const std::pair<TColor, TAlphaColor> cases[] = {
        { 0x000000FF, 0xFFFF0000 },                        // pure red
        { 0x00FF0000, 0xFF0000FF },                        // pure blue
        { clNone, 0xFF000000 },
        { clDefault, 0xFF000000 },
        { clScrollBar, 0xFF000000 },                       // system index 0 is not resolved here
        { clSystemColor | 31, 0xFF1F0000 },                // past the system range: RGB, top byte ignored
        { 0x12345678, 0xFF785634 },
        { clBtnFace, 0xFFF0F0F0 },
        { clWindow, 0xFFFFFFFF },
        { clBtnShadow, 0xFFA0A0A0 },
    };
    for (auto [color, expected] : cases)
        EXPECT_EQ(ColorToAlphaColor(color), expected) << std::hex << color;
    EXPECT_EQ(ToAlphaColor(0x000000FF), 0xFFFF0000u);
}

TEST(Colors, ColorToRGBResolvesEveryNegativeValue)
{
    // clNone and clDefault are negative yet come back unchanged; only system colours are looked
    // up.
    EXPECT_EQ(ColorToRGB(clNone), clNone);
    EXPECT_EQ(ColorToRGB(clDefault), clDefault);
    EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456);
    EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000005)), 0xFFFFFF);   // index from the low byte
    EXPECT_EQ(ColorToRGB(clScrollBar), static_cast<TColor>(GetSysColor(COLOR_SCROLLBAR)));
}

TEST(Colors, AlphaColorToColorSwapsRedAndBlue)
{
    // For 0x80123456 the alpha 0x80 is dropped and red 0x12 moves to the low byte, giving
    // 0x00563412.
    EXPECT_EQ(AlphaColorToColor(0x80123456), 0x00563412);
    // The round trip through the alpha form returns each plain RGB value unchanged.
    for (TColor rgb : { 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF })
        EXPECT_EQ(AlphaColorToColor(ColorToAlphaColor(rgb)), rgb);
}

TEST(Colors, ToNSColorGivesTheComponentsAsFractions)
{
    struct Case {
        TColor color;
        native::TRGBAColor expected;
    };
    // Components are listed red, green, blue, alpha; 0x00336699 gives red 0x99/255 and blue
    // 0x33/255, and clNone gives opaque black.
    static const Case cases[] = {
        { 0xFFFFFF, { 1.0, 1.0, 1.0, 1.0 } },
        { 0x000000FF, { 1.0, 0.0, 0.0, 1.0 } },   // red is the lowest byte
        { 0x00336699, { 0x99 / 255.0, 0x66 / 255.0, 0x33 / 255.0, 1.0 } },
        { clNone, { 0.0, 0.0, 0.0, 1.0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        EXPECT_EQ(ToNSColor(c.color), c.expected);
    }
}
