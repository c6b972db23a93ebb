#include "game/level_build.h"

#include "dl2/check.h"
#include "dl2/io.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/startup.h"
#include "gui/prefs.h"
#include "levels/level.h"
#include "levels/level_bank.h"
#include "levels/level_palette.h"
#include "levels/relief.h"
#include "levels/track.h"
#include "levels/track_surface.h"
#include "platform/plat.h"

bool level_changed = false;

namespace {

const int smallest_level_size = 2;

// F9 or a mode row on a smaller level asked for that level's virtual
// screen, which the view cannot scroll over a larger picture. A screen the
// game did not set up (a tool's) is taken as it is.
bool picture_outgrows_mode()
{
    if (mode_virtual_w == 0) return false;
    return picture_w > mode_virtual_w || picture_h > mode_virtual_h;
}

}  // namespace

bool level_can_be_built(const LevelNode& level)
{
    return level.width <= virtual_x_max && level.height <= virtual_y_max && level.width >= smallest_level_size &&
           level.height >= smallest_level_size;
}

void build_level()
{
    if (!current_level) select_current_level(perm_selected_level);
    use_level_lists();
    CHECK(tracks);
    CHECK(hills);

    if (current_level->width > virtual_x_max) {
        message_out.write("Level width too large for video mem:\n");
        message_out.write("virtual_x_max=").write(virtual_x_max).write(", width=").write(current_level->width).write("\n");
        CHECK(false);
    }
    if (current_level->height > virtual_y_max) {
        message_out.write("Level height too large for video mem:\n");
        message_out.write("virtual_y_max=").write(virtual_y_max).write(", height=").write(current_level->height).write("\n");
        CHECK(false);
    }
    // A hand-edited bank can hold a size the picture cannot have.
    if (current_level->width < smallest_level_size || current_level->height < smallest_level_size) {
        message_out.write("Level size too small:\n");
        message_out.write("width=").write(current_level->width).write(", height=").write(current_level->height).write("\n");
        CHECK(false);
    }

    picture_w = current_level->width;
    picture_h = current_level->height;
    world_w = current_level->width;
    world_h = 2 * current_level->height;

    // Before anything is drawn: a mode set clears the screen and resets the
    // palette, the clip, the mouse range and the view (the race that
    // follows takes the view to the cars).
    if (picture_outgrows_mode()) setup_graphics_screen();

    clip_to_virtual_screen(screen);
    clear_to_color(screen, 0);
    level_changed = false;
    clip_to_virtual_screen(background_bitmap);
    clip_to_virtual_screen(work_bitmap);
    clear_to_color(background_bitmap, 0);
    clear_to_color(work_bitmap, 0);

    render_track_surface();
    calc_relief();
    load_level_palette();
    draw_relief();
    render_track_crossings();

    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, virtual_x_max, virtual_y_max);
    blit(background_bitmap, screen, 0, 0, 0, 0, virtual_x_max, virtual_y_max);
    plat_set_screen_blank(false);

    set_up_race();
}
