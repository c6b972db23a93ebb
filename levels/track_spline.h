// The road between two track nodes: one cubic Bezier curve per segment.
#ifndef KESTRIX_LEVELS_TRACK_SPLINE_H
#define KESTRIX_LEVELS_TRACK_SPLINE_H

class TrackNode;

const int spline_maxlen = 500;

// The points of the last segment computed, in eighths of a world unit:
// entries 0 .. count-1 run from the segment's first node to its second,
// entry count holds the second node again. Scratch for every caller.
extern int spline_x[spline_maxlen + 1];
extern int spline_y[spline_maxlen + 1];

// The segment from n to its successor in how_many_nodes points.
void calc_track_spline(TrackNode* n, int how_many_nodes);

// The number of curve points of the segment from n: one per 4 world units,
// at most spline_maxlen.
int track_segment_points(TrackNode* n);

#endif
