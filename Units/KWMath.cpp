/*
 * Builds, combines and converts the matrices of KWMath.h. Each constructor starts from a default
 * T2DMatrix, which is the identity, and sets only its own cells. MultiplyMatrix composes them, and
 * the transforms, offset readers and record conversions read the results back out.
 */
#include "Units/KWMath.h"

#include <algorithm>
#include <cmath>

namespace dutil {

namespace {

// Rounds by the current floating-point rounding mode; under the default mode halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
double roundEven(double v)
{
    return std::nearbyint(v);
}

int32_t roundToInt(double v)
{
    return static_cast<int32_t>(roundEven(v));
}

}

T2DMatrix IdentityMatrix()
{
    return {};
}

T2DMatrix MakeMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
    double m33)
{
    return { m11, m12, m13, m21, m22, m23, m31, m32, m33 };
}

T2DMatrix TranslationMatrix(double dx, double dy)
{
    T2DMatrix m;
    m._31 = dx;
    m._32 = dy;
    return m;
}

T2DMatrix TranslationMatrix(const rtl::TPoint& p)
{
    return TranslationMatrix(p.X, p.Y);
}

T2DMatrix TranslationMatrix(const rtl::TPointF& p)
{
    return TranslationMatrix(p.X, p.Y);
}

T2DMatrix TranslationMatrix(const TFloatPoint& p)
{
    return TranslationMatrix(p.X, p.Y);
}

T2DMatrix ScalingMatrix(double sx, double sy)
{
    T2DMatrix m;
    m._11 = sx;
    m._22 = sy;
    return m;
}

T2DMatrix UniformScaleMatrix(double f)
{
    return MultiplyMatrix(IdentityMatrix(), ScalingMatrix(f, f));
}

// The angle is in radians; with row vectors, (1, 0) maps to (cos, sin), so pi / 2 takes (1, 0) to
// (0, 1).
T2DMatrix RotationMatrix(double angle)
{
    T2DMatrix m;
    m._11 = std::cos(angle);
    m._12 = std::sin(angle);
    m._21 = -std::sin(angle);
    m._22 = std::cos(angle);
    return m;
}

// A point (x, y) becomes (x + b * y, a * x + y).
T2DMatrix ShearMatrix(double a, double b)
{
    T2DMatrix m;
    m._12 = a;
    m._21 = b;
    return m;
}

// x gains v * y and y is unchanged; ShearYMatrix is the mirror case.
T2DMatrix ShearXMatrix(double v)
{
    T2DMatrix m;
    m._21 = v;
    return m;
}

T2DMatrix ShearYMatrix(double v)
{
    T2DMatrix m;
    m._12 = v;
    return m;
}

T2DMatrix FlipXMatrix()
{
    T2DMatrix m;
    m._11 = -1;
    return m;
}

T2DMatrix FlipYMatrix()
{
    T2DMatrix m;
    m._22 = -1;
    return m;
}

// Because points multiply from the left, A acts first: TranslationMatrix(1, 0) x ScalingMatrix(2,
// 2) takes (0, 0) to (1, 0), then to (2, 0).
T2DMatrix MultiplyMatrix(const T2DMatrix& A, const T2DMatrix& B)
{
    const double a[3][3] = { { A._11, A._12, A._13 }, { A._21, A._22, A._23 }, { A._31, A._32, A._33 } };
    const double b[3][3] = { { B._11, B._12, B._13 }, { B._21, B._22, B._23 }, { B._31, B._32, B._33 } };
    double r[3][3] = {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return { r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2] };
}

// The scaling comes after M, so M's translation is scaled too: an offset of (3, 4) with f = 2
// becomes (6, 8).
T2DMatrix ScaleMatrixBy(const T2DMatrix& M, double f)
{
    return MultiplyMatrix(M, ScalingMatrix(f, f));
}

double MatrixDeterminant(const T2DMatrix& M)
{
    return M._11 * M._22 * M._33 - M._11 * M._23 * M._32 - M._12 * M._21 * M._33 + M._12 * M._23 * M._31
        + M._13 * M._21 * M._32 - M._13 * M._22 * M._31;
}

