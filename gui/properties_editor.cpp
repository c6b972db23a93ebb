#include "gui/properties_editor.h"

#include "game/level_build.h"
#include "game/screen.h"
#include "gui/menu.h"
#include "levels/level.h"
#include "levels/level_palette.h"

namespace {

// From the screen mode's size up to the virtual screen's. A mode larger than
// the virtual screen (the window can be) must not raise the smallest size
// above the largest, which the level build would refuse.
int smallest(int screen_size, int virtual_size)
{
    return screen_size < virtual_size ? screen_size : virtual_size;
}

}  // namespace

int edit_properties()
{
    LevelNode* level = current_level;
    Menu* menu = new Menu(String("PROPERTIES EDITOR"));
    menu->add(new StringButton(String("Level name"), &level->name, 30, no_action));
    menu->add(new StringButton(String("Level Palette"), &level->palette_name, 8, no_action));
    menu->add(new NumberButton(String("Level width"), &level->width, smallest(SCREEN_W, virtual_x_max), virtual_x_max));
    menu->add(new NumberButton(String("Level height"), &level->height, smallest(SCREEN_H, virtual_y_max), virtual_y_max));
    menu->add(new LabelButton(String("")));
    menu->add(new ReturnButton(String("Back one level"), -1));

    const int r = menu->run(0);
    load_level_palette();
    if (picture_w != level->width || picture_h != level->height) build_level();
    delete menu;
    return r;
}
