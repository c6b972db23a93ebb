#include "gui/stand_ins.h"

int edit_properties()
{
    return 0;
}

int hill_editor_button()
{
    return 0;
}

int track_editor_button()
{
    return 0;
}
