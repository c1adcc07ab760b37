/*
 * Paints the basic style shapes, input fields and text. TRectangle and DrawField fill and outline
 * a rectangle on the control's canvas. TText turns its text into lines with the static BreakLines,
 * measuring each candidate line with one reusable layout, and then paints the lines one under
 * another. BreakLines reads only the text settings and a width, so it can be called without
 * painting.
 */
#include "platform/fmx/Objects.h"

#include "platform/fmx/TextLayout.h"

#include <algorithm>

namespace fmx {

void TRectangle::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas)
        return;
    // The scope is held for the rest of the method, around the canvas fill and stroke that are set
    // from the shape's own brushes.
    TCanvasStateScope scope(*canvas);
    canvas->Fill() = Fill();
    canvas->Stroke() = Stroke();
    canvas->FillRect(LocalRect());
    canvas->DrawRect(LocalRect());
}

void DrawField(TCanvas& canvas, const TRectF& rect, bool focused)
{
    canvas.Fill().Kind = TBrushKind::Solid;
    canvas.Fill().Color = TAlphaColors::White;
    canvas.FillRect(rect);
    // A separate stroke brush is used, so the canvas's own stroke stays as it was; only its fill
    // is changed above.
    TStrokeBrush border(TBrushKind::Solid, focused ? kFieldFocusColor : kFieldBorderColor);
    border.Thickness = 1;
    // Insetting by half a pixel centres the one-pixel line half a pixel inside each edge, so the
    // whole line falls within rect.
    canvas.DrawRectOutline({ rect.Left + 0.5f, rect.Top + 0.5f, rect.Right - 0.5f, rect.Bottom - 0.5f }, border);
}

// ---- TText -------------------------------------------------------------------------------

namespace {

constexpr char16_t kEllipsis = u'\u2026';

// Wraps one text layout whose font is set once, so that many widths can be measured without
// building a new layout each time.
class Measure {
public:
    explicit Measure(const TFont& font) { FLayout.SetFont(font); }
    float Width(rtl::StringView text)
    {
        FLayout.SetText(text);
        return FLayout.TextWidth();
    }

private:
    TTextLayout FLayout;
};

// The longest start of the line that fits with an ellipsis after it: cut anywhere
// (Character) or before the last blank that leaves something (Word).
rtl::String trimLine(Measure& measure, const rtl::String& line, TTextTrimming trimming, float width)
{
    // Each pass drops a tail, strips trailing blanks, and measures with the ellipsis. The loop
    // stops at the first fit, or when nothing is left, in which case only the ellipsis is
    // returned. Word example: "one two three" first becomes "one two", then "one". A text with no
    // inner blank loses one character per pass.
    rtl::String kept = line;
    while (!kept.empty()) {
        if (trimming == TTextTrimming::Word) {
            const size_t blank = kept.find_last_of(u' ');
            kept.resize(blank == rtl::String::npos || blank == 0 ? kept.size() - 1 : blank);
        } else {
            kept.pop_back();
        }
        while (!kept.empty() && kept.back() == u' ')
            kept.pop_back();
        if (measure.Width(kept + kEllipsis) <= width)
            break;
    }
    return kept + kEllipsis;
}

}

TText::TText(rtl::TComponent* owner) : TControl(owner), FTextSettings(nullptr)
{
    // The constructor turns hit testing off and repaints whenever the text settings report a
    // change.
    SetHitTest(false);
    FTextSettings.OnChanged = rtl::TNotifyEvent(this, &TText::settingsChanged);
}

void TText::SetText(const rtl::String& text)
{
    // Setting the same text again skips the repaint.
    if (text == FText)
        return;
    FText = text;
    Repaint();
}

std::vector<rtl::String> TText::BreakLines(rtl::StringView text, const TTextSettings& settings, float width)
{
    Measure measure(settings.GetFont());
    std::vector<rtl::String> lines;
    // The test uses <= so that an empty text gives one empty line, and a text ending in a line
    // feed gives a last empty line. For example, "a\r\nb\n" gives "a", "b" and "".
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == rtl::StringView::npos)
            end = text.size();
        rtl::String paragraph(text.substr(start, end - start));
        if (!paragraph.empty() && paragraph.back() == u'\r')
            paragraph.pop_back();
        start = end + 1;
        // Without word wrap, each paragraph is one line, trimmed only when trimming is on and it
        // is too wide. With word wrap, trimming is never applied.
        if (!settings.GetWordWrap()) {
            if (settings.GetTrimming() != TTextTrimming::None && measure.Width(paragraph) > width)
                paragraph = trimLine(measure, paragraph, settings.GetTrimming(), width);
            lines.push_back(std::move(paragraph));
            continue;
        }
        // Greedy: words go on the line while they fit; a word wider than the whole
        // line stands alone.
        rtl::String line;
        size_t pos = 0;
        while (pos < paragraph.size()) {
            // Words are split at single blanks, so two blanks in a row give an empty word and keep
            // both blanks in the line.
            size_t blank = paragraph.find(u' ', pos);
            if (blank == rtl::String::npos)
                blank = paragraph.size();
            const rtl::String word = paragraph.substr(pos, blank - pos);
            const rtl::String candidate = line.empty() ? word : line + u' ' + word;
            // A word that fits, or that starts an empty line, is added. Otherwise the line so far
            // is emitted and the word begins the next one.
            if (!line.empty() && measure.Width(candidate) > width) {
                lines.push_back(std::move(line));
                line = word;
            } else {
                line = candidate;
            }
            pos = blank + 1;
        }
        // The last line of every paragraph is pushed even when it is empty, so blank paragraphs
        // keep their height.
        lines.push_back(std::move(line));
    }
    return lines;
}

void TText::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas || FText.empty())
        return;
    const TTextSettings& s = FTextSettings;
    const std::vector<rtl::String> lines = BreakLines(FText, s, PlatformGetWidth());
    const float lineHeight = FontLineHeight(s.GetFont());
    const float total = lineHeight * float(lines.size());
    float top = 0;
    // The block of lines is placed as a whole. It starts at the top for Leading alignment, and for
    // Center or Trailing alignment it can start above zero when the lines are taller than the
    // control.
    if (s.GetVertAlign() == TTextAlign::Center)
        top = (PlatformGetHeight() - total) / 2;
    else if (s.GetVertAlign() == TTextAlign::Trailing)
        top = PlatformGetHeight() - total;
    TTextLayout layout;
    layout.BeginUpdate();
    layout.SetFont(s.GetFont());
    layout.SetColor(s.GetFontColor());
    layout.SetHorizontalAlign(s.GetHorzAlign());
    layout.SetVerticalAlign(TTextAlign::Leading);
    // Each line gets a box as wide as the control and one line high, so the horizontal alignment
    // applies line by line.
    layout.SetMaxSize({ PlatformGetWidth(), lineHeight });
    layout.EndUpdate();
    for (const rtl::String& line : lines) {
        layout.SetTopLeft({ 0, top });
        layout.SetText(line);
        layout.RenderLayout(*canvas);
        top += lineHeight;
    }
}

}
