// VLMac.WinInternal.WinDC [text]: measuring and drawing text through the font layout
// manager, in the selected font or, while none is selected, the system font.
#include "vlmac/WinInternal.WinDC.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Fonts.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/WinInternal.WinDC.Private.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vlmac {

using windc::TPathKeeper;
using windc::TStateGuard;

namespace {

// Line feeds always go; carriage returns with DT_SINGLELINE.
rtl::String drawTextOf(rtl::StringView text, UINT format)
{
    rtl::String result(text);
    std::erase(result, u'\n');
    // With DT_SINGLELINE, "a\r\nb" becomes "ab"; without it, it becomes "a\rb".
    if (format & DT_SINGLELINE)
        std::erase(result, u'\r');
    return result;
}

// A null pointer or a count of zero or less gives an empty view. Otherwise the view holds the
// first count UTF-16 units, with no terminator needed.
rtl::StringView unitsOf(LPCWSTR text, int64_t count)
{
    if (!text || count <= 0)
        return {};
    return rtl::StringView(text, size_t(count));
}

}

HFONT TDCImpl::textFont() const
{
    // A fresh device context has no font; its text takes the system font meanwhile.
    return FHFont != 0 ? HFONT(FHFont) : HFONT(GetStockObject(SYSTEM_FONT));
}

void TDCImpl::fillBackground(double left, double top, double right, double bottom)
{
    // The background uses the background colour, not the selected brush.
    FillRectWithColor(left, top, right, bottom, FBkColor);
}

rtl::String TDCImpl::RemoveHotkeyPrefixes(rtl::StringView text)
{
    return StripHotkey(text);
}

BOOL TDCImpl::GetTextExtentPoint(rtl::StringView Str, rtl::TSize& Size) const
{
    // Takes the same measurement as GetTextExtentPoint32.
    return GetTextExtentPoint32(Str, Size);
}

BOOL TDCImpl::GetTextExtentPoint32(rtl::StringView Str, rtl::TSize& Size) const
{
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // Width and height are separate layout-manager queries for the current font, and the result is
    // always TRUE.
    Size = { manager.TextWidth(textFont(), Str), manager.TextHeight(textFont(), Str) };
    return TRUE;
}

BOOL TDCImpl::GetTextExtentPoint32F(rtl::StringView Str, rtl::TSizeF& Size) const
{
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // The width is fractional; the height is the integer height converted to float.
    Size = { manager.TextWidthF(textFont(), Str), float(manager.TextHeight(textFont(), Str)) };
    return TRUE;
}

BOOL TDCImpl::GetTextExtentExPoint(rtl::StringView AText, int32_t nMaxExtent, int32_t* lpnFit, int32_t* alpDX,
    rtl::TSize& lpSize) const
{
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // Without an array, the manager is asked for no per-character extents.
    if (!alpDX)
        return manager.GetTextExtentExPoint(textFont(), AText, nMaxExtent, lpnFit, nullptr, lpSize) ? TRUE : FALSE;
    // Room is made for one extent per UTF-16 unit. At most that many go into alpDX, so the
    // caller's array must hold AText.size() entries.
    TVLFontCharWidths extents(AText.size());
    const bool result = manager.GetTextExtentExPoint(textFont(), AText, nMaxExtent, lpnFit, &extents, lpSize);
    std::copy_n(extents.begin(), std::min(extents.size(), AText.size()), alpDX);
    return result ? TRUE : FALSE;
}

BOOL TDCImpl::GetTextMetrics(tagTEXTMETRICW& TM) const
{
    LayoutTextMetrics(*GetFontLayoutManager().GetFontLayout(textFont()), TM);
    return TRUE;
}

