// The levels of the level bank, in file order. Elements: LevelNode, declared
// with DL2_LINKS(LevelNode, LevelList).
#ifndef DL2_INSTANCE_LEVEL_H
#define DL2_INSTANCE_LEVEL_H

#include "dl2/dl2.h"

class LevelNode;

class LevelList : public dl2_list<LevelNode, LevelList> {
public:
    DL2_INSTANCE()
};

#endif
