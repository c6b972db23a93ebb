// Small vector helpers of the car code.
#ifndef KESTRIX_GAME_CAR_MATHS_H
#define KESTRIX_GAME_CAR_MATHS_H

#include <cmath>

#include "dl2/fix_maths.h"

inline fix abs_fix(fix a) { return a < 0 ? -a : a; }

inline fix clamp_fix(fix a, fix lo, fix hi) { return a < lo ? lo : a > hi ? hi : a; }

// How far a ground vector reaches, measured cheaply.
inline fix mag_by_sums(const FixVector2& v) { return abs_fix(v.x) + abs_fix(v.y); }

// Lengths whose squares would not fit 16.16 are taken in floating point.
inline fix float_length(const FixVector3& a)
{
    double x = fixtof(a.x), y = fixtof(a.y), z = fixtof(a.z);
    return fix::raw(ftofix(std::sqrt(x * x + y * y + z * z)));
}

inline fix float_length(const FixVector2& a)
{
    double x = fixtof(a.x), y = fixtof(a.y);
    return fix::raw(ftofix(std::sqrt(x * x + y * y)));
}

// a / its length by fixed-point division; zero for a zero length.
inline FixVector3 unit_or_zero(const FixVector3& a)
{
    fix len = float_length(a);
    if (len == 0) return FixVector3(fix(0), fix(0), fix(0));
    return FixVector3(a.x / len, a.y / len, a.z / len);
}

inline FixVector2 unit_or_zero(const FixVector2& a)
{
    fix len = float_length(a);
    if (len == 0) return FixVector2(fix(0), fix(0));
    return FixVector2(a.x / len, a.y / len);
}

inline FixVector3 shift_right(const FixVector3& a, int s) { return FixVector3(a.x >> s, a.y >> s, a.z >> s); }

#endif
