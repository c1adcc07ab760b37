// The own device context's matrix maths.
#include "vlmac/WinInternal.Matrix.h"

#include <gtest/gtest.h>

using namespace vlmac;

TEST(WinMatrix, InverseAndDeterminant)
{
    EXPECT_EQ(InvertMatrix(IdentityMatrix()), IdentityMatrix());
    // A zero matrix has a zero adjugate, so its inverse is zero as well.
    EXPECT_EQ(InvertMatrix(T2DMatrix {}), T2DMatrix {}) << "all zero: its adjugate";
    // A singular matrix gives its adjugate.
    const T2DMatrix singular = MakeMatrix(1, 2, 0, 2, 4, 0, 0, 0, 1);
    EXPECT_EQ(MatrixDeterminant(singular), 0);
    // The determinant is 1·4 − 2·2 = 0, so the adjugate comes back undivided; for example _12 =
    // −(2·1 − 0·0) = −2.
    EXPECT_EQ(InvertMatrix(singular), MakeMatrix(4, -2, 0, -2, 1, 0, 0, 0, 0));
    const T2DMatrix m = MultiplyMatrix(ScalingMatrix(2, 4), TranslationMatrix(3, -1));
    const T2DMatrix back = MultiplyMatrix(m, InvertMatrix(m));
    // Floating-point rounding allows only closeness to the identity; the checks cover the diagonal
    // and the translation entry _31.
    EXPECT_NEAR(back._11, 1, 1e-12);
    EXPECT_NEAR(back._22, 1, 1e-12);
    EXPECT_NEAR(back._31, 0, 1e-12);
}

TEST(WinMatrix, PointsAndRounding)
{
    const struct {
        rtl::TPoint in;
        T2DMatrix m;
        rtl::TPoint out;
    } cases[] = {
        { { 3, 4 }, MakeMatrix(1, 0, 0, 0, 1, 0, 5, 6, 0), { 0, 0 } },      // w = 0
        { { 3, 4 }, TranslationMatrix(1, -1), { 4, 3 } },
        { { 1, 1 }, MakeMatrix(1, 0, 0, 0, 1, 0, 0, 0, 2), { 0, 0 } },      // 0.5 rounds to even
        { { 3, 3 }, MakeMatrix(1, 0, 0, 0, 1, 0, 0, 0, 2), { 2, 2 } },      // 1.5 rounds to 2
        { { 2, 0 }, ScalingMatrix(1.25, 1), { 2, 0 } },                     // 2.5 rounds to 2
    };
    // Points are row vectors: x' = x·_11 + y·_21 + _31 and w = x·_13 + y·_23 + _33, and the result
    // is divided by w. A w of 0 gives {0,0}, and halves round to even, so 1.5 becomes 2 and 2.5
    // becomes 2.
    for (const auto& c : cases)
        EXPECT_EQ(TransformPoint(c.in, c.m), c.out) << c.in.X << "," << c.in.Y;
    EXPECT_EQ(RoundToPoint(2.5, 3.5), (rtl::TPoint { 2, 4 }));
    // The float overload rounds too: 2.2 becomes 2 and 3.6 becomes 4.
    EXPECT_EQ(TransformPoint(rtl::TPointF { 1.2f, 2.6f }, TranslationMatrix(1, 1)), (rtl::TPointF { 2, 4 }));
    // The offset _31, _32 is rounded to even: 2.5 becomes 2 and −0.5 becomes 0.
    EXPECT_EQ(MatrixOffsetPoint(TranslationMatrix(2.5, -0.5)), (rtl::TPoint { 2, 0 }));
    EXPECT_EQ(TransformRect(rtl::TRect { 0, 0, 2, 3 }, ScalingMatrix(2, 2)), (rtl::TRect { 0, 0, 4, 6 }));
}

TEST(WinMatrix, ScalingAboutACentre)
{
    // The leftmost matrix applies first. For (5,6): shifting by −5 gives (0,1), scaling y by 3
    // gives (0,3), and shifting back gives (5,8).
    const T2DMatrix m = MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-5, -5), ScalingMatrix(1, 3)),
        TranslationMatrix(5, 5));
    EXPECT_EQ(TransformPoint(rtl::TPoint { 5, 5 }, m), (rtl::TPoint { 5, 5 }));
    EXPECT_EQ(TransformPoint(rtl::TPoint { 5, 6 }, m), (rtl::TPoint { 5, 8 }));
    EXPECT_EQ(TransformPoint(rtl::TPoint { 7, 5 }, m), (rtl::TPoint { 7, 5 }));
}

TEST(WinMatrix, RectToQuadMapsCornersOntoThemselves)
{
    const rtl::TRect r { 10, 20, 50, 80 };
    const T2DMatrix q = RectToQuadMatrix({ 10, 20 }, { 50, 20 }, { 50, 80 }, { 10, 80 }, r);
    for (const rtl::TPoint p : { rtl::TPoint { 10, 20 }, rtl::TPoint { 50, 20 }, rtl::TPoint { 50, 80 },
             rtl::TPoint { 10, 80 } })
        EXPECT_EQ(TransformPoint(p, q), p);
    // A real quadrilateral: the corners go to P0..P3 in order.
    const T2DMatrix k = RectToQuadMatrix({ 0, 0 }, { 100, 10 }, { 90, 90 }, { 5, 100 }, { 0, 0, 10, 10 });
    // This quadrilateral is not a parallelogram, because P0+P2 = (90,90) while P1+P3 = (105,110),
    // so these corners depend on the division by w.
    EXPECT_EQ(TransformPoint(rtl::TPoint { 10, 0 }, k), (rtl::TPoint { 100, 10 }));
    EXPECT_EQ(TransformPoint(rtl::TPoint { 10, 10 }, k), (rtl::TPoint { 90, 90 }));
    EXPECT_EQ(TransformPoint(rtl::TPoint { 0, 10 }, k), (rtl::TPoint { 5, 100 }));
}

TEST(WinMatrix, RecordConversions)
{
    const tagXFORM x { 1, 2, 3, 4, 5, 6 };
    const T2DMatrix m = XFormToMatrix(x);
    // XFORM's eM11, eM12, eM21, eM22, eDx and eDy fill _11, _12, _21, _22, _31 and _32, and the
    // third column is 0, 0, 1.
    EXPECT_EQ(m, MakeMatrix(1, 2, 0, 3, 4, 0, 5, 6, 1));
    const tagXFORM back = MatrixToXForm(m);
    EXPECT_EQ(back.eDy, 6);
    const TCGAffineTransform t = MatrixToCGAffine(m);
    // The Core Graphics fields a, b, c, d, tx and ty take the same six entries, so c is _21 = 3.
    EXPECT_EQ(t.c, 3);
    EXPECT_EQ(CGAffineToMatrix(t), m);
    EXPECT_EQ(RotationMatrix(0), IdentityMatrix());
    EXPECT_EQ(ShearMatrix(2, 3)._12, 2);
    EXPECT_EQ(FlipYMatrix()._22, -1);
    // Scaling the translation matrix by 2 doubles its offset too, so (1,1) becomes (2,2) while _33
    // stays 1.
    EXPECT_EQ(ScaleMatrixBy(TranslationMatrix(1, 1), 2), MakeMatrix(2, 0, 0, 0, 2, 0, 2, 2, 1));
}
