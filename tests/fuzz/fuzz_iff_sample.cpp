// IFF samples: the file the input holds is read as the game reads
// "skid.iff". A sample that loads is 8-bit mono at 10000 Hz and holds the
// body's bytes, each turned from signed to unsigned.
#include <cstring>

#include "fuzz_harness.h"
#include "game/sound.h"

namespace {

// Where the body's bytes start in the file, found as the game finds them:
// four bytes at a time, "FORM" first, then "8SVX", then "BODY" and its
// length; 0 when there is no body.
size_t body_start(const uint8_t* data, size_t size, uint32_t* length)
{
    size_t at = 4;
    if (size < 4 || std::memcmp(data, "FORM", 4) != 0) return 0;
    while (at + 4 <= size && std::memcmp(data + at, "8SVX", 4) != 0) at += 4;
    at += 4;
    while (at + 4 <= size && std::memcmp(data + at, "BODY", 4) != 0) at += 4;
    at += 4;
    if (at + 4 > size) return 0;
    *length = (uint32_t)data[at] << 24 | (uint32_t)data[at + 1] << 16 | (uint32_t)data[at + 2] << 8 | data[at + 3];
    return at + 4;
}

void load(const uint8_t* data, size_t size)
{
    fuzz_write_file("snd/skid.iff", data, size);
    SAMPLE* s = load_iff_sample("skid.iff", sound_path);
    if (!s) return;  // refused, with its message
    if (s->bits != 8 || s->stereo || s->freq != 10000) fuzz_fault("the sample is not 8-bit mono at 10000 Hz");
    uint32_t length = 0;
    const size_t start = body_start(data, size, &length);
    if (start == 0 || length > size - start || s->len != length)
        fuzz_fault("a sample of %lu points loaded from a body of %u bytes", s->len, (unsigned)length);
    const unsigned char* points = static_cast<const unsigned char*>(s->data);
    for (uint32_t i = 0; i < length; i++)
        if (points[i] != (unsigned char)(data[start + i] + 128))
            fuzz_fault("point %u is %d, from a body byte %d", (unsigned)i, points[i], data[start + i]);
    destroy_sample(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, load);
}
