// The "User Options" menu: the number of cars, the sound volume, the mouse
// slowness, the three graphics modes and the keyboard set-up. It edits the
// options in place; the keys and the mouse speed take effect when it
// redraws.
#ifndef KESTRIX_GUI_OPTIONS_MENU_H
#define KESTRIX_GUI_OPTIONS_MENU_H

#include "gui/menu.h"

class OptionsMenu : public Menu {
public:
    OptionsMenu() : Menu(String("User Options")) {}
    // The player keys and the mouse speed as the options now stand.
    void draw_extra() override;
};

// Built once, by build_options_menu.
extern OptionsMenu* options_menu;

void build_options_menu();
// The main menu's "User Options" row.
int run_options_menu();
// The volume slider's callback: "warning.wav" at the new volume.
void volume_changed();

#endif
