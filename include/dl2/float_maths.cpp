/*
 * Does the rotation work of the fixed-point matrices in single precision and radians, and converts
 * between an orientation and its bearing, elevation and twist. angles_from_matrix measures twist
 * against the world vertical with its forward part removed; matrix_from_angles rebuilds that same
 * reference before rolling about the forward axis, so the two must keep the same sign conventions.
 * Some values pass through 16.16 on the way, so those results carry its rounding.
 */
#include "dl2/float_maths.h"

#include <cmath>

#include "dl2/check.h"
#include "dl2/io.h"

namespace {

const float two_pi = 6.2831855f;
const float half_pi = 1.5707964f;

// Built on the spot, fourth row and column zero like a static copy, so it is
// right even when called from another unit's static initialiser.
FloatMatrix identity()
{
    FloatMatrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) r.m[i][j] = (i == j && i < 3) ? 1.0f : 0.0f;
    return r;
}

// To 16.16 and back, as a value stored in a fixed-point matrix would be.
float to_fix_and_back(float x)
{
    return (float)fixtof(ftofix(x));
}

FloatVector3 normalised(const FloatVector3& r)
{
    const float len = std::sqrt(dot(r, r));
    // The exact zero test guards the division alone; a tiny vector is still scaled up to unit
    // length.
    if (len == 0.0f) return FloatVector3(0.0f, 0.0f, 0.0f);
    return FloatVector3(r.x / len, r.y / len, r.z / len);
}

void rotate(FloatMatrix& m, const FloatMatrix& r)
{
    // The product cannot go straight into m, as float_matrix_mul would then read elements it had
    // already replaced.
    FloatMatrix tmp = m;
    float_matrix_mul(tmp, r, m);
    m = tmp;
}

}  // namespace

FloatMatrix::FloatMatrix(const FloatVector3& c0, const FloatVector3& c1, const FloatVector3& c2)
{
    m[0][0] = c0.x;
    m[1][0] = c0.y;
    m[2][0] = c0.z;
    m[0][1] = c1.x;
    m[1][1] = c1.y;
    m[2][1] = c1.z;
    m[0][2] = c2.x;
    m[1][2] = c2.y;
    m[2][2] = c2.z;
}

void float_matrix_small_rotation(FloatMatrix& out, const FloatVector3& v)
{
    out.m[0][0] = 1.0f;
    out.m[0][1] = v.z;
    out.m[0][2] = -v.y;
    out.m[1][0] = -v.z;
    out.m[1][1] = 1.0f;
    out.m[1][2] = v.x;
    out.m[2][0] = v.y;
    out.m[2][1] = -v.x;
    out.m[2][2] = 1.0f;
}

void float_matrix_from_rotation_vector(FloatMatrix& out, const FloatVector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (std::fabs(len) < 0.001f) {
        out = identity();
        return;
    }
    const float kx = v.x / len, ky = v.y / len, kz = v.z / len;
    const float c = std::cos(len), s = std::sin(len);
    const float t = 1.0f - c;
    out.m[0][0] = (1.0f - kx * kx) * c + kx * kx;
    out.m[1][1] = (1.0f - ky * ky) * c + ky * ky;
    out.m[2][2] = (1.0f - kz * kz) * c + kz * kz;
    // Same sense as float_matrix_small_rotation: for v = (0, 0, 0.1) this is sin 0.1 = 0.0998,
    // against 0.1 there. float_matrix_rotate_z turns the other way, with -s in this place.
    out.m[0][1] = s * kz + kx * ky * t;
    out.m[0][2] = kx * kz * t - s * ky;
    out.m[1][0] = kx * ky * t - s * kz;
    out.m[1][2] = s * kx + ky * kz * t;
    out.m[2][0] = s * ky + kx * kz * t;
    out.m[2][1] = ky * kz * t - s * kx;
}

void float_matrix_mul(FloatMatrix& out, const FloatMatrix& a, const FloatMatrix& b)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
}

void float_matrix_orthonormalise(FloatMatrix& m)
{
    FloatVector3 r[3];
    for (int i = 0; i < 3; i++)
        r[i] = FloatVector3(to_fix_and_back(m.m[i][0]), to_fix_and_back(m.m[i][1]), to_fix_and_back(m.m[i][2]));
    const FloatVector3 u0 = normalised(r[0]);
    // u0 has unit length, so the dot product is the extent of r[1] along it; taking that away
    // leaves a right angle.
    const FloatVector3 u1 = normalised(r[1] - dot(r[1], u0) * u0);
    const float d1 = dot(r[2], u1), d0 = dot(r[2], u0);
    const FloatVector3 u2 = normalised(r[2] - (d1 * u1 + d0 * u0));
    const FloatVector3* u[3] = {&u0, &u1, &u2};
    for (int i = 0; i < 3; i++) {
        m.m[i][0] = u[i]->x;
        m.m[i][1] = u[i]->y;
        m.m[i][2] = u[i]->z;
    }
}

