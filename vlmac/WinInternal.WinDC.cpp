// VLMac.WinInternal.WinDC [object]: the stock objects, the own device context's fields,
// target, attributes, transform, saved states, object selection and clipping.
#include "vlmac/WinInternal.WinDC.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.Matrix.h"
#include "vlmac/WinInternal.WinDC.Private.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinRegions.h"
#include "vlmac/Windows.h"

#include "platform/quartz/BitmapContext.h"

#include <array>
#include <cerrno>
#include <cmath>

namespace vlmac {

namespace {

// Indexed by the stock id; only the ids GetStockObject knows are ever filled.
std::array<HGDIOBJ, STOCK_LAST + 1> stockObjects {};

// A new stock object of the id and its table type; null for an id that has none.
std::unique_ptr<rtl::TObject> makeStockObject(int index, WORD& type)
{
    switch (index) {
    case WHITE_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0xFFFFFF, 0, BS_SOLID);
    case BLACK_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0, 0, BS_SOLID);
    case NULL_BRUSH:
        type = otBrush;
        return std::make_unique<TBrushImplStock>(0xFF00FF, 0, BS_NULL);
    case BLACK_PEN:
        type = otPen;
        return std::make_unique<TPenImplStock>(0, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
        type = otFont;
        return std::make_unique<TFontImpl>();
    case STOCK_BITMAP:
        type = otBitmap2;
        // 1 x 1 at one bit per pixel: a row of 4 bytes holds the one 32-bit pixel.
        return TBitmapImpl2::CreateBitmap({ 1, 1, 1, 1, 1, 1, nullptr });
    default:
        return nullptr;
    }
}

T2DMatrix toMatrix(const TMatrix& m)
{
    return MakeMatrix(m.m11, m.m12, m.m13, m.m21, m.m22, m.m23, m.m31, m.m32, m.m33);
}

TMatrix toSingle(const T2DMatrix& m)
{
    return { float(m._11), float(m._12), float(m._13), float(m._21), float(m._22), float(m._23), float(m._31),
        float(m._32), float(m._33) };
}

// The clip's bounds in logical units; false for an empty clip.
bool clipBounds(cairo_t* context, double& x1, double& y1, double& x2, double& y2)
{
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    return std::isfinite(y1) && x2 > x1 && y2 > y1;
}

}

namespace windc {

void FailInvalidHandle()
{
    errno = int(ERROR_INVALID_HANDLE);
    SetLastError(ERROR_INVALID_HANDLE);
}

}

HGDIOBJ TDCImpl::GetStockObject(int Index)
{
    // A cached handle answers at once; any id that has no case in makeStockObject throws just
    // below, so only known ids, all within the table, reach the store further on.
    if (Index >= 0 && Index <= STOCK_LAST && stockObjects[size_t(Index)] != 0)
        return stockObjects[size_t(Index)];
    WORD type = 0;
    std::unique_ptr<rtl::TObject> object = makeStockObject(Index, type);
    if (!object)
        throw EVLMacWinDCNotImplemented(u"GetStockObject: " + rtl::IntToStr(Index));
    // The final true enters the object as a stock object, which FinalizeWinDC later deletes with
    // the call that also removes stock entries.
    const HGDIOBJ handle = GdiTable().CreateHandle(type, std::move(object), nullptr, true);
    stockObjects[size_t(Index)] = handle;
    return handle;
}

void FinalizeWinDC()
{
    // Each filled slot is deleted and reset to 0, so a later GetStockObject call builds a fresh
    // object instead of returning a dead handle.
    for (HGDIOBJ& handle : stockObjects) {
        if (handle != 0)
            GdiTable().DeleteHandleIncludingStockObjects(static_cast<DWORD>(handle));
        handle = 0;
    }
}

TDCImpl* OwnDCOf(HDC handle)
{
    // The type is checked before GetDC2 is called, so a handle of any other kind yields nullptr.
    return GdiTable().GetType(DWORD(handle)) == otDC2 ? GdiTable().GetDC2(DWORD(handle)) : nullptr;
}

// ---- object and target -------------------------------------------------------------

namespace {

// The bitmap object behind a handle, or nullptr.
TBitmapImpl2* bitmapObjectOf(HGDIOBJ handle)
{
    // Handle 0 stops before any table lookup.
    return handle && GdiTable().GetType(DWORD(handle)) == otBitmap2 ? GdiTable().GetBitmap2(DWORD(handle)) : nullptr;
}

}

