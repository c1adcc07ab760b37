// VLMac.WinInternal.WinDC: the library's own device context (GDI type 1026). TDCImpl
// draws the Win32 GDI calls straight onto a cairo context: that of the bitmap object
// (TBitmapImpl2) selected into it, or one handed over with SelectCGContext. Logical
// units are target pixels; origins and the world transform live in the context's
// transformation matrix, clipping in its graphics state. The class-level part, the stock
// objects, serves every device context of the library.
//
// Sections (each topic has its own .cpp behind this header):
//   [object]  fields, target, attributes, transform, saved states, selection, clipping
//                                                             WinInternal.WinDC.cpp
//   [lines]   pens and brushes, lines, curves, arcs, paths    WinInternal.WinDC.Lines.cpp
//   [shapes]  rectangles, ellipses, fills, pixels, edges, frame controls, block
//             transfers                                       WinInternal.WinDC.Shapes.cpp
//   [text]    metrics and text output                         WinInternal.WinDC.Text.cpp
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/String.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

namespace vlmac {

struct tagXFORM;

// The own device context's exception.
RTL_EXCEPTION_CLASS(EVLMacWinDCNotImplemented, rtl::Exception);

// Stock object ids.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int DC_BRUSH = 18;
constexpr int DC_PEN = 19;
constexpr int STOCK_BITMAP = 21;   // the 1 x 1 default bitmap
constexpr int STOCK_LAST = 21;

// Modes of the own device context (the background modes TRANSPARENT 1 and OPAQUE 2 and
// the region kinds NULLREGION 1 and SIMPLEREGION 2 are in FMXCanvasEx.h).
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;
constexpr int R2_COPYPEN = 13;
constexpr int MWT_IDENTITY = 1;
constexpr int MWT_LEFTMULTIPLY = 2;
constexpr int MWT_RIGHTMULTIPLY = 3;
constexpr int COMPLEXREGION = 3;

// The world transform: single-precision, row vectors (x, y, 1) x M.
struct TMatrix {
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;
};

// The extra state SaveDC keeps beside the context's graphics state.
class TSaveDCData : public rtl::TObject {
    RTL_CLASS(TSaveDCData)
public:
    rtl::TPoint BrushOrigin;
    cairo_t* Context = nullptr;   // the context whose state was saved with it
};

// The base of the own device context; nothing of its own.
class TDCBaseImpl : public rtl::TPersistent {
    RTL_CLASS(TDCBaseImpl, rtl::TPersistent)
};

class TDCImpl : public TDCBaseImpl {
    RTL_CLASS(TDCImpl, TDCBaseImpl)
public:
    // ---- [object] --------------------------------------------------------------------
    // Black pen, white brush, no font, the 1 x 1 stock bitmap as target; OPAQUE on white,
    // black text, R2_COPYPEN, ALTERNATE, counter-clockwise arcs, identity transform.
    TDCImpl();
    // Frees the saved states' data; selected objects and the context stay.
    ~TDCImpl() override;
    TDCImpl(const TDCImpl&) = delete;
    TDCImpl& operator=(const TDCImpl&) = delete;

    // The stock object of the id, made and entered in the GDI table (as a stock object)
    // on its first request: white, black and null brushes (0, 4, 5), the black pen (7),
    // two default fonts (13, 17) and a 1 x 1 bitmap (21). Any other id raises
    // EVLMacWinDCNotImplemented "GetStockObject: <id>".
    static HGDIOBJ GetStockObject(int Index);

