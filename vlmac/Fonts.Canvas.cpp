// VLMac.Fonts on canvases: the layout manager's canvas flavours, which take the font
// selected into a canvas device context, and the layout's drawing on a canvas's scene.
#include "vlmac/Fonts.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

namespace vlmac {

// Draws through the canvas's cairo context; a canvas without one draws nothing.
void TVLFontLayout::TextRect(fmx::TCanvas& canvas, const rtl::TRect& rect, rtl::StringView text, bool wordWrap,
    TTextAlign horizontal, TTextAlign vertical, TColor color) const
{
    if (cairo_t* context = TCanvasCHelper::GetCGContext(canvas))
        TextRect(context, rect, text, wordWrap, horizontal, vertical, color);
}

TVLFontLayout* TVLFontLayoutManager::GetFontLayout(TCanvasQuartzEx& canvas)
{
    // The canvas's handle is requested before its selected font is read, and its value is not
    // used.
    canvas.Handle();
    // The selected-font lookup also gives the layout the font's orientation. The plain HFONT
    // lookup would leave it at 0.
    return GetSelectedFontLayout(HFONT(canvas.GetHFont()));
}

int32_t TVLFontLayoutManager::TextWidth(TCanvasQuartzEx& canvas, StringView text)
{
    return GetFontLayout(canvas)->TextWidth(text);
}

float TVLFontLayoutManager::TextWidthF(TCanvasQuartzEx& canvas, StringView text)
{
    return GetFontLayout(canvas)->TextWidthF(text);
}

// The height is the font's line height, whatever the text is.
int32_t TVLFontLayoutManager::TextHeight(TCanvasQuartzEx& canvas, StringView)
{
    return GetFontLayout(canvas)->TextHeight();
}

void TVLFontLayoutManager::TextOut(TCanvasQuartzEx& canvas, int32_t x, int32_t y, StringView text, TColor color)
{
    // The layout is looked up even when the canvas has no context, but text is drawn only when it
    // has one.
    TVLFontLayout* layout = GetFontLayout(canvas);
    if (canvas.Context())
        layout->TextOut(canvas.Context(), x, y, text, color);
}

void TVLFontLayoutManager::TextRect(TCanvasQuartzEx& canvas, const TRect& rect, StringView text, bool wordWrap,
    TTextAlign horizontal, TTextAlign vertical, TColor color)
{
    GetFontLayout(canvas)->TextRect(canvas, rect, text, wordWrap, horizontal, vertical, color);
}

void TVLFontLayoutManager::MeasureText(TCanvasQuartzEx& canvas, TRect& rect, StringView text, bool wordWrap)
{
    GetFontLayout(canvas)->MeasureText(rect, text, wordWrap);
}

void TVLFontLayoutManager::MeasureText(TCanvasQuartzEx& canvas, TRectF& rect, StringView text, bool wordWrap)
{
    GetFontLayout(canvas)->MeasureText(rect, text, wordWrap);
}

bool TVLFontLayoutManager::GetTextExtentExPoint(TCanvasQuartzEx& canvas, StringView text, int32_t maxExtent,
    int32_t* fit, PVLFontCharWidths extents, TSize& size)
{
    return GetFontLayout(canvas)->GetTextExtentExPoint(text, maxExtent, fit, extents, size);
}

}
