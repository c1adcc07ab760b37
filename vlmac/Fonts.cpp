/*
 * Measures and draws text in the manner of GDI calls, using fonts opened through the text library
 * and drawn with cairo. A TVLFontLayout opens one face, size and style, fills an advance table for
 * every UTF-16 code unit and a set of metrics, then measures, wraps, aligns and draws text from
 * that table. TVLFontLayouts keeps the layouts sorted by face name (ASCII case folded), size and
 * style, and remembers the last two hits. A lazily created manager makes a layout on a miss and
 * sets its orientation for each request. Glyph outlines are gathered into a TVLTTFPath and written
 * as TrueType polygon records in 16.16 fixed point, and the last helpers map DrawText flags and
 * layout metrics onto Windows structures.
 */
#include "vlmac/Fonts.h"

#include "platform/text/Font.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <numbers>
#include <cstring>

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

// Matches the name against the substitutes with SameText, so "arial" opens "ArialMT". Any other
// name is opened as given.
String OpenedFaceName(StringView faceName)
{
    for (const auto& [name, substitute] : kFaceSubstitutes) {
        if (rtl::SameText(faceName, name))
            return String(substitute);
    }
    return String(faceName);
}

// Rounds with rtl::Round and narrows to 32 bits.
int32_t Rounded(double value)
{
    return int32_t(rtl::Round(value));
}

// The character a unit starts: a surrogate pair's code point at its first unit.
char32_t CodePointAt(StringView text, size_t i)
{
    return rtl::StartsSurrogatePair(text, i) ? rtl::SurrogatePairCodePoint(text[i], text[i + 1]) : text[i];
}

// True when unit i is the second unit of a surrogate pair, that is, when unit i - 1 starts one. It
// is false at i = 0.
bool EndsSurrogatePair(StringView text, size_t i)
{
    return i > 0 && rtl::StartsSurrogatePair(text, i - 1);
}

// Marks a unit of the advance table whose face is found when it is first measured; real
// advances are never negative.
constexpr float kUnmeasured = -1;

// Returns the start of an extent placed in the range low to high. Center with low 0, high 100 and
// extent 30 gives 0 + 50 - 15 = 35, with integer halves truncated. An alignment outside the three
// raises NotImplemented.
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

// Works in two passes. It first asks for the needed size with no buffer, and a 0 answer returns an
// empty string. It then converts into a buffer one unit larger. Out-of-memory and
// insufficient-buffer failures raise EOSError; any other failure gives count 0, and the result is
// cut to empty.
String PrecomposeText(StringView text)
{
    const String source(text);
    const int needed = MapToPreComposedString(MAP_PRECOMPOSED, source.c_str(), int(source.size()), nullptr, 0);
    if (needed == 0)
        return {};
    String result(size_t(needed) + 1, u'\0');
    const int count = MapToPreComposedString(MAP_PRECOMPOSED, source.c_str(), int(source.size()), result.data(),
        int(result.size()));
    if (count == 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_OUTOFMEMORY || error == ERROR_INSUFFICIENT_BUFFER)
            throw rtl::EOSError(u"System Error. Code: " + rtl::IntToStr(error), error);
    }
    result.resize(size_t(count));
    return result;
}

// Red is the low byte, then green, then blue; the top byte is dropped. 0x00336699 gives red 0x99,
// green 0x66 and blue 0x33.
TRGBRecord ColorToRGBRecord(TColor color)
{
    const auto value = uint32_t(color);
    return { uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16) };
}

// Stores only the key (name, size, style) and opens no font, so the object can serve as a search
// key; its metrics and table stay unset.
TVLFontLayout::TVLFontLayout(NoInit, StringView faceName, float size, TFontStyles style)
    : FFontName(faceName), FFontSize(size), FFontStyle(style)
{
}

