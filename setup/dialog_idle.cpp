/*
 * Yields the processor first, then reports whether leaving was requested.
 */
#include "setup/dialog_idle.h"

#include "platform/plat.h"

bool dialog_idle()
{
    plat_idle();
    return plat_quit_requested();
}
