#include "sound_effects.h"

#include <algorithm>
#include <cmath>

namespace {

const double peak = 0.68;
const double two_pi = 2.0 * M_PI;

Signal silence(double seconds)
{
    return Signal((size_t)samples_for(seconds));
}

void apply(Signal& s, const std::vector<double>& env)
{
    for (size_t i = 0; i < s.size(); i++) s[i] *= env[i];
}

// A sine of n samples whose frequency (Hz) follows hz(t), t from 0 to 1.
template <typename F>
Signal sine_sweep(int n, F hz)
{
    Signal s((size_t)n);
    double ph = 0;
    for (int i = 0; i < n; i++) {
        ph += two_pi * hz((double)i / n) / wav_rate;
        s[(size_t)i] = std::sin(ph);
    }
    return s;
}

// The idle engine: a one-second loop of a 28 Hz firing note with a handful of
// harmonics, an uneven beat at half that rate and a little rumble. Every
// component repeats a whole number of times a second, so the loop has no seam.
Signal engine()
{
    const int n = wav_rate;  // one second
    const double f0 = 28.0;
    Signal s((size_t)n);
    for (int i = 0; i < n; i++) {
        const double ph = (double)i / n;  // 0..1 over the loop
        double v = 0;
        for (int k = 1; k <= 14; k++) {
            // Falling harmonics with fixed phases: a buzzy, rounded saw.
            const double a = (k <= 3 ? 1.0 : 2.0 / k) / k;
            v += a * std::sin(two_pi * f0 * k * ph + k * 0.7);
        }
        v *= 0.8 + 0.2 * std::sin(two_pi * (f0 / 2) * ph);  // two cylinders never fire alike
        s[(size_t)i] = v;
    }
    // Rumble: noise low-passed around the loop twice, so it is periodic too.
    Rng rng(0xE4C1u);
    Signal noise = white_noise(n, rng);
    const double a = 1.0 - std::exp(-two_pi * 300.0 / wav_rate);
    double y = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < n; i++) {
            y += a * (noise[(size_t)i] - y);
            if (pass == 1) noise[(size_t)i] = y;
        }
    double nm = 0, sm = 0;
    for (int i = 0; i < n; i++) {
        nm = std::max(nm, std::fabs(noise[(size_t)i]));
        sm = std::max(sm, std::fabs(s[(size_t)i]));
    }
    for (int i = 0; i < n; i++) s[(size_t)i] += 0.12 * sm * noise[(size_t)i] / nm;
    return s;
}

// A wet squelch: noise through a closing low-pass over a sinking thud.
Signal splat()
{
    const int n = samples_for(0.4);
    Rng rng(0x5B1A7u);
    Signal noise = white_noise(n, rng);
    std::vector<double> cut((size_t)n);
    for (int i = 0; i < n; i++) cut[(size_t)i] = 3000.0 * std::pow(200.0 / 3000.0, (double)i / n);
    Signal s = low_pass(noise, cut);
    normalise(s, 1.0);
    const Signal drop = sine_sweep(n, [](double t) { return 200.0 - 140.0 * t; });
    for (int i = 0; i < n; i++) s[(size_t)i] = 0.6 * s[(size_t)i] + 0.7 * drop[(size_t)i] * (1.0 - (double)i / n);
    apply(s, env_attack_decay(n, 0.004, 0.12));
    return s;
}

// A dull thud with a click on the front.
Signal thump()
{
    const int n = samples_for(0.2);
    Signal s = sine_sweep(n, [](double t) { return 90.0 - 50.0 * t; });
    apply(s, env_attack_decay(n, 0.002, 0.05));
    Rng rng(0x7B0Du);
    for (int i = 0; i < 40 && i < n; i++) s[(size_t)i] += rng.signed_unit() * 0.8 * (1.0 - i / 40.0);
    return s;
}

// An orchestra hit: a major chord of detuned saws with a brass swell.
Signal orchestra_stab()
{
    const int n = samples_for(0.5);
    const double notes[4] = {261.63, 329.63, 392.00, 523.25};
    Signal s((size_t)n);
    for (double f : notes)
        for (double detune : {-0.006, 0.0, 0.007}) {
            double ph = 0;
            const double step = f * (1.0 + detune) / wav_rate;
            for (int i = 0; i < n; i++) {
                ph += step;
                ph -= std::floor(ph);
                s[(size_t)i] += 2.0 * ph - 1.0;
            }
        }
    std::vector<double> cut((size_t)n);
    for (int i = 0; i < n; i++) cut[(size_t)i] = 900.0 + 2600.0 * std::exp(-(double)i / (0.12 * wav_rate));
    s = low_pass(s, cut);
    std::vector<double> env((size_t)n);
    const int attack = samples_for(0.015), release = samples_for(0.15);
    for (int i = 0; i < n; i++) {
        double v = i < attack ? (double)i / attack : 0.7 + 0.3 * std::exp(-(double)(i - attack) / (0.05 * wav_rate));
        if (i > n - release) v *= (double)(n - i) / release;
        env[(size_t)i] = v;
    }
    apply(s, env);
    return s;
}

// A drop into water: a quick upward sine sweep.
Signal ploop()
{
    const int n = samples_for(0.15);
    Signal s = sine_sweep(n, [](double t) { return 300.0 + 600.0 * t * t; });
    apply(s, env_attack_decay(n, 0.005, 0.06));
    return s;
}

