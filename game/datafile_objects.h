// What the game takes from data.dat by number: without these a datafile is
// of no use to it, however whole.
#ifndef KESTRIX_GAME_DATAFILE_OBJECTS_H
#define KESTRIX_GAME_DATAFILE_OBJECTS_H

#include "platform/plat.h"

// Object 0 a font, 1 a palette, 3 to 14 and 16 to 25 the hogs' run-length
// sprites; the message glyphs after them may be missing (a missing one is
// skipped).
bool datafile_has_game_objects(const DATAFILE* d);

#endif