UINT TDCImpl::GetOutlineTextMetrics(UINT bufsize, void* otm) const
{
    const TVLFontLayout& layout = *GetFontLayoutManager().GetFontLayout(textFont());
    const rtl::String* names[] = { &layout.FamilyName(), &layout.FaceName(), &layout.StyleName(),
        &layout.FullName() };
    size_t units = 0;
    for (const rtl::String* name : names)
        units += name->size();
    const size_t fixed = sizeof(_OUTLINETEXTMETRICW);
    // The size needed is the fixed part, 2 bytes per name unit, and 8 bytes for the four 2-byte
    // terminators. For names of 6, 4, 7 and 11 units, that is fixed + 64.
    const size_t needed = fixed + 2 * units + 8;
    // A zero size or a null buffer only asks for the size.
    if (bufsize == 0 || !otm)
        return UINT(needed);
    std::vector<uint8_t> block(needed, 0);
    _OUTLINETEXTMETRICW metrics {};
    LayoutOutlineTextMetrics(layout, metrics);
    metrics.otmSize = 0;
    if (bufsize >= needed) {
        // The names after the fixed part, each with its terminating zero.
        size_t offset = fixed;
        UINT_PTR* fields[] = { &metrics.otmpFamilyName, &metrics.otmpFaceName, &metrics.otmpStyleName,
            &metrics.otmpFullName };
        for (size_t i = 0; i < 4; ++i) {
            *fields[i] = offset;
            std::memcpy(block.data() + offset, names[i]->data(), 2 * names[i]->size());
            offset += 2 * names[i]->size() + 2;
        }
        std::memcpy(block.data(), &metrics, fixed);
        std::memcpy(otm, block.data(), needed);
        return UINT(needed);
    }
    // A buffer smaller than needed gets only its first bufsize bytes of the fixed part. The result
    // is bufsize when bufsize is at most fixed, and 0 between fixed and needed.
    std::memcpy(block.data(), &metrics, fixed);
    std::memcpy(otm, block.data(), bufsize);
    return bufsize <= fixed ? bufsize : 0;
}

int32_t TDCImpl::DrawText(rtl::StringView AText, rtl::TRect& lpRect, UINT uFormat)
{
    rtl::String text = drawTextOf(AText, uFormat);
    const auto [horizontal, vertical] = DrawTextAlignments(uFormat);
    // Hotkey prefixes are stripped after the line breaks are removed, unless DT_NOPREFIX is set.
    if (!(uFormat & DT_NOPREFIX))
        text = RemoveHotkeyPrefixes(text);
    const bool wordWrap = (uFormat & DT_WORDBREAK) != 0;
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // DT_CALCRECT writes the measured rectangle into lpRect, draws nothing and returns its height.
    if (uFormat & DT_CALCRECT) {
        manager.MeasureText(textFont(), lpRect, text, wordWrap);
        return lpRect.Height();
    }
    // Measuring a copy leaves lpRect alone. An opaque background covers the measured box, and the
    // text is laid out in lpRect with the alignments.
    rtl::TRect measured = lpRect;
    manager.MeasureText(textFont(), measured, text, wordWrap);
    if (!FCGContext)
        return measured.Height();
    if (FBkMode == OPAQUE)
        fillBackground(measured.Left, measured.Top, measured.Right, measured.Bottom);
    TPathKeeper keeper(FCGContext);
    manager.TextRect(textFont(), FCGContext, lpRect, text, wordWrap, horizontal, vertical, TColor(FcrForegroundClr));
    return measured.Height();
}

int32_t TDCImpl::DrawTextEx(rtl::StringView AText, rtl::TRect& lpRect, UINT dwDTFormat, const void*)
{
    // Ampersands stay: no hotkey markers are removed here.
    const rtl::String text = drawTextOf(AText, dwDTFormat);
    auto [horizontal, vertical] = DrawTextAlignments(dwDTFormat);
    const bool wordWrap = (dwDTFormat & DT_WORDBREAK) != 0;
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    if (dwDTFormat & DT_CALCRECT) {
        manager.MeasureText(textFont(), lpRect, text, wordWrap);
        return lpRect.Height();
    }
    rtl::TRect M = lpRect;
    manager.MeasureText(textFont(), M, text, wordWrap);
    if (!FCGContext)
        return M.Height();
    if (FBkMode == OPAQUE) {
        // A box of the measured size, placed in the rectangle as the text is.
        rtl::TRect box = lpRect;
        PlaceTextBox(box.Left, box.Right, M.Width(), horizontal);
        PlaceTextBox(box.Top, box.Bottom, M.Height(), vertical);
        const rtl::TRect fill { std::max(box.Left, lpRect.Left), std::max(box.Top, lpRect.Top),
            std::min(box.Right, lpRect.Right), std::min(box.Bottom, lpRect.Bottom) };
        if (fill.Right > fill.Left && fill.Bottom > fill.Top)
            fillBackground(fill.Left, fill.Top, fill.Right, fill.Bottom);
    }
    rtl::TRect D = lpRect;
    // TA_BASELINE's bits include TA_BOTTOM's, so the baseline is tested as a whole first. With
    // ascent 12 and height 15, the rectangle moves up 12 for baseline and 15 for bottom alignment.
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE || (FTextAlign & TA_BOTTOM)) {
        tagTEXTMETRICW tm {};
        GetTextMetrics(tm);
        const int32_t up = (FTextAlign & TA_BASELINE) == TA_BASELINE ? tm.tmAscent : tm.tmHeight;
        D.Top -= up;
        D.Bottom -= up;
    }
    // Centred text wider than the rectangle is drawn from the leading edge instead.
    if (horizontal == TTextAlign::Center && lpRect.Width() < manager.TextWidth(textFont(), text))
        horizontal = TTextAlign::Leading;
    TPathKeeper keeper(FCGContext);
    manager.TextRect(textFont(), FCGContext, D, text, wordWrap, horizontal, vertical, TColor(FcrForegroundClr));
    return M.Height();
}