    // Draws into the context (not owned; no bitmap selected from now on).
    void SelectCGContext(cairo_t* ACGContext, int32_t Width, int32_t Height, int32_t Scale);
    // Takes the target from the selected TBitmapImpl2 (nothing without one).
    void BindSelectedBitmap();
    cairo_t* CGContext() const { return FCGContext; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Scale() const { return FScale; }

    UINT SetTextAlign(UINT Flags);
    UINT GetTextAlign() const { return FTextAlign; }
    COLORREF SetTextColor(COLORREF Color);
    COLORREF GetTextColor() const { return FcrForegroundClr; }
    COLORREF SetBkColor(COLORREF Color);
    COLORREF GetBkColor() const { return FBkColor; }
    // 1 or 2 only: any other value returns 0 and changes nothing.
    int32_t SetBkMode(int32_t BkMode);
    int32_t GetBkMode() const { return FBkMode; }
    int32_t SetPolyFillMode(int32_t PolyFillMode);
    int32_t GetPolyFillMode() const { return FPolyFillMode; }
    int32_t SetArcDirection(int32_t Direction);
    int32_t GetArcDirection() const { return FArcDirection; }
    // Kept only.
    int32_t SetROP2(int32_t p2);
    int32_t GetROP2() const { return FRop2; }
    int32_t SetStretchBltMode(int32_t StretchMode);
    int32_t GetStretchBltMode() const { return FStretchBltMode; }
    int32_t SetTextCharacterExtra(int32_t CharExtra);
    int32_t GetTextCharacterExtra() const { return FTextCharacterExtra; }
    BOOL GdiFlush();
    // TRUE when the handle is the selected brush; changes nothing.
    BOOL UnrealizeObject(HGDIOBJ hGDIObj);
    // BITSPIXEL 32, PLANES 1, RASTERCAPS 0x288D, LOGPIXELSX/Y 96, SIZEPALETTE 0; other
    // indices raise rtl::ENotImplemented "Not implemented: GetDeviceCaps <index>".
    int32_t GetDeviceCaps(int32_t Index) const;

    // Transform: device = XFORM(p) + viewport origin - window origin.
    void ResetTransform();
    BOOL GetWindowOrgEx(rtl::TPoint& Point) const;
    BOOL SetWindowOrgEx(int32_t X, int32_t Y, rtl::TPoint* APoint);
    BOOL GetViewportOrgEx(rtl::TPoint& APoint) const;
    BOOL SetViewportOrgEx(int32_t X, int32_t Y, rtl::TPoint* APoint);
    // FALSE with the identity without a context.
    BOOL GetWorldTransform(tagXFORM& p2) const;
    // MWT_IDENTITY, MWT_LEFTMULTIPLY (X x world), MWT_RIGHTMULTIPLY (world x X); FALSE
    // for another mode.
    BOOL ModifyWorldTransform(const tagXFORM& p2, int32_t p3);
    BOOL SetBrushOrgEx(int32_t X, int32_t Y, rtl::TPoint* PrevPt);
    BOOL GetBrushOrgEx(rtl::TPoint& lppt) const;
    BOOL GetCurrentPositionEx(rtl::TPoint* Point) const;
    rtl::TPoint GetLastPoint() const { return FLastPoint; }
    // Saves the graphics state (clip, transform, stroke settings) and the brush origin;
    // the new level.
    int32_t SaveDC();
    // A level k > 0 goes back to the state before the k-th save, -n undoes n saves;
    // FALSE for 0 and levels that do not exist.
    BOOL RestoreDC(int32_t SavedDC);
    int32_t SaveLevel() const { return FSaveDCCnt; }

    // The previous handle of the kind: a font, brush, pen (or a brush standing for a
    // pen) or bitmap object (which becomes the target). An invalid handle: 0 with last
    // error and errno 6. Type 0 raises EVLMacWinDCNotImplemented "SelectObject obj = 0",
    // other types "SelectObject".
    HGDIOBJ SelectObject(HGDIOBJ obj);
    // OBJ_PEN, OBJ_BRUSH, OBJ_FONT (0 until a font is selected), OBJ_BITMAP; OBJ_PAL and
    // other codes raise rtl::ENotImplemented.
    HGDIOBJ GetCurrentObject(UINT p2) const;

    // Clipping. Region 0 makes the whole target drawable again; a region narrows the
    // clip to its rectangles. Results are region kinds, 0 for a handle without object.
    int32_t SelectClipRgn(HRGN Region);
    int32_t IntersectClipRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    // NULLREGION leaving Rect as it was for an empty clip, else SIMPLEREGION.
    int32_t GetClipBox(rtl::TRect& Rect) const;
    // Always -1.
    int32_t GetClipRgn(HRGN rgn) const;
    BOOL PtVisible(int32_t X, int32_t Y) const;
    BOOL RectVisible(const rtl::TRect& Rect) const;

    // ---- [lines] ---------------------------------------------------------------------
    BOOL MoveTo(int32_t X, int32_t Y);
    BOOL MoveToEx(int32_t X, int32_t Y, rtl::TPoint* p4);
    BOOL LineTo(int32_t X, int32_t Y);
    BOOL Polyline(const rtl::TPoint* Points, int32_t Count);
    BOOL PolyLineTo(const rtl::TPoint* Points, UINT Count);
    BOOL PolyPolyline(const rtl::TPoint* PointStructs, const DWORD* Points, DWORD p4);
    BOOL Polygon(const rtl::TPoint* Points, int32_t Count);
    BOOL PolyBezier(const rtl::TPoint* Points, UINT Count);
    BOOL PolyBezierTo(const rtl::TPoint* Points, UINT Count);
    BOOL Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY,
        int32_t endX, int32_t endY);
    BOOL ArcTo(int32_t RLeft, int32_t RTop, int32_t RRight, int32_t RBottom, int32_t startX, int32_t startY,
        int32_t endX, int32_t endY);
    BOOL Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    BOOL AngleArc(int32_t CenterX, int32_t CenterY, DWORD dwRadius, float eStartAngle, float eSweepAngle);
    BOOL BeginPath();
    BOOL EndPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();

