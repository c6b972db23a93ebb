// The hill editor: the landscape of the current level shaped with the mouse
// and a few keys straight on the level picture.
#ifndef KESTRIX_GUI_HILL_EDITOR_H
#define KESTRIX_GUI_HILL_EDITOR_H

class HillNode;

// Runs until Escape (1), T (20), F1 (59) or F2 (60) and returns that key
// once it is up. Ctrl+Escape ends the program with code 1.
int hill_editor();

// The picture and every hill's marker.
void redraw_hill_editor();

// Moves, raises, lowers, widens or narrows one hill (null: nothing to edit).
// 0 accepted, 1 cancelled with Escape (the hill as it was), 83 Delete (the
// caller deletes the hill).
int edit_hill(HillNode* h);

// Draws or erases the hill's exclusive-or outline.
void xor_draw_hill(HillNode* h);

// The hill whose marker is nearest to the picture point; the first of
// equals; null when there are none.
HillNode* nearest_hill(int px, int py);

// Both act at the pointer.
void delete_hills_in_box();
void add_hill();

#endif
