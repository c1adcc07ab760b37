// The canvas: drawing on a cairo context, either a window's during its paint or a
// bitmap's. Canvases are made by the canvas manager through the registered canvas
// class, so a layer above can put its own canvas class behind every window and bitmap.
#pragma once

#include "platform/fmx/Forward.h"
#include "platform/fmx/Types.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <vector>

namespace fmx {

enum class TBrushKind : uint8_t { None, Solid, Bitmap };

// Pixels a bitmap brush tiles: a copy taken when the brush gets its bitmap, shared by
// copies of the brush (saved states).
using TBrushPixels = std::shared_ptr<cairo_surface_t>;

class TBrush {
public:
    TBrush(TBrushKind kind, TAlphaColor color) : Kind(kind), Color(color) { }
    TBrushKind Kind;
    TAlphaColor Color;
    // The bitmap a Bitmap brush tiles from the canvas origin; null clears it (a Bitmap
    // brush without one paints nothing). The pixels are copied.
    void SetBitmap(const TBitmap* bitmap);
    const TBrushPixels& BitmapPixels() const { return FBitmap; }

private:
    TBrushPixels FBitmap;
};

enum class TStrokeCap : uint8_t { Flat, Round };
enum class TStrokeJoin : uint8_t { Miter, Round, Bevel };
// The fixed dashes, or Custom with the stroke's own lengths.
enum class TStrokeDash : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

class TStrokeBrush : public TBrush {
public:
    TStrokeBrush(TBrushKind kind, TAlphaColor color) : TBrush(kind, color) { }
    float Thickness = 1;
    TStrokeCap Cap = TStrokeCap::Flat;
    TStrokeJoin Join = TStrokeJoin::Miter;
    TStrokeDash Dash = TStrokeDash::Solid;
    // Custom: on and off lengths in turn, and where in them the line starts, all in
    // units of the thickness.
    std::vector<float> CustomDash;
    float DashOffset = 0;
    // Sets Dash to Custom with these lengths and offset.
    void SetCustomDash(std::vector<float> lengths, float offset);
    // The lengths a dash kind stands for, in units of the thickness (empty: solid).
    static std::vector<float> DashLengths(TStrokeDash dash);
};

// Style bits of a platform font (bold 1, italic 2, underline 4, strike-out 8).
enum class TFontStyle : uint8_t { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
using TFontStyles = uint8_t;
constexpr bool HasStyle(TFontStyles styles, TFontStyle style) { return (styles & uint8_t(style)) != 0; }

// Which corners of a rectangle are rounded.
enum TCorner : uint8_t { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
using TCorners = uint8_t;
constexpr TCorners AllCorners = 0xF;

// How drawing combines with the pixels under it: Normal paints over them, Difference
// gives |destination - source| per channel (white inverts).
enum class TBlendMode : uint8_t { Normal, Difference };

// The corner points of a polygon.
using TPolygon = std::vector<TPointF>;

// The font a canvas writes in: a face name, a size in pixels and a style.
struct TFont {
    rtl::String Family = u"Helvetica";
    float Size = 12;
    TFontStyles Style = 0;
    friend bool operator==(const TFont&, const TFont&) = default;
};

class TCanvas : public rtl::TObject {
    RTL_CLASS(TCanvas)
public:
    // A canvas without context (a window's between paints).
    TCanvas(int width, int height);
    // A canvas on an existing context (taking a reference), e.g. another canvas's.
    TCanvas(cairo_t* context, int width, int height);
    ~TCanvas() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height);

    // The context drawn on: a window sets the one of each paint and clears it after;
    // a bitmap's canvas keeps one on the bitmap's pixels. The canvas holds a reference.
    // Open scenes are forgotten (they belonged to the old context).
    void SetContext(cairo_t* context);
    cairo_t* Context() const { return FContext; }

    // The bitmap drawn on, null for a window or context canvas. Binding draws on the
    // bitmap's pixels from now on (and follows them when the bitmap changes size).
    TBitmap* Bitmap() const { return FBitmap; }
    void BindBitmap(TBitmap* bitmap);

    // Scenes nest; drawing outside a scene is allowed but state set inside one is
    // undone by its EndScene. False when there is no context to draw on.
    virtual bool BeginScene();
    virtual void EndScene();
    int BeginSceneCount() const { return FSceneCount; }

    TBrush& Fill() { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }
    TFont& Font() { return FFont; }

    // Fills the whole canvas (within the clip) with the colour, replacing what is there.
    void Clear(TAlphaColor color);
    void FillRect(const TRectF& rect, float opacity = 1);
    // The same with a brush other than the canvas's fill.
    void FillRect(const TRectF& rect, const TBrush& brush, float opacity = 1);
    // The stroke runs on the rectangle's edge, half of its thickness inside.
    void DrawRect(const TRectF& rect, float opacity = 1);
    // The stroke of another brush along the rectangle itself (no inset).
    void DrawRectOutline(const TRectF& rect, const TStrokeBrush& stroke, float opacity = 1);
    void DrawLine(const TPointF& from, const TPointF& to, float opacity = 1);
    void FillEllipse(const TRectF& rect, float opacity = 1);
    void DrawEllipse(const TRectF& rect, float opacity = 1);
    // A rectangle with elliptic corners of the radii, filled with the canvas fill or
    // stroked with its stroke along the rectangle itself (no inset). Radii of 0 or no
    // corners give square ones.
    void FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity = 1);
    void DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity = 1);
    // The closed shape through the points: filled with the canvas fill, or its outline
    // stroked with the canvas stroke. Fewer than two points draw nothing.
    void FillPolygon(const TPolygon& points, float opacity = 1);
    void DrawPolygon(const TPolygon& points, float opacity = 1);
    // The open line through the points, with the canvas stroke.
    void DrawPolyline(const TPolygon& points, float opacity = 1);
    // The source rectangle of the bitmap scaled into the destination rectangle. High
    // speed takes the nearest pixels; otherwise pixels are interpolated, the bitmap's
    // edge pixels extended so that edges stay sharp. Copying a bitmap onto its own
    // canvas reads the pixels as they were before.
    void DrawBitmap(const TBitmap& bitmap, const TRectF& srcRect, const TRectF& dstRect, float opacity,
        bool highSpeed = false);
    // Makes the rectangle transparent (within the clip).
    void ClearRect(const TRectF& rect);

