/*
 * Makes noise, filters and shapes it, and packs finished signals into WAV or 8SVX bytes. The
 * filters return a new signal of the same length and start from a zero state on each call, while
 * normalise works in place. The two writers do no scaling of their own beyond clamping, so a
 * signal should be normalised before it reaches them.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

Signal white_noise(int n, Rng& rng)
{
    Signal s((size_t)n);
    for (double& v : s) v = rng.signed_unit();
    return s;
}

Signal low_pass(const Signal& in, const std::vector<double>& cutoff, int rate)
{
    Signal out(in.size());
    double y = 0;
    for (size_t i = 0; i < in.size(); i++) {
        // When the list is shorter than the signal its last value holds for the rest, which lets
        // high_pass give a single cutoff. The list must not be empty.
        const double fc = cutoff[i < cutoff.size() ? i : cutoff.size() - 1];
        const double a = 1.0 - std::exp(-2.0 * M_PI * fc / rate);
        y += a * (in[i] - y);
        out[i] = y;
    }
    return out;
}

Signal high_pass(const Signal& in, double cutoff, int rate)
{
    Signal lp = low_pass(in, {cutoff}, rate);
    Signal out(in.size());
    // What the low-pass removes is the high part, so the two outputs add up to the input.
    for (size_t i = 0; i < in.size(); i++) out[i] = in[i] - lp[i];
    return out;
}

Signal band_pass(const Signal& in, const std::vector<double>& centre, double q, int rate)
{
    Signal out(in.size());
    double low = 0, band = 0;
    const double damp = 1.0 / q;
    for (size_t i = 0; i < in.size(); i++) {
        const double fc = centre[i < centre.size() ? i : centre.size() - 1];
        // The cap at a sixth of the rate keeps f at or below 2 * sin(pi / 6) = 1, because this
        // filter becomes unstable when its coefficient grows too large.
        const double f = 2.0 * std::sin(M_PI * std::min(fc, rate / 6.0) / rate);
        low += f * band;
        const double high = in[i] - low - damp * band;
        band += f * high;
        out[i] = band;
    }
    return out;
}

std::vector<double> env_attack_decay(int n, double attack_s, double decay_s, int rate)
{
    std::vector<double> e((size_t)n);
    // At least one sample, so the division by attack below is never by zero.
    const int attack = std::max(1, (int)(attack_s * rate));
    const int fade = std::min(n, std::max(1, rate / 200));  // 5 ms to silence, no click at the end
    for (int i = 0; i < n; i++) {
        double v = i < attack ? (double)i / attack : std::exp(-(double)(i - attack) / (decay_s * rate));
        // The factor reaches exactly 0 at i = n - 1. At 11025 Hz the fade is 55 samples long.
        if (i >= n - fade) v *= (double)(n - 1 - i) / fade;
        e[(size_t)i] = v;
    }
    return e;
}

void normalise(Signal& s, double peak)
{
    double m = 0;
    for (double v : s) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (double& v : s) v *= peak / m;
}

Bytes make_wav16(const Signal& s, int rate)
{
    const uint32_t data = (uint32_t)s.size() * 2;
    Bytes b;
    b.tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    b.le32(36 + data);
    b.tag("WAVE");
    b.tag("fmt ");
    b.le32(16);
    b.le16(1);  // PCM
    b.le16(1);  // mono
    b.le32((uint32_t)rate);
    b.le32((uint32_t)rate * 2);
    b.le16(2);
    b.le16(16);
    b.tag("data");
    b.le32(data);
    for (double v : s) {
        long q = std::lround(v * 32767.0);
        q = q > 32767 ? 32767 : q < -32768 ? -32768 : q;
        b.le16((unsigned)(uint16_t)(int16_t)q);
    }
    return b;
}

Bytes make_8svx(const Signal& s, int rate)
{
    // Rounds up to a multiple of four: 5000 stays 5000, 5001 becomes 5004. The loop below fills
    // the extra samples with 0.
    const uint32_t n = ((uint32_t)s.size() + 3) & ~3u;
    Bytes b;
    b.tag("FORM");
    b.be32(4 + 8 + 20 + 8 + n);
    b.tag("8SVX");
    b.tag("VHDR");
    b.be32(20);
    b.be32(n);  // one-shot part: the whole sample
    b.be32(0);  // no repeat part
    b.be32(0);  // samples per high cycle: none given
    b.be16((unsigned)rate);
    b.u8(1);            // one octave
    b.u8(0);            // not compressed
    b.be32(0x10000);    // full volume, 16.16
    b.tag("BODY");
    b.be32(n);
    for (uint32_t i = 0; i < n; i++) {
        long q = i < s.size() ? std::lround(s[i] * 127.0) : 0;
        q = q > 127 ? 127 : q < -128 ? -128 : q;
        b.u8((unsigned)(uint8_t)(int8_t)q);
    }
    return b;
}
