// assetsheet RUN_DIR OUT.bmp: draws every picture of the generated data on
// one 640 x 480 sheet in the default palette (the title picture in its own
// colours above 127, as the main menu shows it), for a person to look at.
#include <cstdio>
#include <string>

#include "platform/plat.h"

namespace {

const int grass = 35, road = 87, select_grey = 8;

void sprite_scaled(BITMAP* sheet, const RLE_SPRITE* s, int x, int y, int k)
{
    BITMAP* tmp = create_bitmap(s->w, s->h);
    clear_to_color(tmp, 0);
    draw_rle_sprite(tmp, s, 0, 0);
    stretch_sprite(sheet, tmp, x, y, s->w * k, s->h * k);
    destroy_bitmap(tmp);
}

// A message the way the game strings glyphs together: widths side by side.
int glyph_text(BITMAP* sheet, DATAFILE* d, const char* text, int x, int y, int k)
{
    for (const char* p = text; *p; p++) {
        const int c = (unsigned char)*p;
        if (c < 32) continue;
        const RLE_SPRITE* s = (const RLE_SPRITE*)d[c - 6].dat;
        sprite_scaled(sheet, s, x, y, k);
        x += s->w * k;
    }
    return x;
}

void menu_text(BITMAP* sheet, FONT* f, const char* text, int x, int y, int colour)
{
    textout_ex(sheet, f, text, x + 1, y + 1, 1, -1);
    textout_ex(sheet, f, text, x, y, colour, -1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetsheet RUN_DIR OUT.bmp\n");
        return 2;
    }
    plat_early_init();
    const std::string run = argv[1];
    DATAFILE* d = load_datafile((run + "/data/data.dat").c_str());
    PALETTE title_pal;
    BITMAP* title = load_bitmap((run + "/data/title.bmp").c_str(), title_pal);
    if (!d || !title) {
        std::fprintf(stderr, "assetsheet: cannot load the data under '%s'\n", run.c_str());
        return 1;
    }
    PALETTE pal;
    const RGB* dp = (const RGB*)d[1].dat;
    for (int i = 0; i < 128; i++) {
        pal[i] = dp[i];
        pal[128 + i] = title_pal[i];
    }
    FONT* menu_font = (FONT*)d[0].dat;

    BITMAP* sheet = create_bitmap(640, 480);
    clear_to_color(sheet, 1);

    // The title picture as the main menu shows it.
    const int tx = (640 - title->w) / 2;
    for (int y = 0; y < title->h; y++)
        for (int x = 0; x < title->w; x++) {
            const int p = getpixel(title, x, y);
            putpixel(sheet, tx + x, 5 + y, p == 0 ? 1 : p < 128 ? 128 + p : 0);
        }

    // Hogs on grass: the three walking groups, the splat and the flat hog,
    // three times life size and life size.
    rectfill(sheet, 0, 150, 639, 262, grass);
    for (int i = 3; i <= 14; i++) sprite_scaled(sheet, (const RLE_SPRITE*)d[i].dat, 8 + (i - 3) * 52, 154, 3);
    for (int i = 16; i <= 25; i++) sprite_scaled(sheet, (const RLE_SPRITE*)d[i].dat, 8 + (i - 16) * 63, 204, 2);
    for (int i = 3; i <= 14; i++) draw_rle_sprite(sheet, (const RLE_SPRITE*)d[i].dat, 8 + (i - 3) * 26, 246);
    for (int i = 16; i <= 25; i++) draw_rle_sprite(sheet, (const RLE_SPRITE*)d[i].dat, 330 + (i - 16) * 30, 246);

    // Messages on grass and on road, doubled and life size.
    glyph_text(sheet, d, "GO!  Lap #2  Final Lap!  Whoops!", 8, 268, 2);
    rectfill(sheet, 0, 292, 639, 318, road);
    glyph_text(sheet, d, "Record Time!  Race Over!  New One Player Game", 8, 296, 1);
    glyph_text(sheet, d, "Dumped graphic to 'pic001.pcx'", 8, 307, 1);
    glyph_text(sheet, d, "Meadow Loop", 400, 296, 2);
    // Every glyph, 32 to a row.
    for (int c = 32; c <= 255; c++) {
        const int row = (c - 32) / 32, col = (c - 32) % 32;
        sprite_scaled(sheet, (const RLE_SPRITE*)d[c - 6].dat, 8 + col * 13, 322 + row * 12, 1);
    }

    // The menu font, on the darkened picture and on a selected row.
    menu_text(sheet, menu_font, "New one player game", 440, 322, 4);
    rectfill(sheet, 436, 340, 636, 358, select_grey);
    menu_text(sheet, menu_font, "Choose another level", 440, 341, 19);
    menu_text(sheet, menu_font, "The quick brown fox jumps over the lazy dog.", 8, 410, 4);
    menu_text(sheet, menu_font, "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS 0123456789", 8, 428, 19);
    menu_text(sheet, menu_font, "(x) [y] {z} <a> 50% & ?!\"' \xE9\xE8\xF6\xFC\xDF\xC5\xC7", 8, 446, 18);

    // Palette entries 0..127, 16 a row.
    for (int i = 0; i < 128; i++) rectfill(sheet, 440 + (i % 16) * 12, 362 + (i / 16) * 6, 451 + (i % 16) * 12, 367 + (i / 16) * 6, i);

    int r = save_bitmap(argv[2], sheet, pal);
    destroy_bitmap(sheet);
    destroy_bitmap(title);
    unload_datafile(d);
    if (r != 0) {
        std::fprintf(stderr, "assetsheet: cannot write '%s'\n", argv[2]);
        return 1;
    }
    return 0;
}
