// The own device context (GDI type 1026): its state, transform, lines, shapes, fills,
// edges, frame controls and block transfers, drawn into small bitmaps and probed pixel
// by pixel, through the entry points where they hand own device contexts on.
#include "tests/vlmac/OwnDCTestSupport.h"
#include "platform/quartz/BitmapContext.h"
#include "vlmac/WinInternal.Matrix.h"
#include "vlmac/WinRegions.h"

#include <cairo.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

using namespace vlmac;
using testsupport::raised;

namespace {

// Adds nothing to OwnDCTest; it only gives the tests their suite name.
class OwnDC : public testsupport::OwnDCTest { };

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGray = 0x808080;
// COLORREF holds red in the low byte and blue in the high byte, so kRed is 0x0000FF and kBlue is
// 0xFF0000.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

}

// ---- state -----------------------------------------------------------------------------

TEST_F(OwnDC, NewDeviceContextDefaults)
{
    // A device context without a selected bitmap. It has the stock pen, brush and 1 x 1 bitmap,
    // and no font.
    const HDC hdc = NewOwnDC();
    TDCImpl& dc = DC(hdc);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), TDCImpl::GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BRUSH), TDCImpl::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.GetCurrentObject(OBJ_FONT), 0u);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), TDCImpl::GetStockObject(STOCK_BITMAP));
    // OBJ_PAL and unknown kinds throw ENotImplemented rather than returning 0, each with its own
    // message.
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { dc.GetCurrentObject(OBJ_PAL); }), u"GetCurrentObject(..., OBJ_PAL");
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { dc.GetCurrentObject(3); }), u"GetCurrentObject: p2");
    EXPECT_EQ(dc.Width(), 1);
    EXPECT_EQ(dc.Height(), 1);
    EXPECT_NE(dc.CGContext(), nullptr);
    // The starting state is background mode 2, a white background, the copy pen, alternate fill
    // and counter-clockwise arcs.
    EXPECT_EQ(dc.GetBkMode(), 2);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(dc.GetArcDirection(), AD_COUNTERCLOCKWISE);
    // SetPixel on a new device context writes the default bitmap's only pixel.
    EXPECT_EQ(SetPixel(hdc, 0, 0, kRed), kRed);
    EXPECT_EQ(GetPixel(hdc, 0, 0), kRed);
    SetPixel(hdc, 0, 0, 0);
}

TEST_F(OwnDC, ModesAcceptOnlyOneOrTwo)
{
    const HDC hdc = NewOwnDC();
    TDCImpl& dc = DC(hdc);
    // A mode outside the accepted values returns 0 and keeps the old one (2 here). A valid mode
    // returns the previous one. The fill mode (0) and the arc direction (7) behave the same way.
    EXPECT_EQ(dc.SetBkMode(3), 0);
    EXPECT_EQ(dc.GetBkMode(), 2);
    EXPECT_EQ(SetBkMode(hdc, 1), 2);
    EXPECT_EQ(dc.GetBkMode(), 1);
    EXPECT_EQ(dc.SetPolyFillMode(0), 0);
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    EXPECT_EQ(dc.SetArcDirection(7), 0);
    EXPECT_EQ(dc.SetArcDirection(AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
    EXPECT_EQ(SetBkColor(hdc, kRed), kWhite);
    EXPECT_EQ(dc.GetBkColor(), kRed);
    // UnrealizeObject answers TRUE for the white stock brush and FALSE for the black one.
    EXPECT_EQ(dc.UnrealizeObject(TDCImpl::GetStockObject(WHITE_BRUSH)), TRUE);
    EXPECT_EQ(dc.UnrealizeObject(TDCImpl::GetStockObject(BLACK_BRUSH)), FALSE);
    // The origin is preset to 5,5 so the check shows that GetWindowOrgEx overwrote it.
    POINT origin { 5, 5 };
    dc.SetWindowOrgEx(3, 4, nullptr);
    EXPECT_EQ(GetWindowOrgEx(hdc, &origin), TRUE);
    EXPECT_EQ(origin, (POINT { 3, 4 }));
}

TEST_F(OwnDC, SelectingABitmapRetargets)
{
    const HDC hdc = NewOwnDC();
    const HBITMAP bitmap = NewBitmap2(20, 10);
    // Selecting a bitmap returns the previously selected one. The device context then takes the
    // bitmap's size and the bitmap's cairo context.
    EXPECT_EQ(SelectObject(hdc, bitmap), TDCImpl::GetStockObject(STOCK_BITMAP));
    TDCImpl& dc = DC(hdc);
    EXPECT_EQ(dc.Width(), 20);
    EXPECT_EQ(dc.Height(), 10);
    EXPECT_EQ(dc.CGContext(), GdiTable().GetBitmap2(DWORD(bitmap))->Context().Context());
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), bitmap);
    // A font, a brush and a pen come back as the previous ones of their kind.
    const HBRUSH brush = SolidBrush(kRed);
    EXPECT_EQ(SelectObject(hdc, brush), TDCImpl::GetStockObject(WHITE_BRUSH));
    const HPEN pen = Pen(PS_SOLID, 1, kRed);
    EXPECT_EQ(SelectObject(hdc, pen), TDCImpl::GetStockObject(BLACK_PEN));
    // Selecting a font returns 0, since a new device context has no font selected.
    EXPECT_EQ(SelectObject(hdc, TDCImpl::GetStockObject(SYSTEM_FONT)), 0u);
    // An invalid handle: 0 with the last error and errno 6.
    SetLastError(0);
    errno = 0;
    EXPECT_EQ(SelectObject(hdc, 0x12345), 0u);
    EXPECT_EQ(GetLastError(), 6u);
    EXPECT_EQ(errno, 6);
    const HRGN region = Track(GdiTable().CreateHandle(otRegion, std::make_unique<TWinRegion>(), nullptr, false));
    // A region handed to SelectObject throws instead of becoming the clip.
    EXPECT_EQ(raised<EVLMacWinDCNotImplemented>([&] { SelectObject(hdc, region); }), u"SelectObject");
}

