// The track editor: the closed track of the current level laid out with the
// mouse and a few keys straight on the level picture.
#ifndef KESTRIX_GUI_TRACK_EDITOR_H
#define KESTRIX_GUI_TRACK_EDITOR_H

class TrackNode;

// Runs until Escape (1), H (35), F1 (59) or F2 (60) and returns that key
// once it is up. Ctrl+Escape ends the program with code 1.
int track_editor();

// The picture, the road's curve as dots and every node's marker.
void redraw_track_editor();

// A node's marker: its tangent as an arrow foreshortened like the ground, a
// bar across the road at the first node and at checkpoints, and unless
// `fill` is 255 a disc, then a ring in `fill`.
void draw_track_node(TrackNode* node, int fill, int line_colour);

// Draws or erases the node's exclusive-or outline with both its segments.
void xor_draw_track_node(TrackNode* node);

// Moves, turns, stretches or flags one node (null: nothing to edit). 0
// accepted, 1 Escape (back to its place; turns, lengths and flags made stay
// and, when they differ, change the level), 83 Delete (the caller deletes
// the node).
int edit_track_node(TrackNode* node);

// The node nearest to the world point under the picture point, and the node
// whose segment to its successor passes nearest; first of equals; null for
// an empty track.
TrackNode* nearest_track_node(int px, int py);
TrackNode* nearest_track_segment(int px, int py);

// Both act at the pointer.
void add_track_node();
void delete_track_nodes_in_box();

#endif
