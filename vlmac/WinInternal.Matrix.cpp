/*
 * Builds and applies 2D transforms stored as 3x3 matrices in row-vector form: a point (x, y, 1) is
 * multiplied on the left, so _31/_32 hold the translation and _13/_23/_33 the projective terms.
 * The builders return single transforms, and MultiplyMatrix composes them so that the left operand
 * acts first. InvertMatrix and MatrixDeterminant use long double for the cofactor products. The
 * conversions to tagXFORM and TCGAffineTransform keep only the six affine entries.
 * RectToQuadMatrix chains translation, scaling and a projective square-to-quad matrix.
 */
#include "vlmac/WinInternal.Matrix.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vlmac {

T2DMatrix IdentityMatrix()
{
    T2DMatrix m;
    m._11 = m._22 = m._33 = 1;
    return m;
}

T2DMatrix MakeMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double m31,
    double m32, double m33)
{
    return { m11, m12, m13, m21, m22, m23, m31, m32, m33 };
}

T2DMatrix TranslationMatrix(double dx, double dy)
{
    T2DMatrix m = IdentityMatrix();
    m._31 = dx;
    m._32 = dy;
    return m;
}

T2DMatrix TranslationMatrix(const rtl::TPoint& offset)
{
    return TranslationMatrix(offset.X, offset.Y);
}

T2DMatrix TranslationMatrix(const rtl::TPointF& offset)
{
    return TranslationMatrix(offset.X, offset.Y);
}

T2DMatrix TranslationMatrix(const TFloatPoint& offset)
{
    return TranslationMatrix(offset.X, offset.Y);
}

T2DMatrix ScalingMatrix(double sx, double sy)
{
    T2DMatrix m = IdentityMatrix();
    m._11 = sx;
    m._22 = sy;
    return m;
}

T2DMatrix UniformScaleMatrix(double f)
{
    // The product with the identity equals ScalingMatrix(f, f) itself.
    return MultiplyMatrix(IdentityMatrix(), ScalingMatrix(f, f));
}

// Scaling comes after M, so M's translation is scaled too: a translation of (10, 0) with f = 2
// gives _31 = 20.
T2DMatrix ScaleMatrixBy(const T2DMatrix& M, double f)
{
    return MultiplyMatrix(M, ScalingMatrix(f, f));
}

// The angle is in radians, and with row vectors (1, 0) maps to (cos, sin); for pi/2 that is (0,
// 1).
T2DMatrix RotationMatrix(double angle)
{
    T2DMatrix m = IdentityMatrix();
    m._11 = std::cos(angle);
    m._12 = std::sin(angle);
    m._21 = -std::sin(angle);
    m._22 = std::cos(angle);
    return m;
}

// A point becomes x' = x + b*y and y' = a*x + y.
T2DMatrix ShearMatrix(double a, double b)
{
    T2DMatrix m = IdentityMatrix();
    m._12 = a;
    m._21 = b;
    return m;
}

T2DMatrix ShearXMatrix(double v)
{
    T2DMatrix m = IdentityMatrix();
    m._21 = v;
    return m;
}

T2DMatrix ShearYMatrix(double v)
{
    T2DMatrix m = IdentityMatrix();
    m._12 = v;
    return m;
}

T2DMatrix FlipXMatrix()
{
    T2DMatrix m = IdentityMatrix();
    m._11 = -1;
    return m;
}

T2DMatrix FlipYMatrix()
{
    T2DMatrix m = IdentityMatrix();
    m._22 = -1;
    return m;
}

// This is the plain product A·B; for a row vector p, p·A·B applies A before B.
T2DMatrix MultiplyMatrix(const T2DMatrix& A, const T2DMatrix& B)
{
    const double a[3][3] = { { A._11, A._12, A._13 }, { A._21, A._22, A._23 }, { A._31, A._32, A._33 } };
    const double b[3][3] = { { B._11, B._12, B._13 }, { B._21, B._22, B._23 }, { B._31, B._32, B._33 } };
    double r[3][3] {};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return { r[0][0], r[0][1], r[0][2], r[1][0], r[1][1], r[1][2], r[2][0], r[2][1], r[2][2] };
}

double MatrixDeterminant(const T2DMatrix& M)
{
    using L = long double;
    // The cofactor expansion along the first row is done in long double to reduce cancellation
    // between the nearly equal products.
    return double(L(M._11) * (L(M._22) * M._33 - L(M._23) * M._32) - L(M._12) * (L(M._21) * M._33 - L(M._23) * M._31)
                  + L(M._13) * (L(M._21) * M._32 - L(M._22) * M._31));
}

T2DMatrix InvertMatrix(const T2DMatrix& M)
{
    using L = long double;
    const double det = MatrixDeterminant(M);
    // For a singular matrix k is 1, so the result is the adjugate left unscaled.
    const L k = det == 0 ? L(1) : L(1) / det;
    T2DMatrix r;
    r._11 = double(k * (L(M._22) * M._33 - L(M._23) * M._32));
    r._12 = double(k * (L(M._13) * M._32 - L(M._12) * M._33));
    r._13 = double(k * (L(M._12) * M._23 - L(M._13) * M._22));
    r._21 = double(k * (L(M._23) * M._31 - L(M._21) * M._33));
    r._22 = double(k * (L(M._11) * M._33 - L(M._13) * M._31));
    r._23 = double(k * (L(M._13) * M._21 - L(M._11) * M._23));
    r._31 = double(k * (L(M._21) * M._32 - L(M._22) * M._31));
    r._32 = double(k * (L(M._12) * M._31 - L(M._11) * M._32));
    r._33 = double(k * (L(M._11) * M._22 - L(M._12) * M._21));
    return r;
}

