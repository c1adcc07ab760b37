/*
 * Float rectangle helpers: intersection and emptiness treat zero width or height as empty, and
 * covering rounds outward to whole pixels.
 */
#include "platform/fmx/Types.h"

#include <algorithm>
#include <cmath>

namespace fmx {

TRectF IntersectRect(const TRectF& a, const TRectF& b)
{
    TRectF r { std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom) };
    // Rectangles that only touch are empty too: (0,0,10,10) and (10,0,20,10) give Left 10 and
    // Right 10.
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return {};
    return r;
}

bool IsRectEmpty(const TRectF& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

rtl::TRect CoveringRect(const TRectF& r)
{
    return { static_cast<int32_t>(std::floor(r.Left)), static_cast<int32_t>(std::floor(r.Top)),
             static_cast<int32_t>(std::ceil(r.Right)), static_cast<int32_t>(std::ceil(r.Bottom)) };
}

}
