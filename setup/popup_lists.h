// The three pop-up lists: digital cards, MIDI cards and mixing frequencies.
// Each keeps its selected entry from one opening to the next.
#ifndef KESTRIX_SETUP_POPUP_LISTS_H
#define KESTRIX_SETUP_POPUP_LISTS_H

#include "platform/plat.h"

extern DIALOG digi_list_dialog[2];
extern DIALOG midi_list_dialog[2];
extern DIALOG freq_list_dialog[2];

// The library's list callback: the entry's text, or for a negative index
// the number of entries in *list_size and null.
char* digi_list_getter(int index, int* list_size);
char* midi_list_getter(int index, int* list_size);
// As many frequencies as the card at digi_index offers.
char* freq_list_getter(int index, int* list_size);

// d_list_proc that closes its pop-up only on a double click (or Escape,
// through the dialog loop); Enter does nothing.
int digi_list_proc(int msg, DIALOG* d, int c);
int midi_list_proc(int msg, DIALOG* d, int c);
int freq_list_proc(int msg, DIALOG* d, int c);

// The entries a getter reports.
int list_size(char* (*getter)(int, int*));

// Shows the pop-up until it closes; the list's selected entry, however it
// closed, within the entries its getter reports now.
int popup_list(DIALOG* list_dialog);

#endif