// The context a device context draws through is its bitmap's: freeing a selected bitmap
// would leave the device context drawing through a context cairo hands to the next
// bitmap. Deletion is refused until the bitmap is deselected.
TEST_F(OwnDC, ASelectedBitmapStaysUntilItIsDeselected)
{
    const HDC hdc = NewOwnDC();
    // Not tracked: the test deletes it itself once it has been deselected.
    const HBITMAP selected = GdiTable().CreateHandle(otBitmap2,
        TBitmapImpl2::CreateBitmap({ 8, 8, 32, 1, 32, 1, nullptr }), nullptr, false);
    SelectObject(hdc, selected);
    // DeleteObject refuses with FALSE while the bitmap is selected, and the handle stays valid.
    EXPECT_EQ(DeleteObject(selected), FALSE);
    ASSERT_TRUE(GdiTable().IsHandleValid(DWORD(selected)));
    const HBITMAP unrelated = NewBitmap2(8, 8);
    TBitmapImpl2& other = *GdiTable().GetBitmap2(DWORD(unrelated));
    other.SetPixel(3, 3, kRed);
    const RECT all { 0, 0, 8, 8 };
    // Green is filled through the device context; the red pixel of the other bitmap must survive.
    FillRect(hdc, &all, SolidBrush(0x00FF00));
    EXPECT_EQ(other.GetPixel(3, 3), kRed) << "the unrelated bitmap was drawn on";
    EXPECT_EQ(Pixel(hdc, 3, 3), 0x00FF00u);
    // Deselected, it goes; so does one whose device context went first.
    SelectObject(hdc, TDCImpl::GetStockObject(STOCK_BITMAP));
    EXPECT_EQ(DeleteObject(selected), TRUE);
    // Not tracked, because the test deletes this device context itself. Deleting it releases its
    // selection, after which the unrelated bitmap can be deleted.
    const HDC second = GdiTable().CreateHandle(otDC2, std::make_unique<TDCImpl>(), nullptr, false);
    SelectObject(second, unrelated);
    EXPECT_EQ(DeleteObject(unrelated), FALSE);
    GdiTable().DeleteHandle(DWORD(second));
    EXPECT_EQ(DeleteObject(unrelated), TRUE);
}

// Own device contexts on one bitmap share its drawing context, and with it its transform,
// clip and saved states: what one sets, the other draws under.
TEST_F(OwnDC, DeviceContextsOnOneBitmapShareItsContext)
{
    const HDC first = NewOwnDC();
    const HDC second = NewOwnDC();
    const HBITMAP bitmap = NewBitmap2(10, 10);
    SelectObject(first, bitmap);
    SelectObject(second, bitmap);
    EXPECT_EQ(DC(first).CGContext(), DC(second).CGContext());
    // The clip is set directly on the shared cairo context and undone by cairo_restore after the
    // fill through the second device context. Pixel 2,5 lies inside the clip and 7,5 outside it.
    cairo_t* shared = DC(first).CGContext();
    cairo_save(shared);
    cairo_rectangle(shared, 0, 0, 5, 10);
    cairo_clip(shared);
    const RECT all { 0, 0, 10, 10 };
    FillRect(second, &all, SolidBrush(kRed));
    cairo_restore(shared);
    EXPECT_EQ(Pixel(first, 2, 5), kRed);
    EXPECT_NE(Pixel(first, 7, 5), kRed) << "the clip set through the first one held for the second";
}

TEST_F(OwnDC, DeviceCapsTable)
{
    const HDC hdc = NewOwnDC();
    const struct {
        int index, value;
    } cases[] = { { BITSPIXEL, 32 }, { PLANES, 1 }, { RASTERCAPS, 10381 }, { LOGPIXELSX, 96 }, { LOGPIXELSY, 96 },
        { SIZEPALETTE, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(DC(hdc).GetDeviceCaps(c.index), c.value) << c.index;
    // An index without a table entry throws, with the index in the message.
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { DC(hdc).GetDeviceCaps(8); }), u"Not implemented: GetDeviceCaps 8");
}

TEST_F(OwnDC, SaveAndRestoreLevels)
{
    const HDC hdc = NewOwnDC();
    TDCImpl& dc = DC(hdc);
    // SaveDC returns the new level, 1 and then 2. RestoreDC fails for 0, for a level above the
    // current one (3) and for a relative -3 deeper than the stack. Restoring to 1 leaves level 0,
    // and after that -1 has nothing left to restore.
    EXPECT_EQ(dc.SaveDC(), 1);
    EXPECT_EQ(dc.SaveDC(), 2);
    EXPECT_EQ(dc.RestoreDC(0), FALSE);
    EXPECT_EQ(dc.RestoreDC(3), FALSE);
    EXPECT_EQ(dc.RestoreDC(-3), FALSE);
    EXPECT_EQ(dc.SaveLevel(), 2);
    EXPECT_EQ(dc.RestoreDC(1), TRUE);
    EXPECT_EQ(dc.SaveLevel(), 0);
    EXPECT_EQ(dc.RestoreDC(-1), FALSE);

    // The brush origin comes back; a pen selected in between stays.
    dc.SetBrushOrgEx(1, 2, nullptr);
    dc.SaveDC();
    rtl::TPoint previous;
    // SetBrushOrgEx reports the old origin, 1,2, through its last argument.
    dc.SetBrushOrgEx(7, 8, &previous);
    EXPECT_EQ(previous, (rtl::TPoint { 1, 2 }));
    const HPEN pen = Pen(PS_SOLID, 1, kRed);
    SelectObject(hdc, pen);
    EXPECT_EQ(dc.RestoreDC(-1), TRUE);
    rtl::TPoint origin;
    dc.GetBrushOrgEx(origin);
    EXPECT_EQ(origin, (rtl::TPoint { 1, 2 }));
    // The pen selected after SaveDC survives RestoreDC, so the selected pen is not part of the
    // saved state.
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), pen);
}

TEST_F(OwnDC, RestoreAfterTheTargetChangedLeavesTheNewTargetUsable)
{
    const HDC hdc = OpenBitmap(4, 4);
    TDCImpl& dc = DC(hdc);
    // The state is saved while the first bitmap is selected. After a second bitmap is selected,
    // RestoreDC must still leave the new cairo context without an error status.
    dc.SaveDC();
    SelectObject(hdc, NewBitmap2(4, 4));
    EXPECT_EQ(dc.RestoreDC(-1), TRUE);
    EXPECT_EQ(cairo_status(dc.CGContext()), CAIRO_STATUS_SUCCESS);
}

