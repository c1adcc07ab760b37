/*
 * Implements TCanvasQuartzEx, a canvas drawn through a cairo context that also keeps GDI-style
 * state: a device-context handle from the GDI table, the selected pen, brush and font handles,
 * background mode and colours, and a last point. RequiredState selects the canvas's own TPen,
 * TKWBrush and TFont into that device context when their state bits are clear, then CreatePen,
 * CreateBrush and CreateFont copy whatever GDI objects are selected into the platform Stroke, Fill
 * and Font that drawing uses. The change events of the owned objects clear those bits, so the next
 * drawing call selects them again. The file also holds colour and rectangle conversions,
 * TCanvasImpl factories, a per-canvas recursive lock, and unit set-up that registers the class as
 * the default canvas.
 */
#include "vlmac/FMXCanvasEx.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"

#include <cairo.h>

#include <cmath>
#include <utility>

namespace vlmac {

namespace {

std::mutex counterLock;   // over every canvas's FLockCount and the making of its FLock
// The stock system font handle, fetched at initialization or on the first FMXCanvasExStockFont
// call, and reset to 0 at finalization.
HGDIOBJ stockFont = 0;

// The factory handed to the canvas manager at initialization, so each default canvas it makes is a
// TCanvasQuartzEx.
std::unique_ptr<fmx::TCanvas> makeCanvas(int width, int height)
{
    return std::make_unique<TCanvasQuartzEx>(width, height);
}

// The platform's default stroke, fill and font, as a canvas starts with them.
void resetPlatformState(fmx::TCanvas& canvas)
{
    canvas.Fill() = fmx::TBrush(fmx::TBrushKind::Solid, fmx::TAlphaColors::White);
    canvas.Stroke() = fmx::TStrokeBrush(fmx::TBrushKind::Solid, fmx::TAlphaColors::Black);
    canvas.Font() = fmx::TFont();
}

}

// Throws EInvalidCast for any other canvas class, so callers never receive a null result.
TCanvasQuartzEx& AsCanvasQuartzEx(fmx::TCanvas& canvas)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    if (!ex)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return *ex;
}

// ---- [canvas] -------------------------------------------------------------------------

TCanvasQuartzEx::TCanvasQuartzEx(int width, int height) : fmx::TCanvas(width, height) { }

TCanvasQuartzEx::TCanvasQuartzEx(cairo_t* context, int width, int height) : fmx::TCanvas(context, width, height)
{
}

TCanvasQuartzEx::~TCanvasQuartzEx()
{
    FOwnedBitmap.reset();
    // A handle the table is deleting is no longer valid here; one that is still valid
    // belongs to a canvas whose owner frees it: the table only lets it go.
    if (const HDC dc = std::exchange(FDC, 0); dc != 0 && GdiTable().IsHandleValid(DWORD(dc)))
        GdiTable().ReleaseHandle(DWORD(dc));
    FLock.reset();
}

// Rebinding to a new context also resets stroke, fill and font to the platform defaults, so
// settings made for the previous context do not carry over.
void TCanvasQuartzEx::ReplaceContext(cairo_t* context, int width, int height)
{
    SetContext(context);
    resetPlatformState(*this);
    SetSize(width, height);
}

void TCanvasQuartzEx::ReplaceHBitmapHandle(HBITMAP)
{
    NotImplemented(u"ReplacedHBitmapHandle");
}

// Registers the canvas in the GDI table as a device context on first use; later calls return the
// same handle until HandleReleased clears it.
HDC TCanvasQuartzEx::Handle()
{
    if (FDC == 0)
        FDC = GdiTable().EnterObject(otDC, *this);
    return FDC;
}

// The table reports every handle it releases; only a match with this canvas's own handle resets
// FDC, so the next Handle call enters a new one.
void TCanvasQuartzEx::HandleReleased(DWORD handle)
{
    if (FDC == handle)
        FDC = 0;
}

// With no pen selected, the stock black pen stands in; the brush and font getters below do the
// same, so CreatePen, CreateBrush and CreateFont always get a handle to look up.
HGDIOBJ TCanvasQuartzEx::GetHPen() const
{
    return FHPen != 0 ? FHPen : GetStockObject(BLACK_PEN);
}