    // How later drawing combines with the pixels; saved and restored with the state.
    void SetBlendMode(TBlendMode mode);
    TBlendMode BlendMode() const;
    // The clip becomes the union of the rectangles, replacing what was clipped since
    // the last SaveState (the clip of the enclosing saved state still applies).
    void SetClipRects(const std::vector<TRectF>& rects);

    // Saves and restores the transform, the clip, both brushes and the font.
    void SaveState();
    void RestoreState();
    void IntersectClipRect(const TRectF& rect);
    // Moves the origin; with SaveState around it, a child draws in its own coordinates.
    void Translate(float dx, float dy);

private:
    friend class TBitmap;
    // The bitmap has new pixels: draw on them, keeping the number of open scenes.
    void followBitmap();
    void setSource(const TBrush& brush, float opacity);
    void strokePath(const TStrokeBrush& stroke, float opacity);
    void fillPath(const TBrush& brush, float opacity);

    int FWidth;
    int FHeight;
    cairo_t* FContext = nullptr;
    TBitmap* FBitmap = nullptr;
    int FSceneCount = 0;
    TBrush FFill { TBrushKind::Solid, TAlphaColors::White };
    TStrokeBrush FStroke { TBrushKind::Solid, TAlphaColors::Black };
    TFont FFont;
    struct SavedState {
        TBrush Fill;
        TStrokeBrush Stroke;
        TFont Font;
    };
    std::vector<SavedState> FSaved;
};

// A copy of a canvas's fill, stroke and font, to be put back later.
class TCanvasSaveState : public rtl::TObject {
    RTL_CLASS(TCanvasSaveState)
public:
    virtual void SaveFrom(TCanvas& canvas);
    // Nothing happens when nothing was saved.
    virtual void RestoreTo(TCanvas& canvas);
    bool Assigned() const { return FAssigned; }

private:
    bool FAssigned = false;
    TBrush FFill { TBrushKind::Solid, TAlphaColors::White };
    TStrokeBrush FStroke { TBrushKind::Solid, TAlphaColors::Black };
    TFont FFont;
};

// Saves the canvas state for the scope.
class TCanvasStateScope {
public:
    explicit TCanvasStateScope(TCanvas& canvas) : FCanvas(canvas) { FCanvas.SaveState(); }
    ~TCanvasStateScope() { FCanvas.RestoreState(); }
    TCanvasStateScope(const TCanvasStateScope&) = delete;
    TCanvasStateScope& operator=(const TCanvasStateScope&) = delete;

private:
    TCanvas& FCanvas;
};

// Frames drawing on a canvas by its scene: begun when made, ended when it goes (also
// when the drawing raises), and only when it began (a canvas without a context has no
// scene). A null canvas begins nothing.
class TCanvasSceneScope {
public:
    explicit TCanvasSceneScope(TCanvas& Canvas) : TCanvasSceneScope(&Canvas) { }
    explicit TCanvasSceneScope(TCanvas* Canvas) : FCanvas(Canvas), FBegan(Canvas && Canvas->BeginScene()) { }
    ~TCanvasSceneScope()
    {
        if (FBegan)
            FCanvas->EndScene();
    }
    TCanvasSceneScope(const TCanvasSceneScope&) = delete;
    TCanvasSceneScope& operator=(const TCanvasSceneScope&) = delete;

private:
    TCanvas* FCanvas;
    bool FBegan;
};

// Makes the canvases of windows and bitmaps. A layer above registers its canvas class
// (a function making one) to stand behind all of them.
class TCanvasManager {
public:
    using TCanvasFactory = std::unique_ptr<TCanvas> (*)(int width, int height);
    // The registered class's canvas (a plain TCanvas while none is registered).
    static std::unique_ptr<TCanvas> CreateCanvas(int width, int height);
    // A canvas of the registered class drawing on the bitmap's pixels. The bitmap's own
    // canvas (TBitmap::Canvas) is another object.
    static std::unique_ptr<TCanvas> CreateCanvasForBitmap(TBitmap& bitmap);
    // nullptr goes back to the plain canvas; returns the previous factory.
    static TCanvasFactory SetDefaultCanvasClass(TCanvasFactory factory);
    // A canvas kept for measuring text outside any paint, on a bitmap of its own; made
    // on first use.
    static TCanvas& MeasureCanvas();
    // Frees the shared canvases (program end); they are made again when asked for.
    static void UnInitialize();
};

}
