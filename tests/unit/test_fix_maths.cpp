#include <gtest/gtest.h>

#include "dl2/fix_maths.h"

namespace {

const int32_t ONE = 0x10000;
const int32_t SENTINEL = 0x12345;

fix R(int32_t raw) { return fix::raw(raw); }

// A matrix with every element set, the fourth row and column to SENTINEL, so
// a test can see which elements an operation wrote.
FixMatrix marked(const FixMatrix& m)
{
    FixMatrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) r.m[i][j] = (i < 3 && j < 3) ? m.m[i][j] : R(SENTINEL);
    return r;
}

void expect_3x3(const FixMatrix& m, const int32_t (&want)[3][3])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_EQ(m.m[i][j].v, want[i][j]) << "element " << i << "," << j;
}

void expect_fourth_row_and_column(const FixMatrix& m, int32_t value)
{
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(m.m[3][k].v, value) << "row 3 column " << k;
        EXPECT_EQ(m.m[k][3].v, value) << "row " << k << " column 3";
    }
}

}  // namespace

TEST(FixMaths, ConstantsAreBuiltBeforeMain)
{
    EXPECT_EQ(fix_sqrt3.v, 113512);
    EXPECT_EQ(fix_cos30.v, 56756);
    expect_3x3(fix_identity_matrix, {{ONE, 0, 0}, {0, ONE, 0}, {0, 0, ONE}});
    expect_3x3(fix_zero_matrix, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
}

TEST(FixMaths, MatrixFromColumns)
{
    FixMatrix m(FixVector3(R(1), R(2), R(3)), FixVector3(R(4), R(5), R(6)), FixVector3(R(7), R(8), R(9)));
    expect_3x3(m, {{1, 4, 7}, {2, 5, 8}, {3, 6, 9}});
    FixVector3 p = m * FixVector3(fix(1), fix(0), fix(0));
    EXPECT_EQ(p.x.v, 1);
    EXPECT_EQ(p.y.v, 2);
    EXPECT_EQ(p.z.v, 3);
}

TEST(FixMaths, SmallRotationOfZeroIsIdentityAndWritesOnlyTheThreeByThree)
{
    FixMatrix out = marked(fix_zero_matrix);
    fix_matrix_small_rotation(out, FixVector3(R(0), R(0), R(0)));
    expect_3x3(out, {{ONE, 0, 0}, {0, ONE, 0}, {0, 0, ONE}});
    expect_fourth_row_and_column(out, SENTINEL);
}

TEST(FixMaths, SmallRotationIsIdentityMinusCrossProductMatrix)
{
    FixMatrix out = marked(fix_zero_matrix);
    fix_matrix_small_rotation(out, FixVector3(R(10), R(20), R(30)));
    expect_3x3(out, {{ONE, 30, -20}, {-30, ONE, 10}, {20, -10, ONE}});
}

// The squares are 16.16 products, so the smallest non-zero computed length
// is 256 raw: components below 256 raw give length 0, which is below the
// 66 raw threshold, and the whole identity (fourth row and column too) is
// copied; from 256 raw on the rotation is computed into the 3 x 3 part only.
TEST(FixMaths, RotationVectorThreshold)
{
    struct Case {
        int32_t x, y, z;
        bool whole_identity;
    } cases[] = {
        {0, 0, 0, true},     {65, 0, 0, true},     {66, 0, 0, true},  {255, 255, 255, true},
        {-255, 0, 0, true},  {256, 0, 0, false},   {0, -256, 0, false}, {0, 0, 300, false},
    };
    for (const Case& c : cases) {
        FixMatrix out = marked(fix_zero_matrix);
        fix_matrix_from_rotation_vector(out, FixVector3(R(c.x), R(c.y), R(c.z)));
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        expect_fourth_row_and_column(out, c.whole_identity ? 0 : SENTINEL);
        // A tiny turn is still the identity in the 3 x 3 part.
        for (int i = 0; i < 3; i++) EXPECT_NEAR(out.m[i][i].v, ONE, 1);
    }
}

TEST(FixMaths, RotationVectorHalfTurnAboutZ)
{
    FixMatrix out = marked(fix_zero_matrix);
    fix_matrix_from_rotation_vector(out, FixVector3(fix(0), fix(0), fix(128)));
    expect_3x3(out, {{-ONE, 0, 0}, {0, -ONE, 0}, {0, 0, ONE}});
}

// The sine terms carry the small rotation's signs: I - [v]x for a small v.
TEST(FixMaths, RotationVectorQuarterTurnHasTheSmallRotationSigns)
{
    FixMatrix out;
    fix_matrix_from_rotation_vector(out, FixVector3(fix(0), fix(0), fix(64)));
    expect_3x3(out, {{0, ONE, 0}, {-ONE, 0, 0}, {0, 0, ONE}});
    fix_matrix_from_rotation_vector(out, FixVector3(fix(64), fix(0), fix(0)));
    expect_3x3(out, {{ONE, 0, 0}, {0, 0, ONE}, {0, -ONE, 0}});
}

TEST(FixMaths, ProductAndIdentity)
{
    FixMatrix a(FixVector3(fix(1), fix(2), fix(3)), FixVector3(fix(0), fix(1), fix(4)), FixVector3(fix(5), fix(6), fix(0)));
    FixMatrix out;
    fix_matrix_mul(out, fix_identity_matrix, a);
    expect_3x3(out, {{ONE, 0, 5 * ONE}, {2 * ONE, ONE, 6 * ONE}, {3 * ONE, 4 * ONE, 0}});
    FixMatrix sq;
    fix_matrix_mul(sq, a, a);
    // Row 0 of a is (1, 0, 5); column 0 of a is (1, 2, 3): 1 + 0 + 15.
    EXPECT_EQ(sq.m[0][0].v, 16 * ONE);
}

// An out-of-range product saturates with the sign of the exact result and
// the sum of products wraps; the other elements are computed as usual.
TEST(FixMaths, ProductSaturatesAndSumsWrap)
{
    FixMatrix a = fix_zero_matrix, b = fix_zero_matrix;
    a.m[0][0] = fix(30000);
    a.m[0][1] = fix(30000);
    a.m[1][0] = fix(-30000);
    a.m[2][2] = fix(2);
    b.m[0][0] = fix(30000);
    b.m[1][0] = fix(30000);
    b.m[2][2] = fix(3);
    FixMatrix out;
    fix_matrix_mul(out, a, b);
    EXPECT_EQ(out.m[0][0].v, (int32_t)(0x7FFFFFFFu + 0x7FFFFFFFu));  // wraps to -2
    EXPECT_EQ(out.m[1][0].v, -0x7FFFFFFF);
    EXPECT_EQ(out.m[2][2].v, 6 * ONE);
}

TEST(FixMaths, OrthonormaliseLeavesIdentityUnchanged)
{
    FixMatrix m = fix_identity_matrix;
    fix_matrix_orthonormalise(m);
    expect_3x3(m, {{ONE, 0, 0}, {0, ONE, 0}, {0, 0, ONE}});
}

TEST(FixMaths, OrthonormaliseKeepsAZeroRowZero)
{
    FixMatrix m = fix_zero_matrix;
    m.m[0][0] = fix(2);
    m.m[2][2] = fix(-3);
    fix_matrix_orthonormalise(m);
    expect_3x3(m, {{ONE, 0, 0}, {0, 0, 0}, {0, 0, -ONE}});

    FixMatrix z = fix_zero_matrix;
    fix_matrix_orthonormalise(z);
    expect_3x3(z, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
}

TEST(FixMaths, OrthonormaliseStraightensASkewedMatrix)
{
    FixMatrix m = fix_identity_matrix;
    m.m[0][1] = fix(0.2);
    m.m[1][0] = fix(0.1);
    m.m[2][0] = fix(0.3);
    m.m[1][1] = fix(1.5);
    fix_matrix_orthonormalise(m);
    FixVector3 r[3];
    for (int i = 0; i < 3; i++) r[i] = FixVector3(m.m[i][0], m.m[i][1], m.m[i][2]);
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) EXPECT_NEAR(dot(r[i], r[j]).v, i == j ? ONE : 0, 8) << i << "," << j;
    // Row 0 keeps its direction.
    EXPECT_GT(r[0].x.v, 0);
    EXPECT_NEAR((double)r[0].y.v / r[0].x.v, 0.2, 1e-4);
}

TEST(FixMaths, RotationByZeroLeavesTheMatrixUnchanged)
{
    FixMatrix a(FixVector3(fix(1), fix(2), fix(3)), FixVector3(fix(-4), fix(5), fix(0.5)), FixVector3(fix(7), fix(8), fix(-9)));
    void (*rotations[])(FixMatrix&, fix) = {fix_matrix_rotate_x, fix_matrix_rotate_y, fix_matrix_rotate_z};
    for (auto rotate : rotations) {
        FixMatrix m = a;
        rotate(m, fix(0));
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) EXPECT_EQ(m.m[i][j].v, a.m[i][j].v);
    }
}

