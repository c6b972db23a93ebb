// The closed track of a level: its nodes in driving order, the first the start
// and finish. Elements: TrackNode, declared with DL2_LINKS(TrackNode, TrackList).
#ifndef DL2_INSTANCE_TRACK_H
#define DL2_INSTANCE_TRACK_H

#include "dl2/dl2.h"

class Output;
class RList;

class TrackNode;

class TrackList : public dl2_list<TrackNode, TrackList> {
public:
    DL2_INSTANCE()

    // The level bank's reader and writer of the section (levels/track.cpp).
    void read(RList* section);
    Output& write(Output& out) const;
};

#endif