// ---- transform -------------------------------------------------------------------------

TEST_F(OwnDC, WindowOriginAndWorldTransform)
{
    const HDC hdc = OpenBitmap(10, 10);
    TDCImpl& dc = DC(hdc);
    SelectObject(hdc, TDCImpl::GetStockObject(BLACK_BRUSH));
    // With the window origin at 10,20, the logical point 10,20 maps to device 0,0, so the 1 x 1
    // rectangle lands on the top-left pixel only.
    dc.SetWindowOrgEx(10, 20, nullptr);
    Rectangle(hdc, 10, 20, 11, 21);
    EXPECT_EQ(Pixel(hdc, 0, 0), 0u);
    EXPECT_EQ(Pixel(hdc, 1, 1), kWhite);
    // Pixels of the selected bitmap are its own, without origins.
    SetPixel(hdc, 3, 3, kRed);
    EXPECT_EQ(Pixel(hdc, 3, 3), kRed);
    dc.SetWindowOrgEx(0, 0, nullptr);

    // The fields are eM11, eM12, eM21, eM22, eDx, eDy: the identity plus a shift of 5 along x.
    // Logical 0,5 therefore fills device 5,5.
    const tagXFORM right5 { 1, 0, 0, 1, 5, 0 };
    EXPECT_EQ(dc.ModifyWorldTransform(right5, MWT_LEFTMULTIPLY), TRUE);
    const RECT one { 0, 5, 1, 6 };
    FillRect(hdc, &one, TDCImpl::GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(Pixel(hdc, 5, 5), 0u);
    EXPECT_EQ(Pixel(hdc, 0, 5), kWhite);
    tagXFORM x {};
    EXPECT_EQ(dc.GetWorldTransform(x), TRUE);
    EXPECT_EQ(x.eDx, 5);
    // 4 is not a known mode, so the call returns FALSE. MWT_IDENTITY then resets eDx to 0.
    EXPECT_EQ(dc.ModifyWorldTransform(right5, 4), FALSE);
    EXPECT_EQ(dc.ModifyWorldTransform(right5, MWT_IDENTITY), TRUE);
    EXPECT_EQ(dc.GetWorldTransform(x), TRUE);
    EXPECT_EQ(x.eDx, 0);

    // Selecting a null context detaches the bitmap. GetWorldTransform then returns FALSE, x still
    // reads eM11 as 1, and no bitmap is reported.
    dc.SelectCGContext(nullptr, 0, 0, 1);
    EXPECT_EQ(dc.GetWorldTransform(x), FALSE);
    EXPECT_EQ(x.eM11, 1);
    EXPECT_EQ(dc.GetCurrentObject(OBJ_BITMAP), 0u);
}

TEST_F(OwnDC, HandedOverContext)
{
    // A context of the caller's: the window origin moves drawing there too.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const HDC hdc = NewOwnDC();
    TDCImpl& dc = DC(hdc);
    dc.SelectCGContext(cr, 8, 8, 1);
    dc.SetWindowOrgEx(2, 3, nullptr);
    // With the origin at 2,3, logical 2,3 is the surface's top-left pixel. SetPixel returns the
    // colour it set, 0.
    EXPECT_EQ(SetPixel(hdc, 2, 3, 0), 0u);
    EXPECT_EQ(GetPixel(hdc, 0, 0), CLR_INVALID);
    cairo_surface_flush(surface);
    // An RGB24 image keeps four bytes per pixel, so row[4] is the first byte of the second pixel.
    const auto* row = cairo_image_surface_get_data(surface);
    EXPECT_EQ(row[0] | row[1] | row[2], 0) << "the top-left pixel is black";
    EXPECT_EQ(row[4], 0xFF) << "the next one stays white";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// ---- lines and curves ------------------------------------------------------------------

TEST_F(OwnDC, LineWithTheStockPen)
{
    const HDC hdc = OpenBitmap(16, 4);
    EXPECT_EQ(MoveToEx(hdc, 0, 0, nullptr), TRUE);
    // Pixels 1 to 9 must be fully black. The end pixels 0 and 10 are only partly covered, so they
    // are just not white, and 11 is untouched.
    EXPECT_EQ(LineTo(hdc, 10, 0), TRUE);
    for (int x = 1; x <= 9; ++x)
        EXPECT_EQ(Pixel(hdc, x, 0), 0u) << x;
    EXPECT_NE(Pixel(hdc, 0, 0), kWhite);
    EXPECT_NE(Pixel(hdc, 10, 0), kWhite);
    EXPECT_EQ(Pixel(hdc, 11, 0), kWhite);
    EXPECT_EQ(Pixel(hdc, 5, 1), kWhite);
    POINT p {};
    // MoveToEx reports the previous position, which is the line's end, 10,0.
    MoveToEx(hdc, 3, 3, &p);
    EXPECT_EQ(p, (POINT { 10, 0 }));
}

TEST_F(OwnDC, DottedPenDrawsThreeOnThreeOffStartingHalfIn)
{
    const HDC hdc = OpenBitmap(30, 3);
    SelectObject(hdc, Pen(PS_DOT, 1, 0));
    MoveToEx(hdc, 0, 1, nullptr);
    LineTo(hdc, 29, 1);
    // On from 0.5 to 3, off to 6, on to 9, off to 12, on to 15.
    for (int x : { 1, 2, 6, 7, 8, 12, 13, 14 })
        EXPECT_EQ(Pixel(hdc, x, 1), 0u) << x;
    for (int x : { 3, 4, 5, 9, 10, 11, 15, 16, 17 })
        EXPECT_EQ(Pixel(hdc, x, 1), kWhite) << x;
}

TEST_F(OwnDC, PolygonsAndBeziers)
{
    const HDC hdc = OpenBitmap(20, 20, kGray);
    const POINT square[] = { { 1, 1 }, { 8, 1 }, { 8, 8 }, { 1, 8 } };
    // One point is too few for a polygon, so the call returns FALSE.
    EXPECT_EQ(Polygon(hdc, square, 1), FALSE);
    SelectObject(hdc, TDCImpl::GetStockObject(NULL_BRUSH));
    EXPECT_EQ(Polygon(hdc, square, 4), TRUE);
    EXPECT_EQ(Pixel(hdc, 1, 4), 0u);
    EXPECT_EQ(Pixel(hdc, 8, 4), 0u);
    EXPECT_EQ(Pixel(hdc, 4, 4), kGray) << "the null brush fills nothing";
    SelectObject(hdc, TDCImpl::GetStockObject(WHITE_BRUSH));
    const POINT other[] = { { 10, 10 }, { 18, 10 }, { 18, 18 }, { 10, 18 } };
    Polygon(hdc, other, 4);
    EXPECT_EQ(Pixel(hdc, 14, 14), kWhite);

    const POINT straight[] = { { 0, 15 }, { 1, 15 }, { 2, 15 }, { 3, 15 }, { 4, 15 }, { 5, 15 }, { 6, 15 } };
    // PolyBezier takes 1 + 3n points, so 5 fails and 7 (two curves) works. PolyBezierTo takes 3n
    // points, so 4 fails and 3 works, leaving the position at the last point, 9,1.
    EXPECT_EQ(PolyBezier(hdc, straight, 5), FALSE);
    EXPECT_EQ(PolyBezierTo(hdc, straight, 4), FALSE);
    const HDC wide = OpenBitmap(20, 3);
    const POINT twoCurves[] = { { 0, 1 }, { 3, 1 }, { 6, 1 }, { 9, 1 }, { 12, 1 }, { 15, 1 }, { 18, 1 } };
    EXPECT_EQ(PolyBezier(wide, twoCurves, 7), TRUE);
    EXPECT_EQ(Pixel(wide, 4, 1), 0u) << "first curve";
    EXPECT_EQ(Pixel(wide, 15, 1), 0u) << "second curve";
    EXPECT_EQ(Pixel(wide, 19, 1), kWhite);
    MoveToEx(wide, 0, 0, nullptr);
    EXPECT_EQ(PolyBezierTo(wide, twoCurves + 1, 3), TRUE);
    EXPECT_EQ(DC(wide).GetLastPoint(), (rtl::TPoint { 9, 1 }));
}

TEST_F(OwnDC, ArcsAndPositions)
{
    const HDC hdc = OpenBitmap(24, 24);
    MoveToEx(hdc, 0, 0, nullptr);
    // The arc runs counter-clockwise from the radial point (20,10) on the right to (10,0) at the
    // top, in the 20 x 20 bounding box.
    EXPECT_EQ(Arc(hdc, 0, 0, 20, 20, 20, 10, 10, 0), TRUE);
    EXPECT_EQ(DC(hdc).GetLastPoint(), (rtl::TPoint { 0, 0 })) << "Arc leaves the position";
    EXPECT_EQ(ArcTo(hdc, 0, 0, 20, 20, 20, 10, 10, 0), TRUE);
    EXPECT_EQ(DC(hdc).GetLastPoint(), (rtl::TPoint { 10, 0 })) << "ArcTo ends at the arc's end";

    // Counter-clockwise on screen from 0 to 90 degrees: the upper right quarter.
    const HDC fromCentre = OpenBitmap(20, 20);
    MoveToEx(fromCentre, 10, 10, nullptr);
    // With centre 10,10, radius 8 and a 90 degree sweep from 0, the arc ends straight above the
    // centre at 10,2, which becomes the position.
    EXPECT_EQ(AngleArc(fromCentre, 10, 10, 8, 0, 90), TRUE);
    EXPECT_TRUE(IsDark(Pixel(fromCentre, 15, 4), 0xC0));
    EXPECT_EQ(Pixel(fromCentre, 15, 15), kWhite);
    EXPECT_EQ(Pixel(fromCentre, 14, 10), kWhite) << "no radius line from the centre";
    EXPECT_EQ(DC(fromCentre).GetLastPoint(), (rtl::TPoint { 10, 2 }));
    const HDC fromAside = OpenBitmap(20, 20);
    MoveToEx(fromAside, 11, 10, nullptr);
    AngleArc(fromAside, 10, 10, 8, 0, 90);
    // Starting one pixel right of the centre, a line is drawn to the arc's start at 18,10, which
    // passes over 14,10.
    EXPECT_TRUE(IsDark(Pixel(fromAside, 14, 10)));

    // Chord: the arc closed by its chord and filled.
    const HDC chord = OpenBitmap(20, 20, kGray);
    SelectObject(chord, TDCImpl::GetStockObject(BLACK_BRUSH));
    // The radial points (20,10) and (0,10) select the counter-clockwise half from right to left
    // over the top, closed by the horizontal diameter.
    EXPECT_EQ(Chord(chord, 0, 0, 20, 20, 20, 10, 0, 10), TRUE);
    EXPECT_EQ(Pixel(chord, 10, 5), 0u) << "the upper half is filled";
    EXPECT_EQ(Pixel(chord, 10, 15), kGray);
}

// A NaN angle ended the process in cairo's assertion; a sweep of many turns took time
// growing with the square of the turns. Non-finite angles draw nothing; a sweep past a
// full turn draws what one turn plus the rest draws and ends where that ends.
TEST_F(OwnDC, AngleArcAtTheEdgesOfItsAngles)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pair is a start angle and a sweep.
    const std::pair<float, float> refused[] = { { nan, 90 }, { 0, nan }, { inf, 90 }, { 0, -inf }, { -inf, inf } };
    for (const auto& [start, sweep] : refused) {
        SCOPED_TRACE(testing::Message() << start << " " << sweep);
        const HDC hdc = OpenBitmap(20, 20);
        MoveToEx(hdc, 3, 4, nullptr);
        EXPECT_EQ(AngleArc(hdc, 10, 10, 8, start, sweep), FALSE);
        // A refused arc leaves the position at 3,4 and changes no pixel.
        EXPECT_EQ(DC(hdc).GetLastPoint(), (rtl::TPoint { 3, 4 }));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(Pixel(hdc, x, y), kWhite) << x << "," << y;
    }
    struct Case {
        float start, sweep, sameAsSweep;
    };
    // Each sameAsSweep keeps one full turn plus the remainder. For example, 3645 is 10 * 360 + 45,
    // which gives 405, and 720 gives 360. The 1e9 start is reduced with fmod for the reference,
    // and 360.5 stays as it is.
    const Case turns[] = {
        { 30, 3645, 405 }, { 30, -3645, -405 }, { 0, 720, 360 }, { 1e9f, 90, 90 }, { 10, 360.5f, 360.5f },
    };
    for (const Case& c : turns) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.sweep);
        const HDC many = OpenBitmap(40, 40);
        const HDC one = OpenBitmap(40, 40);
        for (HDC hdc : { many, one })
            MoveToEx(hdc, 20, 20, nullptr);
        EXPECT_EQ(AngleArc(many, 20, 20, 15, c.start, c.sweep), TRUE);
        // The reference arc uses the start reduced by fmod. Both arcs must end at the same point
        // and match pixel by pixel, and at least one pixel must be drawn.
        EXPECT_EQ(AngleArc(one, 20, 20, 15, std::fmod(c.start, 360.0f), c.sameAsSweep), TRUE);
        EXPECT_EQ(DC(many).GetLastPoint(), DC(one).GetLastPoint());
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                ASSERT_EQ(Pixel(many, x, y), Pixel(one, x, y)) << x << "," << y;
                drawn += Pixel(one, x, y) != kWhite;
            }
        EXPECT_GT(drawn, 0);
    }
    // A sweep cairo never finished: the whole circle, at once.
    const HDC endless = OpenBitmap(40, 40);
    MoveToEx(endless, 20, 20, nullptr);
    EXPECT_EQ(AngleArc(endless, 20, 20, 15, 200, 1e30f), TRUE);
    // The four probes lie at radius 15 to the right of, above, left of and below the centre.
    for (const auto& [x, y] : { std::pair { 35, 20 }, { 20, 5 }, { 5, 20 }, { 20, 35 } })
        EXPECT_TRUE(IsDark(Pixel(endless, x, y), 0xC0)) << x << "," << y;
}