    // ---- [shapes] --------------------------------------------------------------------
    BOOL Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    BOOL RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    BOOL Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    // 1. A pattern brush tiles its bitmap from the rectangle's corner, within it.
    int32_t FillRect(const rtl::TRect& lprc, HBRUSH Brush);
    int32_t FrameRect(const rtl::TRect& lprc, HBRUSH Brush);
    // A dotted frame by inverting: twice gives the pixels back.
    BOOL DrawFocusRect(const rtl::TRect& lprc);
    // The selected bitmap object's pixel in its own coordinates; without one a 1 x 1
    // fill through the transform. Returns Color.
    COLORREF SetPixel(int32_t X, int32_t Y, COLORREF Color);
    // CLR_INVALID without a bitmap object.
    COLORREF GetPixel(int32_t X, int32_t Y) const;
    // Draws nothing: FALSE.
    BOOL ExtFloodFill(int32_t X, int32_t Y, COLORREF Color, UINT FillType);
    // FALSE for both outer or both inner kinds; flags above BF_RECT other than
    // BF_MIDDLE (which fills the inside with the selected brush) are assertion failures.
    BOOL DrawEdge(rtl::TRect& qrc, UINT edge, UINT grfFlags);
    BOOL DrawFrameControl(rtl::TRect* Rect, UINT uType, UINT uState);
    BOOL BitBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC SrcDC, int32_t XSrc, int32_t YSrc,
        DWORD Rop);
    BOOL StretchBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, TDCImpl* SrcDC, int32_t XSrc,
        int32_t YSrc, int32_t SrcWidth, int32_t SrcHeight, DWORD Rop);
    // Moves the picture in Scroll by (DX, DY), within Clip when given; Update receives
    // and Rgn (a region) is set to the uncovered strips. FALSE with last error and errno
    // 6 when Rgn is not a region.
    BOOL ScrollDC(int32_t DX, int32_t DY, const rtl::TRect& Scroll, const rtl::TRect* Clip, HRGN Rgn,
        rtl::TRect* Update);
    // The drawing context behind a device-context handle of either kind; nil otherwise.
    static cairo_t* GetCGContextOfDC(HDC handle);

    // ---- [text] ----------------------------------------------------------------------
    // Text uses the selected font, or the system font while none is selected.
    BOOL GetTextExtentPoint(rtl::StringView Str, rtl::TSize& Size) const;
    BOOL GetTextExtentPoint32(rtl::StringView Str, rtl::TSize& Size) const;
    BOOL GetTextExtentPoint32F(rtl::StringView Str, rtl::TSizeF& Size) const;
    BOOL GetTextExtentExPoint(rtl::StringView AText, int32_t nMaxExtent, int32_t* lpnFit, int32_t* alpDX,
        rtl::TSize& lpSize) const;
    BOOL GetTextMetrics(tagTEXTMETRICW& TM) const;
    // The bytes needed (bufsize 0 or no buffer), written, or 0 / bufsize for a buffer too
    // small: the 232-byte record, then family, face, style and full name.
    UINT GetOutlineTextMetrics(UINT bufsize, void* otm) const;
    int32_t DrawText(rtl::StringView AText, rtl::TRect& lpRect, UINT uFormat);
    int32_t DrawTextEx(rtl::StringView AText, rtl::TRect& lpRect, UINT dwDTFormat, const void* DTParams);
    BOOL TextOutW(int32_t X, int32_t Y, LPCWSTR Str, int32_t Count);
    BOOL ExtTextOutW(int32_t X, int32_t Y, UINT Options, const rtl::TRect* Rect, LPCWSTR Str, UINT Count,
        const int32_t* Dx);
    BOOL pExtTextOut(int32_t X, int32_t Y, UINT Options, const rtl::TRect* Rect, LPCWSTR Str, UINT Count,
        const int32_t* Dx);
    // Removes '&' hotkey markers ("&&" leaves one).
    static rtl::String RemoveHotkeyPrefixes(rtl::StringView text);

