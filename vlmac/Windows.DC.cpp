// [dc] Device contexts on canvases.
#include "vlmac/Windows.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/ControlServices.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace vlmac {

namespace {

// The bitmap GetDC(0) canvases draw on; freed at the unit's shut-down.
std::unique_ptr<TBitmap> screenBitmap;

// Hands a canvas made here to the table, which frees it with its handle. 0 (the canvas
// freed) when the table is full.
HDC adoptCanvas(std::unique_ptr<TCanvasQuartzEx> canvas, HDC handle)
{
    if (handle == 0)
        return 0;
    // The table entry takes over the canvas here, so the release that follows only stops the
    // unique_ptr from deleting it a second time; if the two steps were swapped and adoption threw,
    // the canvas would leak.
    GdiTable().AdoptObject(DWORD(handle));
    (void)canvas.release();
    return handle;
}

// Looks up the window's object and requires it to be an IWinControl. Any other handle throws
// EInvalidCast, so BeginPaint and EndPaint fail on a wrong window by exception, not by a zero
// result.
IWinControl& paintControl(HWND hWnd)
{
    auto* control = dynamic_cast<IWinControl*>(UserObjects().GetHWNDObject(DWORD(hWnd)));
    if (!control)
        throw rtl::EInvalidCast(u"Invalid class typecast");
    return *control;
}

}

// Only the screen window (0) is accepted. Each call makes a new 100×100 canvas, but every such
// canvas is bound to the same shared bitmap, so all screen device contexts draw onto the same
// pixels. ReleaseDC or DeleteDC frees the canvas through its table entry.
HDC GetDC(HWND hWnd)
{
    rtl::Assert(hWnd == 0);
    // Created on the first GetDC and kept until FinalizeWindowsDC; a later GetDC makes a new one.
    if (!screenBitmap)
        screenBitmap = std::make_unique<TBitmap>(100, 100);
    auto canvas = std::make_unique<TCanvasImpl>(100, 100);
    canvas->BindBitmap(&screenBitmap->FMXBitmap());
    const HDC handle = TCanvasCHelper::Handle(*canvas);
    return adoptCanvas(std::move(canvas), handle);
}

// Gives 1 only when hdc is a device context and its table entry was deleted, and 0 for any other
// handle or a failed delete.
int ReleaseDC(HWND hWnd, HDC hdc)
{
    rtl::Assert(hWnd == 0);
    if (!GdiTable().IsDC(DWORD(hdc)))
        return 0;
    return GdiTable().DeleteHandle(DWORD(hdc)) ? 1 : 0;
}

// The control's paint canvas gets a scene, and a table handle of its own is made for this paint.
// Then a VCL control is asked to erase its background. Every path that does not return a handle
// ends the scene it began.
HDC BeginPaint(HWND hWnd, tagPAINTSTRUCT* lpPaint)
{
    IWinControl& control = paintControl(hWnd);
    fmx::TCanvas* paintCanvas = control.GetPaintCanvas();
    rtl::Assert(paintCanvas != nullptr);
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(*paintCanvas);
    // The scene begins before the handle exists, so the failure path just below must end it.
    canvas.BeginScene();
    *lpPaint = {};
    // A handle of the paint's own: EndPaint releases it, and whoever holds the canvas's
    // own handle keeps a valid one.
    lpPaint->hdc = GdiTable().EnterObject(otDC, canvas);
    if (lpPaint->hdc == 0) {
        canvas.EndScene();
        return 0;
    }
    // Stays TRUE for a control that is not a VCL control, since nothing has erased its background.
    lpPaint->fErase = TRUE;
    const rtl::TRect local = control.GetLocalRect();
    lpPaint->rcPaint = ToRECT(local);
    if (auto* vclControl = dynamic_cast<IVclControl*>(&control)) {
        LRESULT erased = 0;
        try {
            // The paint handle goes in both wParam and lParam; the control's answer decides fErase
            // below.
            erased = vclControl->Perform(WM_ERASEBKGND, WPARAM(lpPaint->hdc), LPARAM(lpPaint->hdc));
        } catch (...) {
            // No paint follows, and no EndPaint: what began here ends here.
            GdiTable().ReleaseHandle(DWORD(std::exchange(lpPaint->hdc, 0)));
            canvas.EndScene();
            throw;
        }
        // A nonzero answer means the control erased the background, so fErase becomes FALSE; 0
        // leaves the erase to the painter.
        lpPaint->fErase = erased == 0 ? TRUE : FALSE;
    }
    return lpPaint->hdc;
}

