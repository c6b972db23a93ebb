// One hill of a level's landscape: a bell-shaped bump (or hollow) with its
// centre, footprint and height, and its text form in the level bank.
#ifndef KESTRIX_LEVELS_HILL_H
#define KESTRIX_LEVELS_HILL_H

#include "dl2/hill.h"
#include "dl2/io.h"
#include "platform/plat.h"

class RNode;
class RList;

class HillNode {
    DL2_LINKS(HillNode, HillList)

    HillNode(int x, int y, int width, int height);
    ~HillNode();
    HillNode(const HillNode&) = delete;
    HillNode& operator=(const HillNode&) = delete;

    // Each limits its field to its range; a change is reported on `where`
    // unless it is null (the editor clamps silently).
    void clamp_x(RNode* where);
    void clamp_y(RNode* where);
    void clamp_width(RNode* where);
    void clamp_height(RNode* where);

    // Fills the hill from one (X Y Width Height) entry of the level bank.
    void read(RList* hill_entry);
    Output& write(Output& out) const;

    // The picture point of the hill's foot, from the current hill list.
    void calc_screen_pos();

    int x, y;
    int width;   // a shift: the footprint's radius is 512 >> width
    int height;  // negative digs a hollow
    fix screen_x, screen_y;
    bool flag;   // edited since the relief was last computed
};

const int hill_x_min = -1024, hill_x_max = 3072;
const int hill_y_min = -1024, hill_y_max = 3072;
const int hill_width_min = 0, hill_width_max = 9;
const int hill_height_min = -127, hill_height_max = 127;

#endif
