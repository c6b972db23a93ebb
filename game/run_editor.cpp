/*
 * Shows the level picture and alternates between the hill and track editors, each of which returns
 * the key that ended it; that key picks the next editor or the way out. On leaving, the picture is
 * rebuilt or restored first, and only then is a race or a new game set up on it. Drawing is
 * clipped to the picture while the editors run and widened to the virtual screen at the end.
 */
#include "game/run_editor.h"

#include "dl2/check.h"
#include "game/car.h"
#include "game/key_press.h"
#include "game/level_build.h"
#include "game/messages.h"
#include "game/race.h"
#include "game/screen.h"
#include "gui/editor_tools.h"
#include "gui/hill_editor.h"
#include "gui/track_editor.h"
#include "levels/level.h"
#include "levels/relief.h"
#include "platform/plat.h"

namespace {

// Player 1's point on the picture.
void pointer_to_player1()
{
    const FixVector2 p = projected(player1_car->position);
    plat_position_mouse(fixtoi(p.x), fixtoi(p.y));
}

}  // namespace

int run_editor(int editor_key)
{
    clip_to_virtual_screen(screen);
    blit(background_bitmap, screen, 0, 0, 0, 0, virtual_x_max, virtual_y_max);
    plat_set_clip(screen, 0, 0, picture_w - 1, picture_h - 1);
    int result = 0;

    // With key 0 this whole block is skipped: the engines are not stopped and the result stays 0.
    if (editor_key != 0) {
        racing_cars.stop_engines();
        wait_key_up(editor_key);
        // The editors measure the pointer's motion and follow it past the
        // window's edge.
        plat_mouse_poll_enable(true);
        pointer_to_player1();
        // If hill_editor returns KEY_T, the next pass enters track_editor. A key that is neither
        // an editor's nor an exit key fails the CHECK.
        while (editor_key != KEY_ESC && editor_key != KEY_F1 && editor_key != KEY_F2) {
            if (editor_key == KEY_H) {
                editor_key = hill_editor();
            } else {
                CHECK(editor_key == KEY_T);
                editor_key = track_editor();
            }
        }
        plat_mouse_poll_enable(false);

        if (level_changed)
            build_level();
        else
            blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);

        // start_race runs as the callback of the "Go!" message, so the new race waits for it.
        if (editor_key == KEY_ESC) {
            set_up_race();
            clear_messages();
            add_message(current_level->name);
            add_message_with_callback(String("Go!"), start_race);
            result = 0;
        } else {
            if (editor_key == KEY_F1)
                xx_new_One_Player_Game();
            else
                xx_new_Two_Player_Game();
            result = -999;
        }

        while (dos_key(KEY_ESC) || dos_key(KEY_F1) || dos_key(KEY_F2)) plat_idle();
        clear_keybuf();
    }

    clip_to_virtual_screen(screen);
    return result;
}

int hill_editor_button()
{
    return run_editor(KEY_H);
}

int track_editor_button()
{
    return run_editor(KEY_T);
}