// The paint canvas's scene is ended even when the handle in lpPaint is no longer valid. Only a
// valid handle is released, and the result reports whether it was valid.
BOOL EndPaint(HWND hWnd, const tagPAINTSTRUCT* lpPaint)
{
    const bool valid = GdiTable().IsHandleValid(DWORD(lpPaint->hdc));
    if (fmx::TCanvas* canvas = paintControl(hWnd).GetPaintCanvas())
        canvas->EndScene();
    if (valid)
        GdiTable().ReleaseHandle(DWORD(lpPaint->hdc));
    return valid ? TRUE : FALSE;
}

HDC CreateCompatibleDC(HDC hdc)
{
    // The compatible canvas comes from hdc. If the table has no room for it, adoptCanvas frees it
    // and 0 comes back.
    std::unique_ptr<TCanvasQuartzEx> canvas = TCanvasImpl::CreateFromDCFromCompatible(hdc);
    const HDC handle = canvas->Handle();
    return adoptCanvas(std::move(canvas), handle);
}

// Copies the state of an existing canvas into a new one that owns its own table entry.
HDC CloneDC(HDC hdc)
{
    if (!CanvasOf(hdc)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::unique_ptr<TCanvasQuartzEx> canvas = TCanvasImpl::CreateFromDC(hdc);
    const HDC handle = TCanvasCHelper::Handle(*canvas);
    // The clone's scene starts here, so the new handle can be drawn on as soon as it is returned.
    canvas->BeginScene();
    return adoptCanvas(std::move(canvas), handle);
}

// Like ReleaseDC but with no window check. Any handle that is not a device context gives FALSE
// without touching the table.
BOOL DeleteDC(HDC hdc)
{
    if (!GdiTable().IsDC(DWORD(hdc)))
        return FALSE;
    return GdiTable().DeleteHandle(DWORD(hdc)) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    // Own device contexts keep their own selection, so they are handed the handle before any
    // canvas lookup.
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->SelectObject(h);
    if (GdiTable().GetType(DWORD(hdc)) != otDC)
        return failWith(ERROR_INVALID_HANDLE);
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    // The object must still be in the table; a freed or unknown handle fails before its type is
    // read.
    if (!canvas || !GdiTable().IsHandleValid(DWORD(h)))
        return failWith(ERROR_INVALID_HANDLE);
    HGDIOBJ previous = 0;
    switch (GdiTable().GetType(DWORD(h))) {
    // What is selected here is what the next drawing uses: the canvas selects its own
    // object again only once that changes.
    case otFont:
        previous = canvas->GetHFont();
        canvas->SetHFont(h);
        canvas->ObjectSelected(csFontValid);
        return previous;
    case otBrush:
        // A brush entry that is a geometric pen is an extended pen. It takes the pen slot, not the
        // brush slot.
        if (!GdiTable().GetBrush(DWORD(h))->IsGeometricPen()) {
            previous = canvas->GetHBrush();
            canvas->SetHBrush(h);
            canvas->ObjectSelected(csBrushValid);
            return previous;
        }
        [[fallthrough]];   // an extended pen is selected as the pen
    case otPen:
        previous = canvas->GetHPen();
        canvas->SetHPen(h);
        canvas->ObjectSelected(csPenValid);
        return previous;
    // A bitmap of this kind is accepted but not selected, and no previous object is reported.
    case otBitmap2:
        return 0;
    default:
        NotImplemented(u"SelectObject");
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    // Any handle without a canvas gives 0 for every object type.
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return 0;
    switch (type) {
    case OBJ_PEN: return canvas->GetHPen();
    case OBJ_BRUSH: return canvas->GetHBrush();
    case OBJ_FONT: return canvas->GetHFont();
    // The platform bitmap's own identity, not a table handle; none for a window canvas.
    case OBJ_BITMAP: return HGDIOBJ(reinterpret_cast<uintptr_t>(canvas->Bitmap()));
    case OBJ_PAL: NotImplemented(u"GetCurrentObject(..., OBJ_PAL");
    default: NotImplemented(u"GetCurrentObject: p2");
    }
}

namespace {

// Writes the record when the buffer takes it; the bytes written, needed or 0.
template <class Record>
int describe(const Record& record, int size, int c, void* pv)
{
    // With no buffer, the caller is asking for the size. With a buffer that is too small (for
    // example c = size − 1), nothing is written and 0 comes back.
    if (!pv)
        return size;
    if (c < size)
        return 0;
    std::memcpy(pv, &record, size_t(size));
    return size;
}

}

int GetObject(HGDIOBJ h, int c, void* pv)
{
    // The handle's table type picks the record: BITMAP, LOGFONTW, LOGBRUSH or EXTLOGPEN, or
    // LOGPEN.
    switch (GdiTable().GetType(DWORD(h))) {
    case otBitmap: {
        TBitmap* bitmap = GdiTable().GetBitmap(DWORD(h));
        tagBITMAP record {};
        record.bmType = 0;
        record.bmWidth = bitmap->Width();
        record.bmHeight = bitmap->Height();
        // Rows are 4 bytes a pixel at 32 bits and need no padding. A width of 10 gives 40 bytes a
        // row.
        record.bmWidthBytes = 4 * bitmap->Width();
        record.bmPlanes = 1;
        record.bmBitsPixel = 32;
        // No address of pixel memory outlives the call (Win32 gives none for device
        // bitmaps either).
        record.bmBits = nullptr;
        return describe(record, sizeof record, c, pv);
    }
    case otFont: {
        TFontImpl* font = GdiTable().GetFont(DWORD(h));
        // Zero-initialised, so the face name below ends with a zero after the copied characters.
        tagLOGFONTW record {};
        record.lfHeight = LONG(font->GetHeight());
        record.lfWidth = LONG(font->GetWidth());
        record.lfEscapement = LONG(font->GetEscapement());
        record.lfOrientation = LONG(font->GetOrientation());
        record.lfWeight = LONG(font->GetWeight());
        record.lfItalic = font->GetItalic();
        record.lfUnderline = font->GetUnderline();
        record.lfStrikeOut = font->GetStrikeOut();
        record.lfCharSet = font->GetCharSet();
        record.lfOutPrecision = font->GetOutPrecision();
        record.lfClipPrecision = font->GetClipPrecision();
        record.lfQuality = font->GetQuality();
        record.lfPitchAndFamily = font->GetPitchAndFamily();
        // At most 31 characters and the zero.
        const rtl::String& name = font->GetFaceName();
        // A 40-character name copies LF_FACESIZE − 1 characters; a shorter one is copied whole.
        const size_t n = std::min<size_t>(name.size(), LF_FACESIZE - 1);
        std::copy_n(name.begin(), n, record.lfFaceName);
        return describe(record, sizeof record, c, pv);
    }
    case otBrush: {
        TBrushImpl* brush = GdiTable().GetBrush(DWORD(h));
        if (!brush->IsGeometricPen()) {
            tagLOGBRUSH record {};
            record.lbStyle = brush->GetlbStyle();
            record.lbColor = COLORREF(brush->GetColor());
            record.lbHatch = UINT_PTR(brush->GetlbHatch());
            return describe(record, sizeof record, c, pv);
        }
        const std::vector<DWORD>& styles = brush->GetStyles();
        // The fixed head up to the style array, plus 4 bytes for each style entry. Three entries
        // make the head plus 12 bytes. The size is the same whether or not a buffer is passed.
        const int size = int(offsetof(tagEXTLOGPEN, elpStyleEntry) + 4 * styles.size());
        if (!pv)
            return size;
        if (c < size)
            return 0;
        tagEXTLOGPEN head {};
        head.elpPenStyle = brush->GetPenStyle();
        head.elpWidth = brush->GetPenWidth();
        head.elpBrushStyle = brush->GetlbStyle();
        head.elpColor = COLORREF(brush->GetColor());
        head.elpHatch = UINT_PTR(brush->GetlbHatch());
        head.elpNumEntries = DWORD(styles.size());
        auto* out = static_cast<uint8_t*>(pv);
        // Only the head up to elpStyleEntry comes from the local struct, so its built-in style
        // slot does not overwrite the entries copied after it.
        std::memcpy(out, &head, offsetof(tagEXTLOGPEN, elpStyleEntry));
        if (!styles.empty())
            std::memcpy(out + offsetof(tagEXTLOGPEN, elpStyleEntry), styles.data(), 4 * styles.size());
        return size;
    }
    case otPen: {
        TBrushImpl* pen = GdiTable().GetPen(DWORD(h));
        tagLOGPEN record {};
        record.lopnStyle = pen->GetPenStyle();
        // Both parts of the width get the pen width.
        record.lopnWidth = { LONG(pen->GetPenWidth()), LONG(pen->GetPenWidth()) };
        record.lopnColor = COLORREF(pen->GetColor());
        return describe(record, sizeof record, c, pv);
    }
    default:
        NotImplemented(u"GetObject");
    }
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    // All-ones is this function's failure value; it cannot be mistaken for a previous alignment
    // flag set.
    if (!canvas)
        return 0xFFFFFFFF;
    const UINT previous = canvas->GetTextAlign();
    canvas->SetTextAlign(align);
    return previous;
}

UINT GetTextAlign(HDC hdc)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    return canvas ? canvas->GetTextAlign() : 0xFFFFFFFF;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return 0xFFFFFFFF;
    const COLORREF previous = canvas->GetTextColor();
    canvas->SetTextColor(color);
    return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    if (!GdiTable().IsDC(DWORD(hdc)))
        return 0xFFFFFFFF;
    // An own device context keeps its own background colour and returns the previous one itself.
    if (GdiTable().GetType(DWORD(hdc)) == otDC2) {
        TDCImpl* dc = GdiTable().GetDC2(DWORD(hdc));
        return dc ? dc->SetBkColor(color) : 0xFFFFFFFF;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return 0xFFFFFFFF;
    const COLORREF previous = canvas->GetBkColor();
    canvas->SetBkColor(color);
    return previous;
}

int SetBkMode(HDC hdc, int mode)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        const int previous = dc->GetBkMode();
        dc->SetBkMode(mode);
        return previous;
    }
    // A handle that is not a canvas device context sets ERROR_INVALID_HANDLE. A canvas device
    // context whose canvas is gone gives 0 without it.
    if (GdiTable().GetType(DWORD(hdc)) != otDC) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return 0;
    const int previous = canvas->GetBkMode();
    canvas->SetBkMode(mode);
    return previous;
}

