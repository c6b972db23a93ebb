// The control points of a level's closed track, their text form in the
// level bank, the tangent that shapes the road through each of them and
// what a level build prepares per node.
#ifndef KESTRIX_LEVELS_TRACK_H
#define KESTRIX_LEVELS_TRACK_H

#include "dl2/fix_maths.h"
#include "dl2/io.h"
#include "dl2/track.h"

class RNode;
class RList;

class TrackNode {
    DL2_LINKS(TrackNode, TrackList)

    // At (0, 0), angle 0, length 1.0, a checkpoint.
    TrackNode();
    ~TrackNode();
    TrackNode(const TrackNode&) = delete;
    TrackNode& operator=(const TrackNode&) = delete;

    // Each cuts its field to a whole number and keeps it in range (the
    // angle wraps); a change is reported on `where` unless it is null.
    void clamp_x(RNode* where);
    void clamp_y(RNode* where);
    void clamp_angle(RNode* where);
    void clamp_length(RNode* where);

    // Fills the node from one ([#t|#f] X Y [Angle Length]) entry.
    void read(RList* track_entry);
    Output& write(Output& out) const;

    // The picture point of the node, from the current hill list.
    void calc_screen_pos();

    FixVector2 position() const { return FixVector2(x, y); }

    fix x, y;
    fix screen_x, screen_y;
    fix angle;   // 256 a turn, turns the tangent from +x towards +y
    fix length;  // scales the tangent
    bool checkpoint;
    int index;
    fix straightness;  // 1.0 straight through, 0 at a right angle or sharper
    fix marker_x, marker_y;
};

const int track_xy_min = 0, track_xy_max = 2047;
const int track_angle_min = 0, track_angle_max = 255;
const int track_length_min = 0, track_length_max = 20;

// The direction of travel at the node scaled by its length: a quarter of
// the chord through its neighbours, turned by its angle.
FixVector2 track_node_tangent(TrackNode* n);

#endif
