#include "platform/fix.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/allegro_base.h"

int32_t ftofix_saturated(double x)
{
    errno = ERANGE;
    return x > 0 ? 0x7FFFFFFF : (int32_t)0x80000000u;
}

int32_t fmul_saturated(int64_t r)
{
    errno = ERANGE;
    return r < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
}

int32_t fdiv_saturated(int32_t x, int32_t y)
{
    errno = ERANGE;
    if (y == 0) return x < 0 ? -0x7FFFFFFF : 0x7FFFFFFF;
    return ((x < 0) != (y < 0)) ? -0x7FFFFFFF : 0x7FFFFFFF;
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