int GetBkMode(HDC hdc)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    return canvas ? canvas->GetBkMode() : 0;
}

int SetROP2(HDC hdc, int rop2)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    // The canvas's own answer is passed straight through; 0 means the handle has no canvas.
    return canvas ? canvas->SetROP2(rop2) : 0;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* lppoint)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        rtl::TPoint origin;
        dc->GetWindowOrgEx(origin);
        // A null lppoint is allowed: the origin is read but not reported, and the call still
        // succeeds.
        if (lppoint)
            *lppoint = { origin.X, origin.Y };
        return TRUE;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    rtl::TPoint origin;
    canvas->GetWindowOrgEx(origin);
    if (lppoint)
        *lppoint = { origin.X, origin.Y };
    return TRUE;
}

int GetClipBox(HDC hdc, RECT* lprect)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        if (!lprect)
            return ERROR_REGION;
        // The caller's rectangle is passed in as the starting box, and the box that comes back
        // overwrites it. The result is the kind of clip region found.
        rtl::TRect box = RectOf(*lprect);
        const int kind = dc->GetClipBox(box);
        *lprect = ToRECT(box);
        return kind;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !lprect)
        return ERROR_REGION;
    rtl::TRect box = RectOf(*lprect);
    const int kind = canvas->GetClipBox(box);
    *lprect = ToRECT(box);
    return kind;
}

