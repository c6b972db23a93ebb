// A level: its size, palette, record, track and hills, and its record in the
// level bank.
#ifndef KESTRIX_LEVELS_LEVEL_H
#define KESTRIX_LEVELS_LEVEL_H

#include "dl2/io.h"
#include "dl2/level.h"
#include "levels/hill.h"
#include "levels/track.h"

class LevelNode {
    DL2_LINKS(LevelNode, LevelList)

    // A new level: no name, the size of the virtual screen, no track, no
    // hills, no record, the default palette.
    LevelNode();
    ~LevelNode();
    LevelNode(const LevelNode&) = delete;
    LevelNode& operator=(const LevelNode&) = delete;

    // Fills the level from its (LevelNode ...) record.
    void read(RList* level_node);
    Output& write(Output& out) const;

    String name;
    int width, height;  // of the picture; the world is twice as deep
    TrackList* track_list;
    HillList* hill_list;
    int best_time;  // frames at 70 a second; 0 = no record
    String best_player;
    String palette_name;  // without ".pal"; "" = the default palette
};

extern LevelList* levels;
extern LevelNode* current_level;
extern TrackList* tracks;
extern HillList* hills;

#endif
