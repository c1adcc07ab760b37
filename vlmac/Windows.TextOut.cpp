// VLMac.Windows [textout]: DrawTextW, DrawTextExW and ExtTextOutW on canvas device
// contexts.
#include "vlmac/Windows.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

rtl::TRectF toRectF(const RECT& r)
{
    return { float(r.left), float(r.top), float(r.right), float(r.bottom) };
}

int32_t roundToInt(float value)
{
    return int32_t(rtl::Round(value));
}

RECT toRECT(const rtl::TRectF& r)
{
    // Each edge is rounded separately, so the integer width can differ by one from the rounded
    // float width.
    return { roundToInt(r.Left), roundToInt(r.Top), roundToInt(r.Right), roundToInt(r.Bottom) };
}

// Fills the rectangle with a temporary brush of the DC's background colour.
void fillBackground(HDC hdc, TCanvasQuartzEx& canvas, const RECT& rect)
{
    TKWBrush brush;
    brush.SetColor(TColor(canvas.GetBkColor()));
    FillRect(hdc, &rect, brush.GetHandle());
}

// The longest start of the text (never half a surrogate pair) that fits the width with
// the dots after it.
size_t fittingPrefix(TCanvasQuartzEx& canvas, rtl::StringView text, rtl::StringView dots, int32_t width)
{
    TVLFontLayoutManager& layouts = GetFontLayoutManager();
    // Binary search over prefix lengths, which relies on the width growing with the length. lo
    // always counts as fitting, and 0 is accepted even when the dots alone are too wide. hi is the
    // largest length not yet ruled out.
    size_t lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounding mid up keeps the loop moving when hi is lo + 1. For example, lo 3 and hi 4
        // tests 4, after which both bounds meet and the loop ends.
        const size_t mid = (lo + hi + 1) / 2;
        rtl::String candidate(text.substr(0, mid));
        candidate += dots;
        if (layouts.TextWidth(canvas, candidate) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A cut just before a low surrogate would keep a lone high surrogate. Stepping back one drops
    // the whole pair instead.
    if (lo > 0 && lo < text.size() && rtl::IsLowSurrogate(text[lo]))
        --lo;
    return lo;
}

// The single-line text shortened by the ellipsis flags to fit the width.
rtl::String withEllipsis(TCanvasQuartzEx& canvas, const rtl::String& text, int32_t width, UINT format)
{
    constexpr rtl::StringView dots = u"...";
    // Word wrapping takes precedence, so a wrapped text is never shortened. A text without any
    // ellipsis flag is returned unchanged as well.
    if (!(format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) || (format & DT_WORDBREAK))
        return text;
    TVLFontLayoutManager& layouts = GetFontLayoutManager();
    if (layouts.TextWidth(canvas, text) <= width)
        return text;
    // The path form keeps everything from the last slash or backslash on and shortens only what
    // comes before it. A slash at position 0, or a tail at least as wide as the width, falls
    // through to the end form below.
    if (format & DT_PATH_ELLIPSIS) {
        const size_t slash = text.find_last_of(u"/\\");
        if (slash != rtl::String::npos && slash > 0) {
            const rtl::String tail = text.substr(slash);
            const int32_t tailWidth = layouts.TextWidth(canvas, tail);
            if (tailWidth < width) {
                const size_t keep = fittingPrefix(canvas, rtl::StringView(text).substr(0, slash), dots, width - tailWidth);
                // For example, "C:\dir\file.txt" with room for only "C:\d" before the tail becomes
                // "C:\d...\file.txt".
                return text.substr(0, keep) + rtl::String(dots) + tail;
            }
        }
    }
    size_t keep = fittingPrefix(canvas, text, dots, width);
    // The word form moves the cut back to the last blank or tab at or before keep, unless the cut
    // already falls on a space. A blank at position 0 is ignored, so the cut never shrinks to
    // nothing there.
    if ((format & DT_WORD_ELLIPSIS) && keep < text.size()) {
        const size_t blank = text.find_last_of(u" \t", keep);
        if (blank != rtl::String::npos && blank > 0 && text[keep] != u' ')
            keep = blank;
    }
    return text.substr(0, keep) + rtl::String(dots);
}

// Measures like TCanvasCHelper::MeasureText into an integer rectangle.
void measure(TCanvasQuartzEx& canvas, RECT& rect, rtl::StringView text, bool wordWrap)
{
    rtl::TRectF r = toRectF(rect);
    // MeasureText adjusts the float rectangle in place, and the rounded result replaces the
    // caller's rectangle.
    TCanvasCHelper::MeasureText(canvas, r, text, wordWrap);
    rect = toRECT(r);
}

}

