#include "vlmac/Fonts.h"

#include "platform/text/Font.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <numbers>
#include <unicode/unorm2.h>

namespace vlmac {

namespace {

// Faces the program asks for under their Windows names, opened under the names the
// font service knows them by; FaceName keeps the name that was asked for.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 3> kFaceSubstitutes = { {
    { u"Arial", u"ArialMT" },
    { u"Helvetica", u"ArialMT" },
    { u"MS Shell Dlg 2", u"LucidaGrande" },
} };

// A horizontal shear of 10 degrees, for italics of a family that has none.
constexpr text::GlyphMatrix kObliqueMatrix { 1, 0, 0.176326981, 1 };

// The code units 0xFFFE and 0xFFFF are no characters; their advances stay 0.
constexpr char32_t kMeasuredUnits = 0xFFFE;

String OpenedFaceName(StringView faceName)
{
    for (const auto& [name, substitute] : kFaceSubstitutes) {
        if (rtl::SameText(faceName, name))
            return String(substitute);
    }
    return String(faceName);
}

int32_t Rounded(double value)
{
    return int32_t(rtl::Round(value));
}

// Canonical composition, as MapToPreComposedString with MAP_PRECOMPOSED gives it: a
// letter and its combining accent measure and draw as the one precomposed character.
String PrecomposeText(StringView text)
{
    if (text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return String(text);
    String result(text.size() + 16, u'\0');
    int32_t length = unorm2_normalize(nfc, text.data(), int32_t(text.size()), result.data(), int32_t(result.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        result.resize(size_t(length));
        length = unorm2_normalize(nfc, text.data(), int32_t(text.size()), result.data(), int32_t(result.size()), &status);
    }
    if (U_FAILURE(status))
        return String(text);
    result.resize(size_t(length));
    return result;
}

// The glyph of each code unit: a surrogate pair's character goes to its first unit and
// the second gets none (0 here, never drawn); a unit without a glyph gets the font's
// missing-glyph box, whose advance the width table holds for it.
std::vector<uint32_t> GlyphsOfUnits(const text::Font& font, StringView text)
{
    std::vector<uint32_t> glyphs(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t codePoint = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            glyphs[i] = font.GlyphFor(codePoint);
            glyphs[i + 1] = UINT32_MAX;
            ++i;
        } else {
            glyphs[i] = font.GlyphFor(unit);
        }
    }
    return glyphs;
}

int32_t StartInRange(TTextAlign align, int32_t low, int32_t high, int32_t extent)
{
    switch (align) {
    case TTextAlign::Center:
        return low + (high - low) / 2 - extent / 2;
    case TTextAlign::Leading:
        return low;
    case TTextAlign::Trailing:
        return high - extent;
    }
    NotImplemented(u"unknown TextAlign");
}

} // namespace

TRGBRecord ColorToRGBRecord(TColor color)
{
    const auto value = uint32_t(color);
    return { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16) };
}

TVLFontLayout::TVLFontLayout(NoInit, StringView faceName, float size, TFontStyles style)
    : FFontName(faceName), FFontSize(size), FFontStyle(style)
{
}

TVLFontLayout::TVLFontLayout(StringView faceName, float size, TFontStyles style)
    : TVLFontLayout(NoInit {}, faceName, size, style)
{
    OpenFont();
    ComputeMetrics();
}

std::unique_ptr<TVLFontLayout> TVLFontLayout::CreateNoInit(StringView faceName, float size, TFontStyles style)
{
    return std::unique_ptr<TVLFontLayout>(new TVLFontLayout(NoInit {}, faceName, size, style));
}

TVLFontLayout::~TVLFontLayout() = default;

