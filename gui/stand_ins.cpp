/*
 * Supplies two menu callbacks that return 0 at once.
 */
#include "gui/stand_ins.h"

int hill_editor_button()
{
    return 0;
}

int track_editor_button()
{
    return 0;
}
