/*
 * Reads the command line and brings up the datafile, palette, graphics mode, shared bitmaps and
 * mouse pointer. The order in blitz_init matters: setup_graphics copies the palette that the
 * datafile supplies, and it settles the picture size from the video memory before
 * setup_graphics_screen asks for a virtual screen of that size. The mode menu rows later call
 * setup_graphics_screen again, which leaves the picture size and bitmaps as they are.
 */
#include "game/startup.h"

#include <cstdlib>
#include <cstring>

#include "dl2/check.h"
#include "dl2/file_search.h"
#include "dl2/io.h"
#include "game/datafile_objects.h"
#include "game/palette.h"
#include "game/screen.h"
#include "game/view.h"
#include "gui/global_menus.h"
#include "gui/prefs.h"
#include "platform/large_bitmap.h"
#include "renderer/carpal.h"

bool use_sound = true;
int main_argc;
char** main_argv;

void parse_options()
{
    // The exit waits until the loop is over, so every unknown option is reported. Of several sound
    // options the last one wins, and the two paranoid options are accepted without effect.
    bool bad = false;
    for (int i = 1; i < main_argc; i++) {
        const char* a = main_argv[i];
        if (std::strcmp(a, "-sound") == 0)
            use_sound = true;
        else if (std::strcmp(a, "-no-sound") == 0)
            use_sound = false;
        else if (std::strcmp(a, "-paranoid") == 0 || std::strcmp(a, "-no-paranoid") == 0)
            ;
        else {
            message_out.write("Unrecognized option: ").write(a).write("\n");
            bad = true;
        }
    }
    if (bad) std::exit(1);
}

void say_bye()
{
    message_out.write("bye bye!\n");
}

void blitz_init()
{
    char* name = find_file_or_die("data.dat", data_path);
    datafile = plat_load_datafile(name);
    // One without the objects the game takes by number counts as unreadable.
    if (datafile && !datafile_has_game_objects(datafile)) {
        unload_datafile(datafile);
        datafile = nullptr;
    }
    if (!datafile) assertion_failed("datafile != null", __FILE_NAME__, __LINE__);
    // Both pointers lead into the datafile's own memory, so it must stay loaded as long as they
    // are used.
    gui_font = (FONT*)datafile[0].dat;
    default_palette = (RGB*)datafile[1].dat;

    load_car_palette();
    // Exit hooks run in reverse order of registration, so this message comes after any hook
    // registered later.
    std::atexit(say_bye);

    plat_allegro_init();
    // The window's close button and the termination signals leave the game
    // as "Quit to Dos" does: exit code 0 through the exit hooks.
    plat_watch_quit_requests();
    plat_set_quit_action([] { quit_to_dos(); });
    plat_install_timer();
    install_keyboard();
    key_led_flag = 0;

    // Until the first level picture the screen is blank: nothing to wait
    // for the retrace for.
    plat_set_screen_blank(true);
    setup_graphics();
    setup_mouse_cursor();
}

void setup_graphics()
{
    // This mode is up while the video memory is queried; setup_graphics_screen then replaces it
    // with the chosen one.
    if (plat_set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) != 0) {
        allegro_exit();
        message_out.write("*** Error setting graphics mode.\n").write(allegro_error).write("\n");
        std::exit(1);
    }
    int kb = plat_video_memory() / 1024;
    message_out.write("Reporting video memory of: ").write(kb).write("k\n");
    if (kb < 512) {
        message_out.write("*** Kestrix needs half");
        message_out.write(" a megabyte of video memory to run.\n");
        message_out.write(" Buy a better computer!\n");
        std::exit(1);
    }
    // With 4096 KB the picture becomes 2048 x 1024 and the world 2048 x 2048, twice as deep as the
    // picture is high.
    virtual_size_for_video_memory(kb, virtual_x_max, virtual_y_max);
    picture_w = virtual_x_max;
    picture_h = virtual_y_max;
    world_w = picture_w;
    world_h = 2 * picture_h;

    setup_graphics_screen();

    background_bitmap = plat_create_large_bitmap(picture_w, picture_h);
    plat_set_clip(background_bitmap, 0, 0, picture_w - 1, picture_h - 1);
    clear_to_color(background_bitmap, 0);
    work_bitmap = plat_create_large_bitmap(picture_w, picture_h);
    plat_set_clip(work_bitmap, 0, 0, picture_w - 1, picture_h - 1);
    clear_to_color(work_bitmap, 2);
    clear_to_color(screen, 2);

    plat_text_mode(-4);

    shadow_pattern = make_shadow_pattern();
    pattern_bitmap = make_dimming_pattern();

    plat_set_clip(screen, 0, 0, picture_w - 1, picture_h - 1);

    // The copy starts at 1, so entry 0 does not take the datafile's colour here.
    for (int i = 1; i < 256; i++) game_palette[i] = default_palette[i];
    plat_set_palette(game_palette);
    set_game_palette(false, 0, 0, 0);
}