TVLFontLayout::TVLFontLayout(StringView faceName, float size, TFontStyles style)
    : TVLFontLayout(NoInit {}, faceName, size, style)
{
    // OpenFont must come first, because ComputeMetrics reads FFontRef.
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
    // Italic is resolved before bold so that the bold copy can keep the italic trait and the
    // oblique matrix. A family without a bold face keeps the non-bold font.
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
    // The underline position and thickness are read only for a style with fsUnderline.
    if (FFontStyle.Contains(fsUnderline)) {
        FUnderlinePos = Rounded(font->UnderlinePosition());
        FUnderlineThickness = Rounded(font->UnderlineThickness());
    }
    FFontRef = std::move(font);
}

void TVLFontLayout::ComputeMetrics()
{
    const text::Font& font = *FFontRef;
    // A unit the face lacks takes its advance from the face that draws it, which is
    // looked for only when some text holds the unit.
    FCharWidths.assign(0x10000, 0.0f);
    for (char32_t unit = 0; unit < kMeasuredUnits; ++unit) {
        const uint32_t glyph = font.GlyphFor(unit);
        FCharWidths[unit] = glyph != 0 ? float(font.Advance(glyph)) : kUnmeasured;
    }

    FAscent = Rounded(font.Ascent());
    FDescent = Rounded(font.Descent());
    FHeight = FAscent + FDescent;
    FCapHeight = Rounded(font.CapHeight());
    FXHeight = Rounded(font.XHeight());
    FUnitsPerEM = font.UnitsPerEm();
    // ScaleDesignUnits(FUnitsPerEM) is the font size itself, so the leading is ascent plus descent
    // minus the size. Ascent 15, descent 4 and size 16 give 3.
    FLeading = Rounded(FAscent + FDescent - ScaleDesignUnits(FUnitsPerEM));
    FExternalLeading = Rounded(font.LineGap());

    FFontFamilyName = font.FamilyName();
    FFontFullName = font.FullName();
    FFontStyleName = font.StyleName();

    FAveCharWidth = float(font.GlyphBounds(font.GlyphFor(U'x')).Width);
    const text::GlyphRect box = font.BoundingBox();
    // The top of the box is the glyph box's upper y (Y + Height) and the bottom is its Y.
    FBBox = { Rounded(box.X), Rounded(box.Y + box.Height), Rounded(box.X + box.Width), Rounded(box.Y) };
    FMaxCharWidth = float(box.Width);
    // The angle is kept in tenths of a degree. The overhang is |sin(angle)| times the line height:
    // -12° gives -120, and sin 12° ≈ 0.208 times a height of 19 gives about 3.95.
    FItalicAngle = Rounded(font.ItalicAngle() * 10);
    FOverhang = float(std::abs(std::sin(FItalicAngle / 10.0 * std::numbers::pi / 180)) * (FAscent + FDescent));
}

// Converts font design units to the layout's size. With 2048 units per em and size 12, 1024 units
// give 6. A font reporting 0 units per em fails the assert.
float TVLFontLayout::ScaleDesignUnits(uint32_t units) const
{
    rtl::Assert(FUnitsPerEM != 0);
    return float(double(units) * FFontSize / FUnitsPerEM);
}

// Asks GlyphOf for the face and glyph that draw the unit and stores that advance in the table, so
// the unit is measured once. The table is written even though the method is const.
float TVLFontLayout::MeasureLackedUnit(char16_t unit) const
{
    const text::FaceGlyph glyph = FFontRef->GlyphOf(unit);
    FCharWidths[unit] = float(glyph.Face->Advance(glyph.Glyph));
    return FCharWidths[unit];
}

float TVLFontLayout::TextWidthF(StringView text) const
{
    // Composable sequences are first joined into precomposed units, so "e" plus a combining accent
    // is measured as one unit.
    const String composed = PrecomposeText(text);
    float sum = 0;
    for (char16_t unit : composed)
        sum += UnitAdvance(unit);
    return sum;
}

