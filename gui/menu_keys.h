// The key buffer as the menus, the line editor and the results read it: key
// strokes with the DOS scan code in the high byte and the character below.
// It is the keyboard's buffer; a test puts a script of key strokes in its
// place. Held keys are always read from the keyboard (dos_key).
#ifndef KESTRIX_GUI_MENU_KEYS_H
#define KESTRIX_GUI_MENU_KEYS_H

class MenuKeys {
public:
    virtual ~MenuKeys() {}
    virtual bool waiting() = 0;
    virtual int read() = 0;
    // Empties the buffer.
    virtual void clear() = 0;
};

MenuKeys& menu_keys();
// Another source of key strokes; null puts the keyboard back.
void use_menu_keys(MenuKeys* keys);

#endif
