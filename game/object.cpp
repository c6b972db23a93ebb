/*
 * Keeps drawable objects linked in their lists and puts them in depth order by exchanging
 * neighbours.
 */
#include "game/object.h"

#include "dl2/check.h"

ObjectNode::ObjectNode() : depth(fix(0))
{
    init_links();
}

ObjectNode::~ObjectNode()
{
    unlink();
}

void ObjectNode::swap_with_next()
{
    swap_links_with_next<ObjectNode, ObjectList>(this, lptr_owner);
}

void sort_objects_by_depth(ObjectList& list)
{
    int sanity_check = 0;
    ObjectNode* cur = list.begin();
    while (cur) {
        CHECK(++sanity_check < 1000);
        ObjectNode* following = cur->next();
        // Equal depths stay put; after a swap cur faces its new successor.
        if (following && following->depth < cur->depth)
            cur->swap_with_next();
        else
            cur = following;
    }
}