int32_t TVLFontLayout::TextWidth(StringView text) const
{
    return Rounded(TextWidthF(text));
}

// Unlike TextWidthF, this does not precompose. Extents receive each prefix's rounded running
// width, and fit receives the longest prefix whose rounded width is at most maxExtent. Advances
// 5.4, 5.4, 5.4 with maxExtent 11 give extents 5, 11, 16, fit 2 and size.cx 16. Empty text gives
// fit 0 and width 0, and the result is always true.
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
        sum += UnitAdvance(text[p - 1]);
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

// Returns how many units go on the line. When everything fits, that is the whole text. Otherwise
// it looks back from the first unit that does not fit for a blank or CR and breaks after it. For
// "ab cd" with 4 fitting, p = 5 and 4 find "d" and "c", and p = 3 finds the blank, so the answer
// is 3 ("ab "). Without a break, the answer is fit, but at least 1, so a first character wider
// than the width still advances.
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

// Without word wrap, only CR ends a line; text without one is a single line. The extent is the
// line count times TextHeight by the widest trimmed line. Empty text gives a zero extent and no
// lines.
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

// Left and Top stay, and Right and Bottom are set from the wrapped extent. The rect's current
// width is the wrap width.
void TVLFontLayout::MeasureText(TRect& rect, StringView text, bool wordWrap) const
{
    const TSize size = WrapTextToLines(text, rect.Width(), wordWrap, nullptr);
    rect.Right = rect.Left + size.cx;
    rect.Bottom = rect.Top + size.cy;
}

void TVLFontLayout::MeasureText(TRectF& rect, StringView text, bool wordWrap) const
{
    // The float rect's width is rounded to whole units before wrapping.
    const TSize size = WrapTextToLines(text, Rounded(rect.Width()), wordWrap, nullptr);
    rect.Right = rect.Left + float(size.cx);
    rect.Bottom = rect.Top + float(size.cy);
}

void TVLFontLayout::TextRect(cairo_t* context, const TRect& rect, StringView text, bool wordWrap,
    TTextAlign horizontal, TTextAlign vertical, TColor color) const
{
    // The text is precomposed once here, so measuring and wrapping see the same units that TextOut
    // will draw.
    const String composed = PrecomposeText(text);
    TRect measured = rect;
    MeasureText(measured, composed, wordWrap);
    // Both alignments are checked before anything is drawn.
    StartInRange(horizontal, rect.Left, rect.Right, measured.Width());
    // The start is kept at or below rect.Top, so text taller than the rect overflows only at the
    // bottom. With Top 10, Bottom 30, height 40 and Center, 10 + 10 - 20 = 0 is raised to 10.
    const int32_t y = std::max(StartInRange(vertical, rect.Top, rect.Bottom, measured.Height()), rect.Top);

    rtl::TStringList lines;
    WrapTextToLines(composed, rect.Width(), wordWrap, &lines);
    for (int i = 0; i < lines.Count(); ++i) {
        // Each line is aligned by its own width, not by the widest line's.
        const int32_t x = StartInRange(horizontal, rect.Left, rect.Right, TextWidth(lines[i]));
        TextOut(context, x, y + i * TextHeight(), lines[i], color);
    }
}