void float_matrix_rotate_x(FloatMatrix& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    FloatMatrix r = identity();
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    rotate(m, r);
}

void float_matrix_rotate_y(FloatMatrix& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    FloatMatrix r = identity();
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    rotate(m, r);
}

void float_matrix_rotate_z(FloatMatrix& m, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    FloatMatrix r = identity();
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    rotate(m, r);
}

BtAngles angles_from_matrix(const FloatMatrix& m)
{
    const FloatVector3 f(to_fix_and_back(m.m[0][0]), to_fix_and_back(m.m[1][0]), to_fix_and_back(m.m[2][0]));
    const FloatVector3 g(to_fix_and_back(m.m[0][2]), to_fix_and_back(m.m[1][2]), to_fix_and_back(m.m[2][2]));
    // The world vertical without its part along the forward axis.
    const FloatVector3 h(-f.x * f.z, -f.y * f.z, 1.0f - f.z * f.z);
    const float w = std::sqrt(dot(h, h));
    BtAngles a;
    // Written as a negated >= so that a NaN also takes this branch.
    if (!(w >= 0.001f)) {
        a.bearing = 0.0f;
        a.elevation = half_pi;
        a.twist = 0.0f;
        return a;
    }
    a.bearing = normalise_angle(std::atan2(f.y, f.x));
    // atan2 gives -pi/2 to pi/2 here, and a downward axis wraps round: f = (0.8, 0, -0.6) gives
    // -0.6435, stored as 5.6397.
    a.elevation = normalise_angle(std::atan2(f.z, std::sqrt(f.x * f.x + f.y * f.y)));
    const FloatVector3 u = normalised(h);
    float d = dot(u, g);
    // Rounding can take the product of two unit vectors just past 1, where acos gives NaN.
    if (d < -1.0f) d = -1.0f;
    if (d > 1.0f) d = 1.0f;
    const float theta = std::acos(d);
    // acos loses the direction of the roll. cross(u, f) is the side axis at zero twist, and twist
    // is positive when the body's up axis leans towards it.
    const float side = dot(g, cross(u, f));
    a.twist = normalise_angle(side >= 0.0f ? theta : -theta);
    return a;
}

FloatMatrix matrix_from_angles(const BtAngles& a)
{
    const float cb = to_fix_and_back(std::cos(a.bearing)), sb = to_fix_and_back(std::sin(a.bearing));
    const FloatVector3 f(cb, sb, 0.0f), n(-sb, cb, 0.0f);
    FloatMatrix r1;
    // n is horizontal and at right angles to f, so a positive elevation raises the forward axis:
    // bearing 0 and elevation 0.5 give f1 = (0.878, 0, 0.479).
    float_matrix_from_rotation_vector(r1, a.elevation * n);
    const FloatVector3 f1 = r1 * f;
    const FloatVector3 h(-f1.x * f1.z, -f1.y * f1.z, 1.0f - f1.z * f1.z);
    const float len = std::sqrt(dot(h, h));
    if (len < 0.001f) {
        message_out.write("*** Warning: vertical elevation\n");
        return identity();
    }
    const FloatVector3 u(h.x / len, h.y / len, h.z / len);
    FloatMatrix r2;
    // Rolling about f1 leaves f1 itself in place, so the twist does not disturb bearing or
    // elevation.
    float_matrix_from_rotation_vector(r2, a.twist * f1);
    const FloatVector3 u2 = r2 * u;
    // The operand order fixes the handedness: with u2 along z and f1 along x, s is along +y, as in
    // the identity.
    const FloatVector3 s = cross(u2, f1);
    return FloatMatrix(f1, s, u2);
}

float normalise_angle(float x)
{
    const float pi = 3.1415927f;
    float ans = x;
    // fmod keeps the sign of x, so a negative angle needs a turn added: -1.5708 becomes 4.7124,
    // while 7.0 becomes 0.7168.
    if (x < 0.0f)
        ans = (float)(std::fmod((double)x, (double)two_pi) + (double)two_pi);
    else if (x >= two_pi)
        ans = (float)std::fmod((double)x, (double)two_pi);
    // Landing on 2pi itself (a tiny negative angle, an exact negative turn,
    // or no number at all) is kept inside the range.
    if (!(ans < two_pi)) ans = 6.2821856f;
    CHECK(ans >= 0);
    CHECK(ans < 2*pi);
    return ans;
}
