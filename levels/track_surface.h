// The road and its kerbs stamped into the terrain map, and the start and
// checkpoint lines drawn across it on the level picture with what each node
// needs for them.
#ifndef KESTRIX_LEVELS_TRACK_SURFACE_H
#define KESTRIX_LEVELS_TRACK_SURFACE_H

class TrackNode;

// Clears ttype_bitty and stamps the road and kerbs of `tracks` into it.
void render_track_surface();

// The start line (first node) or a dashed checkpoint line across the road
// at n, onto the screen, the picture and the back buffer.
void draw_track_crossing(TrackNode* n, int colour);

// Index, marker, straightness and crossing line of every node of `tracks`.
void render_track_crossings();

#endif
