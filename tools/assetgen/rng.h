// The generator's own pseudo-random numbers: a fixed seed per asset, so a
// build makes the same bytes every time on every machine.
#ifndef KESTRIX_ASSETGEN_RNG_H
#define KESTRIX_ASSETGEN_RNG_H

#include <cstdint>

class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

    // xorshift32: tiny, fast and the same everywhere.
    uint32_t next()
    {
        uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }

    // 0 .. n-1.
    int below(int n) { return n <= 0 ? 0 : (int)(next() % (uint32_t)n); }

    // Uniform in [-1, 1).
    double signed_unit() { return (double)(next() >> 8) / (double)(1u << 23) - 1.0; }

private:
    uint32_t state_;
};

#endif
