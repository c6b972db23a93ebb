/*
 * Sets up three linked menus in two stages: create_global_menus makes the objects and prepares the
 * title picture's colours, then build_menus fills the menus with rows, so it must come second. The
 * editor and help menus are themselves rows of the main menu. The picture's 128 colours move to
 * the upper half of the palette, and a colour map shifts its pixels to match when
 * MainMenu::draw_extra draws it.
 */
#include "gui/global_menus.h"

#include <cstdlib>

#include "dl2/file_search.h"
#include "game/race.h"
#include "game/run_editor.h"
#include "game/screen.h"
#include "gui/help_pages.h"
#include "gui/level_chooser.h"
#include "gui/level_commands.h"
#include "gui/menu_text.h"
#include "gui/options_menu.h"
#include "gui/properties_editor.h"
#include "levels/level.h"

MainMenu* main_menu = nullptr;
EditorMenu* editor_menu = nullptr;
Menu* help_menu = nullptr;
PALETTE title_palette;
COLOR_MAP title_colour_map;

namespace {

const int title_first_colour = 128;
const int title_colours = 128;

BITMAP* load_title_picture(PALETTE pal)
{
    const char* path = find_file_or_die("title.bmp", data_path);
    BITMAP* b = plat_load_bitmap(path, pal);
    if (!b) {
        message_out.write("*** Unable to read the title picture '").write(path).write("'\n");
        std::exit(1);
    }
    return b;
}

}  // namespace

void create_global_menus()
{
    plat_early_init();
    main_menu = new MainMenu();
    main_menu->picture = load_title_picture(title_palette);
    for (int i = 0; i < title_colours; i++) {
        // Picture colour 5 is stored at entry 133, and row 0 of the map sends pixel value 5 to
        // 133; both must use the same offset.
        main_menu->palette[title_first_colour + i] = title_palette[i];
        title_colour_map.data[0][i] = (unsigned char)(title_first_colour + i);
    }
    editor_menu = new EditorMenu();
    help_menu = new Menu(String("Help menu"));
}

void MainMenu::draw_extra()
{
    const int x = view_x + (SCREEN_W - picture->w) / 2;
    const int y = view_y + 5;
    // Only entries 128 to 255 are set, which leaves the low colours used by the menu text, such as
    // 4 and 19, alone.
    plat_set_palette_range(palette, title_first_colour, title_first_colour + title_colours - 1);
    rectfill(work_bitmap, x, y, x + picture->w - 1, y + picture->h - 1, 1);
    color_map = &title_colour_map;
    draw_lit_sprite(work_bitmap, picture, x, y, 0);
}

void EditorMenu::draw_extra()
{
    const String label("CURRENT LEVEL: ");
    const String t = text_with(label.chars(), current_level->name);
    // Letters count as 8 pixels each: a text of 20 characters starts 80 pixels left of the centre.
    const int x = view_x + SCREEN_W / 2 - (8 * t.length()) / 2;
    const int y = view_y + menu_geometry(SCREEN_H).title_y + 29;
    draw_small_text(work_bitmap, t, x, y, 19);
    // Drawn from the same x, the label covers the start of the full text, so only the name keeps
    // colour 19.
    draw_small_text(work_bitmap, label, x, y, 6);
}

void build_menus()
{
    main_menu->add(new CallbackButton(String("New one player game"), xx_new_One_Player_Game));
    main_menu->add(new CallbackButton(String("New two player game"), xx_new_Two_Player_Game));
    main_menu->add(new LabelButton(String("")));
    main_menu->add(new LevelChooser(true));
    main_menu->add(editor_menu);
    main_menu->add(help_menu);
    main_menu->add(new CallbackButton(String("User Options"), run_options_menu));
    main_menu->add(new LabelButton(String("")));
    main_menu->add(new CallbackButton(String("Quit to Dos"), quit_to_dos));

    editor_menu->add(new CallbackButton(String("Hill Editor"), hill_editor_button));
    editor_menu->add(new CallbackButton(String("Track Editor"), track_editor_button));
    editor_menu->add(new CallbackButton(String("Properties Editor"), edit_properties));
    editor_menu->add(new LabelButton(String("")));
    editor_menu->add(new LevelChooser(false));
    editor_menu->add(new LabelButton(String("")));
    editor_menu->add(new NewLevelButton());
    editor_menu->add(new DeleteLevelButton());

    help_menu->add(new TextFileMenu(String("About the Game"), String("readme.txt")));
    help_menu->add(new TextFileMenu(String("How to use the Editor"), String("editor.txt")));
    help_menu->add(new LabelButton(String("")));
    // The -1 ends the help menu, which passes -1 + 1 = 0 upwards, and 0 keeps the main menu
    // running.
    help_menu->add(new ReturnButton(String("Back to Main Menu"), -1));
}

void run_main_menu()
{
    main_menu->press(0);
}

int quit_to_dos()
{
    std::exit(0);
}
