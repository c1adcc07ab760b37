#include "platform/quartz/BitmapContext.h"

#include <cairo.h>
#include <limits>
#include <new>

namespace quartz {

namespace {

// cairo addresses rows and columns with signed 16-bit-safe sizes.
constexpr size_t kMaxSide = 32767;

}

std::unique_ptr<TBitmapContext> TBitmapContext::Create(size_t width, size_t height, size_t bitsPerComponent,
    size_t bytesPerRow, uint32_t bitmapInfo)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    if (bitsPerComponent != 8 || bitmapInfo != kCGImageAlphaNoneSkipLast)
        return nullptr;
    // Rows hold 32-bit words, so their length must be a whole number of words and at
    // least the width's; cairo's own minimum says the same.
    const int minimum = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, int(width));
    if (minimum < 0 || bytesPerRow < size_t(minimum) || bytesPerRow % 4 != 0
        || bytesPerRow > size_t(std::numeric_limits<int>::max()))
        return nullptr;
    if (bytesPerRow > std::numeric_limits<size_t>::max() / height)
        return nullptr;

    std::unique_ptr<TBitmapContext> result(new TBitmapContext);
    result->FWidth = width;
    result->FHeight = height;
    result->FBytesPerRow = bytesPerRow;
    result->FData.reset(new (std::nothrow) uint8_t[bytesPerRow * height]());
    if (!result->FData)
        return nullptr;
    result->FSurface = cairo_image_surface_create_for_data(result->FData.get(), CAIRO_FORMAT_RGB24, int(width),
        int(height), int(bytesPerRow));
    if (cairo_surface_status(result->FSurface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    result->FContext = cairo_create(result->FSurface);
    if (cairo_status(result->FContext) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return result;
}

TBitmapContext::~TBitmapContext()
{
    // The context and surface go before the memory they draw on.
    if (FContext)
        cairo_destroy(FContext);
    if (FSurface) {
        cairo_surface_finish(FSurface);
        cairo_surface_destroy(FSurface);
    }
}

void TBitmapContext::Flush() const
{
    cairo_surface_flush(FSurface);
}

void TBitmapContext::MarkDirty() const
{
    cairo_surface_mark_dirty(FSurface);
}

}
