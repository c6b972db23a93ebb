// The computer driver's helpers shared with the other car code.
#ifndef KESTRIX_GAME_AI_DRIVER_H
#define KESTRIX_GAME_AI_DRIVER_H

#include "dl2/fix_maths.h"

// The length in floating point, back in 16.16 (saturating past 32767).
fix vector_length(const FixVector2& v);

#endif
