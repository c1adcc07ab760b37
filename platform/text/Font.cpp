#include "platform/text/Font.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace text {

namespace {

const cairo_user_data_key_t kFtFaceKey {};

// Runs when cairo lets go of the last reference to the font face, which may be long
// after our Font is gone: cairo keeps recently used scaled fonts in a cache.
void DoneFtFace(void* face)
{
    std::lock_guard lock(FontLibrary::Instance().FaceLock());
    FT_Done_Face(static_cast<FT_Face>(face));
}

} // namespace

Font::Font(const FaceLocation& face, double pixelSize, const GlyphMatrix& matrix)
    : FFace(face), FPixelSize(pixelSize), FMatrix(matrix)
{
    FontLibrary& library = FontLibrary::Instance();
    FT_Face ftFace = nullptr;
    {
        std::lock_guard lock(library.FaceLock());
        if (FT_New_Face(library.FreeType(), face.File.c_str(), face.Index, &ftFace) != 0) {
            throw EFontNotFound(rtl::Format(u"The font file \"%s\" of \"%s\" could not be opened",
                { rtl::FromUtf8(face.File), face.FullName }));
        }
        if (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0) {
            FT_Done_Face(ftFace);
            throw EFontNotFound(rtl::Format(u"The font \"%s\" has no outlines", { face.FullName }));
        }
        FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    }
    // Glyphs are drawn unhinted, like the advances they are placed with.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
    if (cairo_font_face_set_user_data(cairoFace, &kFtFaceKey, ftFace, DoneFtFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        DoneFtFace(ftFace);
        throw EFontNotFound(rtl::Format(u"The font \"%s\" could not be prepared for drawing", { face.FullName }));
    }
    FFtFace = ftFace;
    FCairoFace = cairoFace;
}

Font::~Font()
{
    cairo_font_face_destroy(FCairoFace);
}

std::unique_ptr<Font> Font::Open(rtl::StringView name, double pixelSize, FontTraits traits, const GlyphMatrix& matrix)
{
    const FaceLocation face = FindFace(FontLibrary::Instance().Config(), name, traits);
    return std::unique_ptr<Font>(new Font(face, pixelSize, matrix));
}

std::unique_ptr<Font> Font::CopyWithTraits(FontTraits traits, const GlyphMatrix& matrix) const
{
    const std::optional<FaceLocation> face = FindFamilyFace(FontLibrary::Instance().Config(), FFace.Family, traits);
    if (!face)
        return nullptr;
    return std::unique_ptr<Font>(new Font(*face, FPixelSize, matrix));
}

unsigned Font::UnitsPerEm() const
{
    return FFtFace->units_per_EM;
}

uint32_t Font::GlyphFor(char32_t codePoint) const
{
    return FT_Get_Char_Index(FFtFace, codePoint);
}

namespace {

// Control characters, surrogate halves and noncharacters draw nothing another face could
// draw better: they keep this face's box and its width, as they always measured.
bool TakesFallback(char32_t codePoint)
{
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
        return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    if ((codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE)
        return false;
    return codePoint <= 0x10FFFF;
}

} // namespace

FaceGlyph Font::GlyphOf(char32_t codePoint) const
{
    // Text this face covers never reaches fontconfig or the cache.
    if (const uint32_t glyph = GlyphFor(codePoint))
        return { this, glyph };
    if (!TakesFallback(codePoint))
        return { this, 0 };
    const auto known = FFallbackGlyphs.find(codePoint);
    if (known != FFallbackGlyphs.end())
        return known->second;
    const FaceGlyph found = FallbackGlyph(codePoint);
    FFallbackGlyphs.emplace(codePoint, found);
    return found;
}

FaceGlyph Font::FallbackGlyph(char32_t codePoint) const
{
    const std::optional<FaceLocation> face = FontLibrary::Instance().FallbackFace(FFace, codePoint);
    if (!face)
        return { this, 0 };
    const Font* font = FallbackFont(*face);
    // Fontconfig's character set and the face's own map may disagree.
    const uint32_t glyph = font ? font->GlyphFor(codePoint) : 0;
    if (glyph == 0)
        return { this, 0 };
    return { font, glyph };
}

const Font* Font::FallbackFont(const FaceLocation& face) const
{
    for (const std::unique_ptr<Font>& font : FFallbackFonts) {
        if (font->FFace.File == face.File && font->FFace.Index == face.Index)
            return font.get();
    }
    try {
        FFallbackFonts.push_back(std::unique_ptr<Font>(new Font(face, FPixelSize, FMatrix)));
    } catch (const EFontNotFound&) {
        return nullptr;
    }
    return FFallbackFonts.back().get();
}

double Font::Advance(uint32_t glyph) const
{
    // Design units scaled in double precision: exactly what the size makes of the face's
    // metrics, with none of the 16.16 rounding of FreeType's scaled advances.
    FT_Fixed advance = 0;
    if (FT_Get_Advance(FFtFace, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return Scaled(double(advance));
}

GlyphRect Font::GlyphBounds(uint32_t glyph) const
{
    // The face is cairo's too: the transform a rotated or slanted drawing left on it must
    // not turn the box.
    if (FT_Load_Glyph(FFtFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_TRANSFORM) != 0)
        return {};
    const FT_Glyph_Metrics& m = FFtFace->glyph->metrics;
    return { Scaled(double(m.horiBearingX)), Scaled(double(m.horiBearingY - m.height)), Scaled(double(m.width)),
        Scaled(double(m.height)) };
}

namespace {

// FreeType's decomposition calls, turned into the sink's in pixels through the matrix.
struct OutlineWalk {
    OutlineSink& Sink;
    const GlyphMatrix& Matrix;
    double Scale;
    bool Open = false;

    double X(const FT_Vector* v) const { return (Matrix.A * double(v->x) + Matrix.C * double(v->y)) * Scale; }
    double Y(const FT_Vector* v) const { return (Matrix.B * double(v->x) + Matrix.D * double(v->y)) * Scale; }

    static OutlineWalk& Of(void* user) { return *static_cast<OutlineWalk*>(user); }
    static int Move(const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = Of(user);
        if (walk.Open)
            walk.Sink.ClosePath();
        walk.Sink.MoveTo(walk.X(to), walk.Y(to));
        walk.Open = true;
        return 0;
    }
    static int Line(const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = Of(user);
        walk.Sink.LineTo(walk.X(to), walk.Y(to));
        return 0;
    }
    static int Conic(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = Of(user);
        walk.Sink.QuadTo(walk.X(control), walk.Y(control), walk.X(to), walk.Y(to));
        return 0;
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        OutlineWalk& walk = Of(user);
        walk.Sink.CubicTo(walk.X(c1), walk.Y(c1), walk.X(c2), walk.Y(c2), walk.X(to), walk.Y(to));
        return 0;
    }
};

} // namespace

void Font::DecomposeOutline(uint32_t glyph, OutlineSink& sink) const
{
    // Design units, scaled here in double precision as the advances are.
    // Untouched by any transform cairo left on the face it shares with us.
    if (FT_Load_Glyph(FFtFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0)
        return;
    if (FFtFace->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    static const FT_Outline_Funcs funcs { OutlineWalk::Move, OutlineWalk::Line, OutlineWalk::Conic,
        OutlineWalk::Cubic, 0, 0 };
    OutlineWalk walk { sink, FMatrix, FPixelSize / UnitsPerEm() };
    FT_Outline_Decompose(&FFtFace->glyph->outline, &funcs, &walk);
    if (walk.Open)
        sink.ClosePath();
}

double Font::Ascent() const
{
    return Scaled(FFtFace->ascender);
}

double Font::Descent() const
{
    return Scaled(-FFtFace->descender);
}

double Font::LineGap() const
{
    // FreeType's height is ascender - descender + line gap.
    const int gap = FFtFace->height - FFtFace->ascender + FFtFace->descender;
    return gap > 0 ? Scaled(gap) : 0;
}

double Font::CapHeight() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFtFace, FT_SFNT_OS2));
    return DeclaredOrMeasuredHeight(os2 && os2->version >= 2 ? os2->sCapHeight : 0, U'H');
}

double Font::XHeight() const
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFtFace, FT_SFNT_OS2));
    return DeclaredOrMeasuredHeight(os2 && os2->version >= 2 ? os2->sxHeight : 0, U'x');
}