// A spacing entry replaces the table advance of the unit at its index; units beyond the span use
// the table. penX ends as the drawn line's total advance, which sets the underline's length.
void TVLFontLayout::TextOut(cairo_t* context, int32_t x, int32_t y, StringView text, TColor color,
    std::span<const int32_t> spacing) const
{
    const String composed = PrecomposeText(text);
    std::vector<text::PlacedGlyph> placed;
    placed.reserve(composed.size());
    float penX = 0;
    for (size_t i = 0; i < composed.size(); ++i) {
        // A surrogate pair's character is drawn at its first unit, in the room of both.
        if (!EndsSurrogatePair(composed, i)) {
            const text::FaceGlyph glyph = FFontRef->GlyphOf(CodePointAt(composed, i));
            placed.push_back({ glyph.Glyph, penX, 0, glyph.Face });
        }
        // Both units of a surrogate pair advance the pen, so the pair takes the room of its two
        // table entries.
        penX += i < spacing.size() ? float(spacing[i]) : UnitAdvance(composed[i]);
    }

    const TRGBRecord rgb = ColorToRGBRecord(color);
    // The source colour is set inside the outer save so that the underline is stroked in it too.
    // The inner save limits the translation and rotation to the glyphs.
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
        // The underline lies FUnderlinePos above the baseline. The extra 0.5 puts the stroke's
        // centre on a half pixel, and its width is at least 1.
        const double underlineY = y + (FAscent - FUnderlinePos) + 0.5;
        cairo_set_line_width(context, std::max(FUnderlineThickness, 1));
        cairo_move_to(context, x, underlineY);
        cairo_line_to(context, x + double(penX), underlineY);
        cairo_stroke(context);
    }
    cairo_restore(context);
}

// ---- Glyph outlines ------------------------------------------------------------------

_FIXED FloatToFixed(float x)
{
    // 16.16 fixed point: the value times 65536, rounded, with the low half as fraction and the
    // high half as signed value. 1.5 gives 0x18000 (fraction 0x8000, value 1). -0.25 gives
    // 0xFFFFC000 (fraction 0xC000, value -1).
    const auto fixed = uint32_t(int32_t(std::lrint(double(x) * 65536.0)));
    return { uint16_t(fixed & 0xFFFF), int16_t(uint16_t(fixed >> 16)) };
}

tagPOINTFX PointFToPointFX(const rtl::TPointF& point)
{
    return { FloatToFixed(point.X), FloatToFixed(point.Y) };
}

// A record is a 4-byte header (kind and point count) plus 8 bytes per POINTFX, so a quadratic
// element with 2 points takes 20 bytes. An element without points counts 0.
uint32_t TVLTTFCurveElement::CalcSize() const
{
    const int points = PointCount();
    return points == 0 ? 0 : uint32_t(4 + 8 * points);
}

void TVLTTFCurveElement::FillBuffer(uint8_t* record) const
{
    // The header is the kind and the point count as two 16-bit values, followed by the points at
    // an 8-byte stride.
    const uint16_t header[2] = { Kind, uint16_t(PointCount()) };
    std::memcpy(record, header, sizeof header);
    for (int i = 0; i < PointCount(); ++i) {
        const tagPOINTFX point = PointFToPointFX(Points[i]);
        std::memcpy(record + 4 + 8 * i, &point, sizeof point);
    }
}

// The polygon header plus all of its elements' records.
uint32_t TVLTTFCurve::CalcSize() const
{
    uint32_t size = sizeof(tagTTPOLYGONHEADER);
    for (const auto& element : Elements)
        size += element->CalcSize();
    return size;
}

void TVLTTFCurve::FillBuffer(uint8_t* buffer) const
{
    // The header's size field is the whole polygon's byte count, so a reader can skip from one
    // polygon to the next.
    const tagTTPOLYGONHEADER header { CalcSize(), TT_POLYGON_TYPE, PointFToPointFX(StartPoint) };
    std::memcpy(buffer, &header, sizeof header);
    uint8_t* at = buffer + sizeof header;
    for (const auto& element : Elements) {
        element->FillBuffer(at);
        at += element->CalcSize();
    }
}

// Each MoveTo starts a new curve, and later segments go to the newest curve.
void TVLTTFPath::MoveTo(const rtl::TPointF& point)
{
    auto curve = std::make_unique<TVLTTFCurve>();
    curve->StartPoint = point;
    FCurves.push_back(std::move(curve));
}

// A segment needs a curve that is still open, so after ClosePath a MoveTo must come before the
// next segment.
TVLTTFCurve& TVLTTFPath::openCurve()
{
    rtl::Assert(!FCurves.empty());
    rtl::Assert(!FCurves.back()->Closed);
    return *FCurves.back();
}

