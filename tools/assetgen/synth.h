// A small synthesiser for the sound effects: signals are doubles in -1..1 at
// one sample rate, shaped by envelopes and filters, then written as mono WAV
// or IFF 8SVX.
#ifndef KESTRIX_ASSETGEN_SYNTH_H
#define KESTRIX_ASSETGEN_SYNTH_H

#include <vector>

#include "bytes.h"
#include "rng.h"

constexpr int wav_rate = 11025;
constexpr int iff_rate = 10000;  // the game plays the IFF body at this rate

using Signal = std::vector<double>;

inline int samples_for(double seconds, int rate = wav_rate)
{
    return (int)(seconds * rate + 0.5);
}

Signal white_noise(int n, Rng& rng);

// One-pole low-pass whose cutoff (Hz) may change per sample.
Signal low_pass(const Signal& in, const std::vector<double>& cutoff, int rate = wav_rate);
Signal high_pass(const Signal& in, double cutoff, int rate = wav_rate);
// Resonant band-pass (state-variable filter) with a moving centre.
Signal band_pass(const Signal& in, const std::vector<double>& centre, double q, int rate = wav_rate);

// Envelope of n samples: linear attack, exponential decay towards 0 with the
// given time constant, and a short linear fade at the very end.
std::vector<double> env_attack_decay(int n, double attack_s, double decay_s, int rate = wav_rate);

// Scales to the given peak (0..1). A silent signal stays silent.
void normalise(Signal& s, double peak);

Bytes make_wav16(const Signal& s, int rate = wav_rate);
// FORM 8SVX with a voice header and a body of signed 8-bit samples; the body
// is padded with silence to a multiple of four bytes, so every chunk stays
// on the four-byte grid the game's reader walks.
Bytes make_8svx(const Signal& s, int rate = iff_rate);

#endif