TDCImpl::TDCImpl()
{
    // Only pen and brush are set; FHFont stays 0, which text code treats as "use the system font".
    FHPen = GetStockObject(BLACK_PEN);
    FHBrush = GetStockObject(WHITE_BRUSH);
    // Selecting, then binding, makes the stock bitmap's cairo context the first target and applies
    // the transform to it.
    setSelectedBitmap(GetStockObject(STOCK_BITMAP));
    BindSelectedBitmap();
}

TDCImpl::~TDCImpl()
{
    // Tells the bound bitmap it is deselected; the saved cairo states are dropped, not restored.
    setSelectedBitmap(0);
    FSaveDCData.clear();
}

void TDCImpl::setSelectedBitmap(HGDIOBJ handle)
{
    // The old bitmap is deselected before the new one is selected, so reselecting the same handle
    // gives a Deselected then a Selected call.
    if (TBitmapImpl2* previous = bitmapObjectOf(FHBitmap))
        previous->Deselected();
    FHBitmap = handle;
    if (TBitmapImpl2* bitmap = bitmapObjectOf(handle))
        bitmap->Selected();
}

void TDCImpl::SelectCGContext(cairo_t* ACGContext, int32_t Width, int32_t Height, int32_t Scale)
{
    // After this, FHBitmap is 0 and the context is borrowed; ResetTransform reapplies origins and
    // world transform to the new target.
    setSelectedBitmap(0);
    FCGContext = ACGContext;
    FWidth = Width;
    FHeight = Height;
    FScale = Scale;
    ResetTransform();
}

void TDCImpl::BindSelectedBitmap()
{
    if (FHBitmap == 0)
        return;
    // No type check here; a handle whose lookup gives no bitmap leaves the current target
    // untouched.
    TBitmapImpl2* bitmap = GdiTable().GetBitmap2(DWORD(FHBitmap));
    if (!bitmap)
        return;
    FCGContext = bitmap->Context().Context();
    FScale = bitmap->GetScale();
    FWidth = bitmap->GetWidth();
    FHeight = bitmap->GetHeight();
    ResetTransform();
}

void TDCImpl::ApplyFlip() { }

rtl::TPoint TDCImpl::GetFlipOffset() const
{
    // Height in device pixels, e.g. height 100 at scale 2 gives (0, 200).
    return { 0, FHeight * FScale };
}

// ---- attributes --------------------------------------------------------------------

UINT TDCImpl::SetTextAlign(UINT Flags)
{
    const UINT previous = FTextAlign;
    FTextAlign = Flags;
    return previous;
}

COLORREF TDCImpl::SetTextColor(COLORREF Color)
{
    const COLORREF previous = FcrForegroundClr;
    FcrForegroundClr = Color;
    return previous;
}

COLORREF TDCImpl::SetBkColor(COLORREF Color)
{
    const COLORREF previous = FBkColor;
    FBkColor = Color;
    return previous;
}

namespace {

// Stores a mode of 1 or 2 and answers the previous one; 0 for any other value.
int32_t setOneOrTwo(int32_t& field, int32_t value)
{
    // For example SetBkMode(3) returns 0 and leaves the mode unchanged.
    if (value != 1 && value != 2)
        return 0;
    const int32_t previous = field;
    field = value;
    return previous;
}

int32_t exchange(int32_t& field, int32_t value)
{
    // Stores any value unchecked and returns the old one.
    const int32_t previous = field;
    field = value;
    return previous;
}

}

int32_t TDCImpl::SetBkMode(int32_t BkMode)
{
    return setOneOrTwo(FBkMode, BkMode);
}

int32_t TDCImpl::SetPolyFillMode(int32_t PolyFillMode)
{
    return setOneOrTwo(FPolyFillMode, PolyFillMode);
}

int32_t TDCImpl::SetArcDirection(int32_t Direction)
{
    return setOneOrTwo(FArcDirection, Direction);
}

int32_t TDCImpl::SetROP2(int32_t p2)
{
    return exchange(FRop2, p2);
}

int32_t TDCImpl::SetStretchBltMode(int32_t StretchMode)
{
    return exchange(FStretchBltMode, StretchMode);
}

int32_t TDCImpl::SetTextCharacterExtra(int32_t CharExtra)
{
    return exchange(FTextCharacterExtra, CharExtra);
}

