/*
 * Checks object types by index, finding the end of the list first so that nothing past it is read.
 */
#include "game/datafile_objects.h"

namespace {

// The hogs' pictures: walking 3 to 14, splatted 16 to 25 (15 is unused).
const int first_hog_object = 3;
const int unused_object = 15;
const int last_hog_object = 25;

}  // namespace

bool datafile_has_game_objects(const DATAFILE* d)
{
    // Stops at 26 at the latest; a DAT_END at index 25 or lower fails the test.
    int count = 0;
    while (count <= last_hog_object && d[count].type != DAT_END) count++;
    if (count <= last_hog_object) return false;
    if (d[0].type != DAT_FONT || d[1].type != DAT_PALETTE) return false;
    for (int i = first_hog_object; i <= last_hog_object; i++)
        if (i != unused_object && d[i].type != DAT_RLE_SPRITE) return false;
    return true;
}