// A whoosh: noise through a band-pass that sweeps up and back down.
Signal warp()
{
    const int n = samples_for(0.6);
    Rng rng(0x3A49u);
    Signal noise = white_noise(n, rng);
    std::vector<double> centre((size_t)n), env((size_t)n);
    for (int i = 0; i < n; i++) {
        const double t = (double)i / n;
        const double up = std::sin(M_PI * t);  // 0 -> 1 -> 0
        centre[(size_t)i] = 250.0 + 1600.0 * up * up;
        env[(size_t)i] = std::sin(M_PI * t);
    }
    Signal s = band_pass(noise, centre, 6.0);
    apply(s, env);
    return s;
}

// The menu blips: a short sine, gliding down, level or up.
Signal blip(double seconds, double f_from, double f_to)
{
    const int n = samples_for(seconds);
    Signal s = sine_sweep(n, [=](double t) { return f_from + (f_to - f_from) * t; });
    apply(s, env_attack_decay(n, 0.003, seconds / 2.5));
    return s;
}

// A decaying partial starting at `start` seconds.
void add_partial(Signal& s, double start, double f, double amp, double decay_s)
{
    const int first = samples_for(start);
    for (int i = first; i < (int)s.size(); i++) {
        const double t = (double)(i - first) / wav_rate;
        const double attack = std::min(1.0, t / 0.002);
        s[(size_t)i] += amp * attack * std::exp(-t / decay_s) * std::sin(two_pi * f * t);
    }
}

// Two chime strokes, a fifth apart.
Signal lap_chime()
{
    Signal s = silence(0.5);
    add_partial(s, 0.0, 880.0, 1.0, 0.12);
    add_partial(s, 0.0, 1760.0, 0.25, 0.05);
    add_partial(s, 0.12, 1320.0, 1.0, 0.15);
    add_partial(s, 0.12, 2640.0, 0.2, 0.05);
    apply(s, env_attack_decay((int)s.size(), 0.001, 1e9));  // just the end fade
    return s;
}

// A bell: inharmonic partials that die away at their own rates.
Signal bell()
{
    Signal s = silence(0.8);
    add_partial(s, 0.0, 220.0, 1.0, 0.35);
    add_partial(s, 0.0, 220.0 * 2.76, 0.6, 0.2);
    add_partial(s, 0.0, 220.0 * 5.40, 0.35, 0.1);
    add_partial(s, 0.0, 220.0 * 8.93, 0.15, 0.05);
    apply(s, env_attack_decay((int)s.size(), 0.001, 1e9));
    return s;
}

// A square-wave beep at 1 kHz, built from the harmonics below half the rate.
Signal warning_beep()
{
    const int n = samples_for(0.3);
    Signal s((size_t)n);
    for (int i = 0; i < n; i++) {
        const double t = (double)i / wav_rate;
        s[(size_t)i] = std::sin(two_pi * 1000.0 * t) + std::sin(two_pi * 3000.0 * t) / 3 +
                       std::sin(two_pi * 5000.0 * t) / 5;
    }
    std::vector<double> env((size_t)n);
    const int edge = samples_for(0.008);
    for (int i = 0; i < n; i++) env[(size_t)i] = std::min(1.0, std::min((double)i, (double)(n - 1 - i)) / edge);
    apply(s, env);
    return s;
}

SoundEffect effect(const char* file, Signal s, double p = peak)
{
    normalise(s, p);
    return {file, std::move(s)};
}

}  // namespace

std::vector<SoundEffect> make_wav_effects()
{
    std::vector<SoundEffect> v;
    v.push_back(effect("engine.wav", engine()));
    v.push_back(effect("splat.wav", splat()));
    v.push_back(effect("thump2.wav", thump()));
    v.push_back(effect("orch5.wav", orchestra_stab()));
    v.push_back(effect("ploop.wav", ploop(), 0.5));
    v.push_back(effect("warp.wav", warp()));
    v.push_back(effect("bounce0.wav", blip(0.05, 520.0, 380.0)));  // Escape: falling
    v.push_back(effect("bounce1.wav", blip(0.06, 660.0, 660.0)));  // a move
    v.push_back(effect("bounce2.wav", blip(0.07, 760.0, 1000.0))); // Enter: rising
    v.push_back(effect("lap.wav", lap_chime()));
    v.push_back(effect("bong.wav", bell()));
    v.push_back(effect("warning.wav", warning_beep()));
    return v;
}

Signal make_skid()
{
    // Tyre hiss with a squeal wandering around 1.1 kHz.
    const int n = samples_for(0.5, iff_rate);
    Rng rng(0x5C1Du);
    Signal s = high_pass(white_noise(n, rng), 1500.0, iff_rate);
    double ph = 0;
    for (int i = 0; i < n; i++) {
        const double t = (double)i / iff_rate;
        ph += two_pi * (1100.0 + 60.0 * std::sin(two_pi * 7.0 * t)) / iff_rate;
        s[(size_t)i] = 0.5 * s[(size_t)i] + 0.35 * std::sin(ph);
    }
    std::vector<double> env((size_t)n);
    const int edge = samples_for(0.02, iff_rate);
    for (int i = 0; i < n; i++) env[(size_t)i] = std::min(1.0, std::min((double)i, (double)(n - 1 - i)) / edge);
    apply(s, env);
    normalise(s, peak);
    return s;
}
