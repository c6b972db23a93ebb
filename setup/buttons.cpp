#include "setup/buttons.h"

#include <cstdio>

#include "setup/card_tables.h"
#include "setup/config_file.h"
#include "setup/dialog.h"
#include "setup/start.h"

// The card and frequency buttons: each opens its pop-up list and takes the
// entry chosen there.

void choose_digi_card(int position)
{
    std::snprintf(digi_name, sizeof digi_name, "%s", digi_cards[position].name);
    digi_index = position;
    choose_frequency(digi_cards[position].default_freq_index);
}

void choose_midi_card(int position)
{
    std::snprintf(midi_name, sizeof midi_name, "%s", midi_cards[position].name);
    midi_index = position;
    midi_uses_fm = midi_cards[position].uses_fm_port != 0;
}

void choose_frequency(int label)
{
    std::snprintf(freq_text, sizeof freq_text, "%.*s", FREQ_DIGITS, freq_labels[label]);
}

int digi_card_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    choose_digi_card(popup_list(digi_list_dialog));
    return D_REDRAW;
}

int midi_card_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    choose_midi_card(popup_list(midi_list_dialog));
    return D_REDRAW;
}

int freq_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    if (list_size(freq_list_getter) == 1) {
        message_box("Frequency cannot be changed", "for this card!", "OK");
        return D_REDRAW;
    }
    choose_frequency(popup_list(freq_list_dialog));
    return D_REDRAW;
}

// "Autodetect Settings" and "Test Settings": both install sound afresh, one
// with the file out of the way, the other from the file the dialog writes.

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

// The two ways out of the dialog: keep the settings, or put the files back
// as they were at start-up.

int exit_and_save_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    keep_sound_config();
    return D_CLOSE;
}

int exit_without_saving_proc(int msg, DIALOG* d, int c)
{
    // The dialog's idle object: a request from outside to leave is this
    // button.
    bool leave = msg == MSG_IDLE && dialog_idle();
    if (!leave && d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    restore_sound_config();
    return D_CLOSE;
}