BOOL RectVisible(HDC hdc, const RECT* lprect)
{
    if (!GdiTable().IsDC(DWORD(hdc)))
        return FALSE;
    if (TDCImpl* dc = OwnDCOf(hdc))
        return lprect ? dc->RectVisible(RectOf(*lprect)) : FALSE;
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !canvas->Context() || !lprect)
        return FALSE;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Reads the clip bounds from the canvas's cairo context in user-space units.
    cairo_clip_extents(canvas->Context(), &x1, &y1, &x2, &y2);
    // An unbounded or unreadable clip gives non-finite bounds; that case counts as not visible.
    if (!std::isfinite(y1))
        return FALSE;
    const RECT box { LONG(rtl::Round(x1)), LONG(rtl::Round(y1)), LONG(rtl::Round(x2)), LONG(rtl::Round(y2)) };
    // Strict overlap on both axes, so rectangles that only touch do not meet. A clip of
    // (0,0,10,10) and a rect of (10,0,20,10) give 10 < 10 on x, so the result is FALSE.
    const bool meets = std::max(box.left, lprect->left) < std::min(box.right, lprect->right)
                       && std::max(box.top, lprect->top) < std::min(box.bottom, lprect->bottom);
    return meets ? TRUE : FALSE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas || !lppt)
        return FALSE;
    const rtl::TPoint p = canvas->GetLastPoint();
    *lppt = { p.X, p.Y };
    return TRUE;
}

int DCModeStub(HDC, int)
{
    // Ignores both arguments and always returns 2.
    return 2;
}

int GetDeviceCaps(HDC hdc, int index)
{
    // Any handle without a canvas gives 0 for every index.
    if (!CanvasOf(hdc))
        return 0;
    // The same answers for every canvas: a bitmap, a window and a printer.
    switch (index) {
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case RASTERCAPS: return 0x288D;   // RC_BITBLT, RC_SCALING, RC_BITMAP64, RC_DI_BITMAP, RC_STRETCHBLT, RC_STRETCHDIB
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: NotImplemented(rtl::Format(u"Not implemented: GetDeviceCaps %d", { int32_t(index) }));
    }
}

void FinalizeWindowsDC()
{
    // The shared screen bitmap is dropped; the next GetDC makes a new one.
    screenBitmap.reset();
}

}