BOOL TDCImpl::TextOutW(int32_t X, int32_t Y, LPCWSTR Str, int32_t Count)
{
    const rtl::StringView S = unitsOf(Str, Count);
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE || (FTextAlign & TA_BOTTOM)) {
        tagTEXTMETRICW tm {};
        GetTextMetrics(tm);
        Y -= (FTextAlign & TA_BASELINE) == TA_BASELINE ? tm.tmAscent : tm.tmHeight;
    }
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // A 100000-unit box lets the text be measured on one line; only its width is used for
    // alignment.
    rtl::TRectF R { float(X), float(Y), float(X) + 100000, float(Y) + 100000 };
    manager.MeasureText(textFont(), R, S, false);
    const float width = R.Width();
    // TA_CENTER's bits include TA_RIGHT's, so centring is tested as a whole first. A width of 40
    // shifts the box 20 left.
    if ((FTextAlign & TA_CENTER) == TA_CENTER) {
        R.Left -= width / 2;
        R.Right -= width / 2;
    } else if (FTextAlign & TA_RIGHT) {
        R.Left -= width;
        R.Right -= width;
    }
    if (!FCGContext)
        return TRUE;
    if (FBkMode == OPAQUE)
        fillBackground(R.Left, R.Top, R.Right, R.Bottom);
    TPathKeeper keeper(FCGContext);
    manager.TextOut(textFont(), FCGContext, int32_t(rtl::Round(R.Left)), int32_t(rtl::Round(R.Top)), S,
        TColor(FcrForegroundClr));
    return TRUE;
}

