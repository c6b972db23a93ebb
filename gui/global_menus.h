// The game's three permanent menus: the main menu with the title picture,
// the editor menu with the current level's name, and the help menu. They
// are made, and the title picture loaded, before main() runs; their rows are
// added once by build_menus.
#ifndef KESTRIX_GUI_GLOBAL_MENUS_H
#define KESTRIX_GUI_GLOBAL_MENUS_H

#include "gui/menu.h"
#include "platform/plat.h"

class MainMenu : public Menu {
public:
    BITMAP* picture = nullptr;
    // Entries 128 to 255 hold the title picture's colours 0 to 127.
    PALETTE palette = {};

    MainMenu() : Menu(String("")) {}
    // The title picture over the rows, in its own colours.
    void draw_extra() override;
};

class EditorMenu : public Menu {
public:
    EditorMenu() : Menu(String("Editor Menu")) {}
    // "CURRENT LEVEL: " and the level's name under the title.
    void draw_extra() override;
};

extern MainMenu* main_menu;
extern EditorMenu* editor_menu;
extern Menu* help_menu;

// The palette read with the title picture.
extern PALETTE title_palette;
// Row 0 takes colour i (0 to 127) to 128 + i and everything else to 0.
extern COLOR_MAP title_colour_map;

// Makes the three menus and loads "title.bmp" from the data path; a missing
// picture ends the program. Runs before main() with the static objects.
void create_global_menus();
// Adds the menus' rows; once, after the first level is built.
void build_menus();
// The main menu, from the race.
void run_main_menu();
// Ends the program with code 0 through the exit hooks.
int quit_to_dos();

#endif
