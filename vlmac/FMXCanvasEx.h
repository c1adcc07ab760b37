// VLMac.FMXCanvasEx: the library's canvas class. Every canvas the platform makes for a
// window or a bitmap is a TCanvasQuartzEx (the class is registered with the platform's
// canvas manager at start-up), and it doubles as the object behind every canvas
// device-context handle (GDI table type 1): it carries the Windows-style DC state beside
// the platform canvas state and keeps the two in step before drawing.
//
// Sections:
//   [canvas]  the class: construction, handle, state, pixels          FMXCanvasEx.cpp
//   [drawing] lines, frames, fills and text output                    FMXCanvasEx.Drawing.cpp
//   [state]   selection of the VCL-style objects, pen/brush/font translation  FMXCanvasEx.cpp
//   [locking] LockCanvas / UnlockCanvas                               FMXCanvasEx.cpp
//   [unit]    start-up and shut-down of the unit                      FMXCanvasEx.cpp
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/rtl/Events.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.h"

#include <memory>
#include <mutex>
#include <vector>

namespace vlmac {

class TBitmap;
class TFont;
class TPen;
class TKWBrush;
struct tagTEXTMETRICW;
struct _OUTLINETEXTMETRICW;

// The assertion texts of drawing without an open scene: the canvas's own drawing, and
// the device-context functions that draw on a canvas's context.
constexpr rtl::StringView kMissingScene = u"Missing call to BeginScene";
constexpr rtl::StringView kMissingSceneOrContext
    = u"Missing call to BeginScene or superfluous FContext in TCanvasQuartzEx";

// Which of the canvas's VCL-style attributes are selected into its device context.
enum TCanvasStates : uint8_t {
    csHandleValid = 1,
    csFontValid = 2,
    csPenValid = 4,
    csBrushValid = 8,
};
using TCanvasState = uint8_t;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// A rectangle of a drawing context: origin and size.
struct CGRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};

// A colour of a drawing context in the device RGB space: red, green, blue and alpha
// from 0 to 1.
struct CGColor {
    double Red = 0;
    double Green = 0;
    double Blue = 0;
    double Alpha = 1;
    friend bool operator==(const CGColor&, const CGColor&) = default;
};

// ---- [canvas] -------------------------------------------------------------------------

class TCanvasImpl;

class TCanvasQuartzEx : public fmx::TCanvas, public ISelfEnteredObject {
    RTL_CLASS(TCanvasQuartzEx)
public:
    // A canvas without a context yet (what the platform makes for a window).
    TCanvasQuartzEx(int width, int height);
    // CreateFromContext: a canvas on an existing context (a reference is taken).
    TCanvasQuartzEx(cairo_t* context, int width, int height);
    // Frees the owned bitmap, lets its handle go from the table (unless the table is
    // freeing it), frees the VCL-style brush, pen and font.
    ~TCanvasQuartzEx() override;

    // Sets the canvas up again on another context: the platform stroke, fill, font and
    // saved states start afresh.
    void ReplaceContext(cairo_t* context, int width, int height);
    // Raises EVLMACNotImplemented "ReplacedHBitmapHandle": a bitmap cannot be exchanged
    // under a canvas.
    [[noreturn]] void ReplaceHBitmapHandle(HBITMAP handle);

    // The device-context handle; the first call enters the canvas in the GDI table
    // (type 1, owned by whoever made the canvas). 0 when the table is full (tried again
    // on the next call).
    HDC Handle();
    // The handle entered so far, 0 when none.
    HDC HandleIfEntered() const { return FDC; }
    // The table let the handle go: it is forgotten (the next Handle enters again).
    void HandleReleased(DWORD handle) override;

    // Selected objects; while none is selected, the stock black pen (7), black brush
    // (4) and system font (13).
    HGDIOBJ GetHPen() const;
    HGDIOBJ GetHBrush() const;
    HGDIOBJ GetHFont() const;
    void SetHPen(HGDIOBJ value) { FHPen = value; }
    void SetHBrush(HGDIOBJ value) { FHBrush = value; }
    void SetHFont(HGDIOBJ value) { FHFont = value; }

    int32_t GetBkMode() const { return FBkMode; }
    void SetBkMode(int32_t value) { FBkMode = value; }
    uint32_t GetTextAlign() const { return FTextAlign; }
    void SetTextAlign(uint32_t value) { FTextAlign = value; }
    bool GetMonochrome() const { return FMonochrome; }
    void SetMonochrome(bool value) { FMonochrome = value; }
    COLORREF GetBkColor() const { return FcrBackgroundClr; }
    void SetBkColor(COLORREF value) { FcrBackgroundClr = value; }
    COLORREF GetTextColor() const { return FcrForegroundClr; }
    void SetTextColor(COLORREF value) { FcrForegroundClr = value; }
    int32_t GetTextCharacterExtra() const { return FTextCharacterExtra; }
    void SetTextCharacterExtra(int32_t value) { FTextCharacterExtra = value; }
    const std::vector<rtl::TRect>& GetClipRects() const { return FClipRects; }
    // Keeps the rectangles and clips the canvas's context to them, within the clip it
    // has (a paint's, say): they narrow it, never widen it.
    void SetClipRects(const std::vector<rtl::TRect>& value);
    // The drawing context while a scene is open, else null.
    cairo_t* CGContext() const { return BeginSceneCount() > 0 ? Context() : nullptr; }

