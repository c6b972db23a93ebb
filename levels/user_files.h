// One copy of the game in a directory saves the files the player keeps (the
// level bank and the options file): the first one started, which holds the
// lock beside the level bank for its whole run. A copy started while
// another runs says so at start and saves neither, so that the one that
// ends last cannot write its files over the other's.
#ifndef KESTRIX_LEVELS_USER_FILES_H
#define KESTRIX_LEVELS_USER_FILES_H

#include "dl2/io.h"

// Takes the lock beside the level bank at `bank_path` (once a run); warns
// when another copy holds it.
void claim_user_files(const String& bank_path);
// False when another copy held the lock; true when this copy holds it, and
// when there was nothing to lock.
bool may_save_user_files();

#endif
