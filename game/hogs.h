// The hogs: five small animals that wander over the level during a race. A
// car that runs one over flattens it; it lies there for a while and then
// runs in again from outside the level.
#ifndef KESTRIX_GAME_HOGS_H
#define KESTRIX_GAME_HOGS_H

#include "dl2/fix_maths.h"
#include "dl2/hog.h"
#include "game/dirty_rect.h"
#include "game/object.h"
#include "platform/plat.h"

class HogNode : public ObjectNode {
    DL2_SECOND_LINKS(HogNode, HogList, ObjectNode)

public:
    fix x, y;            // on the ground, world units
    fix heading;         // 256 a turn, 0 = +x, 64 = +y; kept within 0 .. 256
    FixVector3 point;    // (x, y, ground + 5.0)
    FixVector2 screen_pos;
    Ras sprite_ras;
    Ras shadow_ras;
    int splat_counter;   // 0 alive; frames since it was hit, from 1

    HogNode();
    ~HogNode() override;

    // A new random place just outside the level, walking again.
    void respawn();
    void reset();
    void splat();
    void move();
    void update_position();

    void draw_shadow() override;
    void draw() override;
};

// The frame after which a flattened hog runs in again.
constexpr int hog_lie_frames = 200;

#endif
