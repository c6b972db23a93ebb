// Fixed-point vectors and matrices: the world geometry of the game.
// Every product is fmul and every quotient fdiv (both saturate to
// +-0x7FFFFFFF); sums and differences wrap as plain 32-bit additions.
// A matrix applied to p gives M.p; an orientation holds the body's forward,
// right-hand and up axes, in world coordinates, as columns 0, 1 and 2.
#ifndef DL2_FIX_MATHS_H
#define DL2_FIX_MATHS_H

#include <cmath>

#include "platform/plat.h"

struct FixVector2 {
    fix x, y;

    FixVector2() {}
    FixVector2(const fix& x_, const fix& y_) : x(x_), y(y_) {}
    FixVector2(const FixVector2& v) : x(v.x), y(v.y) {}
    FixVector2& operator=(const FixVector2& v) { x = v.x; y = v.y; return *this; }
};

struct FixVector3 {
    fix x, y, z;

    FixVector3() {}
    FixVector3(const fix& x_, const fix& y_, const fix& z_) : x(x_), y(y_), z(z_) {}
};

// Row-major; only rows and columns 0..2 carry values. A default-made matrix
// is left unset, all sixteen elements.
struct FixMatrix {
    fix m[4][4];

    FixMatrix() {}
    FixMatrix(const FixVector3& c0, const FixVector3& c1, const FixVector3& c2);
};

// out = I - [v]x, the first-order rotation for a small rotation vector.
// Only the 3 x 3 part of out is written.
void fix_matrix_small_rotation(FixMatrix& out, const FixVector3& v);
// The rotation about v by its length in angle units (256 to a turn); the
// identity when the computed length is below 66 raw units.
void fix_matrix_from_rotation_vector(FixMatrix& out, const FixVector3& v);
// out = a x b; out must be a third matrix.
void fix_matrix_mul(FixMatrix& out, const FixMatrix& a, const FixMatrix& b);
// Gram-Schmidt on the rows; a zero row stays zero.
void fix_matrix_orthonormalise(FixMatrix& m);
// m = R x m, R the rotation about that world axis, counter-clockwise seen
// from the axis' positive end.
void fix_matrix_rotate_x(FixMatrix& m, fix angle);
void fix_matrix_rotate_y(FixMatrix& m, fix angle);
void fix_matrix_rotate_z(FixMatrix& m, fix angle);

// Vector arithmetic in the same terms.
inline FixVector2 operator+(const FixVector2& a, const FixVector2& b) { return FixVector2(a.x + b.x, a.y + b.y); }
inline FixVector2 operator-(const FixVector2& a, const FixVector2& b) { return FixVector2(a.x - b.x, a.y - b.y); }
inline FixVector3 operator+(const FixVector3& a, const FixVector3& b) { return FixVector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline FixVector3 operator-(const FixVector3& a, const FixVector3& b) { return FixVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline FixVector3 operator-(const FixVector3& a) { return FixVector3(-a.x, -a.y, -a.z); }
inline FixVector3 operator*(const FixVector3& a, fix k) { return FixVector3(a.x * k, a.y * k, a.z * k); }
inline FixVector3 operator*(fix k, const FixVector3& a) { return a * k; }
inline FixVector3& operator+=(FixVector3& a, const FixVector3& b) { a = a + b; return a; }
inline FixVector3& operator-=(FixVector3& a, const FixVector3& b) { a = a - b; return a; }
inline fix dot(const FixVector3& a, const FixVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
[[gnu::always_inline]] inline FixVector3 cross(const FixVector3& a, const FixVector3& b)
{
    return FixVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
[[gnu::always_inline]] inline FixVector3 operator*(const FixMatrix& a, const FixVector3& p)
{
    return FixVector3(a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z,
                      a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z,
                      a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z);
}

inline fix abs_fix(fix a) { return a < 0 ? -a : a; }

// Lengths are taken in floating point, since squares of world distances do
// not fit 16.16; rounded to the nearest fix.
inline fix float_length(const FixVector2& a)
{
    const double x = fixtof(a.x), y = fixtof(a.y);
    return fix::raw(ftofix(std::sqrt(x * x + y * y)));
}

inline fix float_length(const FixVector3& a)
{
    const double x = fixtof(a.x), y = fixtof(a.y), z = fixtof(a.z);
    return fix::raw(ftofix(std::sqrt(x * x + y * y + z * z)));
}

// a / its length by fixed-point division; zero for a zero length.
inline FixVector2 unit_or_zero(const FixVector2& a)
{
    const fix len = float_length(a);
    if (len == 0) return FixVector2(fix(0), fix(0));
    return FixVector2(a.x / len, a.y / len);
}

inline FixVector3 unit_or_zero(const FixVector3& a)
{
    const fix len = float_length(a);
    if (len == 0) return FixVector3(fix(0), fix(0), fix(0));
    return FixVector3(a.x / len, a.y / len, a.z / len);
}

// Every unit that includes this header has its own copies, built before
// main(). fix_cos30 and fix_sqrt3 carry the slanted view of the level.
static const FixMatrix fix_identity_matrix(FixVector3(fix(1), fix(0), fix(0)), FixVector3(fix(0), fix(1), fix(0)),
                                           FixVector3(fix(0), fix(0), fix(1)));
static const FixMatrix fix_zero_matrix(FixVector3(fix(0), fix(0), fix(0)), FixVector3(fix(0), fix(0), fix(0)),
                                       FixVector3(fix(0), fix(0), fix(0)));
static const fix fix_cos30 = fix::raw(56756);
static const fix fix_sqrt3 = fix::raw(ftofix(std::sqrt(3.0)));

#endif
