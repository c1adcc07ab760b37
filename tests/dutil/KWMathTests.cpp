// Matrix and geometry maths: the matrix constructors and operations, transforming
// points, the fixed-point conversions.
#include "Units/KWMath.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace dutil;

TEST(KWMath, MatrixOperations)
{
    // Inverting a scale by (2, 4) gives a scale by (0.5, 0.25).
    EXPECT_TRUE(MatricesEqual(ScalingMatrix(0.5, 0.25), InvertMatrix(ScalingMatrix(2, 4))));
    // A singular matrix gives its adjugate unscaled.
    const T2DMatrix singular = MakeMatrix(1, 2, 0, 2, 4, 0, 0, 0, 1);
    // 1 * 4 - 2 * 2 = 0, so the matrix is singular.
    EXPECT_DOUBLE_EQ(0, MatrixDeterminant(singular));
    // With a zero determinant nothing is divided, and the adjugate comes back as it is.
    EXPECT_TRUE(MatricesEqual(MakeMatrix(4, -2, 0, -2, 1, 0, 0, 0, 0), InvertMatrix(singular)));
    // A x B applies A first.
    const T2DMatrix both = MultiplyMatrix(TranslationMatrix(1, 0), ScalingMatrix(10, 10));
    // (1, 0) is first moved to (2, 0), then scaled by 10 to (20, 0); the other order would give
    // (11, 0).
    EXPECT_EQ((rtl::TPoint { 20, 0 }), TransformPoint(rtl::TPoint { 1, 0 }, both));
    EXPECT_TRUE(MatricesEqual(ScalingMatrix(6, 6), ScaleMatrixBy(UniformScaleMatrix(2), 3)));
    // The comparison is tight enough that a difference of 1e-9 counts as unequal.
    EXPECT_FALSE(MatricesEqual(IdentityMatrix(), ScalingMatrix(1 + 1e-9, 1)));
}

TEST(KWMath, TransformingPoints)
{
    struct Case {
        const char* Name;
        T2DMatrix M;
        rtl::TPoint In, Out;
    } cases[] = {
        { "rotation by a quarter turn", RotationMatrix(std::numbers::pi / 2), { 1, 0 }, { 0, 1 } },
        { "w = 0", MakeMatrix(1, 0, 0, 0, 1, 0, 5, 5, 0), { 3, 4 }, { 0, 0 } },
        { "projective divide", MakeMatrix(1, 0, 0, 0, 1, 0, 0, 0, 2), { 3, 5 }, { 2, 2 } },
        { "flip x", FlipXMatrix(), { 3, 4 }, { -3, 4 } },
        { "shear x", ShearXMatrix(2), { 1, 1 }, { 3, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // "w = 0" maps to the origin instead of dividing by zero; "projective divide" halves (3,
        // 5) to (1.5, 2.5), which round to (2, 2).
        EXPECT_EQ(c.Out, TransformPoint(c.In, c.M));
    }
    const T2DMatrix quad = RectToQuadMatrix({ 10, 20 }, { 50, 20 }, { 50, 80 }, { 10, 80 }, { 10, 20, 50, 80 });
    // A quad that equals the rectangle gives the identity.
    EXPECT_TRUE(MatricesEqual(IdentityMatrix(), quad));
    // 2.5 rounds down to 2 and 3.5 up to 4: halves go to the even neighbour.
    EXPECT_EQ((rtl::TPoint { 2, 4 }), FloatPointToPoint(2.5, 3.5));
    // Both corners are scaled by 2.
    EXPECT_EQ((rtl::TRect { 2, 4, 6, 8 }), TransformRect(rtl::TRect { 1, 2, 3, 4 }, ScalingMatrix(2, 2)));
}

TEST(KWMath, FixedPoint)
{
    struct Case {
        float Value;
        uint32_t Fixed;
    } cases[] = {
        { 1.5f, 0x00018000 },
        { -0.5f, 0xFFFF8000 },
        // The rounded fraction carries into the integer part.
        { 1.999999f, 0x00020000 },
        { -0.000001f, 0x00000000 },
        { -1.25f, 0xFFFEC000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // 16.16 fixed point: 1.5 gives integer 1 and fraction 0x8000; -0.5 gives integer part -1
        // (0xFFFF) and fraction 0x8000.
        EXPECT_EQ(c.Fixed, static_cast<uint32_t>(FloatToFixed(c.Value)));
    }
    // The conversion back reads the high half as signed, so 0xFFFF8000 becomes -0.5 again.
    EXPECT_DOUBLE_EQ(-0.5, FixedToFloat(static_cast<FIXED>(0xFFFF8000)));
    const MAT2 mat = MatrixToMat2(ScalingMatrix(1.5, -0.5));
    // 1.5 and -0.5 survive the round trip through fixed point exactly.
    EXPECT_TRUE(MatricesEqual(ScalingMatrix(1.5, -0.5), Mat2ToMatrix(mat)));
    const XFORM xform = MatrixToXForm(TranslationMatrix(3, 4));
    EXPECT_FLOAT_EQ(3, xform.eDx);
    // A translation survives the chain through XFORM and CGAffine and back.
    EXPECT_TRUE(MatricesEqual(TranslationMatrix(3, 4), CGAffineToMatrix(MatrixToCGAffine(XFormToMatrix(xform)))));
}
