// The banner and progress bar shown while a level's relief is computed and
// its picture painted.
#ifndef KESTRIX_LEVELS_LOADING_BANNER_H
#define KESTRIX_LEVELS_LOADING_BANNER_H

extern const char* banner_line1;
extern const char* banner_line2;

// Places the bar in the visible window and empties it.
void start_loading_bar(int full, int colour);
// The banner and the bar on work_bitmap, then the window onto the screen.
void draw_loading_banner(int progress);
// Draws only the new part of the bar, straight onto the screen.
void extend_loading_bar(int progress);
// Ctrl+Esc held during a long computation leaves the game (code 0).
void exit_if_ctrl_esc();

#endif
