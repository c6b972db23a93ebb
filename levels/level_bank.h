// The level bank "demo.set": every level, read at start-up and written back
// with the records at exit; and the choice of the level in use.
#ifndef KESTRIX_LEVELS_LEVEL_BANK_H
#define KESTRIX_LEVELS_LEVEL_BANK_H

#include "dl2/io.h"

extern String level_bank_path;
// Still set when a load never finished, which stops the save at exit.
extern bool loading_level_bank;

// Reads the bank into `levels`; registers save_level_bank as an exit hook.
void load_level_bank();
// The exit hook: writes the bank back unless its load failed or another
// copy of the game saves the user files (see user_files.h).
void save_level_bank();
// The header comments and every level, exactly as the bank is saved.
Output& write_level_bank(Output& out);

// Chooses current_level when none is: the level named `wanted` (the
// options' selected level), else the first that fits the virtual screen.
void select_current_level(const String& wanted);
// Points `tracks` and `hills` at the current level's lists and makes its
// first node a checkpoint.
void use_level_lists();

#endif
