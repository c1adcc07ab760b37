// KWMath: 2D geometry on doubles: points, rectangles and 3 x 3 matrices for affine and
// projective transforms. Points are row vectors, (x, y, 1) x M, so _31 and _32 are the
// translation and in A x B the transform A applies first.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>

namespace dutil {

struct TFloatPoint {
    double X = 0;
    double Y = 0;
    TFloatPoint() = default;
    TFloatPoint(double x, double y) : X(x), Y(y) { }
    explicit TFloatPoint(const rtl::TPoint& p) : X(p.X), Y(p.Y) { }
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

struct T2DMatrix {
    double _11 = 1, _12 = 0, _13 = 0;
    double _21 = 0, _22 = 1, _23 = 0;
    double _31 = 0, _32 = 0, _33 = 1;
};

// The transform records of the Windows-style interface and of the drawing layer.
using FIXED = int32_t;
struct XFORM {
    float eM11 = 0, eM12 = 0, eM21 = 0, eM22 = 0, eDx = 0, eDy = 0;
};
struct MAT2 {
    FIXED eM11 = 0, eM12 = 0, eM21 = 0, eM22 = 0;
};
struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

T2DMatrix IdentityMatrix();
T2DMatrix MakeMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32,
    double m33);
T2DMatrix TranslationMatrix(double dx, double dy);
T2DMatrix TranslationMatrix(const rtl::TPoint& p);
T2DMatrix TranslationMatrix(const rtl::TPointF& p);
T2DMatrix TranslationMatrix(const TFloatPoint& p);
T2DMatrix ScalingMatrix(double sx, double sy);
T2DMatrix UniformScaleMatrix(double f);
T2DMatrix RotationMatrix(double angle);
T2DMatrix ShearMatrix(double a, double b);
T2DMatrix ShearXMatrix(double v);
T2DMatrix ShearYMatrix(double v);
T2DMatrix FlipXMatrix();
T2DMatrix FlipYMatrix();

T2DMatrix MultiplyMatrix(const T2DMatrix& A, const T2DMatrix& B);
T2DMatrix ScaleMatrixBy(const T2DMatrix& M, double f);
double MatrixDeterminant(const T2DMatrix& M);
// The adjugate over the determinant; a singular matrix gives its adjugate unscaled.
T2DMatrix InvertMatrix(const T2DMatrix& M);
bool MatricesEqual(const T2DMatrix& A, const T2DMatrix& B);
rtl::TPoint MatrixOffsetPoint(const T2DMatrix& M);
rtl::TPointF MatrixOffsetPointF(const T2DMatrix& M);
TFloatPoint MatrixOffsetFloatPoint(const T2DMatrix& M);

// With the projective divide; w = 0 gives (0, 0).
rtl::TPoint TransformPoint(const rtl::TPoint& P, const T2DMatrix& M);
// The translation of TranslationMatrix(P) x M, rounded.
rtl::TPointF TransformPoint(const rtl::TPointF& P, const T2DMatrix& M);
rtl::TRect TransformRect(const rtl::TRect& R, const T2DMatrix& M);
rtl::TRectF TransformRect(const rtl::TRectF& R, const T2DMatrix& M);
// Maps R's corners (left-top, right-top, right-bottom, left-bottom) onto P0..P3. A
// rectangle of no width or height gives the zero matrix.
T2DMatrix RectToQuadMatrix(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2, const TFloatPoint& P3,
    const rtl::TRect& R);

rtl::TPoint FloatPointToPoint(double X, double Y);
XFORM MatrixToXForm(const T2DMatrix& M);
T2DMatrix XFormToMatrix(const XFORM& X);
CGAffineTransform MatrixToCGAffine(const T2DMatrix& M);
T2DMatrix CGAffineToMatrix(const CGAffineTransform& T);
MAT2 MatrixToMat2(const T2DMatrix& M);
T2DMatrix Mat2ToMatrix(const MAT2& M);
// Round(x * 65536) as a 32-bit two's-complement value.
FIXED FloatToFixed(float x);
double FixedToFloat(FIXED value);

}
