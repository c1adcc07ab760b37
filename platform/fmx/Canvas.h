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

enum class TBrushKind : uint8_t { None, Solid };

class TBrush {
public:
    TBrush(TBrushKind kind, TAlphaColor color) : Kind(kind), Color(color) { }
    TBrushKind Kind;
    TAlphaColor Color;
};

class TStrokeBrush : public TBrush {
public:
    TStrokeBrush(TBrushKind kind, TAlphaColor color) : TBrush(kind, color) { }
    float Thickness = 1;
};

class TCanvas : public rtl::TObject {
    RTL_CLASS(TCanvas)
public:
    TCanvas(int width, int height);
    ~TCanvas() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetSize(int width, int height);

    // The context drawn on: a window sets the one of each paint and clears it after;
    // a bitmap's canvas keeps one on the bitmap's pixels. The canvas holds a reference.
    void SetContext(cairo_t* context);
    cairo_t* Context() const { return FContext; }

    // Scenes nest; drawing outside a scene is allowed but state set inside one is
    // undone by its EndScene. False when there is no context to draw on.
    virtual bool BeginScene();
    virtual void EndScene();
    int BeginSceneCount() const { return FSceneCount; }

    TBrush& Fill() { return FFill; }
    TStrokeBrush& Stroke() { return FStroke; }

    // Fills the whole canvas (within the clip) with the colour, replacing what is there.
    void Clear(TAlphaColor color);
    void FillRect(const TRectF& rect, float opacity = 1);
    // The stroke runs on the rectangle's edge, half of its thickness inside.
    void DrawRect(const TRectF& rect, float opacity = 1);
    void DrawLine(const TPointF& from, const TPointF& to, float opacity = 1);
    void FillEllipse(const TRectF& rect, float opacity = 1);
    void DrawEllipse(const TRectF& rect, float opacity = 1);

    // Saves and restores the transform, the clip and both brushes.
    void SaveState();
    void RestoreState();
    void IntersectClipRect(const TRectF& rect);
    // Moves the origin; with SaveState around it, a child draws in its own coordinates.
    void Translate(float dx, float dy);

private:
    void setSource(const TBrush& brush, float opacity);
    void strokePath(float opacity);
    void fillPath(float opacity);

    int FWidth;
    int FHeight;
    cairo_t* FContext = nullptr;
    int FSceneCount = 0;
    TBrush FFill { TBrushKind::Solid, TAlphaColors::White };
    TStrokeBrush FStroke { TBrushKind::Solid, TAlphaColors::Black };
    struct SavedBrushes {
        TBrush Fill;
        TStrokeBrush Stroke;
    };
    std::vector<SavedBrushes> FSaved;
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

// Makes the canvases of windows and bitmaps. A layer above registers its canvas class
// (a function making one) to stand behind all of them.
class TCanvasManager {
public:
    using TCanvasFactory = std::unique_ptr<TCanvas> (*)(int width, int height);
    // The registered class's canvas (a plain TCanvas while none is registered).
    static std::unique_ptr<TCanvas> CreateCanvas(int width, int height);
    // nullptr goes back to the plain canvas; returns the previous factory.
    static TCanvasFactory SetDefaultCanvasClass(TCanvasFactory factory);
};

}
