// The dialog procedures of the setup utility's buttons and pop-up lists.
// Every button first lets d_button_proc handle the message and acts only
// when it reports a click or the button's key; otherwise it returns D_O_K,
// so the buttons never take the keyboard focus.
#ifndef KESTRIX_SETUP_DIALOG_PROCS_H
#define KESTRIX_SETUP_DIALOG_PROCS_H

#include "platform/plat.h"

int digi_card_proc(int msg, DIALOG* d, int c);
int midi_card_proc(int msg, DIALOG* d, int c);
int freq_proc(int msg, DIALOG* d, int c);
int autodetect_proc(int msg, DIALOG* d, int c);
int test_settings_proc(int msg, DIALOG* d, int c);
int exit_and_save_proc(int msg, DIALOG* d, int c);
int exit_without_saving_proc(int msg, DIALOG* d, int c);

#endif
