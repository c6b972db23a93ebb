// The levels of the level bank, in file order. Elements: LevelNode, declared
// with DL2_LINKS(LevelNode, LevelList).
#ifndef DL2_INSTANCE_LEVEL_H
#define DL2_INSTANCE_LEVEL_H

#include "dl2/dl2.h"

class Output;
class RList;

class LevelNode;

class LevelList : public dl2_list<LevelNode, LevelList> {
public:
    DL2_INSTANCE()

    // The level bank's reader and writer (levels/level.cpp).
    void read(RList* root);
    Output& write(Output& out) const;
};

#endif
