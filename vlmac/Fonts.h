// VLMac.Fonts: the font layout, glyph outlines and the font layout manager.
//
// A TVLFontLayout is one opened font of a face name, size and style, with everything
// needed to measure and draw text in it without asking the font service again: the
// advance of every UTF-16 code unit and GDI-style metrics. All text measurement of the
// layer ends here. Widths are sums over the advance table, one glyph per code unit with
// no shaping or kerning, and text output places the glyphs at the same advances, so
// measured and drawn text agree.
#pragma once

#include "platform/fmx/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
namespace fmx {
class TCanvas;
}
namespace text {
class Font;
}

namespace vlmac {

class TFont;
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
using TTextAlign = fmx::TTextAlign;

// The horizontal and vertical alignment of DrawText formats: Leading, DT_CENTER (1)
// Center, DT_RIGHT (2, winning) Trailing; down: Leading, DT_BOTTOM (8) Trailing,
// DT_VCENTER (4, winning) Center.
std::pair<TTextAlign, TTextAlign> DrawTextAlignments(UINT format);
// Places a box of `size` between low and high as text of that alignment is placed: at
// low, ending at high, or centred (low + (high - low) div 2 - size div 2).
void PlaceTextBox(int32_t& low, int32_t& high, int32_t size, TTextAlign align);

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
    // The same on the canvas's context while a scene is open; nothing outside one.
    // Fonts.Canvas.cpp.
    void TextRect(fmx::TCanvas& canvas, const TRect& rect, StringView text, bool wordWrap, TTextAlign horizontal,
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

    // The outline of the character's glyph (the code's low 16 bits as one UTF-16 unit)
    // in the Windows outline format: its size in bytes when bufferSize is 0; the size,
    // after writing it, when the buffer is given and large enough; else -1 (GDI_ERROR).
    // Font units at the layout's size, y upwards; a blank has size 0.
    int32_t GetGlyphOutline(uint32_t code, uint32_t bufferSize, void* buffer) const;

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
    // The table's advance of a code unit; a character the face lacks measures as the
    // face that draws it, found the first time the unit is measured.
    float UnitAdvance(char16_t unit) const
    {
        const float width = FCharWidths[unit];
        return width >= 0 ? width : MeasureLackedUnit(unit);
    }
    float MeasureLackedUnit(char16_t unit) const;

    std::unique_ptr<text::Font> FFontRef;
    String FFontName;
    String FFontFamilyName;
    String FFontStyleName;
    String FFontFullName;
    float FFontSize = 0;
    TFontStyles FFontStyle;
    mutable std::vector<float> FCharWidths; // one entry per UTF-16 code unit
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

// ---- Glyph outlines ------------------------------------------------------------------

constexpr int32_t GDI_ERROR = -1;

// The Windows outline records, little-endian and packed.
#pragma pack(push, 1)
struct _FIXED {
    uint16_t fract;
    int16_t value;   // the number is value + fract / 65536
};
struct tagPOINTFX {
    _FIXED x;
    _FIXED y;
};
struct tagTTPOLYGONHEADER {
    uint32_t cb;       // the contour's bytes: this header and its curve records
    uint32_t dwType;   // TT_POLYGON_TYPE
    tagPOINTFX pfxStart;
};
struct tagTTPOLYCURVE {
    uint16_t wType;   // TT_PRIM_LINE, TT_PRIM_QSPLINE, TT_PRIM_CSPLINE
    uint16_t cpfx;
    tagPOINTFX apfx[1];
};
#pragma pack(pop)
static_assert(sizeof(_FIXED) == 4 && sizeof(tagPOINTFX) == 8 && sizeof(tagTTPOLYGONHEADER) == 16);
static_assert(offsetof(tagTTPOLYCURVE, apfx) == 4);

constexpr uint32_t TT_POLYGON_TYPE = 24;
constexpr uint16_t TT_PRIM_LINE = 1;
constexpr uint16_t TT_PRIM_QSPLINE = 2;
constexpr uint16_t TT_PRIM_CSPLINE = 3;

// x in 16.16 fixed point, rounded to the nearest 1/65536: -1.5 is value -2, fract 0x8000.
_FIXED FloatToFixed(float x);
tagPOINTFX PointFToPointFX(const rtl::TPointF& point);

// One segment of a contour: a line (the end point), a quadratic spline (control and end
// point) or a cubic one (two control points and the end point).
class TVLTTFCurveElement : public rtl::TObject {
    RTL_CLASS(TVLTTFCurveElement)
public:
    uint8_t Kind = 0;   // 1 line, 2 quadratic, 3 cubic
    rtl::TPointF Points[3];
    int PointCount() const { return Kind >= 1 && Kind <= 3 ? Kind : 0; }
    // 4 + 8 per point; 0 for an unknown kind.
    uint32_t CalcSize() const;
    void FillBuffer(uint8_t* record) const;
};

// One contour: its start point and segments. Written the same whether closed or not.
class TVLTTFCurve : public rtl::TObject {
    RTL_CLASS(TVLTTFCurve)
public:
    rtl::TPointF StartPoint;
    bool Closed = false;
    std::vector<std::unique_ptr<TVLTTFCurveElement>> Elements;
    // 16 for the header and the elements' sizes.
    uint32_t CalcSize() const;
    void FillBuffer(uint8_t* buffer) const;
};

// A glyph's contours as the outline format writes them. A segment or close before any
// move, and a segment after a close without a new move, are assertion failures.
class TVLTTFPath : public rtl::TObject {
    RTL_CLASS(TVLTTFPath)
public:
    void MoveTo(const rtl::TPointF& point);
    void LineTo(const rtl::TPointF& point);
    void QuadCurveTo(const rtl::TPointF& control, const rtl::TPointF& point);
    void CubicCurveTo(const rtl::TPointF& control1, const rtl::TPointF& control2, const rtl::TPointF& point);
    void ClosePath();
    uint32_t CalcSize() const;
    void FillBuffer(uint8_t* buffer) const;
    int Count() const { return int(FCurves.size()); }
    const TVLTTFCurve& Curves(int index) const { return *FCurves.at(size_t(index)); }

private:
    TVLTTFCurve& openCurve();
    void append(uint8_t kind, std::initializer_list<rtl::TPointF> points);
    std::vector<std::unique_ptr<TVLTTFCurve>> FCurves;
};

// ---- Font layout manager -------------------------------------------------------------

// The order of the layout cache: face name with the 26 ASCII letters folded to one case,
// then size (equal within max(smaller magnitude x 0.0001, 0.0001)), then the style byte.
int CompareFontLayoutKeys(const TVLFontLayout& a, const TVLFontLayout& b);

// The layouts, owned and sorted by CompareFontLayoutKeys, with the last two hits
// remembered so that measuring again in one font needs no search.
class TVLFontLayouts {
public:
    // The layout of the key, or nil. Tries the last hit and the one before exactly (the
    // same name, a size within the tolerance, the same style), then searches; a miss
    // leaves its insertion index as the last one.
    TVLFontLayout* Find(StringView faceName, float size, TFontStyles style);
    // Appends the layout and sorts the list again.
    TVLFontLayout* Add(std::unique_ptr<TVLFontLayout> layout);
    int Count() const { return int(FItems.size()); }
    TVLFontLayout* Items(int index) const { return FItems.at(size_t(index)).get(); }
    int32_t LastIdx() const { return FLastIdx; }
    int32_t PrevIdx() const { return FPrevIdx; }

private:
    std::vector<std::unique_ptr<TVLFontLayout>> FItems;
    int32_t FLastIdx = 0;
    int32_t FPrevIdx = 0;
};

// The one cache of font layouts: a layout is made on the first request for its key and
// kept until the program ends. Every text operation comes as a font-handle flavour (on
// an explicit cairo context) here; the canvas flavours, which take the font selected
// into a canvas device context, come with the canvas device context and go through
// GetFontLayout(canvas), which is the font-handle lookup with the font's orientation.
// Main thread only.
class TCanvasQuartzEx;

class TVLFontLayoutManager : public rtl::TObject {
    RTL_CLASS(TVLFontLayoutManager)
public:
    // The layout of a key; its Orientation is 0.
    TVLFontLayout* GetFontLayout(StringView faceName, float size, TFontStyles style);
    // The layout of a GDI font (TFontImpl): its face name, its height as a size in
    // pixels (CocoaSize), its style; Orientation 0. Asserts the handle's type.
    TVLFontLayout* GetFontLayout(HFONT font);
    // The same with the font's own orientation, as a canvas with the font selected uses it.
    TVLFontLayout* GetSelectedFontLayout(HFONT font);
    // The layout of a VCL-style font: its Name, CocoaSize and Style; Orientation the font's.
    TVLFontLayout* GetFontLayout(TFont& font);

    int32_t TextWidth(HFONT font, StringView text);
    float TextWidthF(HFONT font, StringView text);
    int32_t TextHeight(HFONT font, StringView text);
    void TextOut(HFONT font, cairo_t* context, int32_t x, int32_t y, StringView text, TColor color,
        std::span<const int32_t> spacing = {});
    void TextRect(HFONT font, cairo_t* context, const TRect& rect, StringView text, bool wordWrap,
        TTextAlign horizontal, TTextAlign vertical, TColor color);
    void MeasureText(HFONT font, TRect& rect, StringView text, bool wordWrap);
    void MeasureText(HFONT font, TRectF& rect, StringView text, bool wordWrap);
    bool GetTextExtentExPoint(HFONT font, StringView text, int32_t maxExtent, int32_t* fit,
        PVLFontCharWidths extents, TSize& size);

    // Canvas flavours: the font selected into the canvas's device context (the canvas
    // enters the GDI table for it), with that font's orientation. Fonts.Canvas.cpp.
    TVLFontLayout* GetFontLayout(TCanvasQuartzEx& canvas);
    int32_t TextWidth(TCanvasQuartzEx& canvas, StringView text);
    float TextWidthF(TCanvasQuartzEx& canvas, StringView text);
    int32_t TextHeight(TCanvasQuartzEx& canvas, StringView text);
    // On the canvas's context (nothing without one).
    void TextOut(TCanvasQuartzEx& canvas, int32_t x, int32_t y, StringView text, TColor color);
    void TextRect(TCanvasQuartzEx& canvas, const TRect& rect, StringView text, bool wordWrap, TTextAlign horizontal,
        TTextAlign vertical, TColor color);
    void MeasureText(TCanvasQuartzEx& canvas, TRect& rect, StringView text, bool wordWrap);
    void MeasureText(TCanvasQuartzEx& canvas, TRectF& rect, StringView text, bool wordWrap);
    bool GetTextExtentExPoint(TCanvasQuartzEx& canvas, StringView text, int32_t maxExtent, int32_t* fit,
        PVLFontCharWidths extents, TSize& size);

    TVLFontLayouts& Layouts() { return FLayouts; }

private:
    TVLFontLayout* layoutOf(HFONT font);
    TVLFontLayouts FLayouts;
};

// Made on the first call; freed by FinalizeFonts.
TVLFontLayoutManager& GetFontLayoutManager();

// A layout's metrics as GetTextMetrics reports them (the record zeroed first):
// ascent, descent, their sum as height, leadings, average width, overhang, break char 32.
void LayoutTextMetrics(const TVLFontLayout& layout, tagTEXTMETRICW& metrics);
// The text metrics and the outline fields (ascent, descent, em square, underscore, x and
// cap heights, font box, italic angle); names and otmSize are left alone.
void LayoutOutlineTextMetrics(const TVLFontLayout& layout, _OUTLINETEXTMETRICW& metrics);
void FinalizeFonts();

// The size in pixels of a font height: -Height for a negative height (pixels), Height / 1.3
// for a positive one (a cell height), 17 for 0.
float CocoaSize(int64_t height);

// The text in precomposed form (MapToPreComposedString with MAP_PRECOMPOSED). Raises the
// last system error when that fails for want of memory or room.
String PrecomposeText(StringView text);

}
