// VLMac.Graphics, the VCL-style canvas on a device-context handle: TCustomCanvas declares
// the canvas interface (abstract operations, change events, the lock); TVCLCanvas draws
// through the Win32-style functions on an HDC with its own font, pen and brush, selecting
// each into the context only when an operation needs it. Descendants supply the context
// in CreateHandle. Every TVCLCanvas is in the module's canvas list while it exists.
#pragma once

#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <memory>
#include <span>

namespace vlmac {

class TGraphic;

enum class TFillStyle : uint8_t { fsSurface, fsBorder };

class TCustomCanvas : public rtl::TPersistent {
    RTL_CLASS(TCustomCanvas, rtl::TPersistent)
public:
    TCustomCanvas();
    ~TCustomCanvas() override;

    rtl::TNotifyEvent OnChange;
    rtl::TNotifyEvent OnChanging;
    // ETO_* options added to every TextOut and TextRect; ETO_RTLREADING (0x80) also
    // makes the canvas right-to-left while the context's window origin is not 0.
    int32_t GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(int32_t value) { FTextFlags = value; }
    int32_t LockCount() const { return FLockCount; }

    // The interface. Every operation but Changed and Changing raises the abstract-call
    // error here.
    virtual TCanvasOrientation GetCanvasOrientation();
    virtual rtl::TRect GetClipRect();
    virtual rtl::TPoint GetPenPos();
    virtual TColor GetPixel(int32_t X, int32_t Y);
    virtual void SetPenPos(const rtl::TPoint& Value);
    virtual void SetPixel(int32_t X, int32_t Y, TColor Value);
    // OnChange / OnChanging with the canvas, when set.
    virtual void Changed();
    virtual void Changing();
    virtual void RequiredState(TCanvasState ReqState);
    virtual void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    virtual void ArcTo(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    virtual void AngleArc(int32_t X, int32_t Y, uint32_t Radius, float StartAngle, float SweepAngle);
    virtual void BrushCopy(const rtl::TRect& Dest, TBitmap* Bitmap, const rtl::TRect& Source, TColor Color);
    virtual void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    virtual void Draw(int32_t X, int32_t Y, TGraphic* Graphic);
    virtual void Draw(int32_t X, int32_t Y, TGraphic* Graphic, uint8_t Opacity);
    virtual void DrawFocusRect(const rtl::TRect& Rect);
    virtual void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    virtual void FillRect(const rtl::TRect& Rect);
    virtual void FloodFill(int32_t X, int32_t Y, TColor Color, TFillStyle FillStyle);
    virtual void FrameRect(const rtl::TRect& Rect);
    virtual void LineTo(int32_t X, int32_t Y);
    virtual void MoveTo(int32_t X, int32_t Y);
    virtual void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4);
    virtual void Polygon(std::span<const rtl::TPoint> Points);
    virtual void Polyline(std::span<const rtl::TPoint> Points);
    virtual void PolyBezier(std::span<const rtl::TPoint> Points);
    virtual void PolyBezierTo(std::span<const rtl::TPoint> Points);
    virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    virtual void Refresh();
    virtual void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    virtual void StretchDraw(const rtl::TRect& Rect, TGraphic* Graphic);
    virtual rtl::TSize TextExtent(const rtl::String& Text);
    virtual void TextOut(int32_t X, int32_t Y, const rtl::String& Text);
    virtual void TextRect(rtl::TRect& Rect, rtl::String& Text, TTextFormat TextFormat);
    virtual void TextRect(const rtl::TRect& Rect, int32_t X, int32_t Y, const rtl::String& Text);

