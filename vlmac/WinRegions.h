// VLMac.WinRegions: the object behind a region handle (GDI type 4): a plain list of
// integer rectangles, neither normalised, sorted nor merged, so rectangles may overlap.
// Polygons become rectangles through a scan-line rasteriser that fills each pixel row
// from its leftmost to its rightmost outline pixel (the outline itself included, right
// and bottom edges too) and merges equal consecutive rows into bands.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vlmac {

class TWinRegion : public rtl::TObject {
    RTL_CLASS(TWinRegion)
public:
    // An empty region.
    TWinRegion() = default;
    // A copy of the other region's rectangles in their order.
    TWinRegion(const TWinRegion& Rgn);
    // The overload that takes region data: the data is not read; an empty region.
    TWinRegion(const void* data, uint32_t size);

    // The rectangle as given (not normalised) as the only one.
    static std::unique_ptr<TWinRegion> CreateRect(const rtl::TRect& ARect);
    // CreatePolyPolygon with one polygon of all the points.
    static std::unique_ptr<TWinRegion> CreatePolygon(std::span<const rtl::TPoint> Polygon);
    // The rectangles of each polygon appended polygon by polygon (overlaps kept; the fill
    // mode has no effect). Counts beyond the points given, or negative, count as what is
    // left. Raises rtl::EOutOfMemory "Out of memory" before allocating anything for a
    // polygon too large to rasterise, and Exception "X: <row>" when filling a row fails.
    static std::unique_ptr<TWinRegion> CreatePolyPolygon(std::span<const rtl::TPoint> Points,
        std::span<const int32_t> Counts, int32_t FillMode);

    void Clear() { FRectangles.clear(); }
    void Add(const rtl::TRect& R) { FRectangles.push_back(R); }
    const std::vector<rtl::TRect>& Rectangles() const { return FRectangles; }
    // Some rectangle holds the point (right and bottom edges outside).
    bool IsPtInRegion(int32_t X, int32_t Y) const;
    // Some rectangle meets R in a non-empty area.
    bool IsRectInRegion(const rtl::TRect& R) const;
    // 1 (NULLREGION) without rectangles, 2 (SIMPLEREGION) with one, 3 (COMPLEXREGION).
    int32_t RegionComplexity() const;
    void OffSet(int32_t X, int32_t Y);

private:
    // Appends the rectangles of one polygon's points.
    void addPolygon(std::span<const rtl::TPoint> points);
    std::vector<rtl::TRect> FRectangles;
};

}
