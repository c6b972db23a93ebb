// WAV samples: the file the input holds is read as the game reads its effect
// samples, through the library's loader. A sample that loads is read whole,
// every point of every channel, as the mixer would read it.
#include "fuzz_harness.h"
#include "game/sound.h"

namespace {

void load(const uint8_t* data, size_t size)
{
    fuzz_write_file("snd/engine.wav", data, size);
    SAMPLE* s = load_sample_in_path("engine.wav", sound_path);
    if (!s) return;  // the library could not read it: the game plays nothing
    if (s->bits != 8 && s->bits != 16) fuzz_fault("a sample of %d bits loaded", s->bits);
    const size_t bytes = (size_t)s->len * (s->stereo ? 2 : 1) * (size_t)(s->bits / 8);
    const unsigned char* p = static_cast<const unsigned char*>(s->data);
    unsigned sum = 0;
    for (size_t i = 0; i < bytes; i++) sum += p[i];
    volatile unsigned keep = sum;
    (void)keep;
    destroy_sample(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, load);
}
