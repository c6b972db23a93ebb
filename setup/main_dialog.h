// The setup utility's one dialog: a digital column, a MIDI column and the
// buttons between them.
#ifndef KESTRIX_SETUP_MAIN_DIALOG_H
#define KESTRIX_SETUP_MAIN_DIALOG_H

#include "platform/plat.h"

// The objects the program reaches by position.
enum {
    EXIT_WITHOUT_SAVING_BUTTON = 7,
    AUTODETECT_BUTTON = 8,
    DIGI_CARD_BUTTON = 10,
    SB_PORT_EDIT = 12,
    SB_IRQ_EDIT = 14,
    SB_DMA_EDIT = 16,
    FLIP_STEREO_BOX = 17,
    TEST_SETTINGS_BUTTON = 18,
    EXIT_AND_SAVE_BUTTON = 19,
    MIDI_CARD_BUTTON = 21,
    MIDI_PORT_EDIT = 23,
    FREQ_BUTTON = 25,
    MAIN_DIALOG_OBJECTS = 26,
};

// The objects and the end mark.
extern DIALOG main_dialog[MAIN_DIALOG_OBJECTS + 1];

// Fills main_dialog from its templates with the texts it edits and shows;
// runs before main().
void init_main_dialog();

#endif
