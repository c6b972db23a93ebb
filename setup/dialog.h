// The setup utility's dialog: the main dialog (a digital column, a MIDI
// column and the buttons between them) with the texts it shows, its pop-ups
// (the message box and the three lists), and what each of them does while
// it waits for the user.
#ifndef KESTRIX_SETUP_DIALOG_H
#define KESTRIX_SETUP_DIALOG_H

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

// What the dialog shows and the files are written from; it lives for the
// whole run.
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

// While the dialogs wait for the user: the library's dialog loop polls
// without pause, so an idle object gives up the processor, and it closes its
// dialog when the user asks from outside to leave (the window's close
// button, SIGTERM, SIGINT or SIGHUP), which the main dialog takes as "Exit
// Without Saving". For MSG_IDLE: true when a request to leave has come in.
bool dialog_idle();

// The message box: one or two lines and one button, in the message-box
// colours (black on pale yellow).
void message_box(const char* line1, const char* line2, const char* button);

// The three pop-up lists: digital cards, MIDI cards and mixing frequencies.
// Each keeps its selected entry from one opening to the next.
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
