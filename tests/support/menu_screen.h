// A stand-in screen for menu tests: a 640 x 480 mode (or another) over a
// 1024 x 512 picture, the view at the origin, the library's 8x8 font as the
// menu font, text without a background (as start-up sets it) and the sound
// off; everything is put back afterwards.
#ifndef KESTRIX_TESTS_MENU_SCREEN_H
#define KESTRIX_TESTS_MENU_SCREEN_H

#include "game/screen.h"
#include "game/sound.h"
#include "gui/prefs.h"
#include "support/fake_screen.h"
#include "support/saved_value.h"

class MenuScreen {
public:
    explicit MenuScreen(int screen_w = 640, int screen_h = 480) : fake(screen_w, screen_h, 1024, 512)
    {
        plat_text_mode(-4);
        gui_font = font;
        view_x = view_y = 0;
        sound_on = false;
    }
    // The text mode is the platform's own, put back through its setter.
    ~MenuScreen() { plat_text_mode(old_text_mode); }
    MenuScreen(const MenuScreen&) = delete;
    MenuScreen& operator=(const MenuScreen&) = delete;

private:
    FakeScreen fake;
    SavedValue<FONT*> saved_font{gui_font};
    SavedValue<int> saved_view_x{view_x}, saved_view_y{view_y}, saved_volume{perm_volume};
    SavedValue<bool> saved_sound{sound_on};
    const int old_text_mode = plat_get_text_mode();
};

#endif
