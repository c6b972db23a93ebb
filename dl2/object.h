// The moving objects of a race (cars and hogs). Elements: ObjectNode, declared
// with DL2_LINKS(ObjectNode, ObjectList).
#ifndef DL2_INSTANCE_OBJECT_H
#define DL2_INSTANCE_OBJECT_H

#include "dl2/dl2.h"

class ObjectNode;

class ObjectList : public dl2_list<ObjectNode, ObjectList> {
public:
    DL2_INSTANCE()
};

#endif