// A positive angle turns counter-clockwise seen from the axis' positive end.
TEST(FixMaths, QuarterTurnsAboutEachAxis)
{
    struct Case {
        void (*rotate)(FixMatrix&, fix);
        int from, to;  // axis k of the identity goes to axis to
    } cases[] = {
        {fix_matrix_rotate_z, 0, 1}, {fix_matrix_rotate_z, 1, 0}, {fix_matrix_rotate_x, 1, 2},
        {fix_matrix_rotate_x, 2, 1}, {fix_matrix_rotate_y, 2, 0}, {fix_matrix_rotate_y, 0, 2},
    };
    const int sign[6] = {1, -1, 1, -1, 1, -1};
    int n = 0;
    for (const Case& c : cases) {
        FixMatrix m = fix_identity_matrix;
        c.rotate(m, fix(64));
        for (int i = 0; i < 3; i++) EXPECT_EQ(m.m[i][c.from].v, i == c.to ? sign[n] * ONE : 0) << "case " << n;
        n++;
    }
}

TEST(FixMaths, RotateKeepsTheFourthRowAndColumn)
{
    FixMatrix m = marked(fix_identity_matrix);
    fix_matrix_rotate_z(m, fix(21));
    expect_fourth_row_and_column(m, SENTINEL);
}

TEST(FixMaths, VectorArithmetic)
{
    FixVector3 a(fix(1), fix(0), fix(0)), b(fix(0), fix(1), fix(0));
    FixVector3 c = cross(a, b);
    EXPECT_EQ(c.z.v, ONE);
    EXPECT_EQ(c.x.v, 0);
    EXPECT_EQ(dot(a + b, a - b).v, 0);
    FixVector3 s = FixVector3(fix(30000), fix(1), fix(0)) * fix(2);
    EXPECT_EQ(s.x.v, 0x7FFFFFFF);
    EXPECT_EQ(s.y.v, 2 * ONE);
    FixVector2 p(fix(3), fix(4));
    FixVector2 q(p);
    EXPECT_EQ((q - p).x.v, 0);
    EXPECT_EQ((q + p).y.v, 8 * ONE);
}