rtl::TPoint TransformPoint(const rtl::TPoint& P, const T2DMatrix& M)
{
    const double x = P.X;
    const double y = P.Y;
    // w is the homogeneous coordinate; it is 1 for every affine matrix, and then the division
    // below is skipped.
    const double w = x * M._13 + y * M._23 + M._33;
    // A point that maps to infinity comes back as a default TPoint.
    if (w == 0)
        return {};
    // Example: a translation by (5, -3) maps P = (2, 2) with w = 1 to (7, -1).
    double X = x * M._11 + y * M._21 + M._31;
    double Y = x * M._12 + y * M._22 + M._32;
    if (w != 1) {
        X /= w;
        Y /= w;
    }
    return RoundToPoint(X, Y);
}

rtl::TPointF TransformPoint(const rtl::TPointF& P, const T2DMatrix& M)
{
    // P becomes the offset row of a translation, so row 3 of the product holds P·M; its x and y
    // are rounded to whole values.
    const T2DMatrix t = MultiplyMatrix(TranslationMatrix(P), M);
    return { float(rtl::Round(t._31)), float(rtl::Round(t._32)) };
}

rtl::TRect TransformRect(const rtl::TRect& R, const T2DMatrix& M)
{
    // Only the top-left and bottom-right corners are mapped, and the result spans their images;
    // after a flip, Left can exceed Right.
    const rtl::TPoint a = TransformPoint(rtl::TPoint { R.Left, R.Top }, M);
    const rtl::TPoint b = TransformPoint(rtl::TPoint { R.Right, R.Bottom }, M);
    return { a.X, a.Y, b.X, b.Y };
}

rtl::TRectF TransformRect(const rtl::TRectF& R, const T2DMatrix& M)
{
    const rtl::TPointF a = TransformPoint(rtl::TPointF { R.Left, R.Top }, M);
    const rtl::TPointF b = TransformPoint(rtl::TPointF { R.Right, R.Bottom }, M);
    return { a.X, a.Y, b.X, b.Y };
}

rtl::TPoint MatrixOffsetPoint(const T2DMatrix& M)
{
    return RoundToPoint(M._31, M._32);
}

rtl::TPointF MatrixOffsetPointF(const T2DMatrix& M)
{
    return { float(rtl::Round(M._31)), float(rtl::Round(M._32)) };
}

TFloatPoint MatrixOffsetFloatPoint(const T2DMatrix& M)
{
    return { M._31, M._32 };
}

tagXFORM MatrixToXForm(const T2DMatrix& M)
{
    return { float(M._11), float(M._12), float(M._21), float(M._22), float(M._31), float(M._32) };
}

T2DMatrix XFormToMatrix(const tagXFORM& X)
{
    T2DMatrix m = IdentityMatrix();
    m._11 = X.eM11;
    m._12 = X.eM12;
    m._21 = X.eM21;
    m._22 = X.eM22;
    m._31 = X.eDx;
    m._32 = X.eDy;
    return m;
}

TCGAffineTransform MatrixToCGAffine(const T2DMatrix& M)
{
    return { M._11, M._12, M._21, M._22, M._31, M._32 };
}

T2DMatrix CGAffineToMatrix(const TCGAffineTransform& T)
{
    T2DMatrix m = IdentityMatrix();
    m._11 = T.a;
    m._12 = T.b;
    m._21 = T.c;
    m._22 = T.d;
    m._31 = T.tx;
    m._32 = T.ty;
    return m;
}

TFloatPoint PointToFloatPoint(const rtl::TPoint& P)
{
    return { double(P.X), double(P.Y) };
}

int32_t RoundToInt32(double v)
{
    // Rounds, then clamps to the int32 range, so 3e9 becomes INT32_MAX instead of wrapping.
    return int32_t(std::clamp<int64_t>(rtl::Round(v), INT32_MIN, INT32_MAX));
}

rtl::TPoint RoundToPoint(double x, double y)
{
    return { RoundToInt32(x), RoundToInt32(y) };
}

T2DMatrix RectToQuadMatrix(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2,
    const TFloatPoint& P3, const rtl::TRect& R)
{
    // px and py are zero when P0..P3 form a parallelogram; then g and h are 0 and q is affine.
    const double px = P0.X - P1.X + P2.X - P3.X;
    const double py = P0.Y - P1.Y + P2.Y - P3.Y;
    const double dx1 = P1.X - P2.X;
    const double dx2 = P3.X - P2.X;
    const double dy1 = P1.Y - P2.Y;
    const double dy2 = P3.Y - P2.Y;
    const double den = dx1 * dy2 - dx2 * dy1;
    T2DMatrix q;
    if (den != 0) {
        const double g = (px * dy2 - dx2 * py) / den;
        const double h = (dx1 * py - px * dy1) / den;
        // q maps the unit square's corners (0,0), (1,0), (1,1), (0,1) to P0, P1, P2, P3. For (1,0)
        // the row is q's first row plus its third, giving x = P1.X(1+g) and w = 1+g, so x/w =
        // P1.X.
        q = MakeMatrix(P1.X - P0.X + g * P1.X, P1.Y - P0.Y + g * P1.Y, g, P3.X - P0.X + h * P3.X,
            P3.Y - P0.Y + h * P3.Y, h, P0.X, P0.Y, 1);
    }
    // The scaling is applied before q, so R's width and height map to 1.
    q = MultiplyMatrix(ScalingMatrix(1.0 / (double(R.Right) - R.Left), 1.0 / (double(R.Bottom) - R.Top)), q);
    // The translation is applied first and moves R's top-left corner to the origin.
    return MultiplyMatrix(TranslationMatrix(-double(R.Left), -double(R.Top)), q);
}

}
