/*
 * Turns a keyboard scan code into the text shown for it, by a bounds-checked lookup in a fixed
 * table where an entry's position is its code.
 */
#include "gui/key_names.h"

// Codes 84 and 85 read "F11" and "F12" as they always have, although the
// keyboard reports F11 and F12 as 87 and 88.
const char* const key_names[MAX_KEY] = {
    "",             "Esc",          "1 ",           "2 ",           "3",            "4",
    "5",            "6",            "7",            "8",            "9",            "0",
    "Minus  -",     "Equals  =",    "Backspace",    "Tab",          "Q",            "W",
    "E",            "R",            "T",            "Y",            "U",            "I",
    "O",            "P",            "Open Brace  [", "Close Brace  ]", "Enter",     "Control",
    "A",            "S",            "D",            "F",            "G",            "H",
    "J",            "K",            "L",            "Colon  :",     "Quote  '",     "Tilde  ~",
    "Left Shift",   "Backslash  \\", "Z",           "X",            "C",            "V",
    "B",            "N",            "M",            "Comma  ,",     "Full Stop  .", "Slash  /",
    "Right Shift",  "Asterisk  *",  "Alt",          "Space",        "Caps Lock",    "F1",
    "F2",           "F3",           "F4",           "F5",           "F6",           "F7",
    "F8",           "F9",           "F10",          "Numlock",      "Scrlock",      "Home",
    "Cursor Up",    "Pgup",         "Minus Pad",    "Cursor Left",  "5 Pad",        "Cursor Right",
    "Plus Pad",     "End",          "Cursor Down",  "Pgdn",         "Insert",       "Del",
    "F11",          "F12",          nullptr,        nullptr,
};

const char* key_name(int code)
{
    // The range tests must come first, as the null test already indexes the table. Code 59 gives
    // "F1"; 86 is in range but finds a null entry, so it gives the empty string, as do -1 and 88.
    // The result is therefore never null, and a caller can draw or copy it without a test of its
    // own.
    if (code < 0 || code >= MAX_KEY || !key_names[code]) return "";
    return key_names[code];
}
