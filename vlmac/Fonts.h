// VLMac.Fonts: the font layout.
//
// A TVLFontLayout is one opened font of a face name, size and style, with everything
// needed to measure and draw text in it without asking the font service again: the
// advance of every UTF-16 code unit and GDI-style metrics. All text measurement of the
// layer ends here. Widths are sums over the advance table, one glyph per code unit with
// no shaping or kerning, and text output places the glyphs at the same advances, so
// measured and drawn text agree.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"
#include "vlmac/MacOS/Graphics.Colors.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

typedef struct _cairo cairo_t;
namespace text {
class Font;
}

namespace vlmac {

using rtl::String;
using rtl::StringView;
using rtl::TRect;
using rtl::TRectF;
using rtl::TSize;

// Red, green and blue bytes of a colour.
struct TRGBRecord {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const TRGBRecord&, const TRGBRecord&) = default;
};
static_assert(sizeof(TRGBRecord) == 3);

// The lowest three bytes of the colour as red, green and blue, as the value stands: a
// system colour is not looked up and the highest byte is ignored.
TRGBRecord ColorToRGBRecord(TColor color);

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of TFontStyle, held as its byte: style n is bit n.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle style : styles)
            FBits = uint8_t(FBits | 1u << style);
    }
    static constexpr TFontStyles FromBits(uint8_t bits)
    {
        TFontStyles styles;
        styles.FBits = bits & 0x0F;
        return styles;
    }
    constexpr bool Contains(TFontStyle style) const { return (FBits >> style & 1) != 0; }
    constexpr uint8_t Bits() const { return FBits; }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    uint8_t FBits = 0;
};

// The platform's text alignment: left or top is Leading, right or bottom Trailing.
enum class TTextAlign : uint8_t { Center = 0, Leading = 1, Trailing = 2 };

// Cumulative extents of the characters of a text, as GetTextExtentExPoint reports them.
using TVLFontCharWidths = std::vector<int32_t>;
using PVLFontCharWidths = TVLFontCharWidths*;

class TVLFontLayout : public rtl::TObject {
    RTL_CLASS(TVLFontLayout)
public:
    // Opens the font and builds its metrics and advance table. `size` is the font's
    // size in pixels per em. Raises text::EFontNotFound when the face a name relies on
    // is not installed.
    TVLFontLayout(StringView faceName, float size, TFontStyles style);
    // Holds the three values only: a search key that opens nothing and must not measure.
    static std::unique_ptr<TVLFontLayout> CreateNoInit(StringView faceName, float size, TFontStyles style);
    ~TVLFontLayout() override;

    // Draws one line with its top-left corner at (x, y). `spacing`, when not empty, holds
    // the advance of each UTF-16 code unit; units beyond it take the font's advances.
    void TextOut(cairo_t* context, int32_t x, int32_t y, StringView text, TColor color,
        std::span<const int32_t> spacing = {}) const;
    // Draws text aligned in a rectangle, broken into lines no wider than it; nothing is
    // clipped. Raises EVLMACNotImplemented "unknown TextAlign" for another alignment.
    void TextRect(cairo_t* context, const TRect& rect, StringView text, bool wordWrap, TTextAlign horizontal,
        TTextAlign vertical, TColor color) const;
    // Moves Right and Bottom so the rectangle has the size the text needs when broken
    // into lines no wider than the rectangle.
    void MeasureText(TRect& rect, StringView text, bool wordWrap) const;
    // The same with the rounded float width as the limit.
    void MeasureText(TRectF& rect, StringView text, bool wordWrap) const;

    // Width of the text in its precomposed form: the rounded sum of its advances.
    int32_t TextWidth(StringView text) const;
    float TextWidthF(StringView text) const;
    // The line height, whatever the text.
    int32_t TextHeight() const { return FHeight; }

    // Measures the text as given (no precomposition). `fit` receives the last position
    // whose rounded running width is at most `maxExtent`, `extents` the rounded running
    // widths, `size` the rounded total and the line height. Always true.
    bool GetTextExtentExPoint(StringView text, int32_t maxExtent, int32_t* fit, PVLFontCharWidths extents,
        TSize& size) const;

    // Breaks the text into lines no wider than `width` (at blanks and carriage returns
    // with word wrap, at carriage returns without), appends them to `lines` when given
    // and returns the widest line's width and the total height.
    TSize WrapTextToLines(StringView text, int32_t width, bool wordWrap, rtl::TStringList* lines) const;

    // n design units in pixels of this font's size.
    float ScaleDesignUnits(uint32_t units) const;

    const text::Font* FontRef() const { return FFontRef.get(); }
    const String& FaceName() const { return FFontName; }
    const String& FamilyName() const { return FFontFamilyName; }
    const String& StyleName() const { return FFontStyleName; }
    const String& FullName() const { return FFontFullName; }
    float FontSize() const { return FFontSize; }
    TFontStyles FontStyle() const { return FFontStyle; }
    int32_t Ascent() const { return FAscent; }
    int32_t Descent() const { return FDescent; }
    int32_t Leading() const { return FLeading; }
    int32_t ExternalLeading() const { return FExternalLeading; }
    int32_t CapHeight() const { return FCapHeight; }
    int32_t XHeight() const { return FXHeight; }
    float AveCharWidth() const { return FAveCharWidth; }
    float MaxCharWidth() const { return FMaxCharWidth; }
    float Overhang() const { return FOverhang; }
    uint32_t EmSquare() const { return FUnitsPerEM; }
    int32_t UnderlinePos() const { return FUnderlinePos; }
    int32_t UnderlineThickness() const { return FUnderlineThickness; }
    // Font bounding box with y growing upwards: Top is the highest point.
    const TRect& BBox() const { return FBBox; }
    // Slant in tenths of a degree.
    int32_t ItalicAngle() const { return FItalicAngle; }
    // Text rotation in tenths of a degree, counter-clockwise.
    int32_t GetOrientation() const { return FOrientation; }
    void SetOrientation(int32_t orientation) { FOrientation = orientation; }

private:
    struct NoInit { };
    TVLFontLayout(NoInit, StringView faceName, float size, TFontStyles style);
    void OpenFont();
    void ComputeMetrics();
    int32_t FindLastBreak(StringView text, int32_t width) const;

    std::unique_ptr<text::Font> FFontRef;
    String FFontName;
    String FFontFamilyName;
    String FFontStyleName;
    String FFontFullName;
    float FFontSize = 0;
    TFontStyles FFontStyle;
    std::vector<float> FCharWidths; // one entry per UTF-16 code unit
    int32_t FAscent = 0;
    int32_t FDescent = 0;
    int32_t FHeight = 0;
    int32_t FLeading = 0;
    int32_t FExternalLeading = 0;
    int32_t FCapHeight = 0;
    int32_t FXHeight = 0;
    float FAveCharWidth = 0;
    float FMaxCharWidth = 0;
    float FOverhang = 0;
    uint32_t FUnitsPerEM = 0;
    int32_t FUnderlinePos = 0;
    int32_t FUnderlineThickness = 0;
    TRect FBBox;
    int32_t FItalicAngle = 0;
    int32_t FOrientation = 0;
};

}
