// The mouse speed through the library's X pointer motion hook. Read against
// Allegro 4.4.3: src/x/xsystem.c (the hook, _xwin_mouse_interrupt),
// src/x/xwin.c (which hands it each motion of the X pointer) and
// src/x/xmouse.c (the mouse driver, which sets it to its own handler when it
// is installed). Without that release the hook is left alone, and the speed
// has no effect.
#include "platform/mouse_speed.h"

#include "platform/allegro_internals/release.h"

#if KESTRIX_ALLEGRO_INTERNALS
#include <atomic>

#include "platform/allegro_base.h"
#include <allegro/platform/aintunix.h>
#endif

namespace {

const int mickeys_per_pixel = 2;

}  // namespace

void MouseAxisSpeed::set_speed(int s)
{
    if (s < 1) s = 1;
    if (s == speed) return;
    speed = s;
    mickeys = 0;
}

int MouseAxisSpeed::scale(int motion)
{
    mickeys += motion * mickeys_per_pixel;
    const int pixels = mickeys / speed;
    mickeys -= pixels * speed;
    return pixels;
}

#if KESTRIX_ALLEGRO_INTERNALS

namespace {

std::atomic<int> x_speed{2};
std::atomic<int> y_speed{2};
std::atomic<bool> relative{false};

// Used by the X input thread alone.
MouseAxisSpeed axis_x, axis_y;

// The library's own handler of X pointer motion.
void (*library_handler)(int x, int y, int z, int w, int buttons) = nullptr;

void scaled_handler(int x, int y, int z, int w, int buttons)
{
    if (relative) {
        axis_x.set_speed(x_speed);
        axis_y.set_speed(y_speed);
        x = axis_x.scale(x);
        y = axis_y.scale(y);
    }
    if (library_handler) library_handler(x, y, z, w, buttons);
}

// The mouse driver sets the handler when it is installed; ours goes in front
// of it on the first speed set after that.
void put_in_front_of_library()
{
    if (!allegro_internals_usable()) return;
    void (*current)(int, int, int, int, int) = _xwin_mouse_interrupt;
    if (!current || current == scaled_handler) return;
    library_handler = current;
    _xwin_mouse_interrupt = scaled_handler;
}

}  // namespace

void plat_set_mouse_speed(int xspeed, int yspeed)
{
    x_speed = xspeed;
    y_speed = yspeed;
    put_in_front_of_library();
}

void plat_mouse_speed_relative(bool on)
{
    relative = on;
}

#else

void plat_set_mouse_speed(int, int)
{
    allegro_internals_usable();
}

void plat_mouse_speed_relative(bool) {}

#endif
