// The names the keyboard set-up rows show for a key, by DOS scan code.
#ifndef KESTRIX_GUI_KEY_NAMES_H
#define KESTRIX_GUI_KEY_NAMES_H

const int MAX_KEY = 88;

// Rows 86 and 87 hold no text (null); use key_name() to show a code.
extern const char* const key_names[MAX_KEY];

// The name of a code 0 to 87, empty where the table has none.
const char* key_name(int code);

#endif