BOOL TDCImpl::ExtTextOutW(int32_t X, int32_t Y, UINT Options, const rtl::TRect* Rect, LPCWSTR Str, UINT Count,
    const int32_t*)
{
    if (!FCGContext)
        return TRUE;
    TStateGuard state(FCGContext);
    // Clipping needs a rectangle, so without one ETO_CLIPPED is dropped.
    if (!Rect)
        Options &= ~ETO_CLIPPED;
    if (FTextAlign & TA_UPDATECP) {
        X = FLastPoint.X;
        Y = FLastPoint.Y;
    }
    tagTEXTMETRICW tm {};
    GetTextMetrics(tm);
    const rtl::StringView text = unitsOf(Str, Count);
    bool measured = false;
    rtl::TSize extent;
    // The text is measured at most once, and never for glyph indices, where the extent stays as
    // constructed.
    const auto measure = [&] {
        if (!measured && !(Options & ETO_GLYPH_INDEX)) {
            GetTextExtentPoint(text, extent);
            measured = true;
        }
    };
    rtl::TRect R;
    if (Options & (ETO_OPAQUE | ETO_CLIPPED)) {
        if (Rect) {
            R = *Rect;
        } else if (!(Options & ETO_GLYPH_INDEX)) {
            measure();
            R = { X, Y, X + extent.cx, Y + extent.cy };
        }
        // The rectangle is normalised, so (10, 10, 0, 0) becomes (0, 0, 10, 10).
        R = { std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::max(R.Left, R.Right),
            std::max(R.Top, R.Bottom) };
    }
    if (Rect && (Options & ETO_OPAQUE))
        pExtTextOut(0, 0, ETO_OPAQUE, &R, nullptr, 0, nullptr);
    // With no characters, only the opaque fill above is drawn.
    if (Count == 0)
        return TRUE;
    measure();
    const int32_t w = std::abs(extent.cx);
    const int32_t ascent = std::abs(tm.tmAscent);
    const int32_t descent = std::abs(tm.tmDescent);
    if ((FTextAlign & TA_CENTER) == TA_CENTER) {
        X -= w / 2;
    } else if (FTextAlign & TA_RIGHT) {
        X -= w;
        if (FTextAlign & TA_UPDATECP)
            FLastPoint = { X, Y };
    } else if (FTextAlign & TA_UPDATECP) {
        FLastPoint = { X + w, Y };
    }
    // Y becomes the baseline. For top alignment with ascent 12, Y = 100 becomes 112; for bottom
    // alignment it moves up by the descent.
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE) {
        // Y is the baseline already.
    } else if (FTextAlign & TA_BOTTOM) {
        Y -= descent;
    } else {
        Y += ascent;
    }
    const bool opaqueClipped = (Options & ETO_OPAQUE) && (Options & ETO_CLIPPED);
    const bool coveredByRect = (Options & ETO_OPAQUE) && Rect && X >= R.Left && X + w < R.Right
                               && Y - ascent >= R.Top && Y + descent < R.Bottom;
    // Unless a rectangle fill already covers the text box, or ETO_OPAQUE and ETO_CLIPPED are both
    // set, the box is filled with the selected brush. When clipping, the box is first cut to R.
    if (FBkMode != TRANSPARENT && !opaqueClipped && !coveredByRect) {
        rtl::TRect box { X, Y - ascent, X + w, Y + descent };
        if (Options & ETO_CLIPPED)
            box = { std::max(box.Left, R.Left), std::max(box.Top, R.Top), std::min(box.Right, R.Right),
                std::min(box.Bottom, R.Bottom) };
        if (box.Right > box.Left && box.Bottom > box.Top)
            pExtTextOut(0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    }
    // An empty R makes pExtTextOut measure its own box from the text.
    return pExtTextOut(X, Y, Options & ~ETO_OPAQUE, &R, Str, Count, nullptr);
}

BOOL TDCImpl::pExtTextOut(int32_t X, int32_t Y, UINT Options, const rtl::TRect* Rect, LPCWSTR Str, UINT Count,
    const int32_t* Dx)
{
    // A rectangle is required here.
    rtl::Assert(Rect != nullptr);
    tagTEXTMETRICW tm {};
    GetTextMetrics(tm);
    rtl::TRect B = *Rect;
    if (Options & ETO_OPAQUE)
        FillRect(B, HBRUSH(FHBrush));
    // With no string, or with a spacing array, nothing is drawn beyond the opaque fill.
    if (!Str || Dx)
        return TRUE;
    const rtl::StringView text = unitsOf(Str, Count);
    // An empty box is replaced by the measured text box, starting ascent above the baseline Y and
    // one pixel taller than the measured height.
    if (B.Right <= B.Left || B.Bottom <= B.Top) {
        rtl::TRect T { X, Y - tm.tmAscent, X + 10000, Y + 10000 };
        GetFontLayoutManager().MeasureText(textFont(), T, text, false);
        B = { X, Y - tm.tmAscent, X + T.Width(), Y - tm.tmAscent + T.Height() + 1 };
    }
    if (!FCGContext)
        return TRUE;
    if (FBkMode == OPAQUE)
        fillBackground(B.Left, B.Top, B.Right, B.Bottom);
    // The clip goes back also when the layout raises.
    struct TSavedDC {
        TDCImpl& DC;
        explicit TSavedDC(TDCImpl& dc) : DC(dc) { DC.SaveDC(); }
        ~TSavedDC() { DC.RestoreDC(-1); }
    } saved(*this);
    // The text is clipped to B, and the saved state brings back the old clip afterwards.
    IntersectClipRect(B.Left, B.Top, B.Right, B.Bottom);
    TPathKeeper keeper(FCGContext);
    // The layout takes a top edge, which is the baseline minus the ascent.
    GetFontLayoutManager().TextOut(textFont(), FCGContext, X, Y - tm.tmAscent, text, TColor(FcrForegroundClr));
    return TRUE;
}

}
