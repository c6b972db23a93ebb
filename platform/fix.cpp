#include "platform/fix.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/allegro_base.h"

int32_t ftofix22(double x)
{
    if (x > 32767.0) {
        errno = ERANGE;
        return 0x7FFFFFFF;
    }
    if (x < -32768.0) {
        errno = ERANGE;
        return (int32_t)0x80000000u;
    }
    return (int32_t)(x * 65536.0 + (x < 0 ? -0.5 : 0.5));
}

int32_t fmul_saturated(int32_t x, int32_t y)
{
    errno = ERANGE;
    return ((x < 0) != (y < 0)) ? -0x7FFFFFFF : 0x7FFFFFFF;
}

int32_t fdiv(int32_t x, int32_t y)
{
    bool negative = (x < 0) != (y < 0);
    uint64_t ax = (uint64_t)std::llabs((int64_t)x);
    uint64_t ay = (uint64_t)std::llabs((int64_t)y);
    if (ay == 0) {
        errno = ERANGE;
        return x < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    }
    if ((ax >> 16) >= ay) {
        errno = ERANGE;
        return negative ? -0x7FFFFFFF : 0x7FFFFFFF;
    }
    // |x| >> 16 < |y| still lets the quotient reach 2^32 (32767.0 / 0.5):
    // anything past 31 bits saturates as well.
    uint64_t q = (ax << 16) / ay;
    if (q > 0x7FFFFFFF) {
        errno = ERANGE;
        return negative ? -0x7FFFFFFF : 0x7FFFFFFF;
    }
    return negative ? -(int32_t)q : (int32_t)q;
}

int32_t fsqrt(int32_t x)
{
    return x > 0 ? ftofix22(std::sqrt(x / 65536.0)) : 0;
}

// The cosine and arctangent tables are plain data in the library, safe to
// read before it is started.
int32_t fcos(int32_t angle)
{
    return _cos_tbl[((angle + 0x4000) >> 15) & 0x1FF];
}

int32_t fsin(int32_t angle)
{
    return _cos_tbl[((angle - 0x400000 + 0x4000) >> 15) & 0x1FF];
}

int32_t facos(int32_t x)
{
    if (x < -65536 || x > 65536) {
        errno = EDOM;
        return 0;
    }
    return _acos_tbl[(x + 65536 + 127) >> 8];
}

// The library's arctangent searches its table and touches nothing else.
int32_t fatan(int32_t x)
{
    return fixatan(x);
}

int32_t fatan2(int32_t y, int32_t x)
{
    if (x == 0) {
        if (y == 0) {
            errno = EDOM;
            return 0;
        }
        return y < 0 ? -0x00400000 : 0x00400000;
    }
    int saved = errno;
    errno = 0;
    int32_t r = fdiv(y, x);
    if (errno) {
        errno = saved;
        return y < 0 ? -0x00400000 : 0x00400000;
    }
    errno = saved;
    r = fatan(r);
    if (x >= 0) return r;
    if (y >= 0) return 0x00800000 + r;
    return r - 0x00800000;
}
