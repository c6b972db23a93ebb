// The keyboard in PC scan codes. The options file stores these codes and the
// menus compare them by range, so the game never sees Allegro 4.4's own key
// numbering: dos_key() and dos_readkey() translate at the boundary.
#ifndef KESTRIX_PLATFORM_KEYS_H
#define KESTRIX_PLATFORM_KEYS_H

enum {
    KEY_ESC = 1, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0,
    KEY_MINUS, KEY_EQUALS, KEY_BACKSPACE, KEY_TAB,
    KEY_Q, KEY_W, KEY_E, KEY_R, KEY_T, KEY_Y, KEY_U, KEY_I, KEY_O, KEY_P,
    KEY_OPENBRACE, KEY_CLOSEBRACE, KEY_ENTER, KEY_CONTROL,
    KEY_A, KEY_S, KEY_D, KEY_F, KEY_G, KEY_H, KEY_J, KEY_K, KEY_L,
    KEY_COLON, KEY_QUOTE, KEY_TILDE, KEY_LSHIFT, KEY_BACKSLASH,
    KEY_Z, KEY_X, KEY_C, KEY_V, KEY_B, KEY_N, KEY_M,
    KEY_COMMA, KEY_STOP, KEY_SLASH, KEY_RSHIFT, KEY_ASTERISK, KEY_ALT, KEY_SPACE, KEY_CAPSLOCK,
    KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10,
    KEY_NUMLOCK, KEY_SCRLOCK, KEY_HOME, KEY_UP, KEY_PGUP, KEY_MINUS_PAD, KEY_LEFT, KEY_5_PAD,
    KEY_RIGHT, KEY_PLUS_PAD, KEY_END, KEY_DOWN, KEY_PGDN, KEY_INSERT, KEY_DEL,
    KEY_PRTSCR = 84,
    KEY_BACKSLASH2 = 86,
    KEY_F11 = 87,
    KEY_F12 = 88,
    KEY_LWIN = 91, KEY_RWIN = 92, KEY_MENU = 93,
    DOS_KEY_MAX = 128
};

// True while the key with this scan code is held; 0 outside 0..127. A grey
// cursor key answers for its keypad twin, as the DOS handler did.
int dos_key(int scancode);

// readkey() with the scan code in the high byte and the character below,
// as the DOS keyboard typed it (the Delete key types no character).
int dos_readkey();
int dos_keypressed();
// The translation dos_readkey() makes of one readkey() value.
int dos_keystroke(int al4_keystroke);

// Allegro 4.4 key numbers for a scan code (up to 2, -1 terminated), and the
// scan code of a 4.4 key number (0 when it has none).
const int* dos_key_to_al4(int scancode);
int al4_key_to_dos(int al4key);

#endif
