/*
 * Builds the options menu from rows that hold the addresses of the option globals, so an edit
 * lands in the option itself. build_options_menu must come before run_options_menu, which goes
 * straight through the pointer it sets. Changes reach the game by two paths: draw_extra applies
 * the keys and the mouse speed, while the volume slider has a callback of its own.
 */
#include "gui/options_menu.h"

#include "game/race.h"
#include "game/sound.h"
#include "game/startup.h"
#include "gui/prefs.h"
#include "platform/mouse_speed.h"

OptionsMenu* options_menu = nullptr;

namespace {

// Returns a new menu that build_options_menu adds as a row of the options menu, which makes it a
// submenu.
Menu* keyboard_setup_menu()
{
    Menu* m = new Menu(String("Keyboard Setup"));
    m->add(new KeyButton(String("Player 1 Forwards #1"), &key_1_forwards_a));
    m->add(new KeyButton(String("Player 1 Forwards #2"), &key_1_forwards_b));
    m->add(new KeyButton(String("Player 1 Reverse"), &key_1_reverse));
    m->add(new KeyButton(String("Player 1 Left"), &key_1_left));
    m->add(new KeyButton(String("Player 1 Right"), &key_1_right));
    m->add(new LabelButton(String("")));
    m->add(new KeyButton(String("Player 2 Forwards #1"), &key_2_forwards_a));
    m->add(new KeyButton(String("Player 2 Forwards #2"), &key_2_forwards_b));
    m->add(new KeyButton(String("Player 2 Reverse"), &key_2_reverse));
    m->add(new KeyButton(String("Player 2 Left"), &key_2_left));
    m->add(new KeyButton(String("Player 2 Right"), &key_2_right));
    return m;
}

}  // namespace

void OptionsMenu::draw_extra()
{
    assign_player_keys();
    plat_set_mouse_speed(perm_mouse_slowness, perm_mouse_slowness);
}

void build_options_menu()
{
    // A second call leaves the first menu as it is, so no row is added twice.
    if (options_menu) return;
    options_menu = new OptionsMenu();
    OptionsMenu* m = options_menu;
    m->add(new NumberButton(String("Number of cars"), &perm_number_of_cars, 1, 10));
    m->add(new SliderButton(String("Sound volume"), &perm_volume, 0, 255, volume_changed));
    m->add(new SliderButton(String("Mouse slowness"), &perm_mouse_slowness, 1, 5, no_action));
    m->add(new LabelButton(String("")));
    m->add(new CallbackButton(String("Graphics Mode:  640 x  480"), select_mode_640x480));
    m->add(new CallbackButton(String("Graphics Mode:  800 x  600"), select_mode_800x600));
    m->add(new CallbackButton(String("Graphics Mode: 1280 x 1024"), select_mode_1280x1024));
    m->add(new LabelButton(String("")));
    m->add(keyboard_setup_menu());
    m->add(new LabelButton(String("")));
    m->add(new ReturnButton(String("Back to Main Menu"), -1));
}

int run_options_menu()
{
    return options_menu->press(0);
}

void volume_changed()
{
    // The callback takes no argument, so the level is read from the option; with sound off the
    // slider makes no sound.
    if (sound_on) play_sample_safe(sample_warning, perm_volume, 128, 1500, 0);
}
