#include "setup/dialog_idle.h"

#include "platform/plat.h"

void dialog_idle()
{
    plat_idle();
}