double Font::DeclaredOrMeasuredHeight(int declaredUnits, char32_t letter) const
{
    // Older faces do not declare the height: the top of the letter's outline gives it.
    if (declaredUnits > 0)
        return Scaled(declaredUnits);
    const GlyphRect bounds = GlyphBounds(GlyphFor(letter));
    return bounds.Y + bounds.Height;
}

GlyphRect Font::BoundingBox() const
{
    const FT_BBox& box = FFtFace->bbox;
    return { Scaled(box.xMin), Scaled(box.yMin), Scaled(box.xMax - box.xMin), Scaled(box.yMax - box.yMin) };
}

double Font::ItalicAngle() const
{
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(FFtFace, FT_SFNT_POST));
    const double declared = post ? double(post->italicAngle) / 65536.0 : 0;
    // A glyph matrix that shears to the right leans the face further: angles of
    // right-leaning faces are negative.
    return declared - std::atan2(FMatrix.C, FMatrix.D) * 180 / std::numbers::pi;
}

double Font::UnderlinePosition() const
{
    return Scaled(FFtFace->underline_position);
}

double Font::UnderlineThickness() const
{
    return Scaled(FFtFace->underline_thickness);
}

void Font::ShowGlyphs(cairo_t* cr, std::span<const PlacedGlyph> glyphs) const
{
    // One run per stretch of glyphs from the same face.
    auto faceOf = [this](const PlacedGlyph& g) { return g.Face ? g.Face : this; };
    size_t start = 0;
    while (start < glyphs.size()) {
        const Font* face = faceOf(glyphs[start]);
        size_t end = start + 1;
        while (end < glyphs.size() && faceOf(glyphs[end]) == face)
            ++end;
        face->ShowRun(cr, glyphs.subspan(start, end - start));
        start = end;
    }
}

void Font::ShowRun(cairo_t* cr, std::span<const PlacedGlyph> glyphs) const
{
    cairo_save(cr);
    cairo_set_font_face(cr, FCairoFace);
    // The glyph matrix works in y-up glyph space, cairo's font space grows downwards.
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, FMatrix.A * FPixelSize, -FMatrix.B * FPixelSize, -FMatrix.C * FPixelSize,
        FMatrix.D * FPixelSize, 0, 0);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    std::vector<cairo_glyph_t> cairoGlyphs;
    cairoGlyphs.reserve(glyphs.size());
    for (const PlacedGlyph& g : glyphs)
        cairoGlyphs.push_back({ g.Glyph, g.X, g.Y });
    cairo_show_glyphs(cr, cairoGlyphs.data(), int(cairoGlyphs.size()));
    cairo_restore(cr);
}

}
