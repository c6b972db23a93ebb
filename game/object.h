// The things drawn on the level during a race, cars and hogs, kept in the
// drawing order of their depth keys.
#ifndef KESTRIX_GAME_OBJECT_H
#define KESTRIX_GAME_OBJECT_H

#include "dl2/dl2.h"
#include "dl2/object.h"
#include "platform/plat.h"

class ObjectNode {
    DL2_LINKS(ObjectNode, ObjectList)

public:
    // Objects are drawn in increasing depth: nearer the viewer comes later.
    fix depth;

    ObjectNode();
    virtual ~ObjectNode();
    virtual void draw_shadow() = 0;
    virtual void draw() = 0;

    // Exchanges this object with its successor in its list.
    void swap_with_next();
};

// One pass that lets every object sink past the following ones with smaller
// keys; run once a frame, so the order settles within a few frames.
void sort_objects_by_depth(ObjectList& list);

#endif