T2DMatrix InvertMatrix(const T2DMatrix& M)
{
    const double det = MatrixDeterminant(M);
    // Example: ScalingMatrix(2, 4) has a determinant of 8, and its inverse has 0.5, 0.25 and 1 on
    // the diagonal.
    const double f = det == 0 ? 1 : 1 / det;
    return { (M._22 * M._33 - M._23 * M._32) * f, (M._13 * M._32 - M._12 * M._33) * f,
        (M._12 * M._23 - M._13 * M._22) * f, (M._23 * M._31 - M._21 * M._33) * f, (M._11 * M._33 - M._13 * M._31) * f,
        (M._13 * M._21 - M._11 * M._23) * f, (M._21 * M._32 - M._22 * M._31) * f, (M._12 * M._31 - M._11 * M._32) * f,
        (M._11 * M._22 - M._12 * M._21) * f };
}

bool MatricesEqual(const T2DMatrix& A, const T2DMatrix& B)
{
    const double a[9] = { A._11, A._12, A._13, A._21, A._22, A._23, A._31, A._32, A._33 };
    const double b[9] = { B._11, B._12, B._13, B._21, B._22, B._23, B._31, B._32, B._33 };
    for (int i = 0; i < 9; ++i) {
        // The tolerance is 1e-12 of the smaller magnitude, but never below 1e-12. So 0 and 1e-13
        // compare equal, while 1e6 and 1e6 + 1e-5 do not (the tolerance there is 1e-6).
        const double tolerance = std::max(std::min(std::abs(a[i]), std::abs(b[i])) * 1e-12, 1e-12);
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    }
    return true;
}

rtl::TPoint MatrixOffsetPoint(const T2DMatrix& M)
{
    return { roundToInt(M._31), roundToInt(M._32) };
}

rtl::TPointF MatrixOffsetPointF(const T2DMatrix& M)
{
    // Rounded to whole values even though the result holds floats.
    return { static_cast<float>(roundEven(M._31)), static_cast<float>(roundEven(M._32)) };
}

TFloatPoint MatrixOffsetFloatPoint(const T2DMatrix& M)
{
    return { M._31, M._32 };
}

rtl::TPoint TransformPoint(const rtl::TPoint& P, const T2DMatrix& M)
{
    // w is the point times the third column; when w == 1, as with any affine matrix, the division
    // is skipped.
    const double w = P.X * M._13 + P.Y * M._23 + M._33;
    if (w == 0)
        return {};
    const double x = P.X * M._11 + P.Y * M._21 + M._31;
    const double y = P.X * M._12 + P.Y * M._22 + M._32;
    if (w == 1)
        return { roundToInt(x), roundToInt(y) };
    return { roundToInt(x / w), roundToInt(y / w) };
}

rtl::TPointF TransformPoint(const rtl::TPointF& P, const T2DMatrix& M)
{
    // The product's third row is (X, Y, 1) x M, so this is the transformed point rounded to whole
    // values, without dividing by w.
    return MatrixOffsetPointF(MultiplyMatrix(TranslationMatrix(P), M));
}

rtl::TRect TransformRect(const rtl::TRect& R, const T2DMatrix& M)
{
    // Only these two corners are mapped, so a flip can leave Left greater than Right, and a
    // rotation does not give the bounds of the rotated rectangle.
    const rtl::TPoint topLeft = TransformPoint(rtl::TPoint { R.Left, R.Top }, M);
    const rtl::TPoint bottomRight = TransformPoint(rtl::TPoint { R.Right, R.Bottom }, M);
    return { topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y };
}

rtl::TRectF TransformRect(const rtl::TRectF& R, const T2DMatrix& M)
{
    const rtl::TPointF topLeft = TransformPoint(rtl::TPointF { R.Left, R.Top }, M);
    const rtl::TPointF bottomRight = TransformPoint(rtl::TPointF { R.Right, R.Bottom }, M);
    return { topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y };
}

