/*
 * Builds, multiplies and repairs 3 x 3 rotations held in the upper left of 4 x 4 fixed-point
 * matrices. The axis rotations each start from a fresh identity, set four elements and go through
 * rotate(), which multiplies on the left. Fixed-point products lose low bits, so repeated turns
 * drift from a true rotation; fix_matrix_orthonormalise brings the rows back to unit length and
 * right angles.
 */
#include "dl2/fix_maths.h"

#include <cmath>
#include <cstdlib>

namespace {

// The identity built on the spot, fourth row and column zero like a static
// copy: callers may run from other units' static initialisers, before this
// unit's own copy exists.
FixMatrix identity()
{
    FixMatrix r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) r.m[i][j] = fix::raw(i == j && i < 3 ? 0x10000 : 0);
    return r;
}

FixVector3 row(const FixMatrix& m, int i)
{
    return FixVector3(m.m[i][0], m.m[i][1], m.m[i][2]);
}

// m = r x m through a temporary; the temporary starts as m so the unused
// fourth row and column keep what they held.
void rotate(FixMatrix& m, const FixMatrix& r)
{
    FixMatrix tmp = m;
    fix_matrix_mul(tmp, r, m);
    m = tmp;
}

}  // namespace

// The arguments are columns, so c0.y lands in m[1][0]; the fourth row and column are not assigned.
FixMatrix::FixMatrix(const FixVector3& c0, const FixVector3& c1, const FixVector3& c2)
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

// Here v is in radians, unlike the angle units of fix_matrix_from_rotation_vector: a component of
// 0.01 goes straight in as the sine.
void fix_matrix_small_rotation(FixMatrix& out, const FixVector3& v)
{
    const fix one(1);
    out.m[0][0] = one;
    out.m[0][1] = v.z;
    out.m[0][2] = -v.y;
    out.m[1][0] = -v.z;
    out.m[1][1] = one;
    out.m[1][2] = v.x;
    out.m[2][0] = v.y;
    out.m[2][1] = -v.x;
    out.m[2][2] = one;
}

void fix_matrix_from_rotation_vector(FixMatrix& out, const FixVector3& v)
{
    const fix len = fsqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A shorter vector has too few significant bits to give an axis, and a zero one would divide
    // by zero.
    if (std::abs(len.v) < ftofix(0.001)) {
        out = identity();
        return;
    }
    const fix kx = v.x / len, ky = v.y / len, kz = v.z / len;
    const fix c = fcos(len), s = fsin(len);
    const fix one(1);
    const fix t = one - c;
    out.m[0][0] = kx * kx + c * (one - kx * kx);
    out.m[1][1] = ky * ky + c * (one - ky * ky);
    out.m[2][2] = kz * kz + c * (one - kz * kz);
    // The sense is opposite to fix_matrix_rotate_z: v = (0, 0, 64), a quarter turn, has c = 0 and
    // s = 1, so m[0][1] = 1, m[1][0] = -1 and +x goes to -y.
    out.m[0][1] = (kx * ky) * t + kz * s;
    out.m[0][2] = (kx * kz) * t - ky * s;
    out.m[1][0] = (kx * ky) * t - kz * s;
    out.m[1][2] = (ky * kz) * t + kx * s;
    out.m[2][0] = (kx * kz) * t + ky * s;
    out.m[2][1] = (ky * kz) * t - kx * s;
}

void fix_matrix_mul(FixMatrix& out, const FixMatrix& a, const FixMatrix& b)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
}

void fix_matrix_orthonormalise(FixMatrix& m)
{
    const FixVector3 r0 = row(m, 0), r1 = row(m, 1), r2 = row(m, 2);
    const FixVector3 u0 = unit_or_zero(r0);
    // Row 0 keeps its direction, row 1 loses its part along it, and row 2 its parts along both.
    // For rows (2, 0, 0) and (1, 1, 0), d = 1 leaves (0, 1, 0) as row 1.
    const fix d = dot(r1, u0);
    const FixVector3 u1 = unit_or_zero(r1 - d * u0);
    const fix d1 = dot(r2, u1), d0 = dot(r2, u0);
    const FixVector3 r2p(r2.x - (d1 * u1.x + d0 * u0.x), r2.y - (d1 * u1.y + d0 * u0.y), r2.z - (d1 * u1.z + d0 * u0.z));
    const FixVector3 u2 = unit_or_zero(r2p);
    const FixVector3* u[3] = {&u0, &u1, &u2};
    for (int i = 0; i < 3; i++) {
        m.m[i][0] = u[i]->x;
        m.m[i][1] = u[i]->y;
        m.m[i][2] = u[i]->z;
    }
}

void fix_matrix_rotate_x(FixMatrix& m, fix angle)
{
    const fix c = fcos(angle), s = fsin(angle);
    FixMatrix r = identity();
    r.m[1][1] = c;
    r.m[1][2] = -s;
    r.m[2][1] = s;
    r.m[2][2] = c;
    rotate(m, r);
}

void fix_matrix_rotate_y(FixMatrix& m, fix angle)
{
    const fix c = fcos(angle), s = fsin(angle);
    FixMatrix r = identity();
    r.m[0][0] = c;
    r.m[0][2] = s;
    r.m[2][0] = -s;
    r.m[2][2] = c;
    rotate(m, r);
}

void fix_matrix_rotate_z(FixMatrix& m, fix angle)
{
    const fix c = fcos(angle), s = fsin(angle);
    FixMatrix r = identity();
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    rotate(m, r);
}
