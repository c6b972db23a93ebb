// The card and frequency buttons: each opens its pop-up list and takes the
// entry chosen there.
#include <cstdio>

#include "setup/card_choice.h"
#include "setup/card_tables.h"
#include "setup/dialog_procs.h"
#include "setup/dialog_state.h"
#include "setup/message_box.h"
#include "setup/popup_lists.h"

void choose_digi_card(int position)
{
    std::snprintf(digi_name, sizeof digi_name, "%s", digi_cards[position].name);
    digi_index = position;
    // The card's own rate replaces whatever was chosen before: position 5 has index 2, so
    // freq_text becomes "22727".
    choose_frequency(digi_cards[position].default_freq_index);
}

void choose_midi_card(int position)
{
    std::snprintf(midi_name, sizeof midi_name, "%s", midi_cards[position].name);
    midi_index = position;
    // Decides which port line gets midi_port_str when the configuration is written; position 6,
    // "MPU-401", is the one entry that clears it.
    midi_uses_fm = midi_cards[position].uses_fm_port != 0;
}

void choose_frequency(int label)
{
    // The precision cuts the label after its digits, "45454 (Pentium)" to "45454", because this
    // text is also written out as the sb_freq value.
    std::snprintf(freq_text, sizeof freq_text, "%.*s", FREQ_DIGITS, freq_labels[label]);
}

int digi_card_proc(int msg, DIALOG* d, int c)
{
    if (d_button_proc(msg, d, c) != D_CLOSE) return D_O_K;
    choose_digi_card(popup_list(digi_list_dialog));
    // The click's D_CLOSE is turned into D_REDRAW, so the main dialog stays open and shows the new
    // texts.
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
    // "None" has frequency index 0 and so offers a single entry.
    if (list_size(freq_list_getter) == 1) {
        message_box("Frequency cannot be changed", "for this card!", "OK");
        return D_REDRAW;
    }
    choose_frequency(popup_list(freq_list_dialog));
    return D_REDRAW;
}
