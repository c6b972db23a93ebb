// Small vector helpers of the car code.
#ifndef KESTRIX_GAME_CAR_MATHS_H
#define KESTRIX_GAME_CAR_MATHS_H

#include "dl2/fix_maths.h"

inline fix clamp_fix(fix a, fix lo, fix hi) { return a < lo ? lo : a > hi ? hi : a; }

// How far a ground vector reaches, measured cheaply.
inline fix mag_by_sums(const FixVector2& v) { return abs_fix(v.x) + abs_fix(v.y); }

inline FixVector3 shift_right(const FixVector3& a, int s) { return FixVector3(a.x >> s, a.y >> s, a.z >> s); }

#endif
