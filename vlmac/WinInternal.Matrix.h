// VLMac.WinInternal.Matrix: double-precision 3 x 3 matrices and points for the own
// device context. Points are row vectors, (x, y, 1) x M: _31 and _32 hold the
// translation, and in A x B the transform A applies first. Free functions on plain
// records; nothing here keeps state.
#pragma once

#include "platform/rtl/Types.h"

namespace vlmac {

struct TFloatPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

struct T2DMatrix {
    double _11 = 0, _12 = 0, _13 = 0;
    double _21 = 0, _22 = 0, _23 = 0;
    double _31 = 0, _32 = 0, _33 = 0;
    friend bool operator==(const T2DMatrix&, const T2DMatrix&) = default;
};

// The Win32 world-transform record.
struct tagXFORM {
    float eM11 = 0, eM12 = 0, eM21 = 0, eM22 = 0, eDx = 0, eDy = 0;
};
using XFORM = tagXFORM;

// An affine transform of the drawing layer: x' = a x + c y + tx, y' = b x + d y + ty.
struct TCGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

T2DMatrix IdentityMatrix();
T2DMatrix MakeMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double m31,
    double m32, double m33);
T2DMatrix TranslationMatrix(double dx, double dy);
T2DMatrix TranslationMatrix(const rtl::TPoint& offset);
T2DMatrix TranslationMatrix(const rtl::TPointF& offset);
T2DMatrix TranslationMatrix(const TFloatPoint& offset);
T2DMatrix ScalingMatrix(double sx, double sy);
T2DMatrix UniformScaleMatrix(double f);
// M x ScalingMatrix(f, f).
T2DMatrix ScaleMatrixBy(const T2DMatrix& M, double f);
// Angle in radians.
T2DMatrix RotationMatrix(double angle);
// _12 = a, _21 = b.
T2DMatrix ShearMatrix(double a, double b);
T2DMatrix ShearXMatrix(double v);
T2DMatrix ShearYMatrix(double v);
T2DMatrix FlipXMatrix();
T2DMatrix FlipYMatrix();
// A x B.
T2DMatrix MultiplyMatrix(const T2DMatrix& A, const T2DMatrix& B);
double MatrixDeterminant(const T2DMatrix& M);
// The adjugate divided by the determinant; a singular matrix gives its adjugate.
T2DMatrix InvertMatrix(const T2DMatrix& M);
// The projective image, rounded half to even; (0, 0) where the weight w is 0.
rtl::TPoint TransformPoint(const rtl::TPoint& P, const T2DMatrix& M);
// The affine image, each coordinate rounded to a whole number.
rtl::TPointF TransformPoint(const rtl::TPointF& P, const T2DMatrix& M);
// Top-left and bottom-right each through TransformPoint.
rtl::TRect TransformRect(const rtl::TRect& R, const T2DMatrix& M);
rtl::TRectF TransformRect(const rtl::TRectF& R, const T2DMatrix& M);
// (_31, _32): rounded, rounded to whole numbers, as they are.
rtl::TPoint MatrixOffsetPoint(const T2DMatrix& M);
rtl::TPointF MatrixOffsetPointF(const T2DMatrix& M);
TFloatPoint MatrixOffsetFloatPoint(const T2DMatrix& M);
tagXFORM MatrixToXForm(const T2DMatrix& M);
T2DMatrix XFormToMatrix(const tagXFORM& X);
TCGAffineTransform MatrixToCGAffine(const T2DMatrix& M);
T2DMatrix CGAffineToMatrix(const TCGAffineTransform& T);
TFloatPoint PointToFloatPoint(const rtl::TPoint& P);
// Round(v), halves to even, limited to the 32-bit range: a coordinate beyond it (as an
// extreme scale gives) answers the range's nearest end, not a wrapped number.
int32_t RoundToInt32(double v);
// (RoundToInt32(x), RoundToInt32(y)).
rtl::TPoint RoundToPoint(double x, double y);
// The projective matrix that takes R's top-left, top-right, bottom-right and
// bottom-left corners to P0, P1, P2 and P3.
T2DMatrix RectToQuadMatrix(const TFloatPoint& P0, const TFloatPoint& P1, const TFloatPoint& P2,
    const TFloatPoint& P3, const rtl::TRect& R);

}
