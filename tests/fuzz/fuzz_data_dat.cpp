// data.dat: the file the input holds goes through the datafile check and the
// library's load as the game's start-up takes it; a file the check passes
// must load, and what loads is used as the game uses it: the menu font, the
// palette, the hogs' pictures and the message glyphs drawn, every object's
// bytes read.
#include <cstdint>

#include "dl2/file_search.h"
#include "fuzz_harness.h"
#include "game/datafile_objects.h"
#include "game/messages.h"
#include "game/screen.h"
#include "platform/datafile_check.h"
#include "platform/plat.h"

namespace {

// Reading what the library says it made, in sanitized code: an object
// smaller than its fields claim is an overflow here.
unsigned touch(const void* p, size_t n)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    unsigned sum = 0;
    for (size_t i = 0; i < n; i++) sum += b[i];
    return sum;
}

unsigned touch_bitmap(const BITMAP* b)
{
    unsigned sum = 0;
    const int per_pixel = (bitmap_color_depth(const_cast<BITMAP*>(b)) + 7) / 8;
    for (int y = 0; y < b->h; y++) sum += touch(b->line[y], (size_t)b->w * (size_t)per_pixel);
    return sum;
}

unsigned touch_objects(const DATAFILE* d)
{
    unsigned sum = 0;
    for (; d->type != DAT_END; d++) {
        switch (d->type) {
        case DAT_FILE:
            sum += touch_objects(static_cast<const DATAFILE*>(d->dat));
            break;
        case DAT_RLE_SPRITE: {
            const RLE_SPRITE* s = static_cast<const RLE_SPRITE*>(d->dat);
            sum += touch(s->dat, (size_t)s->size);
            break;
        }
        case DAT_BITMAP:
        case DAT_C_SPRITE:
        case DAT_XC_SPRITE:
            sum += touch_bitmap(static_cast<const BITMAP*>(d->dat));
            break;
        case DAT_PALETTE:
            sum += touch(d->dat, sizeof(PALETTE));
            break;
        case DAT_SAMPLE: {
            const SAMPLE* s = static_cast<const SAMPLE*>(d->dat);
            sum += touch(s->data, (size_t)s->len * (s->stereo ? 2 : 1) * (s->bits == 8 ? 1 : 2));
            break;
        }
        case DAT_FONT:
        case DAT_MIDI:
            break;  // the library's own structures; the font is drawn below
        default:
            sum += touch(d->dat, (size_t)d->size);
        }
    }
    return sum;
}

void load(const uint8_t* data, size_t size)
{
    fuzz_write_file("data/data.dat", data, size);
    const bool whole = plat_datafile_is_whole("data/data.dat");
    // The start-up's own steps: found on the data path, checked, loaded.
    const char* name = find_file_or_die("data.dat", data_path);
    datafile = plat_load_datafile(name);
    if (!whole) return;
    // Anything the check passes, the library loads whole.
    if (!datafile) fuzz_fault("the check passed a datafile that the library could not load");
    volatile unsigned sum = touch_objects(datafile);
    (void)sum;
    if (!datafile_has_game_objects(datafile)) return;

    BITMAP* b = create_bitmap(320, 64);
    clear_to_color(b, 0);
    // Every character the menus can show, in the menu font.
    char text[256];
    int n = 0;
    for (int c = 1; c < 256; c++) text[n++] = (char)c;
    text[n] = 0;
    const FONT* menu_font = static_cast<FONT*>(datafile[0].dat);
    textout_ex(b, menu_font, text, 0, 0, 4, -1);
    (void)text_length(menu_font, text);
    (void)text_height(menu_font);
    // The palette.
    const RGB* palette = static_cast<RGB*>(datafile[1].dat);
    volatile unsigned colours = touch(palette, sizeof(PALETTE));
    (void)colours;
    // The hogs and every message glyph, near each edge so that clipping acts.
    for (int i = 3; i <= 25; i++)
        if (i != 15) draw_rle_sprite(b, static_cast<RLE_SPRITE*>(datafile[i].dat), 300, 50);
    for (int c = 0; c < 256; c++)
        if (RLE_SPRITE* g = message_glyph((unsigned char)c)) {
            draw_rle_sprite(b, g, -3, -3);
            draw_rle_sprite(b, g, 10, 20);
        }
    destroy_bitmap(b);
    unload_datafile(datafile);
    datafile = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, load);
}