void TVLTTFPath::append(uint8_t kind, std::initializer_list<rtl::TPointF> points)
{
    TVLTTFCurve& curve = openCurve();
    auto element = std::make_unique<TVLTTFCurveElement>();
    element->Kind = kind;
    std::copy(points.begin(), points.end(), element->Points);
    curve.Elements.push_back(std::move(element));
}

void TVLTTFPath::LineTo(const rtl::TPointF& point)
{
    append(TT_PRIM_LINE, { point });
}

void TVLTTFPath::QuadCurveTo(const rtl::TPointF& control, const rtl::TPointF& point)
{
    append(TT_PRIM_QSPLINE, { control, point });
}

void TVLTTFPath::CubicCurveTo(const rtl::TPointF& control1, const rtl::TPointF& control2, const rtl::TPointF& point)
{
    append(TT_PRIM_CSPLINE, { control1, control2, point });
}

void TVLTTFPath::ClosePath()
{
    rtl::Assert(!FCurves.empty());
    FCurves.back()->Closed = true;
}

// The sum of all curves' records; FillBuffer needs a buffer of at least this many bytes.
uint32_t TVLTTFPath::CalcSize() const
{
    uint32_t size = 0;
    for (const auto& curve : FCurves)
        size += curve->CalcSize();
    return size;
}

void TVLTTFPath::FillBuffer(uint8_t* buffer) const
{
    // Curves are written back to back, each advancing by its own size.
    for (const auto& curve : FCurves) {
        curve->FillBuffer(buffer);
        buffer += curve->CalcSize();
    }
}

namespace {

// Walks the font's outline into the path, as the glyph path's elements come.
class PathBuilder final : public text::OutlineSink {
public:
    explicit PathBuilder(TVLTTFPath& path) : FPath(path) { }
    void MoveTo(double x, double y) override { FPath.MoveTo(point(x, y)); }
    void LineTo(double x, double y) override { FPath.LineTo(point(x, y)); }
    void QuadTo(double cx, double cy, double x, double y) override { FPath.QuadCurveTo(point(cx, cy), point(x, y)); }
    void CubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override
    {
        FPath.CubicCurveTo(point(c1x, c1y), point(c2x, c2y), point(x, y));
    }
    void ClosePath() override { FPath.ClosePath(); }

private:
    static rtl::TPointF point(double x, double y) { return { float(x), float(y) }; }
    TVLTTFPath& FPath;
};

}

// The low 16 bits of code choose the glyph through GlyphFor. A bufferSize of 0 asks only for the
// needed size. A big enough buffer is filled and the size returned, and anything else returns
// GDI_ERROR. Callers therefore query first, then allocate and call again.
int32_t TVLFontLayout::GetGlyphOutline(uint32_t code, uint32_t bufferSize, void* buffer) const
{
    rtl::Assert(FFontRef != nullptr);
    TVLTTFPath path;
    PathBuilder builder(path);
    FFontRef->DecomposeOutline(FFontRef->GlyphFor(char16_t(code & 0xFFFF)), builder);
    const uint32_t size = path.CalcSize();
    if (bufferSize == 0)
        return int32_t(size);
    if (bufferSize >= size && buffer) {
        path.FillBuffer(static_cast<uint8_t*>(buffer));
        return int32_t(size);
    }
    return GDI_ERROR;
}

// ---- Font layout manager -------------------------------------------------------------

