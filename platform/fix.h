// 16.16 fixed point as the game was written against it: a 32-bit value
// (never long, which is 64 bits here), products and quotients that saturate
// to +-0x7FFFFFFF and set errno, a truncating division, and a conversion from
// double that saturates below -32768.0. Allegro 4.4's own routines differ in
// each of these and crash before the library is started, so we own them.
#ifndef KESTRIX_PLATFORM_FIX_H
#define KESTRIX_PLATFORM_FIX_H

#include <cmath>
#include <cstdint>

#include "platform/allegro_base.h"

// Raw 16.16 routines. Allegro's fixtof, itofix and fixtoi already behave as
// they should; its ftofix does not, so the name is taken over. The
// conversion, the product and the quotient are inline, so that constants
// fold and the physics' tens of thousands a frame cost no call; what
// saturates (and sets errno) is out of line.
[[gnu::cold, gnu::noinline]] int32_t ftofix_saturated(double x);
inline int32_t ftofix22(double x)
{
    if (x > 32767.0 || x < -32768.0) return ftofix_saturated(x);
    return (int32_t)(x * 65536.0 + (x < 0 ? -0.5 : 0.5));
}
#define ftofix ftofix22
inline int32_t itofix_raw(int x) { return (int32_t)((uint32_t)x << 16); }
inline int fixtoi_raw(int32_t x) { return (x >> 16) + ((x & 0x8000) >> 15); }
// A product saturates with its own sign, which is that of the shifted
// product r, far from zero.
[[gnu::cold, gnu::noinline]] int32_t fmul_saturated(int64_t r);
inline int32_t fmul(int32_t x, int32_t y)
{
    const int64_t r = ((int64_t)x * (int64_t)y) >> 16;
    if (__builtin_expect(r != (int32_t)r, 0)) return fmul_saturated(r);
    return (int32_t)r;
}
// Truncated towards zero; a zero divisor or a quotient beyond 31 bits (its
// magnitude 2^31 included) saturates.
[[gnu::cold, gnu::noinline]] int32_t fdiv_saturated(int32_t x, int32_t y);
inline int32_t fdiv(int32_t x, int32_t y)
{
    if (__builtin_expect(y != 0, 1)) {
        const int64_t q = (int64_t)x * 65536 / y;
        if (__builtin_expect(q >= -0x7FFFFFFF && q <= 0x7FFFFFFF, 1)) return (int32_t)q;
    }
    return fdiv_saturated(x, y);
}
inline int32_t fsqrt(int32_t x) { return x > 0 ? ftofix22(std::sqrt(x / 65536.0)) : 0; }
int32_t fcos(int32_t angle);
int32_t fsin(int32_t angle);
int32_t facos(int32_t x);
int32_t fatan(int32_t x);
int32_t fatan2(int32_t y, int32_t x);

// The value class. Sums wrap; fix*fix is fmul and fix/fix is fdiv; fix*int
// and fix/int work on the raw value; comparisons are raw. A default-made fix
// is left unset, as matrices expect.
class fix {
public:
    int32_t v;

    fix() {}
    explicit fix(int x) : v(itofix_raw(x)) {}
    explicit fix(float x) : v(ftofix22(x)) {}
    explicit fix(double x) : v(ftofix22(x)) {}

    static fix raw(int32_t r) { fix f; f.v = r; return f; }

    operator int() const { return fixtoi_raw(v); }
    operator float() const { return (float)fixtof(v); }
    operator double() const { return fixtof(v); }

    fix& operator=(int x) { v = itofix_raw(x); return *this; }
    fix& operator=(float x) { v = ftofix22(x); return *this; }
    fix& operator=(double x) { v = ftofix22(x); return *this; }

