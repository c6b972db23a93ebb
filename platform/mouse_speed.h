// The mouse speed the DOS driver had (set_mouse_speed), for the game's own
// pointer alone. Allegro 4.4's set_mouse_speed changes the pointer
// acceleration of the whole X display, so it is never called: the motion
// of the X pointer is scaled instead before the library's mouse handler
// takes it. The DOS driver moved its pointer a pixel for every `speed`
// mickeys; a pixel of X motion counts as two mickeys, so the default speed
// of 2 moves the game's pointer as far as the desktop's, 1 twice as far and
// 4 half as far. This needs the library's release
// (allegro_internals/release.h): with another, the speed has no effect.
//
// Motion is scaled only while the pointer runs on relative motion, which is
// while the mouse is polled for the editors (display.h): otherwise the
// library measures each motion from its own pointer to the X pointer, and a
// scaled step would overshoot it.
#ifndef KESTRIX_PLATFORM_MOUSE_SPEED_H
#define KESTRIX_PLATFORM_MOUSE_SPEED_H

// Both axes; larger is slower, values below 1 count as 1.
void plat_set_mouse_speed(int xspeed, int yspeed);

// Called by the display layer as relative motion starts and stops.
void plat_mouse_speed_relative(bool on);

// One axis: motion of the X pointer in, motion of the game's pointer out.
// What is left of a pixel is kept for the next motion, so slow motion still
// moves the pointer and motion there and back comes back to where it was.
class MouseAxisSpeed {
public:
    // Forgets what was left when the speed changes.
    void set_speed(int speed);
    int scale(int motion);

private:
    int speed = 2;
    int mickeys = 0;
};

#endif
