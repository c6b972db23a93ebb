/*
 * Checks the float counterparts of the fixed-point matrix code, with angles in radians, and the
 * conversion between a matrix and bearing, elevation and twist. Direct cases settle signs and
 * axes, then a round trip sends a grid of angles through matrix_from_angles and back through
 * angles_from_matrix. Comparison is exact where a result is a defined constant, and has a
 * tolerance where trigonometry or rounding enters. Values just above 0 and just below 2pi are
 * neighbours, so the round trip measures the gap around the circle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "dl2/float_maths.h"

namespace {

const float TWO_PI = 6.2831855f;
const float PI = 3.1415927f;
const float HALF_PI = 1.5707964f;

// Distance between two angles around the circle.
float angle_gap(float a, float b)
{
    // Both angles must lie within the same turn. For 6.28 and 0.01 the plain difference is 6.27,
    // but the way across zero is only about 0.013.
    float d = std::fabs(a - b);
    return std::fmin(d, TWO_PI - d);
}

std::string captured_stdout_of_matrix_from_angles(const BtAngles& a, FloatMatrix& result)
{
    // Flushing on both sides keeps text buffered earlier out of the capture and gets the call's
    // own output into it before it is read.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    result = matrix_from_angles(a);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(FloatMaths, NormaliseAngle)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Inputs that would end at 2pi or at no number at all give 6.2821856, which is 0.001 below
    // TWO_PI, so the result stays inside [0, TWO_PI). Ordinary inputs wrap: 7.0 gives about 0.717
    // and -7.0 about 5.566.
    struct Case {
        float in, out;
    } cases[] = {
        {-0.0000001f, 6.2821856f},  // the sum rounds to 2pi itself
        {-HALF_PI, 4.712389f},
        {6.2831855f, 0.0f},
        {-6.2831855f, 6.2821856f},  // an exact negative turn
        {nan, 6.2821856f},
        {inf, 6.2821856f},
        {-inf, 6.2821856f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {7.0f, (float)std::fmod(7.0, (double)TWO_PI)},
        {-7.0f, (float)(std::fmod(-7.0, (double)TWO_PI) + (double)TWO_PI)},
        {6.2831850f, 6.2831850f},
    };
    for (const Case& c : cases) EXPECT_EQ(normalise_angle(c.in), c.out) << "normalise_angle(" << c.in << ")";
}

TEST(FloatMaths, ConstantsAndFixConversion)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            EXPECT_EQ(float_identity_matrix.m[i][j], i == j ? 1.0f : 0.0f);
            EXPECT_EQ(float_zero_matrix.m[i][j], 0.0f);
        }
    FloatVector3 v(fix::raw(0x18000), fix::raw(-0x4000), fix::raw(1));
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -0.25f);
    EXPECT_EQ(v.z, 1.0f / 65536.0f);
}

TEST(FloatMaths, RotationVectorBelowThresholdIsTheWholeIdentity)
{
    FloatMatrix out;
    // The fill of 7 exposes elements left unwritten: the fourth row and column must become 0 as
    // well, including [3][3].
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) out.m[i][j] = 7.0f;
    float_matrix_from_rotation_vector(out, FloatVector3(0.0005f, 0.0005f, 0.0005f));
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(out.m[i][j], (i == j && i < 3) ? 1.0f : 0.0f);
}

TEST(FloatMaths, RotationVectorMatchesTheFixedPointSigns)
{
    FloatMatrix out;
    // A positive z turn puts +1 at [0][1] here, whereas float_matrix_rotate_z puts it at [1][0];
    // the two turn in opposite senses.
    float_matrix_from_rotation_vector(out, FloatVector3(0.0f, 0.0f, HALF_PI));
    EXPECT_NEAR(out.m[0][1], 1.0f, 1e-6);
    EXPECT_NEAR(out.m[1][0], -1.0f, 1e-6);
    EXPECT_NEAR(out.m[0][0], 0.0f, 1e-6);
    EXPECT_NEAR(out.m[2][2], 1.0f, 1e-6);
}

TEST(FloatMaths, AxisRotationsAndProduct)
{
    FloatMatrix m = float_identity_matrix;
    float_matrix_rotate_z(m, HALF_PI);
    EXPECT_NEAR(m.m[1][0], 1.0f, 1e-6);  // +x turns towards +y
    float_matrix_rotate_x(m, 0.0f);
    float_matrix_rotate_y(m, 0.0f);
    EXPECT_NEAR(m.m[1][0], 1.0f, 1e-6);
    FloatMatrix back = float_identity_matrix, out;
    float_matrix_rotate_z(back, -HALF_PI);
    float_matrix_mul(out, back, m);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_NEAR(out.m[i][j], i == j ? 1.0f : 0.0f, 1e-6);
}

TEST(FloatMaths, OrthonormaliseKeepsAZeroRowZero)
{
    FloatMatrix m = float_zero_matrix;
    m.m[0][0] = 3.0f;
    // The row (0, -0.5, 0) is scaled to length 1 and keeps its sign, giving -1; the zero row
    // between has no length to divide by and must stay zero.
    m.m[2][1] = -0.5f;
    float_matrix_orthonormalise(m);
    EXPECT_EQ(m.m[0][0], 1.0f);
    for (int j = 0; j < 3; j++) EXPECT_EQ(m.m[1][j], 0.0f);
    EXPECT_EQ(m.m[2][1], -1.0f);
}

TEST(FloatMaths, AnglesOfIdentity)
{
    BtAngles a = angles_from_matrix(float_identity_matrix);
    EXPECT_EQ(a.bearing, 0.0f);
    EXPECT_EQ(a.elevation, 0.0f);
    EXPECT_EQ(a.twist, 0.0f);
}

TEST(FloatMaths, VerticalForwardAxisGivesBearingZeroElevationHalfPi)
{
    // Forward axes (0, 0, 1) and (0, 0, -1) give the same three angles, so the direction of a
    // vertical axis cannot be read back from them.
    for (float z : {1.0f, -1.0f}) {
        FloatMatrix m(FloatVector3(0.0f, 0.0f, z), FloatVector3(0.0f, 1.0f, 0.0f), FloatVector3(-z, 0.0f, 0.0f));
        BtAngles a = angles_from_matrix(m);
        EXPECT_EQ(a.bearing, 0.0f) << z;
        EXPECT_EQ(a.elevation, HALF_PI) << z;
        EXPECT_EQ(a.twist, 0.0f) << z;
    }
}

TEST(FloatMaths, NoseDownGivesElevationBelowTwoPi)
{
    const float e = 0.4f;
    FloatMatrix m(FloatVector3(std::cos(e), 0.0f, -std::sin(e)), FloatVector3(0.0f, 1.0f, 0.0f),
                  FloatVector3(std::sin(e), 0.0f, std::cos(e)));
    BtAngles a = angles_from_matrix(m);
    EXPECT_NEAR(a.elevation, TWO_PI - 0.4f, 1e-4);
    EXPECT_NEAR(a.elevation, 5.8832f, 1e-4);
    // A twist of zero may come back just below 2pi, so only the gap around the circle is
    // meaningful.
    EXPECT_NEAR(angle_gap(a.twist, 0.0f), 0.0f, 1e-3);
    EXPECT_NEAR(a.bearing, 0.0f, 1e-6);
}

TEST(FloatMaths, TwistPutsTheUpAxisTowardsTheRight)
{
    // With bearing and elevation zero, only the twist moves the up axis, held in column 2: it
    // becomes (0, sin 0.5, cos 0.5), about (0, 0.479, 0.878).
    BtAngles a = {0.0f, 0.0f, 0.5f};
    FloatMatrix m = matrix_from_angles(a);
    EXPECT_NEAR(m.m[0][2], 0.0f, 1e-5);
    EXPECT_NEAR(m.m[1][2], std::sin(0.5f), 1e-5);
    EXPECT_NEAR(m.m[2][2], std::cos(0.5f), 1e-5);
}

TEST(FloatMaths, AnglesRoundTrip)
{
    const float bearings[] = {0.0f, 0.3f, 1.5f, HALF_PI, 2.5f, PI, 4.0f, 6.0f};
    // All lie within a quarter turn of level: 5.0 is about -1.28 and 6.1 about -0.18. Beyond
    // vertical, the same attitude also has a second set of angles, with bearing and twist half a
    // turn away, so the input could not be expected back.
    const float elevations[] = {0.0f, 0.19634955f, 0.7f, 1.3f, 1.5f, 5.0f, 6.1f};
    const float twists[] = {0.0f, 0.2f, 1.0f, PI, 4.5f, 6.2f};
    for (float b : bearings)
        for (float e : elevations)
            for (float t : twists) {
                BtAngles in = {b, e, t};
                BtAngles out = angles_from_matrix(matrix_from_angles(in));
                SCOPED_TRACE(testing::Message() << "bearing " << b << " elevation " << e << " twist " << t);
                EXPECT_LT(angle_gap(out.bearing, b), 2e-3);
                EXPECT_LT(angle_gap(out.elevation, e), 2e-3);
                // The twist comes from acos of a dot product of 16.16-rounded
                // axes, which loses most near 0 and pi: a few thousandths.
                EXPECT_LT(angle_gap(out.twist, t), 6e-3);
                for (float x : {out.bearing, out.elevation, out.twist}) {
                    EXPECT_GE(x, 0.0f);
                    EXPECT_LT(x, TWO_PI);
                }
            }
}

TEST(FloatMaths, VerticalElevationWarnsOncePerCallAndGivesIdentity)
{
    for (float e : {HALF_PI, -HALF_PI}) {
        FloatMatrix m;
        std::string out = captured_stdout_of_matrix_from_angles({0.7f, e, 1.0f}, m);
        // Comparing the whole output also catches a second copy of the warning. Bearing 0.7 and
        // twist 1.0 are given but must leave no trace in the matrix.
        EXPECT_EQ(out, "*** Warning: vertical elevation\n");
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) EXPECT_EQ(m.m[i][j], (i == j && i < 3) ? 1.0f : 0.0f);
    }
    // A steep elevation short of vertical must print nothing.
    FloatMatrix m;
    EXPECT_EQ(captured_stdout_of_matrix_from_angles({0.7f, 1.2f, 1.0f}, m), "");
}
