// What choosing an entry in one of the pop-up lists does to the dialog.
#ifndef KESTRIX_SETUP_CARD_CHOICE_H
#define KESTRIX_SETUP_CARD_CHOICE_H

// A digital card, at the highest frequency it offers.
void choose_digi_card(int position);

// A MIDI card; the port text stays as it is.
void choose_midi_card(int position);

// One of freq_labels.
void choose_frequency(int label);

#endif
