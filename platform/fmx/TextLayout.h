// Text for controls that edit or show one line: the text layout (measuring, hit testing
// and drawing a text in a font inside a rectangle) and the text service (the text an
// edit holds, its caret and the text an input method is composing). One glyph per
// UTF-16 code unit at its own advance, no shaping or kerning, a character the font lacks
// from a face that has it; a surrogate pair draws its character at the high half, which
// carries the whole advance.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/String.h"

#include <memory>
#include <vector>

namespace text {
class Font;
struct PlacedGlyph;
}

namespace fmx {

class TControl;

// The height of a line of the font: its rounded ascent plus its rounded descent.
float FontLineHeight(const TFont& font);

class TTextLayout {
public:
    TTextLayout();
    ~TTextLayout();
    TTextLayout(const TTextLayout&) = delete;
    TTextLayout& operator=(const TTextLayout&) = delete;

    // Changes inside an update are laid out once, at the last EndUpdate.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();

    const rtl::String& GetText() const { return FText; }
    void SetText(rtl::StringView text);
    const TFont& GetFont() const { return FFont; }
    void SetFont(const TFont& font);
    TAlphaColor GetColor() const { return FColor; }
    void SetColor(TAlphaColor color) { FColor = color; }
    TTextAlign GetHorizontalAlign() const { return FHorizontalAlign; }
    void SetHorizontalAlign(TTextAlign align);
    TTextAlign GetVerticalAlign() const { return FVerticalAlign; }
    void SetVerticalAlign(TTextAlign align);
    // Where the layout's box starts and how large it may be; the alignments place the
    // text inside that box.
    TPointF GetTopLeft() const { return FTopLeft; }
    void SetTopLeft(const TPointF& point);
    TSizeF GetMaxSize() const { return FMaxSize; }
    void SetMaxSize(const TSizeF& size);

    // The rectangle the whole text covers (an empty text: zero width at the aligned spot).
    TRectF TextRect() const;
    float TextWidth() const;
    float TextHeight() const;
    // The rectangles the units start .. start + length - 1 cover, clipped to the text;
    // one rectangle on a single line; none for an empty range.
    std::vector<TRectF> RegionForRange(int start, int length) const;
    // The index of the caret position nearest to the point's x (0 .. length); -1 for an
    // empty text.
    int PositionAtPoint(const TPointF& point) const;
    // The x of the caret position before unit `index` (0 .. length).
    float CaretX(int index) const;

    // Draws the text on the canvas in the layout's colour at the opacity.
    void RenderLayout(TCanvas& canvas, float opacity = 1) const;

private:
    void layout() const;
    float lineLeft() const;
    float lineTop() const;

    rtl::String FText;
    TFont FFont;
    TAlphaColor FColor = TAlphaColors::Black;
    TTextAlign FHorizontalAlign = TTextAlign::Leading;
    TTextAlign FVerticalAlign = TTextAlign::Leading;
    TPointF FTopLeft;
    TSizeF FMaxSize { 65535, 65535 };
    int FUpdating = 0;
    // Laid out on demand: the x of each caret position from the line's start.
    mutable bool FValid = false;
    mutable std::vector<float> FCaretX;
    // The glyph of each character, placed on the line, in the face that draws it.
    mutable std::vector<text::PlacedGlyph> FGlyphs;
    mutable float FHeight = 0;
    mutable float FAscent = 0;
    mutable std::shared_ptr<text::Font> FFontRef;
};

// Input-method modes.
enum class TImeMode : uint8_t { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata,
    imChinese, imSHanguel, imHanguel };

// A caret position: X is the index in the line, Y the line.
struct TCaretPosition {
    int X = 0;
    int Y = 0;
};

// The text of an edit with its caret, and the text an input method is composing (the
// marked text, placed at the caret). Single-line here.
class TTextService {
public:
    explicit TTextService(TControl* owner, bool multiLine = false) : FOwner(owner), FMultiLine(multiLine) { }
    virtual ~TTextService() = default;

    const rtl::String& GetText() const { return FText; }
    void SetText(rtl::StringView text) { FText = text; }
    // The text with the marked text inserted at the caret.
    rtl::String CombinedText() const;
    TCaretPosition GetCaretPosition() const { return FCaret; }
    void SetCaretPosition(const TCaretPosition& position) { FCaret = position; }
    // Where the caret is within the combined text: the caret moved past the marked text.
    TCaretPosition TargetClausePosition() const;
    bool HasMarkedText() const { return !FMarkedText.empty(); }
    const rtl::String& GetMarkedText() const { return FMarkedText; }
    void SetMarkedText(rtl::StringView text) { FMarkedText = text; }
    TImeMode GetImeMode() const { return FImeMode; }
    void SetImeMode(TImeMode mode) { FImeMode = mode; }
    // A pointer selection begins or ends (no platform selection to follow here).
    void BeginSelection() { FSelecting = true; }
    void EndSelection() { FSelecting = false; }
    bool Selecting() const { return FSelecting; }

    // Draws the combined text from the 1-based first visible character on, inside the
    // rectangle, in the font and colour at the opacity, with the alignments.
    void DrawSingleLine(TCanvas& canvas, const TRectF& rect, int firstVisibleChar, const TFont& font,
        TAlphaColor color, float opacity, TTextAlign horizontal, TTextAlign vertical) const;

private:
    TControl* FOwner;
    bool FMultiLine;
    rtl::String FText;
    rtl::String FMarkedText;
    TCaretPosition FCaret;
    TImeMode FImeMode = TImeMode::imDontCare;
    bool FSelecting = false;
};

}
