#include "vlmac/WinRegions.h"

#include "platform/rtl/SysUtils.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>

namespace vlmac {

namespace {

// A polygon whose bounding box has more rows, or whose outline has more pixels, than
// these is refused before anything is allocated: regions are window-sized shapes.
constexpr int64_t kMaxRows = int64_t(1) << 24;
constexpr int64_t kMaxOutlinePixels = int64_t(1) << 24;

// One pixel of a row: its X, and for a horizontal edge the X of the edge's right end
// (-1 for an ordinary outline pixel).
struct TRowEntry {
    int32_t X;
    int64_t Tag;
};

// The outline of one polygon: a run of points on one row keeps only its first and last
// point; repeated points go; the start point (-1, -1) counts as already seen.
std::vector<rtl::TPoint> prepareOutline(std::span<const rtl::TPoint> points)
{
    std::vector<rtl::TPoint> outline;
    rtl::TPoint previous { -1, -1 };
    bool horizontalRun = false;
    bool first = true;
    for (const rtl::TPoint& p : points) {
        const bool isFirst = first;
        first = false;
        if (p == previous)
            continue;
        if (p.Y == previous.Y) {
            horizontalRun = true;
        } else {
            if (!isFirst && horizontalRun)
                outline.push_back(previous);
            outline.push_back(p);
            horizontalRun = false;
        }
        previous = p;
    }
    if (!points.empty())
        outline.push_back(previous);
    return outline;
}

int64_t edgePixels(const rtl::TPoint& a, const rtl::TPoint& b)
{
    if (a.Y == b.Y)
        return 1;
    return std::max(std::llabs(int64_t(b.X) - a.X), std::llabs(int64_t(b.Y) - a.Y)) + 1;
}

int32_t clampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}

TWinRegion::TWinRegion(const TWinRegion& Rgn) : rtl::TObject(), FRectangles(Rgn.FRectangles) { }

TWinRegion::TWinRegion(const void*, uint32_t) { }

std::unique_ptr<TWinRegion> TWinRegion::CreateRect(const rtl::TRect& ARect)
{
    auto region = std::make_unique<TWinRegion>();
    region->FRectangles.push_back(ARect);
    return region;
}

std::unique_ptr<TWinRegion> TWinRegion::CreatePolygon(std::span<const rtl::TPoint> Polygon)
{
    const int32_t count = int32_t(std::min<size_t>(Polygon.size(), size_t(std::numeric_limits<int32_t>::max())));
    return CreatePolyPolygon(Polygon, std::span<const int32_t>(&count, 1), 1);
}

std::unique_ptr<TWinRegion> TWinRegion::CreatePolyPolygon(std::span<const rtl::TPoint> Points,
    std::span<const int32_t> Counts, int32_t)
{
    auto region = std::make_unique<TWinRegion>();
    size_t start = 0;
    for (int32_t count : Counts) {
        const size_t left = Points.size() - start;
        const size_t n = count < 0 ? left : std::min(size_t(count), left);
        region->addPolygon(Points.subspan(start, n));
        start += n;
    }
    return region;
}

void TWinRegion::addPolygon(std::span<const rtl::TPoint> points)
{
    const std::vector<rtl::TPoint> outline = prepareOutline(points);
    if (outline.empty())
        return;
    int64_t top = outline[0].Y, bottom = outline[0].Y;
    for (const rtl::TPoint& p : outline) {
        top = std::min<int64_t>(top, p.Y);
        bottom = std::max<int64_t>(bottom, p.Y);
    }
    // Sizes in 64 bits: far-apart points must not wrap into a short table.
    const int64_t rows = bottom - top + 1;
    int64_t pixels = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        pixels += edgePixels(outline[i], outline[(i + 1) % outline.size()]);
    if (rows > kMaxRows || pixels > kMaxOutlinePixels)
        throw rtl::EOutOfMemory(u"Out of memory");

    std::vector<std::vector<TRowEntry>> table(static_cast<size_t>(rows));
    const auto add = [&](int64_t x, int64_t y, int64_t tag) {
        const int64_t row = y - top;
        try {
            table.at(size_t(row)).push_back({ int32_t(x), tag });
        } catch (...) {
            throw rtl::Exception(rtl::Format(u"X: %d", { int32_t(row) }));
        }
    };
    for (size_t i = 0; i < outline.size(); ++i) {
        const rtl::TPoint& a = outline[i];
        const rtl::TPoint& b = outline[(i + 1) % outline.size()];
        if (a.Y == b.Y) {
            add(std::min(a.X, b.X), a.Y, std::max(a.X, b.X));
            continue;
        }
        // Bresenham, ties to the X axis; both ends included, but each edge after the
        // first starts on the previous edge's last pixel, which is not added again.
        const int64_t dx = int64_t(b.X) - a.X;
        const int64_t dy = int64_t(b.Y) - a.Y;
        const bool xMajor = std::llabs(dx) >= std::llabs(dy);
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        const int64_t m = 2 * std::min(std::llabs(dx), std::llabs(dy));
        const int64_t sx = dx < 0 ? -1 : 1;
        const int64_t sy = dy < 0 ? -1 : 1;
        int64_t error = m - n;
        int64_t x = a.X, y = a.Y;
        for (int64_t step = 0; step <= n; ++step) {
            if (!(step == 0 && i > 0))
                add(x, y, -1);
            if (error >= 0) {
                x += sx;
                y += sy;
                error += m - 2 * n;
            } else {
                if (xMajor)
                    x += sx;
                else
                    y += sy;
                error += m;
            }
        }
    }

    // Rows to spans, equal consecutive spans to bands.
    bool inBand = false;
    int64_t bandLeft = 0, bandRight = 0, bandTop = 0, bandRows = 0;
    const auto emit = [&] {
        if (inBand)
            FRectangles.push_back({ clampToInt32(bandLeft), clampToInt32(bandTop), clampToInt32(bandRight),
                clampToInt32(bandTop + bandRows) });
    };
    for (int64_t row = 0; row < rows; ++row) {
        const std::vector<TRowEntry>& entries = table[size_t(row)];
        if (entries.empty()) {
            emit();
            inBand = false;
            continue;
        }
        int64_t spanLeft = entries[0].X;
        int64_t spanRight = std::numeric_limits<int64_t>::min();
        for (const TRowEntry& e : entries) {
            spanLeft = std::min<int64_t>(spanLeft, e.X);
            spanRight = std::max<int64_t>(spanRight, e.Tag == -1 ? e.X : e.Tag);
        }
        const int64_t l = spanLeft, r = spanRight + 1;
        if (inBand && l == bandLeft && r == bandRight) {
            ++bandRows;
            continue;
        }
        emit();
        inBand = true;
        bandLeft = l;
        bandRight = r;
        bandTop = top + row;
        bandRows = 1;
    }
    emit();
}

bool TWinRegion::IsPtInRegion(int32_t X, int32_t Y) const
{
    return std::any_of(FRectangles.begin(), FRectangles.end(),
        [&](const rtl::TRect& r) { return r.Left <= X && X < r.Right && r.Top <= Y && Y < r.Bottom; });
}

bool TWinRegion::IsRectInRegion(const rtl::TRect& R) const
{
    return std::any_of(FRectangles.begin(), FRectangles.end(), [&](const rtl::TRect& a) {
        return a.Left < R.Right && R.Left < a.Right && a.Top < R.Bottom && R.Top < a.Bottom;
    });
}

int32_t TWinRegion::RegionComplexity() const
{
    return FRectangles.empty() ? 1 : FRectangles.size() == 1 ? 2 : 3;
}

void TWinRegion::OffSet(int32_t X, int32_t Y)
{
    // An edge moved past the 32-bit range stops at its end instead of overflowing.
    const auto moved = [](int32_t edge, int32_t by) {
        return int32_t(std::clamp<int64_t>(int64_t(edge) + by, std::numeric_limits<int32_t>::min(),
            std::numeric_limits<int32_t>::max()));
    };
    for (rtl::TRect& r : FRectangles) {
        r.Left = moved(r.Left, X);
        r.Right = moved(r.Right, X);
        r.Top = moved(r.Top, Y);
        r.Bottom = moved(r.Bottom, Y);
    }
}

}
