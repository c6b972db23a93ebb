// The visible window over the level picture, moved by hardware scrolling.
#ifndef KESTRIX_GAME_VIEW_H
#define KESTRIX_GAME_VIEW_H

#include "dl2/fix_maths.h"
#include "platform/plat.h"

// The point the lazy camera centres on, and how hurried it is (0..3).
extern FixVector2 lazy_current;
extern int lazy_urgency;

class ScreenScoll {
public:
    // Window to (x, y), clamped to the picture; calms the lazy camera.
    static void set_position(fix x, fix y);
    // Moves the window just far enough that (px, py) lies inside the
    // margins; px and py are clamped to the picture and rounded in place.
    static void home_in_on(fix& px, fix& py, int margin_x, int margin_y);
    // The point lies strictly inside the window grown by the margins.
    static bool is_visible(fix x, fix y, fix margin_w, fix margin_h);
    // Once a frame: follows the target with a speed that grows with the
    // distance, then scrolls (which paces the frame to the retrace).
    static void lazy_home_in_on(const FixVector2& target);
};

#endif
