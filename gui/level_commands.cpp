#include "gui/level_commands.h"

#include "dl2/check.h"
#include "game/level_build.h"
#include "game/screen.h"
#include "game/sound.h"
#include "gui/menu.h"
#include "gui/menu_text.h"
#include "levels/level.h"

int NewLevelButton::press(int)
{
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, picture_w, picture_h);
    blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
    LevelNode* level = new LevelNode();
    level->name = String("<< level with no name >>");
    level->width = virtual_x_max;
    level->height = virtual_y_max;
    level->best_time = 0;
    level->best_player = String("");
    level->palette_name = String("");
    level->insert_at_end(levels);
    current_level = level;
    build_level();
    return 0;
}

namespace {

// The level that takes the place of the current one when it is deleted: the
// one before it (the last for the first), passing over levels that could
// not be built (too large for the virtual screen, say); null when no other
// can be.
LevelNode* level_to_take_over()
{
    for (LevelNode* l = current_level->cyclic_prev(); l && l != current_level; l = l->cyclic_prev())
        if (level_can_be_built(*l)) return l;
    return nullptr;
}

}  // namespace

int DeleteLevelButton::press(int)
{
    if (levels->size() > 1 && level_to_take_over()) {
        Menu confirm(String("REALLY DELETE ?"));
        confirm.add(new ReturnButton(text_with("Delete level: ", current_level->name), -999));
        confirm.add(new ReturnButton(String("No way!"), -1));
        // F1 and F2 (-999) have started a new game: nothing is deleted.
        if (confirm.run(0) == -998) {
            LevelNode* prev = level_to_take_over();
            CHECK(prev);
            delete current_level;
            current_level = prev;
            build_level();
        }
        return 0;
    }
    if (sound_on) play_sample_safe(sample_orch5, 64, 128, 1000, 0);
    Menu error(String("ERROR"));
    error.add(new ReturnButton(String("You can't delete the only level!"), -1));
    return error.run(0);
}
