// "Autodetect Settings" and "Test Settings": both install sound afresh, one
// with the file out of the way, the other from the file the dialog writes.
#include "setup/dialog_procs.h"
#include "setup/dialog_state.h"
#include "setup/message_box.h"
#include "setup/setup_data.h"
#include "setup/sound_files.h"
#include "setup/sound_install.h"

namespace {

// The test sound at one pan while its message box shows.
void play_test_sound(int pan, const char* message)
{
    play_sample(test_sample(), 255, pan, 1000, TRUE);
    message_box(message, nullptr, "Ok");
    stop_sample(test_sample());
}

}  // namespace

int autodetect_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    remove_installed_sound();
    // So that the detection does not read it; but a file that could not be
    // put back stays (the detection cannot read it either).
    if (sound_config_can_go_back()) delete_sound_config();
    if (!install_sound_here()) {
        message_box("Cannot autodetect!", allegro_error, "Ok");
        return D_REDRAW;
    }
    sound_installed = true;
    return D_REDRAW;
}

int test_settings_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    remove_installed_sound();
    if (sound_config_can_go_back()) write_sound_config();
    if (!install_sound_here()) {
        message_box("Sound Initialization Failed!", allegro_error, "Ok");
        sound_installed = false;
        return D_REDRAW;
    }
    sound_installed = true;
    play_test_sound(0, "Playing left channel");
    play_test_sound(255, "Playing right channel");
    play_test_sound(128, "Playing center channel");
    play_midi(test_midi(), TRUE);
    message_box("Playing Midi", nullptr, "Ok");
    stop_midi();
    return D_REDRAW;
}