void setup_graphics_screen()
{
    // This size stands for every perm_screen_mode other than 0 and 1.
    int w = 1280, h = 1024;
    if (perm_screen_mode == 0) {
        w = 640;
        h = 480;
    } else if (perm_screen_mode == 1) {
        w = 800;
        h = 600;
    }
    // The second call is made only when the first mode is refused. perm_screen_mode keeps its
    // value even when the game falls back to 640 x 480.
    if (plat_set_gfx_mode(GFX_AUTODETECT, w, h, picture_w, picture_h) != 0 &&
        plat_set_gfx_mode(GFX_AUTODETECT, 640, 480, picture_w, picture_h) != 0) {
        allegro_exit();
        message_out.write("\n*** Error setting up graphics screen:\n").write(allegro_error).write("\n");
        std::exit(1);
    }
    mode_virtual_w = picture_w;
    mode_virtual_h = picture_h;
    // This must follow the mode set, because set_position clamps the window with the new SCREEN_W
    // and SCREEN_H.
    ScreenScoll::set_position(fix(0), fix(0));
    set_game_palette(false, 0, 0, 0);
    plat_set_clip(screen, 0, 0, picture_w - 1, picture_h - 1);
    // The pointer ranges over the whole picture, not just the visible window. At start-up this
    // runs before install_mouse, and setup_mouse_cursor sets the same range again.
    set_mouse_range(0, 0, picture_w - 1, picture_h - 1);
}

int select_mode_640x480()
{
    perm_screen_mode = 0;
    setup_graphics_screen();
    return 0;
}

int select_mode_800x600()
{
    perm_screen_mode = 1;
    setup_graphics_screen();
    return 0;
}

int select_mode_1280x1024()
{
    perm_screen_mode = 2;
    setup_graphics_screen();
    return 0;
}

BITMAP* make_shadow_pattern()
{
    BITMAP* b = create_bitmap(2, 2);
    clear_to_color(b, 0);
    putpixel(b, 0, 0, 1);
    putpixel(b, 1, 1, 1);
    return b;
}

BITMAP* make_dimming_pattern()
{
    BITMAP* b = create_bitmap(4, 2);
    clear_to_color(b, 1);
    // Two of the eight pixels are 0, in different rows and two columns apart, so the gaps are
    // staggered when the pattern is tiled.
    putpixel(b, 0, 1, 0);
    putpixel(b, 2, 0, 0);
    return b;
}

BITMAP* make_mouse_cursor()
{
    BITMAP* b = create_bitmap(32, 32);
    clear_to_color(b, 0);
    circle(b, 16, 16, 15, 1);
    // The ticks run inwards from the four edges, mirrored about the centre at 16. For i = 0 the
    // mirrored position is 32, just outside the bitmap, and putpixel clips it away.
    for (int i = 0; i <= 4; i++) {
        int c = (i % 2 == 0) ? 1 : 4;
        putpixel(b, 16, i, c);
        putpixel(b, 16, 32 - i, c);
        putpixel(b, i, 16, c);
        putpixel(b, 32 - i, 16, c);
    }
    return b;
}

void setup_mouse_cursor()
{
    install_mouse();
    set_mouse_range(0, 0, picture_w - 1, picture_h - 1);
    mouse_cursor_bitmap = make_mouse_cursor();
    set_mouse_sprite(mouse_cursor_bitmap);
    // The hot spot is the centre of the circle that make_mouse_cursor draws.
    set_mouse_sprite_focus(16, 16);
    // The pointer is set up but stays hidden until other code shows it.
    show_mouse(nullptr);
}

void free_cursor_bitmap()
{
    // Does nothing when the bitmap is already gone or the library has shut down, so it can be
    // called directly and still run later as an exit hook.
    if (!mouse_cursor_bitmap || !plat_library_running()) return;
    // The library must not keep drawing a picture that is gone.
    show_mouse(nullptr);
    set_mouse_sprite(nullptr);
    destroy_bitmap(mouse_cursor_bitmap);
    mouse_cursor_bitmap = nullptr;
}

void register_bitmap_cleanup()
{
    std::atexit(free_cursor_bitmap);
}
