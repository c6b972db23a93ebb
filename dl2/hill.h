// The hills of a level. Elements: HillNode, declared with DL2_LINKS(HillNode, HillList).
#ifndef DL2_INSTANCE_HILL_H
#define DL2_INSTANCE_HILL_H

#include "dl2/dl2.h"

class Output;
class RList;

class HillNode;

class HillList : public dl2_list<HillNode, HillList> {
public:
    DL2_INSTANCE()

    // The level bank's reader and writer of the section (levels/hill.cpp).
    void read(RList* section);
    Output& write(Output& out) const;
};

#endif
