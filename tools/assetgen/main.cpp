// assetgen RUN_DIR: writes the game's generated data into RUN_DIR/data and
// RUN_DIR/snd. The same bytes every time: fixed seeds, no time stamps. It
// never touches the level bank or the options file, which the game rewrites.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "bmp_writer.h"
#include "data_layout.h"
#include "datafile_writer.h"
#include "hog_pictures.h"
#include "menu_font.h"
#include "message_glyphs.h"
#include "palettes.h"
#include "platform/plat.h"
#include "sound_effects.h"
#include "title_picture.h"

namespace {

// An existing path counts as success only if it is a directory. mkdir makes just the last part of
// a path, so main has to call this for the run directory before the two directories under it.
bool make_dir(const std::string& d)
{
    struct stat st;
    if (stat(d.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return mkdir(d.c_str(), 0777) == 0;
}

// Takes over b and destroys it, which is why the make_* results can be passed straight in. The
// sprite is destroyed as soon as w.rle returns, so the writer must not hold on to the pointer.
void add_sprite(DatafileWriter& w, const char* name, BITMAP* b)
{
    RLE_SPRITE* s = get_rle_sprite(b);
    w.rle(name, s);
    destroy_rle_sprite(s);
    destroy_bitmap(b);
}

// The order of the calls matters, because check_data_dat looks objects up by index. Counting from
// 0, the font is 0, the palette 1, the hogs 3..14, the splat 16..24, the flat hog 25, and the
// glyphs follow from 26.
Bytes make_data_dat()
{
    DatafileWriter w;
    char name[32];
    w.font("MENU_FONT", make_menu_font());
    w.palette("DEFAULT_PALETTE", level_palette(Theme::meadow));
    // Holds position 2, so that HOG_LEFT_0 comes at 3; UNUSED_15 fills the place between the
    // walking hogs and the splat in the same way.
    w.data("UNUSED_2", {0});
    for (int f = 0; f < 4; f++) {
        std::snprintf(name, sizeof name, "HOG_LEFT_%d", f);
        add_sprite(w, name, make_hog_walking_left(f));
    }
    for (int f = 0; f < 4; f++) {
        std::snprintf(name, sizeof name, "HOG_FRONT_%d", f);
        add_sprite(w, name, make_hog_walking_front(f));
    }
    for (int f = 0; f < 4; f++) {
        std::snprintf(name, sizeof name, "HOG_RIGHT_%d", f);
        add_sprite(w, name, make_hog_walking_right(f));
    }
    w.data("UNUSED_15", {0});
    for (int k = 0; k < hog_splat_frames; k++) {
        std::snprintf(name, sizeof name, "HOG_SPLAT_%d", k);
        add_sprite(w, name, make_hog_splat(k));
    }
    add_sprite(w, "HOG_FLAT", make_hog_flattened());
    // Codes without ink still add a blank sprite, so code c stays at 26 + c - first_glyph_code.
    for (int c = first_glyph_code; c <= last_glyph_code; c++) {
        std::snprintf(name, sizeof name, "GLYPH_%03d", c);
        add_sprite(w, name, make_message_glyph(c));
    }
    return w.finish();
}

// Three bytes per colour in the order r, g, b with no header: 256 colours make 768 bytes, with
// each component still in 0..63.
Bytes palette_file(const Palette256& pal)
{
    Bytes b;
    for (const Rgb6& c : pal) {
        b.u8(c.r);
        b.u8(c.g);
        b.u8(c.b);
    }
    return b;
}

Bytes car_pal_file()
{
    Bytes b;
    for (const Rgb6& c : car_base_ramp()) {
        b.u8(c.r);
        b.u8(c.g);
        b.u8(c.b);
    }
    return b;
}

// What the game relies on, checked on the file as the library reads it.
bool check_data_dat(const std::string& path)
{
    DATAFILE* d = load_datafile(path.c_str());
    if (!d) {
        std::fprintf(stderr, "assetgen: '%s' does not load\n", path.c_str());
        return false;
    }
    bool ok = true;
    int n = 0;
    while (d[n].type != DAT_END) n++;
    // A wrong count also keeps the loop and the font test below from running, so neither reads
    // entries of a file with an unexpected layout.
    if (n != data_object_count) ok = false;
    for (int i = 0; ok && i < n; i++) {
        int want = DAT_RLE_SPRITE;
        if (i == obj_menu_font) want = DAT_FONT;
        if (i == obj_palette) want = DAT_PALETTE;
        if (i == obj_unused_a || i == obj_unused_b) want = DAT_DATA;
        if (d[i].type != want) ok = false;
    }
    // The cast relies on the loop having found DAT_FONT at this index; ok is still true only in
    // that case.
    if (ok && text_height((FONT*)d[obj_menu_font].dat) != menu_font_height) ok = false;
    unload_datafile(d);
    if (!ok) std::fprintf(stderr, "assetgen: '%s' has the wrong objects\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen RUN_DIR\n");
        return 2;
    }
    plat_early_init();
    const std::string run = argv[1];
    const std::string data = run + "/data/", snd = run + "/snd/";
    if (!make_dir(run) || !make_dir(data) || !make_dir(snd)) {
        std::fprintf(stderr, "assetgen: cannot make the directories under '%s'\n", run.c_str());
        return 1;
    }

    // After the first failure the ok && chain skips the remaining writes and the exit code becomes
    // 1. Files written before it stay on disk.
    bool ok = write_file(data + "data.dat", make_data_dat());
    ok = ok && check_data_dat(data + "data.dat");
    ok = ok && write_file(data + "car.pal", car_pal_file());
    for (Theme t : {Theme::meadow, Theme::desert, Theme::winter, Theme::dusk})
        ok = ok && write_file(data + theme_name(t) + ".pal", palette_file(level_palette(t)));
    const TitlePicture title = make_title_picture();
    ok = ok && write_file(data + "title.bmp", make_bmp8(title_w, title_h, title.pixels, title.palette));

    for (const SoundEffect& e : make_wav_effects()) ok = ok && write_file(snd + e.file, make_wav16(e.signal));
    ok = ok && write_file(snd + "skid.iff", make_8svx(make_skid()));
    return ok ? 0 : 1;
}
