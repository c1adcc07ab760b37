// The bitmap context: a drawing context on pixel memory of its own, the stand-in for a
// CoreGraphics bitmap context. The memory is a cairo image surface's, so everything that
// draws with cairo draws on it.
//
// Pixel bytes are in cairo's order: each pixel is one native-endian 32-bit word
// 0xXXRRGGBB, which on the little-endian machines we run on is the bytes blue, green,
// red and an unused fourth byte - the byte order of a Windows 32-bit DIB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace quartz {

// How the pixels hold alpha; the one kind the layers use today.
constexpr uint32_t kCGImageAlphaNoneSkipLast = 5;   // opaque: the fourth byte is unused

class TBitmapContext {
public:
    // A context of width x height pixels of 8 bits per component and bytesPerRow bytes
    // per row, its memory zeroed (black). Null where a CoreGraphics context would fail:
    // no pixels, rows too short for the width, another component size or alpha kind,
    // more pixels than the drawing library can address, or no memory.
    static std::unique_ptr<TBitmapContext> Create(size_t width, size_t height, size_t bitsPerComponent,
        size_t bytesPerRow, uint32_t bitmapInfo);
    ~TBitmapContext();
    TBitmapContext(const TBitmapContext&) = delete;
    TBitmapContext& operator=(const TBitmapContext&) = delete;

    size_t Width() const { return FWidth; }
    size_t Height() const { return FHeight; }
    size_t BytesPerRow() const { return FBytesPerRow; }
    // BytesPerRow x Height.
    size_t DataSize() const { return FBytesPerRow * FHeight; }
    // The pixel memory, top row first. Call Flush before reading what was drawn and
    // MarkDirty after writing to it directly.
    uint8_t* Data() const { return FData.get(); }
    void Flush() const;
    void MarkDirty() const;

    cairo_surface_t* Surface() const { return FSurface; }
    cairo_t* Context() const { return FContext; }

private:
    TBitmapContext() = default;

    size_t FWidth = 0;
    size_t FHeight = 0;
    size_t FBytesPerRow = 0;
    std::unique_ptr<uint8_t[]> FData;
    cairo_surface_t* FSurface = nullptr;   // one reference held
    cairo_t* FContext = nullptr;           // one reference held
};

}