void TVLFontLayout::OpenFont()
{
    FFontRef.reset();
    const String name = OpenedFaceName(FFontName);
    std::unique_ptr<text::Font> font = text::Font::Open(name, FFontSize);

    text::GlyphMatrix matrix;
    if (FFontStyle.Contains(fsItalic)) {
        if (auto italic = font->CopyWithTraits({ false, true }, {})) {
            font = std::move(italic);
        } else {
            // No italic face in the family: slant the plain one. Bold keeps the slant.
            matrix = kObliqueMatrix;
            font = text::Font::Open(name, FFontSize, {}, matrix);
        }
    }
    if (FFontStyle.Contains(fsBold)) {
        if (auto bold = font->CopyWithTraits({ true, font->Traits().Italic }, matrix))
            font = std::move(bold);
    }
    if (FFontStyle.Contains(fsUnderline)) {
        FUnderlinePos = Rounded(font->UnderlinePosition());
        FUnderlineThickness = Rounded(font->UnderlineThickness());
    }
    FFontRef = std::move(font);
}

void TVLFontLayout::ComputeMetrics()
{
    const text::Font& font = *FFontRef;
    FCharWidths.assign(0x10000, 0.0f);
    for (char32_t unit = 0; unit < kMeasuredUnits; ++unit)
        FCharWidths[unit] = float(font.Advance(font.GlyphFor(unit)));

    FAscent = Rounded(font.Ascent());
    FDescent = Rounded(font.Descent());
    FHeight = FAscent + FDescent;
    FCapHeight = Rounded(font.CapHeight());
    FXHeight = Rounded(font.XHeight());
    FUnitsPerEM = font.UnitsPerEm();
    FLeading = Rounded(FAscent + FDescent - ScaleDesignUnits(FUnitsPerEM));
    FExternalLeading = Rounded(font.LineGap());

    FFontFamilyName = font.FamilyName();
    FFontFullName = font.FullName();
    FFontStyleName = font.StyleName();

    FAveCharWidth = float(font.GlyphBounds(font.GlyphFor(U'x')).Width);
    const text::GlyphRect box = font.BoundingBox();
    FBBox = { Rounded(box.X), Rounded(box.Y + box.Height), Rounded(box.X + box.Width), Rounded(box.Y) };
    FMaxCharWidth = float(box.Width);
    FItalicAngle = Rounded(font.ItalicAngle() * 10);
    FOverhang = float(std::abs(std::sin(FItalicAngle / 10.0 * std::numbers::pi / 180)) * (FAscent + FDescent));
}

float TVLFontLayout::ScaleDesignUnits(uint32_t units) const
{
    rtl::Assert(FUnitsPerEM != 0);
    return float(double(units) * FFontSize / FUnitsPerEM);
}

float TVLFontLayout::TextWidthF(StringView text) const
{
    const String composed = PrecomposeText(text);
    float sum = 0;
    for (char16_t unit : composed)
        sum += FCharWidths[unit];
    return sum;
}

int32_t TVLFontLayout::TextWidth(StringView text) const
{
    return Rounded(TextWidthF(text));
}

bool TVLFontLayout::GetTextExtentExPoint(StringView text, int32_t maxExtent, int32_t* fit, PVLFontCharWidths extents,
    TSize& size) const
{
    if (extents)
        extents->resize(text.size());
    if (fit)
        *fit = 0;
    // The running sum is single precision, as the fit counts that callers rely on were
    // found with it: a double sum would move some of them.
    float sum = 0;
    for (size_t p = 1; p <= text.size(); ++p) {
        sum += FCharWidths[text[p - 1]];
        const int32_t rounded = Rounded(sum);
        if (fit && rounded <= maxExtent)
            *fit = int32_t(p);
        if (extents)
            (*extents)[p - 1] = rounded;
    }
    rtl::Assert(!fit || (*fit >= 0 && size_t(*fit) <= text.size()));
    size = { Rounded(sum), TextHeight() };
    return true;
}

int32_t TVLFontLayout::FindLastBreak(StringView text, int32_t width) const
{
    int32_t fit = 0;
    TSize size;
    GetTextExtentExPoint(text, width, &fit, nullptr, size);
    if (size_t(fit) == text.size())
        return fit;
    // From the first character that does not fit backwards; a break before the first
    // character would make no progress.
    for (int32_t p = fit + 1; p >= 2; --p) {
        if (text[p - 1] == u' ' || text[p - 1] == u'\r')
            return p;
    }
    return std::max(fit, 1);
}

