// Float matrices and orientation angles, all single precision and radians.
// The conventions are those of fix_maths.h: row-major, M.p, the body's axes
// as the columns of an orientation.
#ifndef DL2_FLOAT_MATHS_H
#define DL2_FLOAT_MATHS_H

#include "dl2/fix_maths.h"

struct FloatVector3 {
    float x, y, z;

    FloatVector3() {}
    FloatVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    FloatVector3(const fix& x_, const fix& y_, const fix& z_)
        : x((float)fixtof(x_)), y((float)fixtof(y_)), z((float)fixtof(z_))
    {
    }
};

struct FloatMatrix {
    float m[4][4];

    FloatMatrix() {}
    FloatMatrix(const FloatVector3& c0, const FloatVector3& c1, const FloatVector3& c2);
};

// The view of a body: the bearing of its forward axis seen from above (from
// +x towards +y), its elevation above the ground and its roll about it.
struct BtAngles {
    float bearing, elevation, twist;
};

void float_matrix_small_rotation(FloatMatrix& out, const FloatVector3& v);
// The rotation about v by its length in radians; the identity below 0.001.
void float_matrix_from_rotation_vector(FloatMatrix& out, const FloatVector3& v);
// out = a x b; out must be a third matrix.
void float_matrix_mul(FloatMatrix& out, const FloatMatrix& a, const FloatMatrix& b);
void float_matrix_orthonormalise(FloatMatrix& m);
void float_matrix_rotate_x(FloatMatrix& m, float angle);
void float_matrix_rotate_y(FloatMatrix& m, float angle);
void float_matrix_rotate_z(FloatMatrix& m, float angle);

// Each angle comes out in [0, 2pi); a forward axis within 0.001 of the
// vertical gives bearing 0, elevation pi/2, twist 0.
BtAngles angles_from_matrix(const FloatMatrix& m);
// The orientation seen under the angles; a vertical elevation warns and
// gives the identity.
FloatMatrix matrix_from_angles(const BtAngles& a);
// Into [0, 2pi); what would land on 2pi itself (or is not a number) comes
// out just below it, at 6.2821856.
float normalise_angle(float x);

inline FloatVector3 operator+(const FloatVector3& a, const FloatVector3& b) { return FloatVector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline FloatVector3 operator-(const FloatVector3& a, const FloatVector3& b) { return FloatVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline FloatVector3 operator*(const FloatVector3& a, float k) { return FloatVector3(a.x * k, a.y * k, a.z * k); }
inline FloatVector3 operator*(float k, const FloatVector3& a) { return a * k; }
inline float dot(const FloatVector3& a, const FloatVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline FloatVector3 cross(const FloatVector3& a, const FloatVector3& b)
{
    return FloatVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline FloatVector3 operator*(const FloatMatrix& a, const FloatVector3& p)
{
    return FloatVector3(a.m[0][0] * p.x + a.m[0][1] * p.y + a.m[0][2] * p.z,
                        a.m[1][0] * p.x + a.m[1][1] * p.y + a.m[1][2] * p.z,
                        a.m[2][0] * p.x + a.m[2][1] * p.y + a.m[2][2] * p.z);
}

// Every unit that includes this header has its own copies, built before
// main().
static const FloatMatrix float_identity_matrix(FloatVector3(1.0f, 0.0f, 0.0f), FloatVector3(0.0f, 1.0f, 0.0f),
                                               FloatVector3(0.0f, 0.0f, 1.0f));
static const FloatMatrix float_zero_matrix(FloatVector3(0.0f, 0.0f, 0.0f), FloatVector3(0.0f, 0.0f, 0.0f),
                                           FloatVector3(0.0f, 0.0f, 0.0f));

#endif
