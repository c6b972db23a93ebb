// Making the current level ready to race or edit.
#ifndef KESTRIX_GAME_LEVEL_BUILD_H
#define KESTRIX_GAME_LEVEL_BUILD_H

// Set by the editors when they change the level; cleared by every build.
extern bool level_changed;

// Selects a level when none is current, takes its lists and size, sets the
// screen mode again when the picture is larger than the mode's virtual
// screen, computes its terrain, relief, palette and picture and shows it.
void build_level();

class LevelNode;
// Whether build_level takes the level: no larger than the virtual screen
// and at least 2 x 2 (a hand-edited bank can hold any size). The menus
// offer no other level.
bool level_can_be_built(const LevelNode& level);

#endif
