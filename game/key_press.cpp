/*
 * The caller keeps one flag per key between calls, so a held key reports only once.
 */
#include "game/key_press.h"

#include "platform/plat.h"

bool key_once(int scancode, bool& flag)
{
    if (!dos_key(scancode)) {
        flag = false;
        return false;
    }
    if (flag) return false;
    flag = true;
    return true;
}

void wait_key_up(int scancode)
{
    while (dos_key(scancode)) plat_idle();
}
