// Any bytes as a sequence of calls on the library's own device context over a small
// bitmap: lines, curves, paths, shapes, fills, pixels, block transfers, scrolling,
// transforms, saved states and clipping regions, with angles at their extremes and
// 32-bit coordinates where nothing of their size is drawn. Each call either draws within the bitmap or refuses (an exception of
// the library's or a failure result); nothing reads or writes outside memory, and every
// handle made is gone afterwards.
#include "fuzz/FuzzStartup.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.Matrix.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinRegions.h"
#include "vlmac/Windows.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace vlmac;

namespace {

// Reads numbers from the input; past its end every number is 0.
class TInput {
public:
    TInput(const uint8_t* data, size_t size) : FData(data), FSize(size) { }
    bool AtEnd() const { return FAt >= FSize; }
    uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }
    template <class T>
    T Raw()
    {
        T value {};
        uint8_t bytes[sizeof(T)] = {};
        for (uint8_t& b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    // Mostly a coordinate near the bitmap; one time in eight one up to 512 away. Drawn
    // shapes keep to these: cairo's time grows with the size of a shape (a dotted pen's
    // dashes, a curve's segments), and a shape of 32-bit size takes minutes whatever the
    // bitmap.
    int32_t Coordinate()
    {
        const uint8_t kind = Byte();
        return kind % 8 == 0 ? Raw<int16_t>() / 64 : int32_t(int8_t(Byte())) - 8 + int32_t(kind % 80);
    }
    // For what is computed, not drawn: one time in four any 32-bit number.
    int32_t FarCoordinate() { return Byte() % 4 == 0 ? Raw<int32_t>() : Coordinate(); }
    rtl::TRect Rect() { return { Coordinate(), Coordinate(), Coordinate(), Coordinate() }; }
    rtl::TRect FarRect() { return { FarCoordinate(), FarCoordinate(), FarCoordinate(), FarCoordinate() }; }
    // A scale of a transform: from 1/4 to 4, either sign. Tiny scales make the pen's
    // width and dashes huge in logical units, large ones the shapes: cairo's time grows
    // with both (the tests cover a scale of 1e-20 where nothing is stroked).
    float Scale()
    {
        const uint8_t b = Byte();
        return (b & 0x80 ? -1.0f : 1.0f) * float(1 + (b & 0x3F) % 16) / 4.0f;
    }
    std::vector<rtl::TPoint> Points()
    {
        std::vector<rtl::TPoint> points(Byte() % 12);
        for (rtl::TPoint& p : points)
            p = { Coordinate(), Coordinate() };
        return points;
    }

private:
    const uint8_t* FData;
    size_t FSize;
    size_t FAt = 0;
};

constexpr int kSide = 48;

// The handles one input makes, deleted when it is done.
struct THandles {
    std::vector<HGDIOBJ> Objects;
    HGDIOBJ Keep(HGDIOBJ handle)
    {
        if (handle)
            Objects.push_back(handle);
        return handle;
    }
    ~THandles()
    {
        for (auto it = Objects.rbegin(); it != Objects.rend(); ++it)
            GdiTable().DeleteHandle(DWORD(*it));
    }
};

void play(TDCImpl& dc, HDC hdc, TInput& in, THandles& handles)
{
    switch (in.Byte() % 30) {
    case 0: dc.MoveToEx(in.Coordinate(), in.Coordinate(), nullptr); break;
    case 1: dc.LineTo(in.Coordinate(), in.Coordinate()); break;
    case 2: {
        const auto points = in.Points();
        dc.Polyline(points.data(), int32_t(points.size()));
        break;
    }
    case 3: {
        const auto points = in.Points();
        dc.Polygon(points.data(), int32_t(points.size()));
        break;
    }
    case 4: {
        const auto points = in.Points();
        dc.PolyBezier(points.data(), UINT(points.size()));
        break;
    }
    case 5: {
        const rtl::TRect r = in.Rect();
        dc.Arc(r.Left, r.Top, r.Right, r.Bottom, in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate());
        break;
    }
    case 6: {
        const rtl::TRect r = in.Rect();
        dc.Chord(r.Left, r.Top, r.Right, r.Bottom, in.Coordinate(), in.Coordinate(), in.Coordinate(), in.Coordinate());
        break;
    }
    case 7: dc.AngleArc(in.Coordinate(), in.Coordinate(), in.Byte() % 64, in.Raw<float>(), in.Raw<float>()); break;
    case 8: {
        const rtl::TRect r = in.Rect();
        dc.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        break;
    }
    case 9: {
        const rtl::TRect r = in.Rect();
        dc.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
        break;
    }
    case 10: {
        const rtl::TRect r = in.Rect();
        dc.RoundRect(r.Left, r.Top, r.Right, r.Bottom, in.Byte() % 32, in.Byte() % 32);
        break;
    }
    case 11: dc.FillRect(in.Rect(), handles.Keep(CreateBrushIndirect({ BS_SOLID, in.Raw<COLORREF>() & 0xFFFFFF, 0 }))); break;
    case 12: dc.FrameRect(in.Rect(), TDCImpl::GetStockObject(BLACK_BRUSH)); break;
    case 13: dc.DrawFocusRect(in.Rect()); break;
    case 14: dc.SetPixel(in.Coordinate(), in.Coordinate(), in.Raw<COLORREF>() & 0xFFFFFF); break;
    case 15: (void)dc.GetPixel(in.Coordinate(), in.Coordinate()); break;
    case 16: {
        const rtl::TRect r = in.Rect();
        dc.BitBlt(r.Left, r.Top, r.Right, r.Bottom, hdc, in.Coordinate(), in.Coordinate(), SRCCOPY);
        break;
    }
    case 17: {
        const rtl::TRect r = in.FarRect();
        const rtl::TRect clip = in.FarRect();
        rtl::TRect update;
        const HRGN region = in.Byte() % 2 ? handles.Keep(GdiTable().CreateHandle(otRegion,
            std::make_unique<TWinRegion>(), nullptr, false)) : 0;
        dc.ScrollDC(in.FarCoordinate(), in.FarCoordinate(), r, in.Byte() % 2 ? &clip : nullptr, region, &update);
        break;
    }
    case 18: {
        // The transform becomes x (mode 1 or 2 from the identity): transforms multiplied
        // one after another would grow past any bound.
        const tagXFORM x { in.Scale(), 0, 0, in.Scale(), float(int8_t(in.Byte())), float(int8_t(in.Byte())) };
        dc.ModifyWorldTransform(x, MWT_IDENTITY);
        dc.ModifyWorldTransform(x, int32_t(in.Byte() % 4));
        break;
    }
    case 19: dc.SetWindowOrgEx(in.Coordinate(), in.Coordinate(), nullptr); break;
    case 20: dc.SetViewportOrgEx(in.Coordinate(), in.Coordinate(), nullptr); break;
    case 21: dc.SaveDC(); break;
    case 22: dc.RestoreDC(int32_t(int8_t(in.Byte()))); break;
    case 23: {
        const rtl::TRect r = in.Rect();
        dc.IntersectClipRect(r.Left, r.Top, r.Right, r.Bottom);
        break;
    }
    case 24: {
        // A region of rectangles, or of a polygon, or none.
        const uint8_t kind = in.Byte() % 3;
        std::unique_ptr<TWinRegion> region;
        if (kind == 1) {
            region = std::make_unique<TWinRegion>();
            for (int i = in.Byte() % 6; i > 0; --i)
                region->Add(in.Rect());
        } else if (kind == 2) {
            const auto points = in.Points();
            region = TWinRegion::CreatePolygon(points);
        }
        const HRGN handle = region ? handles.Keep(GdiTable().CreateHandle(otRegion, std::move(region), nullptr, false))
                                   : 0;
        dc.SelectClipRgn(handle);
        if (handle) {
            TWinRegion& r = *GdiTable().GetRegion(DWORD(handle));
            r.OffSet(in.FarCoordinate(), in.FarCoordinate());
            (void)r.IsPtInRegion(in.FarCoordinate(), in.FarCoordinate());
            (void)r.IsRectInRegion(in.FarRect());
            (void)r.RegionComplexity();
        }
        break;
    }
    case 25: {
        rtl::TRect box;
        (void)dc.GetClipBox(box);
        (void)dc.PtVisible(in.FarCoordinate(), in.FarCoordinate());
        (void)dc.RectVisible(in.FarRect());
        break;
    }
    case 26:
        if (in.Byte() % 2)
            dc.BeginPath();
        else
            dc.EndPath();
        break;
    case 27:
        if (in.Byte() % 2)
            dc.StrokePath();
        else
            dc.StrokeAndFillPath();
        break;
    case 28:
        dc.SelectObject(handles.Keep(CreatePen(int(in.Byte() % 6), in.Byte() % 9, in.Raw<COLORREF>() & 0xFFFFFF)));
        break;
    case 29:
        dc.SetPolyFillMode(1 + in.Byte() % 2);
        dc.SetArcDirection(1 + in.Byte() % 2);
        break;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::StartLibraryOnce();
    // The stock objects are made on first use and live on: made before counting.
    static const bool stocked = [] {
        for (int index : { BLACK_BRUSH, WHITE_BRUSH, BLACK_PEN, STOCK_BITMAP })
            (void)TDCImpl::GetStockObject(index);
        return true;
    }();
    (void)stocked;
    const int before = GdiTable().HandleCount();
    {
        THandles handles;
        const HDC hdc = handles.Keep(GdiTable().CreateHandle(otDC2, std::make_unique<TDCImpl>(), nullptr, false));
        const HBITMAP bitmap = GdiTable().CreateHandle(otBitmap2,
            TBitmapImpl2::CreateBitmap({ kSide, kSide, kSide * 4, 1, 32, 1, nullptr }), nullptr, false);
        TDCImpl& dc = *GdiTable().GetDC2(DWORD(hdc));
        dc.SelectObject(bitmap);
        TInput in(data, size);
        for (int calls = 0; calls < 64 && !in.AtEnd(); ++calls) {
            try {
                play(dc, hdc, in, handles);
            } catch (const rtl::Exception&) {
            }
        }
        // The device context goes first: the bitmap is selected into it.
        GdiTable().DeleteHandle(DWORD(hdc));
        handles.Objects.erase(handles.Objects.begin());
        GdiTable().DeleteHandle(DWORD(bitmap));
    }
    if (GdiTable().HandleCount() != before)
        std::abort();
    return 0;
}