T2DMatrix RectToQuadMatrix(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2, const TFloatPoint& P3,
    const rtl::TRect& R)
{
    if (R.Right == R.Left || R.Bottom == R.Top)
        return MakeMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // sx and sy are zero when P0..P3 form a parallelogram. Then g = h = 0 and q is affine, sending
    // (0, 0), (1, 0) and (0, 1) to P0, P1 and P3.
    const double sx = P0.X - P1.X + P2.X - P3.X;
    const double sy = P0.Y - P1.Y + P2.Y - P3.Y;
    const double dx1 = P1.X - P2.X;
    const double dx2 = P3.X - P2.X;
    const double dy1 = P1.Y - P2.Y;
    const double dy2 = P3.Y - P2.Y;
    const double den = dx1 * dy2 - dx2 * dy1;
    T2DMatrix q = MakeMatrix(0, 0, 0, 0, 0, 0, 0, 0, 0);
    // den is the cross product of P1 - P2 and P3 - P2; when it is zero, as with collinear corners,
    // q stays zero and so does the result.
    if (den != 0) {
        const double g = (sx * dy2 - dx2 * sy) / den;
        const double h = (dx1 * sy - dy1 * sx) / den;
        q = MakeMatrix(P1.X - P0.X + g * P1.X, P1.Y - P0.Y + g * P1.Y, g, P3.X - P0.X + h * P3.X,
            P3.Y - P0.Y + h * P3.Y, h, P0.X, P0.Y, 1);
    }
    // R is first mapped onto the unit square and q then maps that square onto the quad: with R =
    // (10, 10, 20, 30), the corner (20, 30) goes to (1, 1).
    return MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-R.Left, -R.Top),
                              ScalingMatrix(1.0 / (R.Right - R.Left), 1.0 / (R.Bottom - R.Top))),
        q);
}

rtl::TPoint FloatPointToPoint(double X, double Y)
{
    return { roundToInt(X), roundToInt(Y) };
}

// Drops the projective column _13, _23, _33 and narrows the values to float.
XFORM MatrixToXForm(const T2DMatrix& M)
{
    return { static_cast<float>(M._11), static_cast<float>(M._12), static_cast<float>(M._21),
        static_cast<float>(M._22), static_cast<float>(M._31), static_cast<float>(M._32) };
}

T2DMatrix XFormToMatrix(const XFORM& X)
{
    T2DMatrix m;
    m._11 = X.eM11;
    m._12 = X.eM12;
    m._21 = X.eM21;
    m._22 = X.eM22;
    m._31 = X.eDx;
    m._32 = X.eDy;
    return m;
}

CGAffineTransform MatrixToCGAffine(const T2DMatrix& M)
{
    return { M._11, M._12, M._21, M._22, M._31, M._32 };
}

T2DMatrix CGAffineToMatrix(const CGAffineTransform& T)
{
    T2DMatrix m;
    m._11 = T.a;
    m._12 = T.b;
    m._21 = T.c;
    m._22 = T.d;
    m._31 = T.tx;
    m._32 = T.ty;
    return m;
}

MAT2 MatrixToMat2(const T2DMatrix& M)
{
    return { FloatToFixed(static_cast<float>(M._11)), FloatToFixed(static_cast<float>(M._12)),
        FloatToFixed(static_cast<float>(M._21)), FloatToFixed(static_cast<float>(M._22)) };
}

T2DMatrix Mat2ToMatrix(const MAT2& M)
{
    T2DMatrix m;
    m._11 = FixedToFloat(M.eM11);
    m._12 = FixedToFloat(M.eM12);
    m._21 = FixedToFloat(M.eM21);
    m._22 = FixedToFloat(M.eM22);
    return m;
}

FIXED FloatToFixed(float x)
{
    if (!std::isfinite(x))
        return 0;
    // Wrapped to 32 bits as two's complement.
    const double scaled = std::fmod(roundEven(static_cast<double>(x) * 65536.0), 4294967296.0);
    // fmod keeps the sign, so -1.0 gives -65536, which wraps to 0xFFFF0000; 32768.0 gives 2^31,
    // which reads back as the lowest int32_t.
    return static_cast<FIXED>(static_cast<uint32_t>(static_cast<int64_t>(scaled)));
}

double FixedToFloat(FIXED value)
{
    // The high 16 bits are the signed whole part and the low 16 an unsigned fraction added to it:
    // 0xFFFE8000 is -2 + 0.5 = -1.5.
    const auto bits = static_cast<uint32_t>(value);
    return static_cast<double>(bits & 0xFFFF) / 65536.0 + static_cast<int16_t>(bits >> 16);
}

}
