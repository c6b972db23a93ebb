// The way into the hill and track editors from the editor menu, and back to
// a race on the level they changed.
#ifndef KESTRIX_GAME_RUN_EDITOR_H
#define KESTRIX_GAME_RUN_EDITOR_H

// Runs the editors, starting with the one of `editor_key` (H or T; 0 only
// shows the picture), until one ends with Escape, F1 or F2. Escape sets up
// a new race and returns 0 (the editor menu stays); F1 and F2 start a new
// game and return -999 (every menu closes).
int run_editor(int editor_key);

// The editor menu's "Hill Editor" and "Track Editor" rows.
int hill_editor_button();
int track_editor_button();

#endif