// ---- DrawText -------------------------------------------------------------------------

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, RECT* lprc, UINT format)
{
    rtl::String text = CountedText(lpchText, cchText, TMinusOneCount::UpToTheZero);
    // Line feeds are removed before the handle is checked, so own device contexts also receive
    // text without them.
    std::erase(text, u'\n');
    if (!GdiTable().IsDC(DWORD(hdc))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // An own device context does its own layout and may change the rectangle, so the result is
    // copied back to *lprc.
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        if (!lprc)
            return 0;
        rtl::TRect rect = RectOf(*lprc);
        const int height = dc->DrawText(text, rect, format);
        *lprc = ToRECT(rect);
        return height;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !lprc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Measuring without a CGContext is redirected. The same call runs again on the shared
    // measuring canvas, with a scene open and this DC's font selected. The recursion ends because
    // that canvas then has a context.
    if (!canvas->CGContext() && (format & DT_CALCRECT)) {
        // Outside a scene the shared measuring canvas measures, in this DC's font.
        auto& measuring = AsCanvasQuartzEx(fmx::TCanvasManager::MeasureCanvas());
        // Through the helper, so that the canvas's own font is in before ours replaces it.
        const HDC measureDC = TCanvasCHelper::Handle(measuring);
        // The shared canvas gets its font back and its scene ended also when the layout
        // raises.
        struct TBorrowedFont {
            HDC DC;
            HGDIOBJ Previous;
            TBorrowedFont(HDC dc, HGDIOBJ font) : DC(dc), Previous(SelectObject(dc, font)) { }
            ~TBorrowedFont() { SelectObject(DC, Previous); }
        } font(measureDC, canvas->GetHFont());
        TCanvasSceneScope scene(measuring);
        rtl::Assert(measuring.CGContext() != nullptr);
        // The original pointer and count are passed rather than text, so the recursive call
        // repeats the line-feed removal and all the format handling itself.
        return DrawTextW(measureDC, lpchText, cchText, lprc, format);
    }
    // Wrapped drawing outside a scene fails an assertion here, while unwrapped text carries on.
    if ((format & DT_WORDBREAK) && !canvas->CGContext())
        rtl::AssertionFailed(kMissingSceneOrContext);
    const auto [horizontal, vertical] = DrawTextAlignments(format);
    if (format & DT_SINGLELINE)
        std::erase(text, u'\r');
    // The hotkey marker is removed before measuring and ellipsis, so "&" takes no width.
    if (!(format & DT_NOPREFIX))
        text = StripHotkey(text);
    const bool wordWrap = (format & DT_WORDBREAK) != 0;
    // DT_CALCRECT writes the measured rectangle into *lprc and returns its height, drawing
    // nothing.
    if (format & DT_CALCRECT) {
        measure(*canvas, *lprc, text, wordWrap);
        return lprc->bottom - lprc->top;
    }
    // Ellipsis is applied before measuring, so the returned height belongs to the shortened text
    // that is drawn.
    text = withEllipsis(*canvas, text, lprc->right - lprc->left, format);
    RECT measured = *lprc;
    measure(*canvas, measured, text, wordWrap);
    // The whole rectangle is filled here, whereas DrawTextExW fills only the measured box.
    if (canvas->GetBkMode() == OPAQUE)
        fillBackground(hdc, *canvas, *lprc);
    canvas->FillText(RectOf(*lprc), text, wordWrap, 1,
        TColor(canvas->GetTextColor()), 0, horizontal, vertical);
    // The result is the measured text height, not the height of the rectangle drawn into.
    return measured.bottom - measured.top;
}

int DrawText(HDC hdc, const rtl::String& text, int cchText, RECT* lprc, UINT format)
{
    // The string's own length bounds the count: its zero is never read past.
    const int count = cchText < 0 ? -1 : int(std::min<size_t>(size_t(cchText), text.size()));
    return DrawTextW(hdc, text.c_str(), count, lprc, format);
}

int DrawTextExW(HDC hdc, LPCWSTR lpchText, int cchText, RECT* lprc, UINT format, tagDRAWTEXTPARAMS* lpdtp)
{
    // Only own device contexts receive lpdtp; the canvas path below never reads it.
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        if (!lprc)
            return 0;
        rtl::TRect rect = RectOf(*lprc);
        const rtl::String text = CountedText(lpchText, cchText, TMinusOneCount::UpToTheZero);
        const int height = dc->DrawTextEx(text, rect, format, lpdtp);
        *lprc = ToRECT(rect);
        return height;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !lprc)
        return 0;
    rtl::String text = CountedText(lpchText, cchText, TMinusOneCount::UpToTheZero);
    const auto [alignH, alignV] = DrawTextAlignments(format);
    TTextAlign horizontal = alignH;
    const TTextAlign vertical = alignV;
    const bool wordWrap = (format & DT_WORDBREAK) != 0;
    if (format & DT_CALCRECT) {
        measure(*canvas, *lprc, text, wordWrap);
        return lprc->bottom - lprc->top;
    }
    text = withEllipsis(*canvas, text, lprc->right - lprc->left, format);
    RECT measured = *lprc;
    measure(*canvas, measured, text, wordWrap);
    const int32_t width = measured.right - measured.left;
    const int32_t height = measured.bottom - measured.top;
    if (canvas->GetBkMode() == OPAQUE) {
        // A box of the measured size, placed in the rectangle as the text is.
        RECT box = *lprc;
        PlaceTextBox(box.left, box.right, width, horizontal);
        PlaceTextBox(box.top, box.bottom, height, vertical);
        RECT fill {};
        // The fill is clipped to the rectangle, so a text box larger than the rectangle does not
        // paint outside it.
        if (IntersectRect(&fill, &box, lprc))
            fillBackground(hdc, *canvas, fill);
    }
    RECT output = *lprc;
    const UINT align = canvas->GetTextAlign();
    // TA_BASELINE (24) contains the TA_BOTTOM bit (8), so it is tested as a whole first. The
    // output moves up by the ascent for baseline alignment, or by the full height for bottom
    // alignment.
    if ((align & TA_BASELINE) == TA_BASELINE || (align & TA_BOTTOM)) {
        tagTEXTMETRICW metrics {};
        GetTextMetricsW(hdc, &metrics);
        OffsetRect(&output, 0, (align & TA_BASELINE) == TA_BASELINE ? -metrics.tmAscent : -metrics.tmHeight);
    }
    // A centred text wider than the rectangle falls back to leading alignment, so its start stays
    // at the rectangle's leading edge.
    if (horizontal == TTextAlign::Center && lprc->right - lprc->left < TCanvasCHelper::TextWidth(*canvas, text))
        horizontal = TTextAlign::Leading;
    canvas->FillText(RectOf(output), text, wordWrap, 1,
        TColor(canvas->GetTextColor()), 0, horizontal, vertical);
    return height;
}