TEST_F(OwnDC, PathBrackets)
{
    const HDC hdc = OpenBitmap(12, 12, kGray);
    TDCImpl& dc = DC(hdc);
    SelectObject(hdc, TDCImpl::GetStockObject(BLACK_BRUSH));
    MoveToEx(hdc, 1, 1, nullptr);
    // Between BeginPath and EndPath, LineTo adds to the path instead of drawing, while FillRect
    // still draws at once.
    dc.BeginPath();
    LineTo(hdc, 9, 1);
    LineTo(hdc, 9, 9);
    // A directly drawn shape in between neither draws into nor loses the path.
    const RECT corner { 11, 11, 12, 12 };
    FillRect(hdc, &corner, SolidBrush(kRed));
    LineTo(hdc, 1, 9);
    EXPECT_EQ(Pixel(hdc, 5, 1), kGray) << "nothing drawn inside the bracket";
    dc.EndPath();
    // The path outlines the square from 1,1 to 9,9 and is filled with the black brush; the red
    // corner drawn during the bracket remains.
    EXPECT_EQ(dc.StrokeAndFillPath(), TRUE);
    EXPECT_EQ(Pixel(hdc, 5, 5), 0u);
    EXPECT_EQ(Pixel(hdc, 11, 11), kRed);
}

