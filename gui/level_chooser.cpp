/*
 * Fills a menu with one row per buildable level and switches the game to the level whose row is
 * pressed. LevelChooser opens that menu on top of the one it sits in, and the entries' press
 * results decide how many of the open menus close. The rows share three column positions with the
 * head, so names, times and holders line up.
 */
#include "gui/level_chooser.h"

#include "game/level_build.h"
#include "game/placings.h"
#include "game/race.h"
#include "game/screen.h"
#include "game/view.h"
#include "gui/menu.h"
#include "gui/menu_text.h"
#include "levels/level.h"

namespace {

const int table_colour = 4;
const int current_name_colour = 19;
const int time_colour = 19;
const int player_colour = 18;

int name_column() { return view_x + SCREEN_W / 10; }
int time_column() { return view_x + SCREEN_W / 2; }
int player_column() { return view_x + SCREEN_W / 2 + 80; }

}  // namespace

void add_level_table(Menu& menu, bool play_mode)
{
    for (int mode = 1; mode <= 3; mode++) menu.add(new LevelTableHeader(mode));
    // Levels that cannot be built get no row. If the current level is among them no row is made
    // current here, and Menu::run() selects the first active one.
    for (LevelNode* l = levels->begin(); l; l = l->next()) {
        if (!level_can_be_built(*l)) continue;
        menu.add(new LevelEntry(l, play_mode), l == current_level);
    }
}

int LevelChooser::press(int)
{
    Menu chooser(String("Select a Level"));
    add_level_table(chooser, play_mode);
    return chooser.run(0);
}

LevelEntry::LevelEntry(LevelNode* level, bool play_mode)
    : Button(level->name), name(level->name), level(level), play_mode(play_mode)
{
    // A best time of 0 marks a level without a record.
    if (level->best_time == 0) {
        time_text = String("-");
        player = String("-");
    } else {
        time_text = format_race_time(level->best_time);
        player = level->best_player;
    }
}

int LevelEntry::press(int)
{
    // The menu goes from both the back buffer and the screen.
    blit(background_bitmap, work_bitmap, 0, 0, 0, 0, picture_w, picture_h);
    blit(background_bitmap, screen, 0, 0, 0, 0, picture_w, picture_h);
    current_level = level;
    build_level();
    set_up_race();
    // Read before the moves, so that the second call restores the position set_up_race() left and
    // not 0, 0.
    const int old_x = view_x, old_y = view_y;
    ScreenScoll::set_position(fix(0), fix(0));
    ScreenScoll::set_position(fix(old_x), fix(old_y));
    // Each Menu::run() adds 1 to a negative result: -1 reaches the menu around the chooser as 0
    // and leaves it open, while -999 arrives as -998 and closes that one too.
    return play_mode ? -999 : -1;
}

void LevelEntry::draw(int y)
{
    draw_text(work_bitmap, name, name_column(), y, level == current_level ? current_name_colour : table_colour);
    draw_text(work_bitmap, time_text, time_column(), y, time_colour);
    draw_text(work_bitmap, player, player_column(), y, player_colour);
}

int LevelEntry::left_x()
{
    return view_x + 50;
}

int LevelEntry::right_x()
{
    // Ends 20 pixels short of the scroll bar, which starts 60 from the view's right edge.
    return view_x + SCREEN_W - 80;
}

void LevelTableHeader::draw(int y)
{
    switch (mode) {
    case 1:
        draw_text(work_bitmap, String("LEVEL"), name_column(), y, table_colour);
        draw_text(work_bitmap, String("BEST"), time_column(), y, table_colour);
        draw_text(work_bitmap, String("  BEST"), player_column(), y, table_colour);
        break;
    case 2:
        draw_text(work_bitmap, String("NAME"), name_column(), y, table_colour);
        draw_text(work_bitmap, String("TIME"), time_column(), y, table_colour);
        draw_text(work_bitmap, String("  PLAYER"), player_column(), y, table_colour);
        break;
    default:
        hline(work_bitmap, view_x, y + 10, view_x + SCREEN_W - 1, table_colour);
        hline(work_bitmap, view_x, y + 11, view_x + SCREEN_W - 1, table_colour);
        break;
    }
}
