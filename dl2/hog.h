// The hogs. A HogNode is also an ObjectNode in an ObjectList: it declares its
// second set of links with DL2_SECOND_LINKS(HogNode, HogList, ObjectNode).
#ifndef DL2_INSTANCE_HOG_H
#define DL2_INSTANCE_HOG_H

#include "dl2/dl2.h"

class HogNode;

class HogList : public dl2_list<HogNode, HogList> {
public:
    DL2_INSTANCE()
};

#endif