// ---- shapes and fills ------------------------------------------------------------------

TEST_F(OwnDC, RectangleFillsUnlessTransparent)
{
    // In mode 2 the inside is filled with the white brush, and in mode 1 the gray stays. The
    // outline lies on pixels 0 and 9, and pixel 10 stays gray because the right and bottom edges
    // are exclusive.
    for (const int mode : { 2, 1 }) {
        const HDC hdc = OpenBitmap(12, 12, kGray);
        SetBkMode(hdc, mode);
        EXPECT_EQ(Rectangle(hdc, 0, 0, 10, 10), TRUE);
        for (int i : { 0, 9 }) {
            EXPECT_EQ(Pixel(hdc, i, 5), 0u) << mode;
            EXPECT_EQ(Pixel(hdc, 5, i), 0u) << mode;
        }
        EXPECT_EQ(Pixel(hdc, 5, 5), mode == 2 ? kWhite : kGray);
        EXPECT_EQ(Pixel(hdc, 10, 5), kGray);
    }
}

TEST_F(OwnDC, RoundRectRadiusIsClampedToHalfTheInsetWidth)
{
    // X3 = -20 on a 10-wide rectangle: radius 4.5, which makes it the inscribed circle.
    const HDC round = OpenBitmap(10, 10, kGray);
    EXPECT_EQ(RoundRect(round, 0, 0, 10, 10, -20, -20), TRUE);
    const HDC circle = OpenBitmap(10, 10, kGray);
    // A plain ellipse on the same rectangle is the reference that the round rectangle is compared
    // with.
    DC(circle).Ellipse(0, 0, 10, 10);
    int differences = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const COLORREF a = Pixel(round, x, y), b = Pixel(circle, x, y);
            // Four quarter arcs and one whole circle differ a little in their curves.
            differences += std::abs(int(a & 0xFF) - int(b & 0xFF)) > 24;
        }
    EXPECT_EQ(differences, 0);
    // The corner lies outside the circle and stays gray, while the centre is filled white.
    EXPECT_EQ(Pixel(round, 0, 0), kGray);
    EXPECT_EQ(Pixel(round, 5, 5), kWhite);
    const HDC square = OpenBitmap(10, 10, kGray);
    // Zero radii give square corners, so pixel 0,0 lies on the black outline.
    RoundRect(square, 0, 0, 10, 10, 0, 0);
    EXPECT_EQ(Pixel(square, 0, 0), 0u);
}

