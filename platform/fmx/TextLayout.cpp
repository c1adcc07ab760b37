/*
 * Measures and draws a single line of text. layout() opens the font through a small cache and
 * gives each UTF-16 unit a glyph and a caret x; each query lays out again when FValid is false and
 * then adds the alignment offset. Text and font setters invalidate the layout. Alignment, position
 * and size are read at query time, so they need no relayout. TTextService joins the edit's text
 * with the marked text and draws it through a short-lived layout.
 */
#include "platform/fmx/TextLayout.h"

#include "platform/text/Font.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace fmx {

namespace {

// Opened fonts by family, size and style: opening goes through fontconfig, and an edit
// lays its text out again on every key.
std::shared_ptr<text::Font> openFont(const TFont& font)
{
    using Key = std::tuple<rtl::String, float, TFontStyles>;
    // This cache is shared by every layout. Once it holds more than 64 entries it is emptied all
    // at once rather than one entry being evicted, so a font may be opened again after a clear.
    static std::map<Key, std::shared_ptr<text::Font>> cache;
    const Key key { font.Family, font.Size, font.Style };
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    const text::FontTraits traits { HasStyle(font.Style, TFontStyle::Bold), HasStyle(font.Style, TFontStyle::Italic) };
    // Sizes below 1 are opened at 1, but the key keeps the requested size, so sizes 0 and 0.5 get
    // separate entries for equal fonts.
    std::shared_ptr<text::Font> opened = text::Font::Open(font.Family, std::max(font.Size, 1.0f), traits);
    // Layouts holding a shared_ptr from a cleared cache keep their font alive.
    if (cache.size() > 64)
        cache.clear();
    cache.emplace(key, opened);
    return opened;
}

float alignedStart(TTextAlign align, float start, float room, float extent)
{
    // Center with start 10, room 100 and extent 40 gives 10 + 30 = 40; Trailing gives 70. An
    // extent larger than the room gives a start before `start`.
    switch (align) {
    case TTextAlign::Center:
        return start + (room - extent) / 2;
    case TTextAlign::Trailing:
        return start + room - extent;
    case TTextAlign::Leading:
        break;
    }
    return start;
}

}

float FontLineHeight(const TFont& font)
{
    const std::shared_ptr<text::Font> opened = openFont(font);
    // Each metric is rounded separately, as in layout(), so this equals TextHeight of any layout
    // in the same font.
    return float(std::round(opened->Ascent()) + std::round(opened->Descent()));
}

// ---- TTextLayout -------------------------------------------------------------------------

TTextLayout::TTextLayout() = default;
TTextLayout::~TTextLayout() = default;

void TTextLayout::EndUpdate()
{
    // An unbalanced EndUpdate stops at zero. Reaching zero forces the next query to lay out again,
    // even if nothing changed; FUpdating does not stop queries made during an update from laying
    // out.
    if (FUpdating > 0)
        --FUpdating;
    if (FUpdating == 0)
        FValid = false;
}

void TTextLayout::SetText(rtl::StringView text)
{
    if (FText == text)
        return;
    FText = text;
    FValid = false;
}

void TTextLayout::SetFont(const TFont& font)
{
    if (FFont == font)
        return;
    FFont = font;
    FValid = false;
}

// These only move the line: lineLeft and lineTop read them on each query, so the cached caret
// positions stay valid.
void TTextLayout::SetHorizontalAlign(TTextAlign align) { FHorizontalAlign = align; }
void TTextLayout::SetVerticalAlign(TTextAlign align) { FVerticalAlign = align; }
void TTextLayout::SetTopLeft(const TPointF& point) { FTopLeft = point; }
void TTextLayout::SetMaxSize(const TSizeF& size) { FMaxSize = size; }

void TTextLayout::layout() const
{
    if (FValid)
        return;
    // Holding the opened font keeps the faces referenced by FGlyphs alive even if the cache is
    // cleared.
    FFontRef = openFont(FFont);
    const text::Font& font = *FFontRef;
    FAscent = float(std::round(font.Ascent()));
    FHeight = FAscent + float(std::round(font.Descent()));
    const size_t n = FText.size();
    FGlyphs.clear();
    FGlyphs.reserve(n);
    // There are n + 1 entries, one before each unit plus the end. For "ab" with advances 7 and 8,
    // FCaretX becomes {0, 7, 15}.
    FCaretX.assign(n + 1, 0);
    double x = 0;
    for (size_t i = 0; i < n; ++i) {
        FCaretX[i] = float(x);
        // A pair gets one glyph at FCaretX[i] carrying the whole advance. The low half's caret x
        // is the position after the character.
        const bool pair = rtl::StartsSurrogatePair(FText, i);
        const char32_t codePoint = pair ? rtl::SurrogatePairCodePoint(FText[i], FText[i + 1]) : FText[i];
        const text::FaceGlyph glyph = font.GlyphOf(codePoint);
        FGlyphs.push_back({ glyph.Glyph, FCaretX[i], 0, glyph.Face });
        x += glyph.Face->Advance(glyph.Glyph);
        if (pair) {
            // The low half: no glyph and no width of its own.
            FCaretX[i + 1] = float(x);
            ++i;
        }
    }
    // For an empty text only FCaretX[0] = 0 exists, so back() is always valid.
    FCaretX[n] = float(x);
    FValid = true;
}

