// What the dialog shows and the files are written from; it lives for the
// whole run.
#ifndef KESTRIX_SETUP_DIALOG_STATE_H
#define KESTRIX_SETUP_DIALOG_STATE_H

constexpr int CARD_NAME_SIZE = 30;
// Whatever the read-back gives fits, typing limits aside: "ffffffff" for a
// port of -1, or eleven characters for any int.
constexpr int EDIT_TEXT_SIZE = 12;
constexpr int FREQ_TEXT_SIZE = 16;

extern int digi_index;
extern int midi_index;
extern char digi_name[CARD_NAME_SIZE];
extern char midi_name[CARD_NAME_SIZE];
extern bool midi_uses_fm;
extern char sb_port_str[EDIT_TEXT_SIZE];
extern char sb_irq_str[EDIT_TEXT_SIZE];
extern char sb_dma_str[EDIT_TEXT_SIZE];
extern char midi_port_str[EDIT_TEXT_SIZE];
extern char freq_text[FREQ_TEXT_SIZE];

// A driver is installed and must be removed before the next installation.
extern bool sound_installed;

// The "Flip Stereo:" box is ticked.
bool flip_stereo_ticked();

#endif