    fix& operator+=(fix x) { v = (int32_t)((uint32_t)v + (uint32_t)x.v); return *this; }
    fix& operator+=(int x) { return *this += fix(x); }
    fix& operator+=(double x) { return *this += fix(x); }
    fix& operator-=(fix x) { v = (int32_t)((uint32_t)v - (uint32_t)x.v); return *this; }
    fix& operator-=(int x) { return *this -= fix(x); }
    fix& operator-=(double x) { return *this -= fix(x); }
    fix& operator*=(fix x) { v = fmul(v, x.v); return *this; }
    fix& operator*=(int x) { v = (int32_t)((uint32_t)v * (uint32_t)x); return *this; }
    fix& operator*=(double x) { v = ftofix22(fixtof(v) * x); return *this; }
    fix& operator/=(fix x) { v = fdiv(v, x.v); return *this; }
    fix& operator/=(int x) { v /= x; return *this; }
    fix& operator/=(double x) { v = ftofix22(fixtof(v) / x); return *this; }
    fix& operator<<=(int x) { v = (int32_t)((uint32_t)v << x); return *this; }
    fix& operator>>=(int x) { v >>= x; return *this; }

    fix operator-() const { return raw((int32_t)(0u - (uint32_t)v)); }
};

#define KESTRIX_FIX_ARITH(op)                                                     \
    inline fix operator op(fix a, fix b) { a op##= b; return a; }                 \
    inline fix operator op(fix a, int b) { a op##= b; return a; }                 \
    inline fix operator op(fix a, double b) { a op##= b; return a; }              \
    inline fix operator op(fix a, float b) { a op##= (double)b; return a; }
KESTRIX_FIX_ARITH(+)
KESTRIX_FIX_ARITH(-)
KESTRIX_FIX_ARITH(*)
KESTRIX_FIX_ARITH(/)
#undef KESTRIX_FIX_ARITH

inline fix operator+(int a, fix b) { return fix(a) + b; }
inline fix operator+(double a, fix b) { return fix(a) + b; }
inline fix operator-(int a, fix b) { return fix(a) - b; }
inline fix operator-(double a, fix b) { return fix(a) - b; }
inline fix operator*(int a, fix b) { return b * a; }
inline fix operator*(double a, fix b) { return b * a; }
inline fix operator/(int a, fix b) { return fix(a) / b; }
inline fix operator/(double a, fix b) { return fix(a) / b; }
inline fix operator<<(fix a, int b) { a <<= b; return a; }
inline fix operator>>(fix a, int b) { a >>= b; return a; }

#define KESTRIX_FIX_CMP(op)                                                       \
    inline bool operator op(fix a, fix b) { return a.v op b.v; }                  \
    inline bool operator op(fix a, int b) { return a.v op itofix_raw(b); }        \
    inline bool operator op(int a, fix b) { return itofix_raw(a) op b.v; }        \
    inline bool operator op(fix a, double b) { return a.v op ftofix22(b); }       \
    inline bool operator op(double a, fix b) { return ftofix22(a) op b.v; }
KESTRIX_FIX_CMP(==)
KESTRIX_FIX_CMP(!=)
KESTRIX_FIX_CMP(<)
KESTRIX_FIX_CMP(>)
KESTRIX_FIX_CMP(<=)
KESTRIX_FIX_CMP(>=)
#undef KESTRIX_FIX_CMP

inline int fixtoi(fix x) { return fixtoi_raw(x.v); }
inline double fixtof(fix x) { return fixtof(x.v); }
inline fix fmul(fix x, fix y) { return fix::raw(fmul(x.v, y.v)); }
inline fix fdiv(fix x, fix y) { return fix::raw(fdiv(x.v, y.v)); }
inline fix fsqrt(fix x) { return fix::raw(fsqrt(x.v)); }
inline fix fcos(fix a) { return fix::raw(fcos(a.v)); }
inline fix fsin(fix a) { return fix::raw(fsin(a.v)); }
inline fix facos(fix x) { return fix::raw(facos(x.v)); }
inline fix fatan2(fix y, fix x) { return fix::raw(fatan2(y.v, x.v)); }

#endif
