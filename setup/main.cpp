// The sound setup utility: choose, detect and try the sound card for the
// game, and keep the choice in "sound.cfg" or leave it as it was.
#include <cstdio>
#include <cstdlib>

#include "platform/plat.h"
#include "setup/config_file.h"
#include "setup/dialog.h"
#include "setup/start.h"

int main(int argc, char** argv)
{
    bool detect = true;
    if (!parse_setup_arguments(argc, argv, &detect)) {
        print_usage();
        return 1;
    }

    // Without a display nothing after the library's start may be called.
    bool started = plat_start_allegro() == 0;
    if (started) {
        install_mouse();
        install_keyboard();
        install_timer();
    }
    if (!started || plat_set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) != 0) {
        char reason[ALLEGRO_ERROR_SIZE];
        std::snprintf(reason, sizeof reason, "%s", allegro_error);
        if (started) allegro_exit();
        std::printf("Error setting graphics mode\n%s\n", reason);
        return 1;
    }
    // The close button and the termination signals are polled by the
    // dialogs' idle objects and leave as "Exit Without Saving".
    plat_watch_quit_requests();
    plat_set_palette(setup_palette());
    gui_bg_color = 2;
    gui_fg_color = 0;

    if (plat_file_exists("sound.cfg") && detect && install_sound_here()) sound_installed = true;
    back_up_sound_config();

    do_dialog(main_dialog, -1);
    return 0;
}
