/*
 * Routes all key reads through one replaceable source, the keyboard by default.
 */
#include "gui/menu_keys.h"

#include "platform/plat.h"

namespace {

class Keyboard : public MenuKeys {
public:
    bool waiting() override { return dos_keypressed() != 0; }
    int read() override { return dos_readkey(); }
    void clear() override { clear_keybuf(); }
};

Keyboard keyboard;
MenuKeys* source = &keyboard;

}  // namespace

MenuKeys& menu_keys()
{
    return *source;
}

void use_menu_keys(MenuKeys* keys)
{
    // Only the pointer is kept: the object must outlive its use here.
    source = keys ? keys : &keyboard;
}