TSize TVLFontLayout::WrapTextToLines(StringView text, int32_t width, bool wordWrap, rtl::TStringList* lines) const
{
    TSize extent;
    StringView rest = text;
    while (!rest.empty()) {
        size_t n;
        if (wordWrap) {
            n = size_t(FindLastBreak(rest, width));
        } else {
            const size_t cr = rest.find(u'\r');
            n = cr == StringView::npos ? rest.size() : cr + 1;
        }
        // The breaking blank or carriage return goes with the line and is trimmed off.
        String line = rtl::TrimRight(rest.substr(0, n));
        extent.cy += TextHeight();
        extent.cx = std::max(extent.cx, TextWidth(line));
        if (lines)
            lines->Add(std::move(line));
        rest.remove_prefix(n);
    }
    return extent;
}

void TVLFontLayout::MeasureText(TRect& rect, StringView text, bool wordWrap) const
{
    const TSize size = WrapTextToLines(text, rect.Width(), wordWrap, nullptr);
    rect.Right = rect.Left + size.cx;
    rect.Bottom = rect.Top + size.cy;
}

void TVLFontLayout::MeasureText(TRectF& rect, StringView text, bool wordWrap) const
{
    const TSize size = WrapTextToLines(text, Rounded(rect.Width()), wordWrap, nullptr);
    rect.Right = rect.Left + float(size.cx);
    rect.Bottom = rect.Top + float(size.cy);
}

void TVLFontLayout::TextRect(cairo_t* context, const TRect& rect, StringView text, bool wordWrap,
    TTextAlign horizontal, TTextAlign vertical, TColor color) const
{
    const String composed = PrecomposeText(text);
    TRect measured = rect;
    MeasureText(measured, composed, wordWrap);
    // Both alignments are checked before anything is drawn.
    StartInRange(horizontal, rect.Left, rect.Right, measured.Width());
    const int32_t y = std::max(StartInRange(vertical, rect.Top, rect.Bottom, measured.Height()), rect.Top);

    rtl::TStringList lines;
    WrapTextToLines(composed, rect.Width(), wordWrap, &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        const int32_t x = StartInRange(horizontal, rect.Left, rect.Right, TextWidth(lines[i]));
        TextOut(context, x, y + i * TextHeight(), lines[i], color);
    }
}

void TVLFontLayout::TextOut(cairo_t* context, int32_t x, int32_t y, StringView text, TColor color,
    std::span<const int32_t> spacing) const
{
    const String composed = PrecomposeText(text);
    const std::vector<uint32_t> glyphs = GlyphsOfUnits(*FFontRef, composed);
    std::vector<text::PlacedGlyph> placed;
    placed.reserve(glyphs.size());
    float penX = 0;
    for (size_t i = 0; i < composed.size(); ++i) {
        if (glyphs[i] != UINT32_MAX)
            placed.push_back({ glyphs[i], penX, 0 });
        penX += i < spacing.size() ? float(spacing[i]) : FCharWidths[composed[i]];
    }

    const TRGBRecord rgb = ColorToRGBRecord(color);
    cairo_save(context);
    cairo_set_source_rgb(context, rgb.Red / 255.0, rgb.Green / 255.0, rgb.Blue / 255.0);
    // Y is the top of the line; the baseline lies Ascent below it. A positive
    // orientation turns the line counter-clockwise about the start of its baseline.
    cairo_save(context);
    cairo_translate(context, x, y + FAscent);
    if (FOrientation != 0)
        cairo_rotate(context, -FOrientation / 10.0 * std::numbers::pi / 180);
    FFontRef->ShowGlyphs(context, placed);
    cairo_restore(context);

    if (FFontStyle.Contains(fsUnderline)) {
        const double underlineY = y + (FAscent - FUnderlinePos) + 0.5;
        cairo_set_line_width(context, std::max(FUnderlineThickness, 1));
        cairo_move_to(context, x, underlineY);
        cairo_line_to(context, x + double(penX), underlineY);
        cairo_stroke(context);
    }
    cairo_restore(context);
}

}
