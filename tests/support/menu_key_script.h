// Key strokes for the menus from a script instead of the keyboard, for as
// long as the script lives. A script that runs dry goes on with Escape, so
// a menu left open by a faulty test closes; `dry` counts those strokes.
#ifndef KESTRIX_TESTS_MENU_KEY_SCRIPT_H
#define KESTRIX_TESTS_MENU_KEY_SCRIPT_H

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "gui/menu_keys.h"
#include "platform/allegro_base.h"
#include "platform/keys.h"

// A stroke of the key with that scan code, typing c.
inline int stroke(int scancode, int c = 0) { return scancode << 8 | (c & 0xff); }

const int escape_stroke = KEY_ESC << 8 | 27;
const int enter_stroke = KEY_ENTER << 8 | 13;
const int backspace_stroke = KEY_BACKSPACE << 8 | 8;

class MenuKeyScript : public MenuKeys {
public:
    MenuKeyScript(std::initializer_list<int> strokes = {}) : keys(strokes) { use_menu_keys(this); }
    ~MenuKeyScript() override { use_menu_keys(nullptr); }
    MenuKeyScript(const MenuKeyScript&) = delete;
    MenuKeyScript& operator=(const MenuKeyScript&) = delete;

    void add(int k) { keys.push_back(k); }
    // Each character typed, with no scan code of its own.
    void type(const std::string& text)
    {
        for (char c : text) keys.push_back((unsigned char)c);
    }

    bool waiting() override { return true; }
    int read() override
    {
        if (keys.empty()) {
            dry++;
            return escape_stroke;
        }
        const int k = keys.front();
        keys.pop_front();
        return k;
    }
    // The script stands for keys pressed later on.
    void clear() override {}

    int dry = 0;
    std::deque<int> keys;
};

// Keys held down (or let go) in the library's key table, by scan code.
inline void hold_keys(const std::vector<int>& scancodes, bool down = true)
{
    for (int c : scancodes)
        for (const int* k = dos_key_to_al4(c); *k >= 0; k++) key[*k] = down ? 1 : 0;
}

#endif