TEST_F(OwnDC, FillRectWithNullAndPatternBrushes)
{
    const HDC hdc = OpenBitmap(10, 10, kGray);
    const RECT all { 0, 0, 10, 10 };
    // The null brush reports 1 but paints nothing.
    EXPECT_EQ(FillRect(hdc, &all, TDCImpl::GetStockObject(NULL_BRUSH)), 1);
    EXPECT_EQ(Pixel(hdc, 5, 5), kGray);

    // A 2 x 2 pattern (red, blue / blue, red) as the entry points keep it: a bitmap copy.
    const uint8_t red[4] = { 0, 0, 0xFF, 0xFF }, blue[4] = { 0xFF, 0, 0, 0xFF };   // Win32's BGRA
    uint8_t bits[16];
    std::memcpy(bits, red, 4);
    std::memcpy(bits + 4, blue, 4);
    std::memcpy(bits + 8, blue, 4);
    std::memcpy(bits + 12, red, 4);
    // The bits are in row order, so row 0 is red then blue and row 1 is blue then red.
    const HBITMAP pattern = Track(CreateBitmap(2, 2, 1, 32, bits));
    const HBRUSH brush = Track(CreatePatternBrush(pattern));
    const RECT part { 1, 1, 6, 4 };
    EXPECT_EQ(FillRect(hdc, &part, brush), 1);
    EXPECT_EQ(Pixel(hdc, 1, 1), kRed) << "tiles start at the rectangle's corner";
    EXPECT_EQ(Pixel(hdc, 2, 1), kBlue);
    EXPECT_EQ(Pixel(hdc, 1, 2), kBlue);
    // Pixel 5,3 is offset 4,2 from the corner, even in both directions, so it takes the red of the
    // tile's origin.
    EXPECT_EQ(Pixel(hdc, 5, 3), kRed);
    EXPECT_EQ(Pixel(hdc, 6, 1), kGray) << "nothing right of the rectangle";
    EXPECT_EQ(Pixel(hdc, 1, 4), kGray) << "nothing below it";

    // A pattern brush on a bitmap object.
    const HBITMAP pattern2 = NewBitmap2(1, 1);
    GdiTable().GetBitmap2(DWORD(pattern2))->SetPixel(0, 0, TColor(kBlue));
    auto brushImpl = std::make_unique<TBrushImpl>();
    brushImpl->SetlbStyle(BS_PATTERN);
    // For a BS_PATTERN brush, lbHatch holds the bitmap handle.
    brushImpl->SetlbHatch(INT_PTR(pattern2));
    TBrushImpl* raw = brushImpl.get();
    const HBRUSH brush2 = Track(GdiTable().CreateHandle(otBrush, std::move(brushImpl), nullptr, false));
    const RECT other { 7, 7, 9, 9 };
    FillRect(hdc, &other, brush2);
    EXPECT_EQ(Pixel(hdc, 8, 8), kBlue);
    raw->SetlbHatch(0);   // the bitmap goes with the test, not with the brush
}

TEST_F(OwnDC, FramesAndFocusRectangles)
{
    const HDC hdc = OpenBitmap(10, 10, kGray);
    const RECT r { 0, 0, 10, 10 };
    // The null brush reports 1 but draws nothing. The red frame is one pixel wide, so pixels 0 and
    // 9 turn red and the inside stays gray.
    EXPECT_EQ(FrameRect(hdc, &r, TDCImpl::GetStockObject(NULL_BRUSH)), 1);
    EXPECT_EQ(Pixel(hdc, 0, 5), kGray);
    EXPECT_EQ(FrameRect(hdc, &r, SolidBrush(kRed)), 1);
    EXPECT_EQ(Pixel(hdc, 0, 5), kRed);
    EXPECT_EQ(Pixel(hdc, 9, 5), kRed);
    EXPECT_EQ(Pixel(hdc, 5, 5), kGray);

    const HDC focus = OpenBitmap(10, 10, 0x203040);
    EXPECT_EQ(DrawFocusRect(focus, &r), TRUE);
    // The focus rectangle inverts the colour: 0x203040 with every bit flipped is 0xDFCFBF. Drawing
    // it a second time flips the pixel back.
    EXPECT_EQ(Pixel(focus, 2, 0), 0xDFCFBFu) << "inverted";
    DrawFocusRect(focus, &r);
    EXPECT_EQ(Pixel(focus, 2, 0), 0x203040u) << "and back";
    EXPECT_EQ(Pixel(focus, 5, 5), 0x203040u);
    // ExtFloodFill returns FALSE on this device context.
    EXPECT_EQ(ExtFloodFill(focus, 1, 1, 0, 0), FALSE);
}

// ---- edges, frame controls and block transfers -----------------------------------------

TEST_F(OwnDC, EdgesByRowAndColumn)
{
    const HDC hdc = OpenBitmap(10, 10);
    TDCImpl& dc = DC(hdc);
    rtl::TRect r { 0, 0, 10, 10 };
    // Without BF_ADJUST, r is left unchanged. The outer ring is 0xA0A0A0 at the top and left and
    // white at the bottom and right; the inner ring is 0x696969 and 0xE3E3E3 in the same places.
    EXPECT_EQ(dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT), TRUE);
    EXPECT_EQ(r, (rtl::TRect { 0, 0, 10, 10 }));
    const struct {
        int x, y;
        COLORREF colour;
    } probes[] = { { 0, 5, 0xA0A0A0 }, { 5, 0, 0xA0A0A0 }, { 9, 5, 0xFFFFFF }, { 5, 9, 0xFFFFFF },
        { 1, 5, 0x696969 }, { 5, 1, 0x696969 }, { 8, 5, 0xE3E3E3 }, { 5, 8, 0xE3E3E3 } };
    for (const auto& p : probes)
        EXPECT_EQ(Pixel(hdc, p.x, p.y), p.colour) << p.x << "," << p.y;

    const HDC other = OpenBitmap(10, 10, kGray);
    // Edge type 3 is refused with FALSE and nothing drawn, while the flag 0x1000 raises an
    // assertion failure.
    EXPECT_EQ(DC(other).DrawEdge(r, 3, BF_RECT), FALSE);
    EXPECT_EQ(Pixel(other, 0, 5), kGray);
    EXPECT_EQ(raised<rtl::EAssertionFailed>([&] { DC(other).DrawEdge(r, EDGE_RAISED, 0x1000); })
                  .starts_with(u"DrawEdge does not yet implement this flag."),
        true);
    // BF_MIDDLE fills the inside with the selected brush.
    SelectObject(other, TDCImpl::GetStockObject(BLACK_BRUSH));
    // With BF_MIDDLE the inside takes the selected black brush, and the raised outer edge is light
    // on the left.
    EXPECT_EQ(DC(other).DrawEdge(r, EDGE_RAISED, BF_RECT | BF_MIDDLE), TRUE);
    EXPECT_EQ(Pixel(other, 5, 5), 0u);
    EXPECT_EQ(Pixel(other, 0, 5), 0xE3E3E3u);
}

