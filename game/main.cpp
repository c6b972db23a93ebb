#include "dl2/io.h"
#include "game/level_build.h"
#include "game/startup.h"
#include "game/view.h"
#include "levels/level.h"
#include "levels/level_bank.h"
#include "levels/relief.h"
#include "platform/plat.h"

namespace {

// Until the race arrives: the built level, its start in view, scrolled with
// the cursor keys; Escape leaves through the exit hooks.
void show_level()
{
    if (tracks && tracks->begin()) {
        TrackNode* start = tracks->begin();
        ScreenScoll::set_position(start->marker_x - fix(SCREEN_W / 2), start->marker_y - fix(SCREEN_H / 2));
    }
    const int step = 8;
    while (!dos_key(KEY_ESC)) {
        int dx = 0, dy = 0;
        if (dos_key(KEY_LEFT)) dx -= step;
        if (dos_key(KEY_RIGHT)) dx += step;
        if (dos_key(KEY_UP)) dy -= step;
        if (dos_key(KEY_DOWN)) dy += step;
        if (dx || dy)
            ScreenScoll::set_position(fix(view_x + dx), fix(view_y + dy));
        else
            plat_vsync();
        plat_idle();
    }
    std::exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    main_argc = argc;
    main_argv = argv;
    message_out.write("\n\nWelcome to the game\n");
    parse_options();
    load_level_bank();
    blitz_init();
    init_relief();
    build_level();
    show_level();
}