HGDIOBJ TCanvasQuartzEx::GetHBrush() const
{
    return FHBrush != 0 ? FHBrush : GetStockObject(BLACK_BRUSH);
}

HGDIOBJ TCanvasQuartzEx::GetHFont() const
{
    return FHFont != 0 ? FHFont : GetStockObject(SYSTEM_FONT);
}

// With an empty list the path stays empty, and cairo's clip then leaves nothing drawable.
void TCanvasQuartzEx::SetClipRects(const std::vector<rtl::TRect>& value)
{
    FClipRects = value;
    cairo_t* cr = Context();
    if (!cr)
        return;
    // There is no global current context here: the union of the rectangles clips this
    // canvas's own context, within the clip it has. A paint's context is clipped to the
    // painting control: resetting it would let the control draw over its siblings.
    cairo_new_path(cr);
    for (const rtl::TRect& r : FClipRects)
        cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(cr);
}

// Fires only when a handler is assigned; the drawing methods call Changing before they draw and
// Changed after.
void TCanvasQuartzEx::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TCanvasQuartzEx::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

// The half-pixel shift puts one-pixel lines on pixel centres: MoveTo(3,4) stores (3.5,4.5), and
// GetLastPoint subtracts it again to return (3,4).
void TCanvasQuartzEx::MoveTo(int32_t X, int32_t Y)
{
    FLastPoint = { float(X) + 0.5f, float(Y) + 0.5f };
}

rtl::TPoint TCanvasQuartzEx::GetLastPoint() const
{
    return { int32_t(rtl::Round(FLastPoint.X - 0.5)), int32_t(rtl::Round(FLastPoint.Y - 0.5)) };
}

// Only stores the origin; the previous one is written back when the pointer is non-null.
void TCanvasQuartzEx::SetBrushOrgEx(int32_t X, int32_t Y, rtl::TPoint* previous)
{
    if (previous)
        *previous = FBrushOrigin;
    FBrushOrigin = { X, Y };
}

int32_t TCanvasQuartzEx::SetROP2(int32_t)
{
    return 0;
}

// Returns the previous direction and stores the new one.
int32_t TCanvasQuartzEx::SetArcDirection(int32_t direction)
{
    return std::exchange(FArcDirection, direction);
}