TEST_F(OwnDC, FrameControls)
{
    const HDC hdc = OpenBitmap(12, 12, kGray);
    TDCImpl& dc = DC(hdc);
    rtl::TRect r { 0, 0, 10, 10 };
    // DFCS_ADJUSTRECT shrinks r by 2 on each side, from 0,0,10,10 to 2,2,8,8. The push button's
    // frame is light on the left and dark on the right.
    EXPECT_EQ(dc.DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT), TRUE);
    EXPECT_EQ(r, (rtl::TRect { 2, 2, 8, 8 }));
    EXPECT_EQ(Pixel(hdc, 0, 5), 0xE3E3E3u);
    EXPECT_EQ(Pixel(hdc, 9, 5), 0x696969u);
    rtl::TRect s { 0, 0, 12, 12 };
    // A flat pushed scroll control, scroll state 7 and control type 1 each throw ENotImplemented,
    // with the messages shown.
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { dc.DrawFrameControl(&s, DFC_SCROLL, DFCS_FLAT | DFCS_PUSHED); }),
        u"DrawFrameControl");
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { dc.DrawFrameControl(&s, DFC_SCROLL, 7); }),
        u"DrawFrameControl (DFC_SCROLL)");
    EXPECT_EQ(raised<rtl::ENotImplemented>([&] { dc.DrawFrameControl(&s, 1, 0); }), u"DrawFrameControl");
    // A scroll arrow: white face, sunken edge, the arrow in the pen's colour.
    const HDC arrow = OpenBitmap(12, 12, kGray);
    EXPECT_EQ(DC(arrow).DrawFrameControl(&s, DFC_SCROLL, DFCS_SCROLLDOWN), TRUE);
    EXPECT_EQ(Pixel(arrow, 0, 5), 0xA0A0A0u);
    EXPECT_EQ(Pixel(arrow, 6, 5), 0u) << "inside the down arrow";
    EXPECT_EQ(Pixel(arrow, 5, 9), kWhite);
}

