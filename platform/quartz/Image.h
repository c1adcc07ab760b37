// Images and layers of drawing contexts: the stand-ins for an image taken of a bitmap
// context (CGBitmapContextCreateImage), a part of an image (CGImageCreateWithImageInRect)
// and a layer made for a context (CGLayerCreateWithContext).
//
// Contexts here are cairo contexts with the origin at the top left, so an image is drawn
// upright into its rectangle with no flip of the y axis.
#pragma once

#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quartz {

// Pixels copied out of a context at one moment: drawing on the context afterwards does
// not change the image, so an image of a bitmap drawn onto that bitmap reads the old
// pixels.
class TImage {
public:
    // The whole target of the context; null when the target is no bitmap (pixel memory)
    // or has no pixels.
    static std::unique_ptr<TImage> CreateFromContext(cairo_t* context);
    // The part of the image inside the rectangle (cut to the image); null when nothing
    // of the image is inside.
    static std::unique_ptr<TImage> CreateWithImageInRect(const TImage& image, double x, double y, double width,
        double height);
    ~TImage();
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    cairo_surface_t* Surface() const { return FSurface; }

    // Scales the image into the rectangle with the default interpolation and the
    // context's global alpha `alpha`.
    void Draw(cairo_t* context, double x, double y, double width, double height, double alpha = 1) const;

private:
    explicit TImage(cairo_surface_t* surface);
    cairo_surface_t* FSurface = nullptr;   // one reference held
    int FWidth = 0;
    int FHeight = 0;
};

// A surface like a context's target (same kind of pixels) with a context of its own,
// for drawing something once and placing it many times.
class TLayer {
public:
    // Null for a size below 1 or when no surface can be made.
    static std::unique_ptr<TLayer> CreateWithContext(cairo_t* reference, int width, int height);
    ~TLayer();
    TLayer(const TLayer&) = delete;
    TLayer& operator=(const TLayer&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    cairo_t* Context() const { return FContext; }
    cairo_surface_t* Surface() const { return FSurface; }
    // Draws the layer with its top-left corner at (x, y).
    void DrawAtPoint(cairo_t* context, double x, double y, double alpha = 1) const;

private:
    TLayer() = default;
    cairo_surface_t* FSurface = nullptr;
    cairo_t* FContext = nullptr;
    int FWidth = 0;
    int FHeight = 0;
};

}