BOOL TDCImpl::GdiFlush()
{
    // With no context there is nothing to flush; the result is TRUE either way.
    if (FCGContext)
        cairo_surface_flush(cairo_get_target(FCGContext));
    return TRUE;
}

BOOL TDCImpl::UnrealizeObject(HGDIOBJ hGDIObj)
{
    // Only compares the handle with the selected brush; no brush state is touched.
    return hGDIObj == FHBrush ? TRUE : FALSE;
}

int32_t TDCImpl::GetDeviceCaps(int32_t Index) const
{
    switch (Index) {
    case 12: return 32;        // BITSPIXEL
    case 14: return 1;         // PLANES
    case 38: return 0x288D;    // RASTERCAPS: RC_BITBLT, RC_SCALING, RC_BITMAP64, RC_DI_BITMAP,
                               // RC_STRETCHBLT, RC_STRETCHDIB
    case 88:                   // LOGPIXELSX
    case 90: return 96;        // LOGPIXELSY
    case 104: return 0;        // SIZEPALETTE
    default: throw rtl::ENotImplemented(rtl::Format(u"Not implemented: GetDeviceCaps %d", { Index }));
    }
}

// ---- transform ---------------------------------------------------------------------

void TDCImpl::ResetTransform()
{
    if (!FCGContext)
        return;
    // Without a target the origins and world transform stay in the fields and are applied when a
    // context is bound.
    cairo_identity_matrix(FCGContext);
    ApplyFlip();
    // cairo composes these in user space, so device = world(p) + viewport origin - window origin;
    // e.g. window origin (10, 0) maps logical (10, 5) to device (0, 5).
    if (FWindowOrg.X != 0 || FWindowOrg.Y != 0)
        cairo_translate(FCGContext, -double(FWindowOrg.X), -double(FWindowOrg.Y));
    if (FViewPortOrg.X != 0 || FViewPortOrg.Y != 0)
        cairo_translate(FCGContext, FViewPortOrg.X, FViewPortOrg.Y);
    cairo_matrix_t world;
    // Row-vector mapping: x' = m11 x + m21 y + m31, y' = m12 x + m22 y + m32, matching cairo's xx,
    // yx, xy, yy, x0, y0 order; m13, m23 and m33 are dropped.
    cairo_matrix_init(&world, FXForm.m11, FXForm.m12, FXForm.m21, FXForm.m22, FXForm.m31, FXForm.m32);
    // A singular world transform would put the context into a lasting error state:
    // drawing then goes on without it.
    cairo_matrix_t probe = world;
    // The inversion runs on a copy; for example m11 = m22 = 0 fails it, and drawing proceeds with
    // origins only.
    if (cairo_matrix_invert(&probe) == CAIRO_STATUS_SUCCESS)
        cairo_transform(FCGContext, &world);
}

BOOL TDCImpl::GetWindowOrgEx(rtl::TPoint& Point) const
{
    Point = FWindowOrg;
    return TRUE;
}

BOOL TDCImpl::SetWindowOrgEx(int32_t X, int32_t Y, rtl::TPoint* APoint)
{
    if (APoint)
        *APoint = FWindowOrg;
    // The previous origin is written out before being overwritten; ResetTransform then rebuilds
    // the whole matrix, discarding any transform set directly on the context.
    FWindowOrg = { X, Y };
    ResetTransform();
    return TRUE;
}

BOOL TDCImpl::GetViewportOrgEx(rtl::TPoint& APoint) const
{
    APoint = FViewPortOrg;
    return TRUE;
}

BOOL TDCImpl::SetViewportOrgEx(int32_t X, int32_t Y, rtl::TPoint* APoint)
{
    if (APoint)
        *APoint = FViewPortOrg;
    FViewPortOrg = { X, Y };
    ResetTransform();
    return TRUE;
}

BOOL TDCImpl::GetWorldTransform(tagXFORM& p2) const
{
    if (!FCGContext) {
        p2 = { 1, 0, 0, 1, 0, 0 };
        return FALSE;
    }
    // Without a context the stored FXForm is ignored and identity is reported.
    p2 = { FXForm.m11, FXForm.m12, FXForm.m21, FXForm.m22, FXForm.m31, FXForm.m32 };
    return TRUE;
}