TEST_F(OwnDC, BlockTransfers)
{
    const HDC source = OpenBitmap(100, 100);
    SetPixel(source, 3, 4, kRed);
    SetPixel(source, 50, 50, kBlue);
    const HDC target = OpenBitmap(20, 20, kGray);
    // BitBlt copies 10 x 10 from 0,0 unscaled. The red pixel keeps its place, and pixel 10,10 lies
    // outside the copy and stays gray.
    EXPECT_EQ(DC(target).BitBlt(0, 0, 10, 10, source, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(target, 3, 4), kRed) << "copied unscaled";
    EXPECT_EQ(Pixel(target, 0, 0), kWhite);
    EXPECT_EQ(Pixel(target, 10, 10), kGray);
    EXPECT_EQ(DC(target).BitBlt(0, 0, 20, 20, source, 0, 0, SRCPAINT), TRUE);
    EXPECT_EQ(Pixel(target, 3, 4), kRed);
    EXPECT_EQ(Pixel(target, 15, 15), kGray);
    // BLACKNESS ignores the source and paints the 2 x 2 block at 12,12 black.
    EXPECT_EQ(DC(target).BitBlt(12, 12, 2, 2, source, 0, 0, BLACKNESS), TRUE);
    EXPECT_EQ(Pixel(target, 13, 13), 0u);
    RECT invert { 16, 16, 18, 18 };
    EXPECT_EQ(InvertRect(target, &invert), TRUE);
    // InvertRect flips every bit, so gray 0x808080 becomes 0x7F7F7F.
    EXPECT_EQ(Pixel(target, 17, 17), 0x7F7F7Fu);

    // StretchBlt through the entry point: 10 x 10 into 20 x 20.
    const HDC small = OpenBitmap(10, 10);
    const RECT quarter { 0, 0, 5, 5 };
    FillRect(small, &quarter, SolidBrush(kRed));
    const HDC big = OpenBitmap(20, 20, kGray);
    // The stretch doubles everything: the red 5 x 5 quarter covers 0 to 10 in the target, so 8,8
    // is red and 12,12 white.
    EXPECT_EQ(StretchBlt(big, 0, 0, 20, 20, small, 0, 0, 10, 10, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(big, 8, 8), kRed);
    EXPECT_EQ(Pixel(big, 12, 12), kWhite);
    EXPECT_EQ(Pixel(big, 19, 19), kWhite);
    // A null source device context raises an assertion failure instead of drawing.
    EXPECT_EQ(raised<rtl::EAssertionFailed>([&] { DC(big).StretchBlt(0, 0, 2, 2, nullptr, 0, 0, 2, 2, SRCCOPY); })
                  .starts_with(u"Destination Context is nil."),
        true);
}

TEST_F(OwnDC, ScrollMovesThePictureAndReportsTheStrip)
{
    const HDC hdc = OpenBitmap(60, 20);
    const RECT column { 10, 0, 11, 20 };
    FillRect(hdc, &column, SolidBrush(kRed));
    const HRGN region = Track(GdiTable().CreateHandle(otRegion, std::make_unique<TWinRegion>(), nullptr, false));
    rtl::TRect update;
    // Scrolling 5 to the right within 0 to 50 moves the red column from 10 to 15. The uncovered
    // strip, 0,0,5,20, is reported both in update and as the region's only rectangle.
    EXPECT_EQ(DC(hdc).ScrollDC(5, 0, { 0, 0, 50, 20 }, nullptr, region, &update), TRUE);
    EXPECT_EQ(Pixel(hdc, 15, 10), kRed);
    EXPECT_EQ(Pixel(hdc, 16, 10), kWhite);
    EXPECT_EQ(update, (rtl::TRect { 0, 0, 5, 20 }));
    EXPECT_EQ(GdiTable().GetRegion(DWORD(region))->Rectangles(), (std::vector<rtl::TRect> { { 0, 0, 5, 20 } }));
    EXPECT_TRUE(GdiTable().IsHandleValid(DWORD(hdc))) << "the temporary handle did not take the device context";
    SetLastError(0);
    // A brush passed where a region is expected fails with last error 6, but update is still set
    // to the strip a scroll of 5 down uncovers.
    EXPECT_EQ(DC(hdc).ScrollDC(0, 5, { 0, 0, 50, 20 }, nullptr, SolidBrush(0), &update), FALSE);
    EXPECT_EQ(GetLastError(), 6u);
    EXPECT_EQ(update, (rtl::TRect { 0, 0, 50, 5 }));
}

// Coordinates beyond the 32-bit range: a rectangle spanning the whole range overflowed
// its width (the sanitizer reports it), and a world scale of 1e-20 turned the clip box
// into a wrapped, empty one, so a visible point was not.
TEST_F(OwnDC, CoordinatesAtTheEdgesOfTheRange)
{
    const HDC hdc = OpenBitmap(30, 20);
    const RECT column { 10, 0, 11, 20 };
    FillRect(hdc, &column, SolidBrush(kRed));
    const rtl::TRect everything { INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX };
    rtl::TRect update;
    // Scrolling over the whole 32-bit range still moves the picture. The strip is 5 wide at the
    // INT32_MIN end for a shift to the right, and at the INT32_MAX end for a shift to the left.
    EXPECT_EQ(DC(hdc).ScrollDC(5, 0, everything, nullptr, 0, &update), TRUE);
    EXPECT_EQ(Pixel(hdc, 15, 10), kRed);
    EXPECT_EQ(update, (rtl::TRect { INT32_MIN, INT32_MIN, INT32_MIN + 5, INT32_MAX }));
    EXPECT_EQ(DC(hdc).ScrollDC(-5, 0, everything, &everything, 0, &update), TRUE);
    EXPECT_EQ(Pixel(hdc, 10, 10), kRed);
    EXPECT_EQ(update, (rtl::TRect { INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MAX }));

    TDCImpl& dc = DC(hdc);
    // A scale of 1e-20 makes the bitmap span an enormous logical range. The clip box must stay
    // clamped to 0 to INT32_MAX, so positive points are visible and negative ones are not.
    const tagXFORM tiny { 1e-20f, 0, 0, 1e-20f, 0, 0 };
    ASSERT_EQ(dc.ModifyWorldTransform(tiny, MWT_LEFTMULTIPLY), TRUE);
    rtl::TRect box;
    EXPECT_EQ(dc.GetClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (rtl::TRect { 0, 0, INT32_MAX, INT32_MAX }));
    EXPECT_EQ(dc.PtVisible(5, 5), TRUE);
    EXPECT_EQ(dc.PtVisible(-5, 5), FALSE);
    dc.ModifyWorldTransform(tiny, MWT_IDENTITY);
}

// ---- clipping --------------------------------------------------------------------------

TEST_F(OwnDC, Clipping)
{
    const HDC hdc = OpenBitmap(20, 20, kGray);
    TDCImpl& dc = DC(hdc);
    // IntersectClipRect returns SIMPLEREGION (2). The right and bottom edges are exclusive, so 6,5
    // is outside, a rectangle from 5,5 overlaps the clip and one from 6,6 does not.
    EXPECT_EQ(dc.IntersectClipRect(2, 2, 6, 6), 2);
    rtl::TRect box;
    EXPECT_EQ(dc.GetClipBox(box), 2);
    EXPECT_EQ(box, (rtl::TRect { 2, 2, 6, 6 }));
    EXPECT_EQ(dc.PtVisible(5, 5), TRUE);
    EXPECT_EQ(dc.PtVisible(6, 5), FALSE);
    RECT probe { 5, 5, 9, 9 };
    EXPECT_EQ(RectVisible(hdc, &probe), TRUE);
    probe = { 6, 6, 9, 9 };
    EXPECT_EQ(RectVisible(hdc, &probe), FALSE);
    const RECT all { 0, 0, 20, 20 };
    FillRect(hdc, &all, SolidBrush(kRed));
    EXPECT_EQ(Pixel(hdc, 3, 3), kRed);
    EXPECT_EQ(Pixel(hdc, 8, 8), kGray);
    // Selecting no region removes the clip and returns SIMPLEREGION (1 is not returned here...)
    // while the clip box becomes the whole bitmap.
    EXPECT_EQ(dc.SelectClipRgn(0), 1);
    RECT got { 0, 0, 0, 0 };
    EXPECT_EQ(GetClipBox(hdc, &got), 2);
    EXPECT_EQ(got, all);

    // Two overlapping rectangles of a region: their union, overlaps included.
    auto region = std::make_unique<TWinRegion>();
    region->Add({ 0, 0, 10, 10 });
    region->Add({ 5, 5, 15, 15 });
    const HRGN handle = Track(GdiTable().CreateHandle(otRegion, std::move(region), nullptr, false));
    // Two rectangles make a COMPLEXREGION (3). Pixel 12,2 lies outside both and stays gray.
    EXPECT_EQ(dc.SelectClipRgn(handle), 3);
    FillRect(hdc, &all, SolidBrush(kBlue));
    EXPECT_EQ(Pixel(hdc, 7, 7), kBlue);
    EXPECT_EQ(Pixel(hdc, 12, 12), kBlue);
    EXPECT_EQ(Pixel(hdc, 12, 2), kGray);
    EXPECT_EQ(dc.GetClipRgn(handle), -1);

    // An empty clip: NULLREGION and the caller's rectangle untouched.
    dc.SelectClipRgn(0);
    // A zero-width rectangle empties the clip, so GetClipBox returns NULLREGION (1) and no point
    // is visible.
    dc.IntersectClipRect(3, 3, 3, 9);
    rtl::TRect untouched { 1, 2, 3, 4 };
    EXPECT_EQ(dc.GetClipBox(untouched), 1);
    EXPECT_EQ(untouched, (rtl::TRect { 1, 2, 3, 4 }));
    EXPECT_EQ(dc.PtVisible(3, 3), FALSE);
}