namespace {

// Only a to z are folded, so names that differ in the case of other letters compare unequal.
char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// A name that is a prefix of the other sorts first, so "Arial" comes before "arial black".
int compareNames(StringView a, StringView b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = foldAscii(a[i]);
        const char16_t y = foldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Sizes are equal within 0.01% of the smaller magnitude, but never less than 0.0001. For 12 and
// 12.001 the tolerance is 0.0012, so they count as the same size.
bool sameSize(float a, float b)
{
    const float tolerance = std::max(std::min(std::abs(a), std::abs(b)) * 0.0001f, 0.0001f);
    return std::abs(a - b) <= tolerance;
}

// Compares by name first, then by size within the tolerance, then by the style bits.
int compareKeys(StringView nameA, float sizeA, TFontStyles styleA, StringView nameB, float sizeB, TFontStyles styleB)
{
    if (const int byName = compareNames(nameA, nameB))
        return byName;
    if (!sameSize(sizeA, sizeB))
        return sizeA < sizeB ? -1 : 1;
    if (styleA.Bits() != styleB.Bits())
        return styleA.Bits() < styleB.Bits() ? -1 : 1;
    return 0;
}

// Created on the first GetFontLayoutManager call and released by FinalizeFonts.
std::unique_ptr<TVLFontLayoutManager> fontLayoutManager;

}

// A negative height is taken as its magnitude, so -13 gives 13. A positive height is divided by
// 1.3, so 26 gives 20. A zero height gives 17.
float CocoaSize(int64_t height)
{
    if (height < 0)
        return float(-height);
    if (height > 0)
        return float(double(height) / 1.3);
    return 17.0f;
}

int CompareFontLayoutKeys(const TVLFontLayout& a, const TVLFontLayout& b)
{
    return compareKeys(a.FaceName(), a.FontSize(), a.FontStyle(), b.FaceName(), b.FontSize(), b.FontStyle());
}

TVLFontLayout* TVLFontLayouts::Find(StringView faceName, float size, TFontStyles style)
{
    // The remembered indices are checked with an exact match, using a case-sensitive name and
    // equal style bits. Indices made stale by Add's sorting therefore cost only a miss, never a
    // wrong layout.
    auto exactly = [&](int32_t index) -> TVLFontLayout* {
        if (index < 0 || index >= Count())
            return nullptr;
        TVLFontLayout* layout = Items(index);
        return layout->FaceName() == faceName && sameSize(layout->FontSize(), size) && layout->FontStyle() == style
            ? layout
            : nullptr;
    };
    if (TVLFontLayout* layout = exactly(FLastIdx))
        return layout;
    if (TVLFontLayout* layout = exactly(FPrevIdx))
        return layout;
    // The last hit becomes the previous one, and the lower bound found below becomes the last,
    // even on a miss.
    FPrevIdx = FLastIdx;
    // The key is built without opening a font.
    const std::unique_ptr<TVLFontLayout> key = TVLFontLayout::CreateNoInit(faceName, size, style);
    auto at = std::lower_bound(FItems.begin(), FItems.end(), key,
        [](const std::unique_ptr<TVLFontLayout>& item, const std::unique_ptr<TVLFontLayout>& k) {
            return CompareFontLayoutKeys(*item, *k) < 0;
        });
    FLastIdx = int32_t(at - FItems.begin());
    if (at != FItems.end() && CompareFontLayoutKeys(**at, *key) == 0)
        return at->get();
    return nullptr;
}

TVLFontLayout* TVLFontLayouts::Add(std::unique_ptr<TVLFontLayout> layout)
{
    TVLFontLayout* added = layout.get();
    FItems.push_back(std::move(layout));
    // Appends and sorts again so that Find's binary search holds; the stable sort keeps layouts
    // with equal keys in their order. The list owns the layout, and the returned pointer stays
    // valid because only the owning pointers move.
    std::stable_sort(FItems.begin(), FItems.end(),
        [](const std::unique_ptr<TVLFontLayout>& a, const std::unique_ptr<TVLFontLayout>& b) {
            return CompareFontLayoutKeys(*a, *b) < 0;
        });
    return added;
}

TVLFontLayoutManager& GetFontLayoutManager()
{
    if (!fontLayoutManager)
        fontLayoutManager = std::make_unique<TVLFontLayoutManager>();
    return *fontLayoutManager;
}

void FinalizeFonts()
{
    // Moving the manager out destroys it at return and leaves the global empty, so a later
    // GetFontLayoutManager builds a new one.
    std::unique_ptr<TVLFontLayoutManager> doomed = std::move(fontLayoutManager);
}

TVLFontLayout* TVLFontLayoutManager::GetFontLayout(StringView faceName, float size, TFontStyles style)
{
    TVLFontLayout* layout = FLayouts.Find(faceName, size, style);
    if (!layout)
        layout = FLayouts.Add(std::make_unique<TVLFontLayout>(faceName, size, style));
    // Layouts are shared, so a rotation set for an earlier caller is cleared. Callers that need
    // one set it after this call.
    layout->SetOrientation(0);
    return layout;
}

namespace {

TFontStyles StyleOf(const TFontImpl& font)
{
    uint8_t bits = 0;
    // A weight of 700 or more counts as bold; the other flags count when nonzero.
    if (font.GetWeight() >= 700)
        bits |= 1 << fsBold;
    if (font.GetItalic() != 0)
        bits |= 1 << fsItalic;
    if (font.GetUnderline() != 0)
        bits |= 1 << fsUnderline;
    if (font.GetStrikeOut() != 0)
        bits |= 1 << fsStrikeOut;
    return TFontStyles::FromBits(bits);
}

}

TVLFontLayout* TVLFontLayoutManager::GetFontLayout(HFONT font)
{
    // The handle must name a font in the GDI table; an unknown one fails the assert.
    TFontImpl* object = GdiTable().GetFont(DWORD(font));
    rtl::Assert(object != nullptr);
    // The height converts as a canvas's font does: a pixel height is negative, and taken
    // as it stands it would make a negative size (mirrored glyphs, negative widths).
    return GetFontLayout(object->GetFaceName(), CocoaSize(object->GetHeight()), StyleOf(*object));
}

TVLFontLayout* TVLFontLayoutManager::GetSelectedFontLayout(HFONT font)
{
    TVLFontLayout* layout = GetFontLayout(font);
    // Sets the orientation after the lookup has reset it to 0.
    layout->SetOrientation(int32_t(GdiTable().GetFont(DWORD(font))->GetOrientation()));
    return layout;
}

TVLFontLayout* TVLFontLayoutManager::GetFontLayout(TFont& font)
{
    TVLFontLayout* layout = GetFontLayout(font.GetName(), font.CocoaSize(), font.GetStyle());
    layout->SetOrientation(font.GetOrientation());
    return layout;
}

// Goes through the HFONT lookup, so every manager operation taking an HFONT works with orientation
// 0.
TVLFontLayout* TVLFontLayoutManager::layoutOf(HFONT font)
{
    TVLFontLayout* layout = GetFontLayout(font);
    rtl::Assert(layout != nullptr);
    return layout;
}

int32_t TVLFontLayoutManager::TextWidth(HFONT font, StringView text)
{
    return layoutOf(font)->TextWidth(text);
}

float TVLFontLayoutManager::TextWidthF(HFONT font, StringView text)
{
    return layoutOf(font)->TextWidthF(text);
}

int32_t TVLFontLayoutManager::TextHeight(HFONT font, StringView)
{
    return layoutOf(font)->TextHeight();
}

void TVLFontLayoutManager::TextOut(HFONT font, cairo_t* context, int32_t x, int32_t y, StringView text, TColor color,
    std::span<const int32_t> spacing)
{
    layoutOf(font)->TextOut(context, x, y, text, color, spacing);
}

void TVLFontLayoutManager::TextRect(HFONT font, cairo_t* context, const TRect& rect, StringView text, bool wordWrap,
    TTextAlign horizontal, TTextAlign vertical, TColor color)
{
    layoutOf(font)->TextRect(context, rect, text, wordWrap, horizontal, vertical, color);
}

void TVLFontLayoutManager::MeasureText(HFONT font, TRect& rect, StringView text, bool wordWrap)
{
    layoutOf(font)->MeasureText(rect, text, wordWrap);
}

void TVLFontLayoutManager::MeasureText(HFONT font, TRectF& rect, StringView text, bool wordWrap)
{
    layoutOf(font)->MeasureText(rect, text, wordWrap);
}

bool TVLFontLayoutManager::GetTextExtentExPoint(HFONT font, StringView text, int32_t maxExtent, int32_t* fit,
    PVLFontCharWidths extents, TSize& size)
{
    return layoutOf(font)->GetTextExtentExPoint(text, maxExtent, fit, extents, size);
}

}