float TTextLayout::lineLeft() const
{
    layout();
    return alignedStart(FHorizontalAlign, FTopLeft.X, FMaxSize.Width, FCaretX.back());
}

float TTextLayout::lineTop() const
{
    layout();
    return alignedStart(FVerticalAlign, FTopLeft.Y, FMaxSize.Height, FHeight);
}

TRectF TTextLayout::TextRect() const
{
    const float left = lineLeft();
    const float top = lineTop();
    return { left, top, left + FCaretX.back(), top + FHeight };
}

float TTextLayout::TextWidth() const
{
    layout();
    return FCaretX.back();
}

float TTextLayout::TextHeight() const
{
    layout();
    return FHeight;
}

float TTextLayout::CaretX(int index) const
{
    layout();
    // Indices are clamped: -3 gives the line's start, and length + 5 gives its end.
    index = std::clamp(index, 0, int(FText.size()));
    return lineLeft() + FCaretX[size_t(index)];
}

std::vector<TRectF> TTextLayout::RegionForRange(int start, int length) const
{
    layout();
    const int n = int(FText.size());
    const int first = std::clamp(start, 0, n);
    // A negative length counts as 0. With start 2 and length 3 on a 4-unit text, first is 2 and
    // last is clipped to 4, giving one rectangle from caret 2 to the line's end.
    const int last = std::clamp(start + std::max(length, 0), 0, n);
    if (last <= first)
        return {};
    const float left = lineLeft();
    const float top = lineTop();
    return { TRectF { left + FCaretX[size_t(first)], top, left + FCaretX[size_t(last)], top + FHeight } };
}

int TTextLayout::PositionAtPoint(const TPointF& point) const
{
    layout();
    const int n = int(FText.size());
    if (n == 0)
        return -1;
    const float x = point.X - lineLeft();
    int position = n;
    for (int i = 0; i < n; ++i) {
        // This picks the first unit whose midpoint lies right of x. With carets {0, 7, 15}, x = 10
        // is past 3.5 but before 11, giving 1; points beyond the last midpoint give n.
        if (x < (FCaretX[size_t(i)] + FCaretX[size_t(i) + 1]) / 2) {
            position = i;
            break;
        }
    }
    // Never between the halves of a pair.
    if (position > 0 && position < n && rtl::StartsSurrogatePair(FText, size_t(position) - 1))
        ++position;
    return position;
}

void TTextLayout::RenderLayout(TCanvas& canvas, float opacity) const
{
    cairo_t* cr = canvas.Context();
    // The method returns before laying out when there is no cairo context or nothing to draw, so
    // an empty text costs no font lookup.
    if (!cr || FText.empty())
        return;
    layout();
    const TAlphaColor c = FColor;
    cairo_save(cr);
    // The colour is taken as ARGB: alpha in the top byte, then red, green and blue. The alpha is
    // scaled by the opacity.
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
        ((c >> 24) & 0xFF) / 255.0 * opacity);
    // Glyphs sit on the baseline, so the origin moves to the line's top plus the rounded ascent.
    cairo_translate(cr, lineLeft(), lineTop() + FAscent);
    FFontRef->ShowGlyphs(cr, FGlyphs);
    cairo_restore(cr);
}

// ---- TTextService ------------------------------------------------------------------------

rtl::String TTextService::CombinedText() const
{
    if (FMarkedText.empty())
        return FText;
    rtl::String combined = FText;
    // The caret is clamped into the text, so a caret past the end appends the marked text.
    const size_t at = size_t(std::clamp(FCaret.X, 0, int(FText.size())));
    combined.insert(at, FMarkedText);
    return combined;
}

TCaretPosition TTextService::TargetClausePosition() const
{
    // Unlike in CombinedText, X is not clamped here: a caret at 3 with 2 marked units gives X 5.
    return { FCaret.X + int(FMarkedText.size()), FCaret.Y };
}

void TTextService::DrawSingleLine(TCanvas& canvas, const TRectF& rect, int firstVisibleChar, const TFont& font,
    TAlphaColor color, float opacity, TTextAlign horizontal, TTextAlign vertical) const
{
    const rtl::String combined = CombinedText();
    // firstVisibleChar is 1-based: 1 or less starts at unit 0, and 4 drops the first three units.
    // A value past the end leaves an empty text, which RenderLayout skips.
    const size_t first = size_t(std::clamp(firstVisibleChar - 1, 0, int(combined.size())));
    // The layout is discarded after drawing, so the font cache is what spares reopening the font
    // on each paint.
    TTextLayout layout;
    layout.BeginUpdate();
    layout.SetText(rtl::StringView(combined).substr(first));
    layout.SetFont(font);
    layout.SetColor(color);
    layout.SetTopLeft({ rect.Left, rect.Top });
    layout.SetMaxSize({ rect.Width(), rect.Height() });
    // A scrolled line starts at the left edge whatever its alignment, as the edit
    // measures it.
    layout.SetHorizontalAlign(first > 0 ? TTextAlign::Leading : horizontal);
    layout.SetVerticalAlign(vertical);
    layout.EndUpdate();
    layout.RenderLayout(canvas, opacity);
}

}
