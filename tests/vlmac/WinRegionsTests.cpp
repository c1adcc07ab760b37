// Regions: the rasteriser's bands, point and rectangle tests, complexity and offset.
#include "platform/rtl/SysUtils.h"
#include "vlmac/WinRegions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace vlmac;
using Rects = std::vector<rtl::TRect>;

// Each case's outline is rasterised with its outline pixels included, so a shape ends one past its
// largest coordinate: corners (0,0) and (10,5) give {0,0,11,6}. Rows of equal span share one band,
// while rows that differ get a rectangle each, so the triangle's row y, spanning x 0..y, gives
// {0,y,y+1,y+1}.
TEST(WinRegions, PolygonsToBands)
{
    const struct Case {
        const char* name;
        std::vector<rtl::TPoint> points;
        Rects expected;
    } cases[] = {
        { "rectangle by its corners", { { 0, 0 }, { 10, 0 }, { 10, 5 }, { 0, 5 } }, { { 0, 0, 11, 6 } } },
        { "triangle", { { 0, 0 }, { 4, 4 }, { 0, 4 } },
            { { 0, 0, 1, 1 }, { 0, 1, 2, 2 }, { 0, 2, 3, 3 }, { 0, 3, 4, 4 }, { 0, 4, 5, 5 } } },
        { "negative coordinates", { { 0, -10 }, { 4, -6 }, { 0, -6 } },
            { { 0, -10, 1, -9 }, { 0, -9, 2, -8 }, { 0, -8, 3, -7 }, { 0, -7, 4, -6 }, { 0, -6, 5, -5 } } },
        { "run of points on one row", { { 0, 0 }, { 3, 0 }, { 6, 0 }, { 6, 2 }, { 0, 2 } }, { { 0, 0, 7, 3 } } },
        { "repeated points", { { 2, 2 }, { 2, 2 }, { 5, 2 }, { 5, 3 }, { 2, 3 } }, { { 2, 2, 6, 4 } } },
        // Concave rows are filled from the leftmost to the rightmost outline pixel.
        { "concave", { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 4, 2 }, { 4, 0 }, { 6, 0 }, { 6, 4 }, { 0, 4 } },
            { { 0, 0, 7, 5 } } },
        { "single point", { { 3, 3 } }, { { 3, 3, 4, 4 } } },
        { "no points", {}, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWinRegion::CreatePolygon(c.points)->Rectangles(), c.expected) << c.name;
}

// The two squares share the area from (2,2) to (4,4), yet they are stored as two overlapping
// rectangles rather than split into bands.
TEST(WinRegions, OverlappingPolygonsAreKept)
{
    const std::vector<rtl::TPoint> points { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 }, { 2, 2 }, { 6, 2 }, { 6, 6 },
        { 2, 6 } };
    const std::vector<int32_t> counts { 4, 4 };
    const auto region = TWinRegion::CreatePolyPolygon(points, counts, 2);
    EXPECT_EQ(region->Rectangles(), (Rects { { 0, 0, 5, 5 }, { 2, 2, 7, 7 } }));
    EXPECT_EQ(region->RegionComplexity(), 3);
}

// Complexity reads 1 for an empty region, 2 for a single rectangle and 3 for several. Right and
// bottom edges lie outside for points, so {0,0,10,5} holds (9,4) but not (10,2). A rectangle
// counts if it overlaps at all, so {9,4,20,20} is in, while {10,0,20,20}, starting on the excluded
// edge, is not.
TEST(WinRegions, PointsRectanglesComplexityOffset)
{
    auto region = TWinRegion::CreateRect({ 0, 0, 10, 5 });
    EXPECT_EQ(region->RegionComplexity(), 2);
    EXPECT_EQ(TWinRegion().RegionComplexity(), 1);
    EXPECT_EQ(TWinRegion::CreatePolygon(std::vector<rtl::TPoint> { { 0, 0 }, { 4, 4 }, { 0, 4 } })->RegionComplexity(), 3);
    EXPECT_TRUE(region->IsPtInRegion(0, 0));
    EXPECT_TRUE(region->IsPtInRegion(9, 4));
    EXPECT_FALSE(region->IsPtInRegion(10, 2)) << "right edge";
    EXPECT_FALSE(region->IsPtInRegion(2, 5)) << "bottom edge";
    EXPECT_TRUE(region->IsRectInRegion({ 9, 4, 20, 20 }));
    EXPECT_FALSE(region->IsRectInRegion({ 10, 0, 20, 20 }));
    region->OffSet(3, -2);
    EXPECT_EQ(region->Rectangles(), (Rects { { 3, -2, 13, 3 } }));
    EXPECT_TRUE(region->IsPtInRegion(3, -2));
    EXPECT_FALSE(region->IsPtInRegion(2, 0));
    TWinRegion copy(*region);
    EXPECT_EQ(copy.Rectangles(), region->Rectangles());
    copy.Clear();
    EXPECT_EQ(copy.RegionComplexity(), 1);
    // Rectangles stay as given, not normalised.
    EXPECT_EQ(TWinRegion::CreateRect({ 5, 5, 1, 1 })->Rectangles(), (Rects { { 5, 5, 1, 1 } }));
    // Moved past the 32-bit range (the own device context's fuzz target found the
    // overflow): the edges stop at the range's ends.
    auto far = TWinRegion::CreateRect({ -1827668612, 10, 5, 2000000000 });
    // Worked numbers: left -1827668612 - 797134953 = -2624803565 falls below INT32_MIN and stops
    // there, and bottom 2000000000 + 200000000 = 2200000000 stops at INT32_MAX. Top 200000010 and
    // right -797134948 stay in range.
    far->OffSet(-797134953, 200000000);
    EXPECT_EQ(far->Rectangles(), (Rects { { INT32_MIN, 200000010, -797134948, INT32_MAX } }));
}

// Each case spans about four billion rows or columns, and creation raises EOutOfMemory rather than
// returning a region.
TEST(WinRegions, FarApartPointsRaiseInsteadOfWritingOutside)
{
    const std::vector<std::vector<rtl::TPoint>> cases {
        { { 0, -2000000000 }, { 1, 2000000000 }, { 0, 2000000000 } },          // rows beyond 32 bits
        { { -2000000000, 0 }, { 2000000000, 1 }, { -2000000000, 2 } },         // a very long outline
        { { 0, -2147483647 - 1 }, { 2147483647, 2147483647 }, { 0, 2147483647 } },
    };
    for (const auto& points : cases)
        EXPECT_THROW(TWinRegion::CreatePolygon(points), rtl::EOutOfMemory);
}
