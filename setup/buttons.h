// The setup utility's buttons: the dialog procedures of the card and
// frequency buttons, "Autodetect Settings", "Test Settings" and the two
// ways out, and what choosing an entry in one of the pop-up lists does to
// the dialog. Every button first lets d_button_proc handle the message and
// acts only when it reports a click or the button's key; otherwise it
// returns D_O_K, so the buttons never take the keyboard focus.
#ifndef KESTRIX_SETUP_BUTTONS_H
#define KESTRIX_SETUP_BUTTONS_H

#include "platform/plat.h"

int digi_card_proc(int msg, DIALOG* d, int c);
int midi_card_proc(int msg, DIALOG* d, int c);
int freq_proc(int msg, DIALOG* d, int c);
int autodetect_proc(int msg, DIALOG* d, int c);
int test_settings_proc(int msg, DIALOG* d, int c);
int exit_and_save_proc(int msg, DIALOG* d, int c);
int exit_without_saving_proc(int msg, DIALOG* d, int c);

// A digital card, at the highest frequency it offers.
void choose_digi_card(int position);

// A MIDI card; the port text stays as it is.
void choose_midi_card(int position);

// One of freq_labels.
void choose_frequency(int label);

#endif