namespace vlmac {

std::pair<TTextAlign, TTextAlign> DrawTextAlignments(UINT format)
{
    TTextAlign horizontal = TTextAlign::Leading;
    if (format & 0x1)   // DT_CENTER
        horizontal = TTextAlign::Center;
    // DT_RIGHT is tested after DT_CENTER, so when both are set, Trailing wins.
    if (format & 0x2)   // DT_RIGHT
        horizontal = TTextAlign::Trailing;
    TTextAlign vertical = TTextAlign::Leading;
    if (format & 0x8)   // DT_BOTTOM
        vertical = TTextAlign::Trailing;
    // DT_VCENTER is tested last, so it wins over DT_BOTTOM.
    if (format & 0x4)   // DT_VCENTER
        vertical = TTextAlign::Center;
    return { horizontal, vertical };
}

// Narrows the range to a box of the given size. Center with low 0, high 100 and size 30 gives 35
// to 65. Any other alignment leaves the range as it was.
void PlaceTextBox(int32_t& low, int32_t& high, int32_t size, TTextAlign align)
{
    switch (align) {
    case TTextAlign::Leading: high = low + size; break;
    case TTextAlign::Trailing: low = high - size; break;
    case TTextAlign::Center:
        low = low + (high - low) / 2 - size / 2;
        high = low + size;
        break;
    }
}

void LayoutTextMetrics(const TVLFontLayout& layout, tagTEXTMETRICW& metrics)
{
    // Zeroing first leaves every field that is not set below at 0.
    metrics = {};
    metrics.tmHeight = layout.Ascent() + layout.Descent();
    metrics.tmAscent = layout.Ascent();
    metrics.tmDescent = layout.Descent();
    metrics.tmInternalLeading = float(layout.Leading());
    metrics.tmExternalLeading = float(layout.ExternalLeading());
    metrics.tmAveCharWidth = layout.AveCharWidth();
    metrics.tmOverhang = layout.Overhang();
    // The break character is the space.
    metrics.tmBreakChar = 32;
}

void LayoutOutlineTextMetrics(const TVLFontLayout& layout, _OUTLINETEXTMETRICW& metrics)
{
    // The embedded text metrics are filled first, and the outline ascent and descent are copied
    // from them.
    LayoutTextMetrics(layout, metrics.otmTextMetrics);
    metrics.otmAscent = float(metrics.otmTextMetrics.tmAscent);
    metrics.otmDescent = float(metrics.otmTextMetrics.tmDescent);
    metrics.otmEMSquare = layout.EmSquare();
    metrics.otmsUnderscoreSize = layout.UnderlineThickness();
    metrics.otmsUnderscorePosition = layout.UnderlinePos();
    metrics.otmsXHeight = UINT(layout.XHeight());
    metrics.otmsCapEmHeight = UINT(layout.CapHeight());
    const rtl::TRect& box = layout.BBox();
    // The box's Top is the upper y of the font's bounding box, as ComputeMetrics stores it.
    metrics.otmrcFontBox = { box.Left, box.Top, box.Right, box.Bottom };
    metrics.otmItalicAngle = layout.ItalicAngle();
}

}
