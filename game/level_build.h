// Making the current level ready to race or edit.
#ifndef KESTRIX_GAME_LEVEL_BUILD_H
#define KESTRIX_GAME_LEVEL_BUILD_H

// Set by the editors when they change the level; cleared by every build.
extern bool level_changed;

// Selects a level when none is current, takes its lists and size, computes
// its terrain, relief, palette and picture and shows it.
void build_level();

#endif