BOOL TDCImpl::ModifyWorldTransform(const tagXFORM& p2, int32_t p3)
{
    const T2DMatrix x = XFormToMatrix(p2);
    switch (p3) {
    // Value-initialising gives the identity through the member defaults.
    case MWT_IDENTITY: FXForm = {}; break;
    // With row vectors X x world applies X first, e.g. X a translation by (5, 0) and world a scale
    // by 2 shift a point by 10 device units.
    case MWT_LEFTMULTIPLY: FXForm = toSingle(MultiplyMatrix(x, toMatrix(FXForm))); break;
    case MWT_RIGHTMULTIPLY: FXForm = toSingle(MultiplyMatrix(toMatrix(FXForm), x)); break;
    // An unknown mode returns FALSE before ResetTransform, leaving everything as it was.
    default: return FALSE;
    }
    ResetTransform();
    return TRUE;
}

BOOL TDCImpl::SetBrushOrgEx(int32_t X, int32_t Y, rtl::TPoint* PrevPt)
{
    if (PrevPt)
        *PrevPt = FBrushOrigin;
    // Only stored; SaveDC and RestoreDC carry it along.
    FBrushOrigin = { X, Y };
    return TRUE;
}

BOOL TDCImpl::GetBrushOrgEx(rtl::TPoint& lppt) const
{
    lppt = FBrushOrigin;
    return TRUE;
}

BOOL TDCImpl::GetCurrentPositionEx(rtl::TPoint* Point) const
{
    if (!Point)
        return FALSE;
    *Point = FLastPoint;
    return TRUE;
}

int32_t TDCImpl::SaveDC()
{
    if (FCGContext)
        cairo_save(FCGContext);
    // A record is pushed even without a context; its null Context keeps RestoreDC from calling
    // cairo_restore for it.
    auto data = std::make_unique<TSaveDCData>();
    data->BrushOrigin = FBrushOrigin;
    data->Context = FCGContext;
    FSaveDCData.push_back(std::move(data));
    // The level is the count after the push, so the first save returns 1.
    return ++FSaveDCCnt;
}

BOOL TDCImpl::RestoreDC(int32_t SavedDC)
{
    int64_t n = 0;
    if (SavedDC == 0)
        return FALSE;
    if (SavedDC > 0) {
        // For a positive level k the pops go back to before the k-th save: count 3, k 2 gives n 2,
        // leaving level 1; k above the count gives n <= 0 and FALSE.
        n = int64_t(FSaveDCCnt) - SavedDC + 1;
        if (n <= 0)
            return FALSE;
    } else {
        // A negative value undoes that many saves; asking for more than exist fails without
        // popping any.
        n = -int64_t(SavedDC);
        if (n > FSaveDCCnt)
            return FALSE;
    }
    for (int64_t i = 0; i < n; ++i) {
        std::unique_ptr<TSaveDCData> data = std::move(FSaveDCData.back());
        FSaveDCData.pop_back();
        // A state saved on another target stays there: restoring a context that has no
        // saved state would leave it unusable.
        if (data->Context && data->Context == FCGContext)
            cairo_restore(FCGContext);
        // Records pop newest first, so the brush origin of the oldest popped record is the one
        // left.
        FBrushOrigin = data->BrushOrigin;
        --FSaveDCCnt;
    }
    return TRUE;
}

// ---- selection ---------------------------------------------------------------------

HGDIOBJ TDCImpl::SelectObject(HGDIOBJ obj)
{
    TGdiTable& table = GdiTable();
    // An invalid handle sets errno and last error via FailInvalidHandle and returns 0.
    if (!table.IsHandleValid(DWORD(obj))) {
        windc::FailInvalidHandle();
        return 0;
    }
    HGDIOBJ previous = 0;
    switch (table.GetType(DWORD(obj))) {
    case otFont:
        previous = FHFont;
        FHFont = obj;
        return previous;
    case otBrush:
        // A brush handle is expected to have a brush object here; the geometric-pen test decides
        // whether it replaces the brush or the pen.
        if (!table.GetBrush(DWORD(obj))->IsGeometricPen()) {
            previous = FHBrush;
            FHBrush = obj;
            return previous;
        }
        [[fallthrough]];   // a brush standing for a pen is selected as the pen
    case otPen:
        previous = FHPen;
        FHPen = obj;
        return previous;
    case otBitmap2:
        previous = FHBitmap;
        // The previous handle is taken before the switch; binding then swaps the cairo context and
        // resets the transform to the new bitmap.
        setSelectedBitmap(obj);
        BindSelectedBitmap();
        return previous;
    case 0:
        throw EVLMacWinDCNotImplemented(u"SelectObject obj = 0");
    default:
        throw EVLMacWinDCNotImplemented(u"SelectObject");
    }
}