bool TCanvasQuartzEx::Arc(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

// Reports the cairo clip extents rounded to whole pixels; NULLREGION when there is no context.
int32_t TCanvasQuartzEx::GetClipBox(rtl::TRect& rect) const
{
    cairo_t* cr = Context();
    if (!cr)
        return NULLREGION;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Nothing left to draw on, or no finite bound: no region to report.
    if (!std::isfinite(y2) || !std::isfinite(x2) || x2 <= x1 || y2 <= y1)
        return NULLREGION;
    const auto round = [](double v) { return int32_t(rtl::Round(float(v))); };
    rect = { round(x1), round(y1), round(x2), round(y2) };
    return SIMPLEREGION;
}

// Only bitmap canvases have pixels to read; a point outside the bitmap, or a canvas without one,
// gives CLR_INVALID.
TColor TCanvasQuartzEx::GetPixel(int32_t X, int32_t Y) const
{
    const fmx::TBitmap* bitmap = Bitmap();
    if (!bitmap || X < 0 || Y < 0 || X >= bitmap->Width() || Y >= bitmap->Height())
        return TColor(CLR_INVALID);
    return AlphaColorToColor(bitmap->GetPixel(X, Y));
}

// No bounds check here; a canvas without a bitmap goes to NotImplemented.
TAlphaColor TCanvasQuartzEx::GetPixelAlphaC(int32_t X, int32_t Y) const
{
    const fmx::TBitmap* bitmap = Bitmap();
    if (!bitmap)
        NotImplemented(u"Canvas is not a Bitmap Canvas.");
    return bitmap->GetPixel(X, Y);
}

void TCanvasQuartzEx::SetPixel(int32_t X, int32_t Y, TColor color)
{
    SetPixelAlphaC(X, Y, ToAlphaColor(color));
}

void TCanvasQuartzEx::SetPixelAlphaC(int32_t X, int32_t Y, TAlphaColor color)
{
    cairo_t* cr = Context();
    if (!cr)
        return;
    const TCGComponents c = ColorToCGComponents(color, 1);
    cairo_save(cr);
    // The SOURCE operator replaces the pixel, alpha included, instead of blending with what is
    // there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.Red, c.Green, c.Blue, c.Alpha);
    cairo_rectangle(cr, X, Y, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
    // Flushing completes the drawing on the target surface before anything reads its memory
    // directly, such as GetPixel on the bitmap.
    cairo_surface_flush(cairo_get_target(cr));
}

void TCanvasQuartzEx::Chord(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    rtl::AbstractError();
}

void TCanvasQuartzEx::MaskBlt()
{
    rtl::AbstractError();
}

// ---- text measuring -------------------------------------------------------------------

rtl::TSize TCanvasQuartzEx::GetTextExtentPoint32(rtl::StringView text)
{
    // Both sizes come from the font layout manager for the canvas's current font state.
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    return { manager.TextWidth(*this, text), manager.TextHeight(*this, text) };
}

rtl::TSizeF TCanvasQuartzEx::GetTextExtentPoint32F(rtl::StringView text)
{
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    return { manager.TextWidthF(*this, text), float(manager.TextHeight(*this, text)) };
}

bool TCanvasQuartzEx::GetTextMetrics(tagTEXTMETRICW& metrics)
{
    LayoutTextMetrics(*GetFontLayoutManager().GetFontLayout(*this), metrics);
    return true;
}

bool TCanvasQuartzEx::GetOutlineTextMetrics(_OUTLINETEXTMETRICW& metrics)
{
    LayoutOutlineTextMetrics(*GetFontLayoutManager().GetFontLayout(*this), metrics);
    return true;
}

// ---- [state] --------------------------------------------------------------------------

void TCanvasQuartzEx::RequiredState(TCanvasState ReqState)
{
    // Only the requested bits not yet valid are selected again: with the font valid, a request for
    // font and pen selects only the pen.
    const TCanvasState needed = ReqState & ~State;
    if (needed & csFontValid)
        SelectCanvasFont();
    if (needed & csPenValid)
        SelectCanvasPen();
    if (needed & csBrushValid)
        SelectCanvasBrush();
    State |= needed;
    // The platform objects follow whatever GDI object is selected now, also one selected
    // directly with SelectObject.
    if (ReqState & csPenValid)
        FMXCanvasEx::CreatePen(*this);
    if (ReqState & csBrushValid)
        FMXCanvasEx::CreateBrush(*this);
    if (ReqState & csFontValid)
        FMXCanvasEx::CreateFont(*this);
}

// Made on first use, with its change event wired to BrushChanged so any edit invalidates
// csBrushValid; VCLPen and VCLFont follow the same pattern.
TKWBrush& TCanvasQuartzEx::VCLBrush()
{
    if (!FBrush) {
        FBrush = std::make_unique<TKWBrush>();
        FBrush->OnChange = rtl::TNotifyEvent(this, &TCanvasQuartzEx::BrushChanged);
    }
    return *FBrush;
}

TPen& TCanvasQuartzEx::VCLPen()
{
    if (!FPen) {
        FPen = std::make_unique<TPen>();
        FPen->OnChange = rtl::TNotifyEvent(this, &TCanvasQuartzEx::PenChanged);
    }
    return *FPen;
}

TFont& TCanvasQuartzEx::VCLFont()
{
    if (!FFont) {
        FFont = std::make_unique<TFont>();
        FFont->OnChange = rtl::TNotifyEvent(this, &TCanvasQuartzEx::FontChanged);
    }
    return *FFont;
}

void TCanvasQuartzEx::SelectCanvasFont()
{
    TFont& font = VCLFont();
    SelectObject(Handle(), font.GetHandle());
    // The font colour becomes the foreground colour that TextOut draws with.
    FcrForegroundClr = COLORREF(ColorToRGB(font.GetColor()));
}

void TCanvasQuartzEx::SelectCanvasPen()
{
    const HPEN pen = VCLPen().GetHandle();
    UnrealizeObject(pen);
    SelectObject(Handle(), pen);
}

void TCanvasQuartzEx::SelectCanvasBrush()
{
    TKWBrush& brush = VCLBrush();
    const HBRUSH handle = brush.GetHandle();
    UnrealizeObject(handle);
    SelectObject(Handle(), handle);
    const auto color = COLORREF(ColorToRGB(brush.GetColor()));
    // A non-solid brush gives a transparent background with the inverted colour; a solid one is
    // opaque in its own colour. Rectangle and TextOut read both values.
    if (brush.GetStyle() != bsSolid) {
        FcrBackgroundClr = ~color;
        FBkMode = TRANSPARENT;
    } else {
        FcrBackgroundClr = color;
        FBkMode = OPAQUE;
    }
}

void TCanvasQuartzEx::BrushChanged(rtl::TObject*)
{
    // Only clears the bit; the next RequiredState asking for the brush selects it again.
    State &= TCanvasState(~csBrushValid);
}

void TCanvasQuartzEx::PenChanged(rtl::TObject*)
{
    State &= TCanvasState(~csPenValid);
}

void TCanvasQuartzEx::FontChanged(rtl::TObject*)
{
    // Acts only while the font is selected; otherwise there is nothing to deselect.
    if (State & csFontValid) {
        // The font's old handle may go with its record: the device context holds the
        // stock font until the next text operation selects the font again.
        SelectObject(Handle(), FMXCanvasExStockFont());
        State &= TCanvasState(~csFontValid);
    }
}

namespace FMXCanvasEx {

void CreatePen(TCanvasQuartzEx& canvas)
{
    const HGDIOBJ handle = canvas.GetHPen();
    TBrushImpl* pen = nullptr;
    // A brush handle is also read as a pen record, since both are TBrushImpl; any other type, or a
    // missing record, leaves the stroke unchanged.
    switch (GdiTable().GetType(DWORD(handle))) {
    case otPen: pen = GdiTable().GetPen(DWORD(handle)); break;
    case otBrush: pen = GdiTable().GetBrush(DWORD(handle)); break;
    default: return;
    }
    if (!pen)
        return;
    fmx::TStrokeBrush& stroke = canvas.Stroke();
    stroke.Thickness = float(pen->GetPenWidth());
    const DWORD style = pen->GetPenStyle();
    if (pen->IsGeometricPen()) {
        switch (style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_ROUND: stroke.Cap = fmx::TStrokeCap::Round; break;
        case PS_ENDCAP_SQUARE:
        case PS_ENDCAP_FLAT: stroke.Cap = fmx::TStrokeCap::Flat; break;
        default: break;
        }
        switch (style & PS_JOIN_MASK) {
        case PS_JOIN_ROUND: stroke.Join = fmx::TStrokeJoin::Round; break;
        case PS_JOIN_BEVEL: stroke.Join = fmx::TStrokeJoin::Bevel; break;
        case PS_JOIN_MITER: stroke.Join = fmx::TStrokeJoin::Miter; break;
        default: break;
        }
    } else {
        // A cosmetic pen always gets flat caps and mitred joins.
        stroke.Cap = fmx::TStrokeCap::Flat;
        stroke.Join = fmx::TStrokeJoin::Miter;
    }
    const DWORD kind = style & PS_STYLE_MASK;
    // Kind, cap and dash of each pen style; the cap set here replaces the one above.
    switch (kind) {
    case PS_SOLID:
    case PS_INSIDEFRAME: stroke.Dash = fmx::TStrokeDash::Solid; break;
    case PS_DASH: stroke.Dash = fmx::TStrokeDash::Dash; break;
    case PS_DOT: stroke.SetCustomDash({ 3, 4 }, 0.5f); break;
    case PS_DASHDOT: stroke.Dash = fmx::TStrokeDash::DashDot; break;
    case PS_DASHDOTDOT: stroke.Dash = fmx::TStrokeDash::DashDotDot; break;
    case PS_NULL: stroke.Kind = fmx::TBrushKind::None; break;
    case PS_ALTERNATE: stroke.SetCustomDash({ 1, 1 }, 0); break;
    default: NotImplemented(rtl::Format(u"CreatePen: PenStyle %d", { int32_t(kind) }));
    }
    // PS_NULL keeps the None kind and the cap set above; every other style becomes a solid stroke.
    if (kind != PS_NULL) {
        stroke.Kind = fmx::TBrushKind::Solid;
        stroke.Cap = kind == PS_ALTERNATE ? fmx::TStrokeCap::Round : fmx::TStrokeCap::Flat;
    }
    stroke.Color = ColorToAlphaColor(pen->GetColor());
}

void CreateBrush(TCanvasQuartzEx& canvas)
{
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(canvas.GetHBrush()));
    if (!brush)
        return;
    fmx::TBrush& fill = canvas.Fill();
    // Styles other than solid, null and pattern, such as hatched, keep the fill kind from before.
    switch (brush->GetlbStyle()) {
    case BS_SOLID: fill.Kind = fmx::TBrushKind::Solid; break;
    case BS_NULL: fill.Kind = fmx::TBrushKind::None; break;
    case BS_PATTERN: fill.Kind = fmx::TBrushKind::Bitmap; break;
    default: break;
    }
    fill.Color = ColorToAlphaColor(brush->GetColor());
    const DWORD hatch = DWORD(brush->GetlbHatch());
    // A pattern bitmap is used only when the hatch handle names a bitmap in the table; in every
    // other case the fill's bitmap is cleared.
    if (fill.Kind == fmx::TBrushKind::Bitmap && hatch != 0 && GdiTable().GetType(hatch) == otBitmap) {
        TBitmap* pattern = GdiTable().GetBitmap(hatch);
        fill.SetBitmap(pattern ? &pattern->FMXBitmap() : nullptr);
    } else {
        fill.SetBitmap(nullptr);
    }
}

void CreateFont(TCanvasQuartzEx& canvas)
{
    TFontImpl* font = GdiTable().GetFont(DWORD(canvas.GetHFont()));
    if (!font)
        return;
    fmx::TFont& platformFont = canvas.Font();
    platformFont.Family = font->GetFaceName();
    const int64_t height = font->GetHeight();
    // A positive height is divided by 1.3 and a negative one taken as is: 13 gives 10, and -12
    // gives 12.
    platformFont.Size = height > 0 ? float(double(height) / 1.3) : float(std::llabs(height));
    // The weight decides bold over the style of the canvas's own font; above 900 the
    // platform style stays.
    const int64_t weight = font->GetWeight();
    const uint8_t bold = uint8_t(fmx::TFontStyle::Bold);
    if (weight <= 900) {
        const uint8_t style = canvas.VCLFont().GetStyle().Bits();
        // Weight 400 or less clears bold and 401 to 900 sets it: 700 gives bold, 400 gives
        // regular.
        platformFont.Style = weight <= 400 ? uint8_t(style & ~bold) : uint8_t(style | bold);
    }
    const auto setStyle = [&](fmx::TFontStyle style, bool on) {
        platformFont.Style = on ? uint8_t(platformFont.Style | uint8_t(style))
                                : uint8_t(platformFont.Style & ~uint8_t(style));
    };
    setStyle(fmx::TFontStyle::Italic, font->GetItalic() != 0);
    setStyle(fmx::TFontStyle::Underline, font->GetUnderline() != 0);
    setStyle(fmx::TFontStyle::StrikeOut, font->GetStrikeOut() != 0);
}

}

TCGComponents ColorToCGComponents(TAlphaColor color, float opacity)
{
    // Alpha is scaled by the opacity and clamped at 255: 0x80FF0000 at opacity 0.5 gives alpha 64,
    // so the components are red 1, green 0, blue 0 and alpha about 0.25.
    const auto alpha = uint32_t(float(color >> 24) * opacity);
    const TAlphaColor c = (std::min<uint32_t>(alpha, 255) << 24) | (color & 0x00FFFFFF);
    return { float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255,
             float(c >> 24) / 255 };
}

CGColor AlphaColorToCGColor(const native::TRGBAColor& color)
{
    // A NaN in any component throws instead of reaching cairo.
    if (std::isnan(color.Red) || std::isnan(color.Green) || std::isnan(color.Blue) || std::isnan(color.Alpha))
        throw rtl::EInvalidArgument(u"Color invalid");
    return { color.Red, color.Green, color.Blue, color.Alpha };
}

CGRect RectToCGRect(const rtl::TRectF& rect)
{
    return { rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top };
}

CGRect MakeCGRect(float x, float y, float width, float height)
{
    return { x, y, width, height };
}

// ---- TCanvasImpl ----------------------------------------------------------------------

std::unique_ptr<TCanvasImpl> TCanvasImpl::CreateFromHBitmapHandle(HBITMAP handle)
{
    // The handle must name a bitmap; the canvas takes its size and draws on its platform bitmap
    // without owning it.
    TBitmap* bitmap = GdiTable().GetBitmap(DWORD(handle));
    rtl::Assert(bitmap != nullptr);
    auto canvas = std::make_unique<TCanvasImpl>(bitmap->Width(), bitmap->Height());
    canvas->BindBitmap(&bitmap->FMXBitmap());
    return canvas;
}

std::unique_ptr<TCanvasImpl> TCanvasImpl::CreateFromDC(HDC dc)
{
    // A bitmap-backed source gives a canvas bound to the same bitmap; any other source gives one
    // that shares its context and size.
    TCanvasQuartzEx* source = GdiTable().GetDC(DWORD(dc));
    rtl::Assert(source != nullptr);
    if (fmx::TBitmap* bitmap = source->Bitmap()) {
        auto canvas = std::make_unique<TCanvasImpl>(bitmap->Width(), bitmap->Height());
        canvas->BindBitmap(bitmap);
        return canvas;
    }
    return std::make_unique<TCanvasImpl>(source->Context(), source->Width(), source->Height());
}

std::unique_ptr<TCanvasImpl> TCanvasImpl::CreateFromDCFromCompatible(HDC)
{
    // The DC argument is ignored: the result is a 1 x 1 canvas holding its fresh bitmap in
    // FOwnedBitmap, so the bitmap lives as long as the canvas.
    auto bitmap = std::make_unique<TBitmap>();
    auto canvas = std::make_unique<TCanvasImpl>(1, 1);
    canvas->BindBitmap(&bitmap->FMXBitmap());
    canvas->FOwnedBitmap = std::move(bitmap);
    return canvas;
}

// ---- [locking] ------------------------------------------------------------------------

void LockCanvas(TCanvasQuartzEx& canvas)
{
    {
        // counterLock covers only making the mutex and the count; the wait itself happens after it
        // is released, so a canvas held by one thread does not block the bookkeeping for other
        // canvases.
        std::lock_guard guard(counterLock);
        if (!canvas.FLock) {
            canvas.FLock = std::make_unique<std::recursive_mutex>();
            canvas.FLockInitialized = true;
        }
        ++canvas.FLockCount;
    }
    // The mutex is recursive: the same thread may lock again, and each LockCanvas needs its own
    // UnlockCanvas.
    canvas.FLock->lock();
}

void UnlockCanvas(TCanvasQuartzEx& canvas)
{
    // FLock exists only after a LockCanvas, so this call must follow one.
    canvas.FLock->unlock();
    std::lock_guard guard(counterLock);
    --canvas.FLockCount;
}

// ---- [unit] ---------------------------------------------------------------------------

void InitializeFMXCanvasEx()
{
    // From here on the canvas manager makes TCanvasQuartzEx canvases, and the stock font is
    // cached.
    fmx::TCanvasManager::SetDefaultCanvasClass(makeCanvas);
    stockFont = GetStockObject(SYSTEM_FONT);
}

void FinalizeFMXCanvasEx()
{
    fmx::TCanvasManager::SetDefaultCanvasClass(nullptr);
    stockFont = 0;
}

HGDIOBJ FMXCanvasExStockFont()
{
    // Fetches the handle again when it is 0, so this also works before initialization or after
    // finalization.
    if (stockFont == 0)
        stockFont = GetStockObject(SYSTEM_FONT);
    return stockFont;
}

}
