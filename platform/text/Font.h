// A font face opened at a pixel size: names, glyphs, unhinted advances, metrics, and
// glyph output on a cairo context. All lengths are pixels as 64-bit floats, computed
// from the face's design units without hinting, so they scale exactly with the size.
#pragma once

#include "platform/text/FontLibrary.h"

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_FaceRec_* FT_Face;

namespace text {

// A rectangle in glyph space: y grows upwards from the baseline.
struct GlyphRect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};

// A linear transform of glyph space (y up): x' = A x + C y, y' = B x + D y.
struct GlyphMatrix {
    double A = 1;
    double B = 0;
    double C = 0;
    double D = 1;
    bool IsIdentity() const { return A == 1 && B == 0 && C == 0 && D == 1; }
};

class Font;

// A glyph and the point of its origin in the user space of a cairo context (y down), in
// `Face` (a font the drawing font took it from) or, when null, in the drawing font.
struct PlacedGlyph {
    uint32_t Glyph = 0;
    double X = 0;
    double Y = 0;
    const Font* Face = nullptr;
};

// A glyph of the font that draws a character: the font asked, or one it falls back to.
struct FaceGlyph {
    const Font* Face = nullptr;
    uint32_t Glyph = 0;
};

// Receives the segments of a glyph outline, in pixels, y growing upwards. Every contour
// starts with MoveTo and ends with ClosePath.
class OutlineSink {
public:
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void QuadTo(double cx, double cy, double x, double y) = 0;
    virtual void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
    virtual void ClosePath() = 0;

protected:
    ~OutlineSink() = default;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Opens the face for `name` (alias table, then fontconfig) at `pixelSize` pixels per
    // em, drawn with `matrix`. Raises EFontNotFound when a required stand-in is missing.
    static std::unique_ptr<Font> Open(rtl::StringView name, double pixelSize, FontTraits traits = {},
        const GlyphMatrix& matrix = {});
    // The face of this font's family with exactly `traits`, at the same size; null when
    // the family has no such face.
    std::unique_ptr<Font> CopyWithTraits(FontTraits traits, const GlyphMatrix& matrix) const;

    rtl::String FamilyName() const { return FFace.Family; }
    rtl::String StyleName() const { return FFace.Style; }
    rtl::String FullName() const { return FFace.FullName; }
    FontTraits Traits() const { return FFace.Traits; }
    double PixelSize() const { return FPixelSize; }
    const GlyphMatrix& Matrix() const { return FMatrix; }
    unsigned UnitsPerEm() const;

    // Glyph of a code point; 0 (the missing-glyph box) when the face has none.
    uint32_t GlyphFor(char32_t codePoint) const;
    // The glyph that draws a code point, for measuring and drawing alike: this face's
    // own; for a character it lacks, the glyph of the first face fontconfig sorts for
    // this one's family and traits that has it, opened at this size and matrix and kept
    // as long as this font; this face's missing-glyph box when no installed face has it.
    // Control characters and code points that are no characters keep the box.
    FaceGlyph GlyphOf(char32_t codePoint) const;
    // Horizontal advance of a glyph, unhinted.
    double Advance(uint32_t glyph) const;
    // Bounding rectangle of a glyph's outline.
    GlyphRect GlyphBounds(uint32_t glyph) const;
    // The glyph's outline, unhinted at this font's size and drawn with its matrix: conic
    // segments as quadratic, cubic ones as cubic. A glyph without outline (a blank, a
    // bitmap glyph) gives nothing.
    void DecomposeOutline(uint32_t glyph, OutlineSink& sink) const;

    double Ascent() const;
    // Positive: how far the face reaches below the baseline.
    double Descent() const;
    // The face's line gap (external leading).
    double LineGap() const;
    double CapHeight() const;
    double XHeight() const;
    GlyphRect BoundingBox() const;
    // Degrees, negative for faces leaning right: the face's own slant and the matrix's.
    double ItalicAngle() const;
    // Centre of the underline stroke, negative below the baseline.
    double UnderlinePosition() const;
    double UnderlineThickness() const;

    // Draws the glyphs in the context's current source, each in its face; the caller's
    // transform applies.
    void ShowGlyphs(cairo_t* cr, std::span<const PlacedGlyph> glyphs) const;

private:
    Font(const FaceLocation& face, double pixelSize, const GlyphMatrix& matrix);
    double Scaled(double designUnits) const { return designUnits * FPixelSize / UnitsPerEm(); }
    double DeclaredOrMeasuredHeight(int declaredUnits, char32_t letter) const;
    FaceGlyph FallbackGlyph(char32_t codePoint) const;
    const Font* FallbackFont(const FaceLocation& face) const;
    void ShowRun(cairo_t* cr, std::span<const PlacedGlyph> run) const;

    FaceLocation FFace;
    double FPixelSize;
    GlyphMatrix FMatrix;
    FT_Face FFtFace = nullptr;                   // owned by FCairoFace
    cairo_font_face_t* FCairoFace = nullptr;     // one reference held
    // The characters this face lacks, found once each, and the faces that draw them.
    mutable std::unordered_map<char32_t, FaceGlyph> FFallbackGlyphs;
    mutable std::vector<std::unique_ptr<Font>> FFallbackFonts;
};

}