// ---- ExtTextOut -----------------------------------------------------------------------

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const int*)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    cairo_t* cr = canvas ? canvas->CGContext() : nullptr;
    rtl::Assert(cr != nullptr, kMissingSceneOrContext);
    // TRestore restores the cairo state on every return, including the early one for c == 0.
    // Whatever the calls below change in the context is therefore undone.
    cairo_save(cr);
    struct TRestore {
        cairo_t* Context;
        ~TRestore() { cairo_restore(Context); }
    } restore { cr };

    // Without a rectangle there is nothing to clip to, so ETO_CLIPPED is dropped and cannot reach
    // the working rectangle logic.
    if (!lprect)
        options &= ~ETO_CLIPPED;
    const UINT align = canvas->GetTextAlign();
    // With TA_UPDATECP, the x and y arguments are replaced by the pen position.
    if (align & TA_UPDATECP) {
        POINT position {};
        GetCurrentPositionEx(hdc, &position);
        x = position.x;
        y = position.y;
    }
    tagTEXTMETRICW metrics {};
    GetTextMetricsW(hdc, &metrics);
    // An unsigned count above INT32_MAX is capped rather than converted, since a plain int
    // conversion could turn it negative.
    const rtl::String text = CountedText(lpString, c > UINT(INT32_MAX) ? INT32_MAX : int(c), TMinusOneCount::NoText);
    SIZE extent {};
    // With glyph indices the string is not text, so no extent is measured and the width stays 0.
    if (!(options & ETO_GLYPH_INDEX))
        GetTextExtentPoint32W(hdc, text.c_str(), int(text.size()), &extent);

    RECT working {};
    // The working rectangle is normalised so that left <= right and top <= bottom. Without lprect
    // it is the text's own box at the x and y given, before alignment moves them.
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) {
        working = lprect ? *lprect : RECT { x, y, x + extent.cx, y + extent.cy };
        if (working.left > working.right)
            std::swap(working.left, working.right);
        if (working.top > working.bottom)
            std::swap(working.top, working.bottom);
    }
    // The opaque fill of lprect comes before the empty-text return, so a call with c == 0 still
    // paints the rectangle.
    if (lprect && (options & ETO_OPAQUE))
        ExtTextOutCore(hdc, 0, 0, ETO_OPAQUE, &working, nullptr, 0);
    if (c == 0)
        return TRUE;

    const int width = std::abs(extent.cx);
    const int ascent = std::abs(metrics.tmAscent);
    const int descent = std::abs(metrics.tmDescent);
    // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is tested first. For example, a text of
    // width 40 centred at x 100 starts at 80.
    if ((align & TA_CENTER) == TA_CENTER) {
        x -= width / 2;
    } else if (align & TA_RIGHT) {
        // With TA_UPDATECP, right alignment leaves the pen at the text's left edge, left alignment
        // leaves it at the right edge, and centred text leaves it where it was.
        x -= width;
        if (align & TA_UPDATECP)
            MoveToEx(hdc, x, y, nullptr);
    } else if (align & TA_UPDATECP) {
        MoveToEx(hdc, x + width, y, nullptr);
    }
    // After this step y is the baseline: top alignment adds the ascent and bottom alignment
    // subtracts the descent. For example, ascent 12 with top y 0 gives baseline 12.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        // The text is placed by its baseline already.
    } else if (align & TA_BOTTOM) {
        y -= descent;
    } else {
        y += ascent;
    }

    // The box behind the glyphs is skipped when the opaque fill already covers it. That happens
    // when clipping and opaque are both set, since the clipped text lies inside the filled
    // rectangle, or when the box lies strictly inside that rectangle.
    const bool clippedAndOpaque = (options & ETO_CLIPPED) && (options & ETO_OPAQUE);
    const bool insideOpaque = (options & ETO_OPAQUE) && lprect && x >= working.left && x + width < working.right
                              && y - ascent >= working.top && y + descent < working.bottom;
    if (GetBkMode(hdc) != TRANSPARENT && !clippedAndOpaque && !insideOpaque) {
        // The box spans the text's width, from ascent above the baseline to descent below it.
        RECT box { x, y - ascent, x + width, y + descent };
        if (options & ETO_CLIPPED) {
            RECT cut {};
            IntersectRect(&cut, &box, &working);
            box = cut;
        }
        // Clipping can leave the box empty, and then nothing is filled.
        if (!IsRectEmpty(&box))
            ExtTextOutCore(hdc, 0, 0, ETO_OPAQUE, &box, nullptr, 0);
    }
    // ETO_OPAQUE is removed because every fill has already been done above. working is still empty
    // when neither option was given, and ExtTextOutCore then measures its own box.
    return ExtTextOutCore(hdc, x, y, options & ~ETO_OPAQUE, &working, text.c_str(), UINT(text.size()));
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const int* lpDx)
{
    return ExtTextOutW(hdc, x, y, options, lprect, lpString, c, lpDx);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, const rtl::String& text, UINT c,
    const int* lpDx)
{
    // The count is capped at the string's length, so reading never passes the end of the string.
    return ExtTextOutW(hdc, x, y, options, lprect, text.c_str(), std::min<UINT>(c, UINT(text.size())), lpDx);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, const rtl::String& text)
{
    return ExtTextOutW(hdc, x, y, options, lprect, text.c_str(), UINT(text.size()), nullptr);
}

