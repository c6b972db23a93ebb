// The game's sound effects, synthesised from fixed seeds.
#ifndef KESTRIX_ASSETGEN_SOUND_EFFECTS_H
#define KESTRIX_ASSETGEN_SOUND_EFFECTS_H

#include <string>
#include <vector>

#include "synth.h"

struct SoundEffect {
    std::string file;  // name under snd/
    Signal signal;     // at wav_rate
};

// The twelve WAV effects, peaks at 70 % or less (ploop at 50 %: it plays at
// up to double volume).
std::vector<SoundEffect> make_wav_effects();

// The tyre noise stored as IFF 8SVX, at iff_rate.
Signal make_skid();

#endif