    rtl::TNotifyEvent OnChange;
    rtl::TNotifyEvent OnChanging;
    virtual void Changed();
    virtual void Changing();

    // Pen position, kept at pixel centres.
    virtual void MoveTo(int32_t X, int32_t Y);
    rtl::TPoint GetLastPoint() const;
    rtl::TPoint GetCurrentPosition() const { return GetLastPoint(); }
    void GetBrushOrgEx(rtl::TPoint& point) const { point = FBrushOrigin; }
    // Keeps the origin only; the previous one goes through `previous` when given.
    void SetBrushOrgEx(int32_t X, int32_t Y, rtl::TPoint* previous);
    // Always (0, 0).
    void GetWindowOrgEx(rtl::TPoint& point) const { point = FWindowOrg; }
    // The mode is not kept; 0.
    int32_t SetROP2(int32_t mode);
    // Returns the previous direction (0 at first).
    int32_t SetArcDirection(int32_t direction);
    // Draws nothing: false.
    bool Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    // NULLREGION (rectangle untouched) when the context has no finite clip or no
    // context; else SIMPLEREGION with the rounded clip extents.
    int32_t GetClipBox(rtl::TRect& rect) const;
    // Pixels of a bitmap canvas: GetPixel gives CLR_INVALID (-1) on another canvas and
    // outside the bitmap; GetPixelAlphaC raises "Canvas is not a Bitmap Canvas." there.
    TColor GetPixel(int32_t X, int32_t Y) const;
    TAlphaColor GetPixelAlphaC(int32_t X, int32_t Y) const;
    void SetPixel(int32_t X, int32_t Y, TColor color);
    void SetPixelAlphaC(int32_t X, int32_t Y, TAlphaColor color);
    // Not supported by this canvas: the abstract-call error.
    [[noreturn]] virtual void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
        int32_t X4, int32_t Y4);
    [[noreturn]] virtual void MaskBlt();

    // [drawing] Lines, frames, fills and text in the DC's pen, brush, font and colours.
    // Lines run through pixel centres and frames lie half a pixel inside their
    // rectangle, so one-pixel lines cover whole pixels. The members that draw with the
    // pen or the font assert an open scene ("Missing call to BeginScene").
    // A line from the pen position to (X, Y), which becomes the pen position.
    virtual void LineTo(int32_t X, int32_t Y);
    // A one-pixel frame in the selected brush's colour.
    void FrameRect(const rtl::TRect& rect);
    // A frame with a stroke of another pen; nothing changes in the canvas's state.
    void FrameRect(const rtl::TRect& rect, const fmx::TStrokeBrush& pen);
    // Filled with the brush, framed with the pen; a dashed pen in OPAQUE mode shows the
    // background colour in its gaps.
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    void Rectangle(const rtl::TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // A solid fill straight on the context; nothing outside a scene.
    void FillRect2(const rtl::TRectF& rect, TAlphaColor color);
    // A fill in the native colour straight on the context; nothing outside a scene.
    void FillRectNS(const rtl::TRect& rect, const native::TRGBAColor& color);
    // Clears the rectangle to transparent, then fills it with the colour (nothing
    // outside a scene): a colour with alpha below 255 leaves it partly transparent.
    void ClearRect(const rtl::TRectF& rect, TAlphaColor color);
    using fmx::TCanvas::ClearRect;
    // Text at (X, Y) by the DC's text alignment, background and text colour.
    void TextOut(float X, float Y, rtl::StringView text);
    // Text aligned in the rectangle, clipped to it unless the font is rotated. Opacity
    // and flags are not used; an alignment outside the three raises "unknown TextAlign".
    virtual void FillText(const rtl::TRect& rect, rtl::StringView text, bool wordWrap, float opacity, TColor color,
        uint32_t flags, TTextAlign horizontal, TTextAlign vertical);
    // Text with its line box's top-left corner at (X, Y), clipped to the rectangle.
    virtual void FillText(int32_t X, int32_t Y, const rtl::TRect& clip, rtl::StringView text, float opacity,
        TColor color);

    // Text measuring with the font selected into the device context.
    rtl::TSize GetTextExtentPoint32(rtl::StringView text);
    rtl::TSizeF GetTextExtentPoint32F(rtl::StringView text);
    // Always true.
    bool GetTextMetrics(tagTEXTMETRICW& metrics);
    // Fills the text metrics and the outline metrics the layout knows; otmSize and the
    // name offsets keep what the caller put there. Always true.
    bool GetOutlineTextMetrics(_OUTLINETEXTMETRICW& metrics);

    // [state] Makes the listed parts of the DC state valid: selects the canvas's own
    // font, pen and brush where their part is not valid yet, then rebuilds the platform
    // stroke, fill and font from the selected GDI objects for every part asked for.
    void RequiredState(TCanvasState ReqState);
    TCanvasState GetState() const { return State; }
    // SelectObject put a GDI object of that part into the device context: the next
    // drawing uses it, until the canvas's own object of the part changes.
    void ObjectSelected(TCanvasState part) { State |= part; }

    // The canvas's VCL-style brush, pen and font: made on the first call with the
    // canvas's change handler as OnChange, owned by the canvas.
    TKWBrush& VCLBrush();
    TPen& VCLPen();
    TFont& VCLFont();
    // Select the canvas's VCL-style font, pen or brush into its device context.
    void SelectCanvasFont();
    void SelectCanvasPen();
    void SelectCanvasBrush();
    // Change handlers of the VCL-style objects: the part is no longer valid; the font's
    // also puts the stock font into the device context while the part was valid.
    void BrushChanged(rtl::TObject* Sender);
    void PenChanged(rtl::TObject* Sender);
    void FontChanged(rtl::TObject* Sender);
    int32_t LockCount() const { return FLockCount; }

    TBitmap* OwnedBitmap() const { return FOwnedBitmap.get(); }

protected:
    friend class TCanvasImpl;
    friend void LockCanvas(TCanvasQuartzEx& canvas);
    friend void UnlockCanvas(TCanvasQuartzEx& canvas);

    rtl::TPointF FLastPoint;
    int32_t FBkMode = 0;
    uint32_t FTextAlign = 0;
    bool FMonochrome = false;
    COLORREF FcrBackgroundClr = 0;
    COLORREF FcrForegroundClr = 0;
    rtl::TPoint FBrushOrigin;
    rtl::TPoint FWindowOrg;
    HGDIOBJ FHPen = 0;
    HGDIOBJ FHBrush = 0;
    HGDIOBJ FHFont = 0;
    std::vector<rtl::TRect> FClipRects;
    int32_t FTextCharacterExtra = 0;
    std::unique_ptr<TBitmap> FOwnedBitmap;
    HDC FDC = 0;
    std::unique_ptr<std::recursive_mutex> FLock;
    int32_t FLockCount = 0;
    bool FLockInitialized = false;
    TCanvasState State = 0;
    int32_t FArcDirection = 0;
    std::unique_ptr<TKWBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TFont> FFont;
};