HGDIOBJ TDCImpl::GetCurrentObject(UINT p2) const
{
    switch (p2) {
    // The numeric codes are the OBJ_ kinds named beside them; palettes and anything else throw.
    case 1: return FHPen;      // OBJ_PEN
    case 2: return FHBrush;    // OBJ_BRUSH
    case 6: return FHFont;     // OBJ_FONT
    case 7: return FHBitmap;   // OBJ_BITMAP
    case 5: throw rtl::ENotImplemented(u"GetCurrentObject(..., OBJ_PAL");
    default: throw rtl::ENotImplemented(u"GetCurrentObject: p2");
    }
}

// ---- clipping ----------------------------------------------------------------------

int32_t TDCImpl::SelectClipRgn(HRGN Region)
{
    if (!FCGContext)
        return ERROR_REGION;
    windc::TPathKeeper keeper(FCGContext);
    if (Region == 0) {
        // The whole target, whatever the clip was.
        cairo_reset_clip(FCGContext);
        cairo_matrix_t matrix;
        cairo_get_matrix(FCGContext, &matrix);
        cairo_identity_matrix(FCGContext);
        cairo_rectangle(FCGContext, 0, 0, double(FWidth) * FScale, double(FHeight) * FScale);
        cairo_clip(FCGContext);
        cairo_set_matrix(FCGContext, &matrix);
        return NULLREGION;
    }
    TWinRegion* region = GdiTable().GetRegion(DWORD(Region));
    if (!region)
        return ERROR_REGION;
    // The union of the rectangles: overlaps must not cancel each other out.
    cairo_set_fill_rule(FCGContext, CAIRO_FILL_RULE_WINDING);
    for (const rtl::TRect& r : region->Rectangles())
        cairo_rectangle(FCGContext, r.Left, r.Top, double(r.Right) - r.Left, double(r.Bottom) - r.Top);
    cairo_clip(FCGContext);
    return region->RegionComplexity();
}

int32_t TDCImpl::IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    if (!FCGContext)
        return ERROR_REGION;
    {
        windc::TPathKeeper keeper(FCGContext);
        // Width and height are formed in double so X2 - X1 cannot overflow int32.
        cairo_rectangle(FCGContext, X1, Y1, double(X2) - X1, double(Y2) - Y1);
        cairo_clip(FCGContext);
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(FCGContext, &x1, &y1, &x2, &y2);
    // A width or height under 1e-12 counts as empty, giving NULLREGION; any other result is
    // reported as one rectangle.
    return std::fabs(x2 - x1) < 1e-12 || std::fabs(y2 - y1) < 1e-12 ? NULLREGION : SIMPLEREGION;
}

int32_t TDCImpl::GetClipBox(rtl::TRect& Rect) const
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!FCGContext || !clipBounds(FCGContext, x1, y1, x2, y2))
        return NULLREGION;
    // Each bound is rounded to the nearest integer; on an empty clip Rect is left untouched.
    Rect = { RoundToInt32(x1), RoundToInt32(y1), RoundToInt32(x2), RoundToInt32(y2) };
    return SIMPLEREGION;
}

int32_t TDCImpl::GetClipRgn(HRGN) const
{
    return -1;
}

BOOL TDCImpl::PtVisible(int32_t X, int32_t Y) const
{
    rtl::TRect box;
    if (GetClipBox(box) != SIMPLEREGION)
        return FALSE;
    // Only the bounding box is tested, with right and bottom exclusive: box (0, 0, 10, 10) reports
    // X = 10 as not visible.
    return box.Left <= X && X < box.Right && box.Top <= Y && Y < box.Bottom ? TRUE : FALSE;
}

BOOL TDCImpl::RectVisible(const rtl::TRect& Rect) const
{
    rtl::TRect box;
    if (GetClipBox(box) != SIMPLEREGION)
        return FALSE;
    // Strict comparisons mean rectangles that only share an edge do not meet, e.g. box right 10
    // and Rect left 10.
    const bool meets = std::max(box.Left, Rect.Left) < std::min(box.Right, Rect.Right)
                       && std::max(box.Top, Rect.Top) < std::min(box.Bottom, Rect.Bottom);
    return meets ? TRUE : FALSE;
}

}