BOOL ExtTextOutCore(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c)
{
    tagTEXTMETRICW metrics {};
    GetTextMetricsW(hdc, &metrics);
    // A null rectangle becomes an empty one, which the text branch replaces with a measured box.
    RECT rect = lprect ? *lprect : RECT {};
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    if (options & ETO_OPAQUE)
        FillRect(hdc, &rect, HBRUSH(canvas->GetHBrush()));
    if (lpString) {
        const rtl::String text
            = CountedText(lpString, c > UINT(INT32_MAX) ? INT32_MAX : int(c), TMinusOneCount::NoText);
        // y is the baseline, and the line box starts one ascent above it.
        const int top = y - metrics.tmAscent;
        if (IsRectEmpty(&rect)) {
            // Given an empty rectangle, the text is measured unwrapped from (x, top), and the
            // rectangle takes its measured size plus one pixel of height.
            RECT measured { x, top, x + 10000, y + 10000 };
            measure(*canvas, measured, text, false);
            rect = { x, top, x + (measured.right - measured.left), top + (measured.bottom - measured.top) + 1 };
        }
        // In OPAQUE mode the background fills the whole rectangle, which may be the caller's
        // rectangle rather than just the text box.
        if (canvas->GetBkMode() == OPAQUE)
            fillBackground(hdc, *canvas, rect);
        canvas->FillText(x, top, RectOf(rect), text, 1,
            TColor(canvas->GetTextColor()));
    }
    return TRUE;
}

}