// The canvases the Win32-style functions make for their own device contexts.
class TCanvasImpl : public TCanvasQuartzEx {
    RTL_CLASS(TCanvasImpl)
public:
    using TCanvasQuartzEx::TCanvasQuartzEx;
    // A canvas on the platform bitmap of the TBitmap behind a bitmap handle (type 5).
    static std::unique_ptr<TCanvasImpl> CreateFromHBitmapHandle(HBITMAP handle);
    // A canvas on the target of another DC's canvas: its bitmap when it has one, else
    // its context (none for a window canvas outside a paint) with its size.
    static std::unique_ptr<TCanvasImpl> CreateFromDC(HDC dc);
    // A canvas on a new 1 x 1 bitmap of its own.
    static std::unique_ptr<TCanvasImpl> CreateFromDCFromCompatible(HDC dc);
};

// ---- [state] --------------------------------------------------------------------------

namespace FMXCanvasEx {
// The selected GDI pen, brush and font as the canvas's platform stroke, fill and font.
void CreatePen(TCanvasQuartzEx& canvas);
void CreateBrush(TCanvasQuartzEx& canvas);
void CreateFont(TCanvasQuartzEx& canvas);
}

// Red, green, blue and alpha in 0..1; the colour's alpha multiplied by the opacity
// first (truncated).
struct TCGComponents {
    float Red = 0;
    float Green = 0;
    float Blue = 0;
    float Alpha = 0;
};
TCGComponents ColorToCGComponents(TAlphaColor color, float opacity);
// The native colour in the device RGB space. A colour that has no form there (a
// component that is not a number) raises EInvalidArgument "Color invalid".
CGColor AlphaColorToCGColor(const native::TRGBAColor& color);
CGRect RectToCGRect(const rtl::TRectF& rect);
CGRect MakeCGRect(float x, float y, float width, float height);

// ---- [locking] ------------------------------------------------------------------------

// Re-entrant per-canvas lock; the lock counts change under one global lock, which is
// never held while waiting for a canvas.
void LockCanvas(TCanvasQuartzEx& canvas);
void UnlockCanvas(TCanvasQuartzEx& canvas);

// ---- [unit] ---------------------------------------------------------------------------

// Registers TCanvasQuartzEx as the platform's canvas class and takes the stock font.
void InitializeFMXCanvasEx();
// Puts the platform's plain canvas back.
void FinalizeFMXCanvasEx();
// The stock font handle taken at start-up (stock object 13).
HGDIOBJ FMXCanvasExStockFont();

// The canvas as a TCanvasQuartzEx; another class raises the run-time library's
// invalid-cast error.
TCanvasQuartzEx& AsCanvasQuartzEx(fmx::TCanvas& canvas);

}
