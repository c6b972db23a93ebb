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

// Exchanges an element with its successor in the list that its links of
// that kind belong to; nothing when it is the last.
template <class Node, class List>
void swap_links_with_next(Node* a, List* owner)
{
    Node* b = a->lptr_next;
    if (!b || !owner) return;
    if (owner->lptr_end == b) owner->lptr_end = a;
    if (owner->lptr_begin == a) owner->lptr_begin = b;
    Node* before = a->lptr_prev;
    Node* after = b->lptr_next;
    b->lptr_prev = before;
    if (before) before->lptr_next = b;
    b->lptr_next = a;
    a->lptr_prev = b;
    a->lptr_next = after;
    if (after) after->lptr_prev = a;
}

// One pass that lets every object sink past the following ones with smaller
// keys; run once a frame, so the order settles within a few frames.
void sort_objects_by_depth(ObjectList& list);

#endif
