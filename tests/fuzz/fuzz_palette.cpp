// Level palettes: the input's first line is a level's palette name, the rest
// the palette file "fuzz.pal" in the data directory; the level's palette is
// loaded as the level build loads it. The colours must be the file's as far
// as it goes and the default palette's after that, with colour 0 black; a
// name that finds no file gives the default palette.
#include <strings.h>

#include <cstring>
#include <string>

#include "fuzz_harness.h"
#include "game/screen.h"
#include "levels/level.h"
#include "levels/level_palette.h"

namespace {

const unsigned char untouched = 50;

struct Colours {
    RGB c[256];
};

bool same(const RGB& a, const RGB& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

bool matches(const RGB* palette, const Colours& want)
{
    for (int i = 0; i < 256; i++)
        if (!same(palette[i], want.c[i])) return false;
    return true;
}

// The game palette after the load: untouched for the empty name (the
// palette shown at start is the default one), else the file's colours as
// far as it goes over the defaults, colour 0 black once a file is read.
Colours expected(const String& name, bool found, const RGB* defaults, const uint8_t* file, size_t file_size)
{
    Colours want;
    const size_t from_file = found ? (file_size < 768 ? file_size : 768) / 3 : 0;
    for (int i = 0; i < 256; i++) {
        want.c[i] = defaults[i];
        if ((size_t)i < from_file) want.c[i] = RGB{file[3 * i], file[3 * i + 1], file[3 * i + 2], 0};
        if (name.length() == 0) want.c[i] = RGB{untouched, untouched, untouched, 0};
    }
    if (name.length() != 0) want.c[0] = found ? RGB{0, 0, 0, 0} : RGB{untouched, untouched, untouched, 0};
    return want;
}

void load(const uint8_t* data, size_t size)
{
    const uint8_t* eol = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    const size_t name_length = eol ? (size_t)(eol - data) : size;
    const uint8_t* file = eol ? eol + 1 : data + size;
    const size_t file_size = eol ? size - name_length - 1 : 0;
    if (eol) fuzz_write_file("data/fuzz.pal", file, file_size);

    static PALETTE defaults;
    for (int i = 0; i < 256; i++) defaults[i].r = defaults[i].g = defaults[i].b = (unsigned char)(i & 63);
    default_palette = defaults;
    for (int i = 0; i < 256; i++) game_palette[i].r = game_palette[i].g = game_palette[i].b = untouched;

    std::string name(reinterpret_cast<const char*>(data), name_length);
    current_level = new LevelNode();
    current_level->palette_name = name.c_str();
    const String wanted = current_level->palette_name;
    load_level_palette();

    // The file is found when the name is its own, without regard to case; a
    // name with a path in it may find it by another way, or not.
    const bool own_name = eol && wanted.length() == 4 && strncasecmp(wanted.chars(), "fuzz", 4) == 0;
    const bool has_path = std::strpbrk(wanted.chars(), "\\/:.") != nullptr;
    if (!matches(game_palette, expected(wanted, own_name, defaults, file, eol ? file_size : 0)) &&
        !(has_path && eol && matches(game_palette, expected(wanted, true, defaults, file, file_size)))) {
        int i = 0;
        const Colours want = expected(wanted, own_name, defaults, file, eol ? file_size : 0);
        while (i < 255 && same(game_palette[i], want.c[i])) i++;
        fuzz_fault("colour %d is (%d, %d, %d), not (%d, %d, %d)", i, game_palette[i].r, game_palette[i].g,
                   game_palette[i].b, want.c[i].r, want.c[i].g, want.c[i].b);
    }
    if (!loaded_palette_name.equals(wanted)) fuzz_fault("the palette shown is not named as the level's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, load);
}