protected:
    // cairo is top-down already: nothing to flip.
    virtual void ApplyFlip();
    virtual rtl::TPoint GetFlipOffset() const;

private:
    friend class TDCPathGuard;
    // Stroke and fill settings from the selected pen and brush. A pen handle of another
    // kind is an assertion failure.
    void ApplyPen();
    void ApplyBrushFill();
    void strokeCurrent();
    void fillCurrent(bool preserve);
    // Adds nothing more inside a path bracket; else strokes, or fills and strokes.
    void DrawPathWithMode(bool fill);
    void addCurves(const rtl::TPoint* points, UINT count);
    void FillRectWithColor(double left, double top, double right, double bottom, COLORREF color);
    // An elliptical arc as a circle under a scaling transform; the current point after it.
    void addEllipticArc(double left, double top, double right, double bottom, int32_t startX, int32_t startY,
        int32_t endX, int32_t endY, bool counterClockwiseOnScreen);
    void edgeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color);
    void drawBorder(int32_t L, int32_t T, int32_t R, int32_t B, COLORREF first, COLORREF second, UINT sides);
    void DrawArrow(int32_t direction, const rtl::TPoint& P, int32_t size);
    // The font text operations use.
    HFONT textFont() const;
    void fillBackground(double left, double top, double right, double bottom);
    // Selects the bitmap of the handle (0: none), telling the old and the new bitmap.
    void setSelectedBitmap(HGDIOBJ handle);

    rtl::TPoint FLastPoint;
    int32_t FBkMode = 2;   // OPAQUE
    UINT FTextAlign = 0;
    bool FMonochrome = false;
    COLORREF FBkColor = 0xFFFFFF;
    COLORREF FcrForegroundClr = 0;
    rtl::TPoint FBrushOrigin;
    rtl::TPoint FWindowOrg;
    rtl::TPoint FViewPortOrg;
    TMatrix FXForm;
    HGDIOBJ FHPen = 0;
    HGDIOBJ FHBrush = 0;
    HGDIOBJ FHFont = 0;
    HGDIOBJ FHBitmap = 0;
    int32_t FTextCharacterExtra = 0;
    int32_t FPolyFillMode = ALTERNATE;
    bool FPathDrawing = false;
    int32_t FArcDirection = AD_COUNTERCLOCKWISE;
    cairo_t* FCGContext = nullptr;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FScale = 1;
    int32_t FRop2 = R2_COPYPEN;
    int32_t FStretchBltMode = 1;
    int32_t FSaveDCCnt = 0;
    std::vector<std::unique_ptr<TSaveDCData>> FSaveDCData;
    // The colours ApplyPen and ApplyBrushFill chose: cairo has one source for both.
    double FStrokeColor[4] = { 0, 0, 0, 1 };
    double FFillColor[4] = { 1, 1, 1, 1 };
};

// The own device context behind a handle of type 1026; nil for any other handle (no
// assertion).
TDCImpl* OwnDCOf(HDC handle);

// Program end: deletes every stock object, the stock entries included.
void FinalizeWinDC();

}