    void Ellipse(const rtl::TRect& Rect) { Ellipse(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void Rectangle(const rtl::TRect& Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    void RoundRect(const rtl::TRect& Rect, int32_t CX, int32_t CY)
    {
        RoundRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, CX, CY);
    }
    int32_t TextWidth(const rtl::String& Text) { return TextExtent(Text).cx; }
    int32_t TextHeight(const rtl::String& Text) { return TextExtent(Text).cy; }

    // Lock: the lock count rises under the module's counter lock, then the canvas's own
    // lock is entered (never while the counter lock is held by this call).
    void Lock();
    // Takes the lock only when nobody holds it (lock count 0); never waits.
    bool TryLock();
    void Unlock();

protected:
    int32_t FTextFlags = 0;
    // Also the owner lock of a TVCLCanvas's font, pen and brush.
    RTL_CRITICAL_SECTION FLock {};
    int32_t FLockCount = 0;
};

class TVCLCanvas : public TCustomCanvas {
    RTL_CLASS(TVCLCanvas, TCustomCanvas)
public:
    // No context yet; CopyMode SRCCOPY; entered in the canvas list.
    TVCLCanvas();
    // Out of the canvas list; the context given up (stock objects back).
    ~TVCLCanvas() override;

    // Changing, all four states made valid, then the context.
    HDC GetHandle();
    // Gives the current context up (stock objects back, its pen position kept) and
    // takes the new one, moving its pen to the kept position. The same value does
    // nothing.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != 0; }
    TCanvasState GetState() const { return State; }

    TFont& Font() { return *FFont; }
    TPen& Pen() { return *FPen; }
    TKWBrush& Brush() { return *FBrush; }
    // Assign to the canvas's own objects.
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    void SetBrush(TKWBrush* Value) { FBrush->Assign(Value); }
    uint32_t GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(uint32_t Value) { FCopyMode = Value; }

    TCanvasOrientation GetCanvasOrientation() override;
    rtl::TRect GetClipRect() override;
    rtl::TPoint GetPenPos() override;
    TColor GetPixel(int32_t X, int32_t Y) override;
    void SetPenPos(const rtl::TPoint& Value) override;
    void SetPixel(int32_t X, int32_t Y, TColor Value) override;
    void RequiredState(TCanvasState ReqState) override;
    void Arc(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) override;
    void ArcTo(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) override;
    void AngleArc(int32_t X, int32_t Y, uint32_t Radius, float StartAngle, float SweepAngle) override;
    // Prepares the context only: no pixels are put (the graphic classes draw on
    // platform canvases); a bsClear brush raises "BrushCopy (Brush.Style = bsClear)".
    void BrushCopy(const rtl::TRect& Dest, TBitmap* Bitmap, const rtl::TRect& Source, TColor Color) override;
    void Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) override;
    // For a graphic that is there and not empty: the background colour from the brush,
    // the text colour from the font; no pixels are put.
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic) override;
    void Draw(int32_t X, int32_t Y, TGraphic* Graphic, uint8_t Opacity) override;
    void DrawFocusRect(const rtl::TRect& Rect) override;
    void Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    void FillRect(const rtl::TRect& Rect) override;
    void FloodFill(int32_t X, int32_t Y, TColor Color, TFillStyle FillStyle) override;
    void FrameRect(const rtl::TRect& Rect) override;
    void LineTo(int32_t X, int32_t Y) override;
    void MoveTo(int32_t X, int32_t Y) override;
    void Pie(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4) override;
    void Polygon(std::span<const rtl::TPoint> Points) override;
    void Polyline(std::span<const rtl::TPoint> Points) override;
    void PolyBezier(std::span<const rtl::TPoint> Points) override;
    void PolyBezierTo(std::span<const rtl::TPoint> Points) override;
    void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
    // Puts the stock objects back into the context.
    void Refresh() override;
    void RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3) override;
    // Prepares the context only: no pixels are put.
    void StretchDraw(const rtl::TRect& Rect, TGraphic* Graphic) override;
    rtl::TSize TextExtent(const rtl::String& Text) override;
    void TextOut(int32_t X, int32_t Y, const rtl::String& Text) override;
    // DrawTextExW with the format's flags; tfComposited raises "Text format flag
    // 'tfComposited' not supported"; with tfModifyString the text is cut at its first #0.
    void TextRect(rtl::TRect& Rect, rtl::String& Text, TTextFormat TextFormat) override;
    // ExtTextOutW clipped to the rectangle, opaque unless the brush is bsClear.
    void TextRect(const rtl::TRect& Rect, int32_t X, int32_t Y, const rtl::String& Text) override;
    // StretchBlt from the other canvas's Source to Dest with CopyMode.
    void CopyRect(const rtl::TRect& Dest, TVCLCanvas& Canvas, const rtl::TRect& Source);

    using TCustomCanvas::Ellipse;
    using TCustomCanvas::Rectangle;
    using TCustomCanvas::RoundRect;

protected:
    // Descendants obtain the context here (SetHandle); this one has none to give.
    virtual void CreateHandle() { }

private:
    void FontChanged(rtl::TObject* Sender);
    void PenChanged(rtl::TObject* Sender);
    void BrushChanged(rtl::TObject* Sender);
    // Stock pen, brush and font back into the context while any of the three is valid.
    void DeselectHandles();

    HDC FHandle = 0;
    TCanvasState State = 0;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TKWBrush> FBrush;
    rtl::TPoint FPenPos;
    uint32_t FCopyMode = 0xCC0020;
};

// The canvas list: the number of TVCLCanvas objects alive, and whether one is among them.
int32_t CanvasListCount();
bool CanvasListContains(const TVCLCanvas* canvas);

// Start-up and shut-down of the canvas list and the counter lock (graphics module).
void CreateCanvasList();
void FreeCanvasList();

}
