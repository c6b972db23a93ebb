// Dirty rectangles: every moving thing records what it drew into
// work_bitmap; once a frame only those rectangles, this frame's and the
// previous frame's, go to the screen, and work_bitmap is cleaned from
// background_bitmap.
#ifndef KESTRIX_GAME_DIRTY_RECT_H
#define KESTRIX_GAME_DIRTY_RECT_H

#include "dl2/io.h"

struct RasZone {
    bool on;
    int min_x;  // -999 until first set
    int min_y;
    int max_x;  // exclusive
    int max_y;  // exclusive
};

class Ras {
public:
    RasZone zone[2];  // one per frame generation
    Ras* next;
    Ras* prev;
    int num;

    Ras();
    ~Ras();
    Ras(const Ras&) = delete;
    Ras& operator=(const Ras&) = delete;

    // Records this frame's rectangle; a later call in the frame replaces it.
    void add(int x1, int y1, int x2, int y2);
    // work_bitmap -> screen for the zone of that generation.
    void blit_zone(int index);

    // Once a frame: copy to the screen, restore work_bitmap, flip generation.
    static void update_all();
};

extern Ras* ras_list;
extern int ras_count;
extern int ras_generation;
// While set, restored rectangles get the menu's dimming pattern laid over.
extern bool pattern_overlay;

Output& operator<<(Output& out, const RasZone& z);
Output& operator<<(Output& out, const Ras& r);

#endif
