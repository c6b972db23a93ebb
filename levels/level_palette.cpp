/*
 * Puts the current level's colours into game_palette and onto the screen, from a named .pal file
 * or from the default palette. loaded_palette_name remembers the last choice, so a repeated call
 * for the same name returns before any file is opened.
 */
#include "levels/level_palette.h"

#include <cstdio>

#include "dl2/check.h"
#include "dl2/file_search.h"
#include "game/screen.h"
#include "levels/level.h"
#include "platform/plat.h"

String loaded_palette_name;

namespace {

void use_default_palette()
{
    for (int i = 1; i < 256; i++) game_palette[i] = default_palette[i];
}

// 256 entries of red, green and blue in 0..63. What a short file lacks
// keeps the default palette's colours.
bool read_palette_file(const char* name)
{
    char file_name[260];
    int n = std::snprintf(file_name, sizeof file_name, "%s.pal", name);
    // snprintf returns the length it needed, so a name over 255 characters, which leaves no room
    // for ".pal" and the terminator, is refused instead of opening a cut-off name.
    if (n < 0 || n >= (int)sizeof file_name) return false;
    const char* path = find_file(file_name, data_path);
    if (!path) return false;
    std::FILE* f = plat_fopen(path, "rb");
    if (!f) return false;
    unsigned char rgb[768];
    size_t got = std::fread(rgb, 1, sizeof rgb, f);
    std::fclose(f);
    // The defaults go in first, so a short file replaces only the leading entries: 100 bytes give
    // 33 whole colours and the odd byte is ignored.
    use_default_palette();
    for (size_t i = 0; i < got / 3; i++) {
        game_palette[i].r = rgb[3 * i];
        game_palette[i].g = rgb[3 * i + 1];
        game_palette[i].b = rgb[3 * i + 2];
    }
    game_palette[0].r = game_palette[0].g = game_palette[0].b = 0;
    return true;
}

}  // namespace

void load_level_palette()
{
    CHECK(current_level);
    const String& name = current_level->palette_name;
    if (name.equals(loaded_palette_name)) return;
    if (name.length() == 0) {
        use_default_palette();
    } else if (!read_palette_file(name.chars())) {
        message_out.write("*** Warning: palette file '") << name;
        message_out.write("' not found on disk!\n");
        use_default_palette();
    }
    plat_set_palette(game_palette);
    // Recorded even when the file was missing, so the warning is not repeated while the name stays
    // the same.
    loaded_palette_name = name.copy();
}
