// Player 1's keys held as a player would drive: throttle towards the next
// node of the track up to a moderate speed, steering while the node is off
// to one side and easing off while it is far off; every key up while the car lies on its
// side or roof. The camera follows player 1, so a race
// driven this way scrolls the view as a real one does. Only whole-number
// sums of the car's state decide, so the same race gets the same keys.
#ifndef KESTRIX_TESTS_AUTOPILOT_H
#define KESTRIX_TESTS_AUTOPILOT_H

#include <cstdint>

#include "game/car.h"
#include "game/race.h"
#include "levels/level.h"
#include "levels/track.h"
#include "platform/plat.h"

class Autopilot {
public:
    // Starts from the track's first node, just ahead of the grid.
    void restart() { node = tracks ? tracks->begin() : nullptr; }

    // Sets player 1's keys for the next frame.
    void drive()
    {
        HumanCarNode* car = player1_car;
        if (!car) return;
        if (!node) restart();
        // On its side or roof it lets go of every key, as a player does,
        // so that the position check sets it back on its wheels.
        const bool upright = car->orientation.m[2][2] > fix::raw(19661);
        bool left = false, right = false, lift = !upright;
        if (node && upright) {
            for (int i = 0; i < 4 && near(car, node); i++) node = node->cyclic_next();
            const int64_t hx = car->orientation.m[0][0].v, hy = car->orientation.m[1][0].v;
            const int64_t dx = (node->x - car->position.x).v >> 8, dy = (node->y - car->position.y).v >> 8;
            const int64_t cross = hx * dy - hy * dx, along = hx * dx + hy * dy;
            const int64_t off = cross < 0 ? -cross : cross;
            // Within about 7 degrees it drives straight on.
            if (off * 8 > along) {
                right = cross > 0;
                left = !right;
            }
            lift = off * 2 > along;
        }
        // Past about 3.7 the steering turns the other way: it keeps below.
        const bool fast = car->speed > fix(2.5);
        set(car->forwards_a, upright && !fast);
        set(car->forwards_b, !lift && !fast);
        set(car->left_key, left);
        set(car->right_key, right);
    }

    // Every key of the table up again.
    static void release()
    {
        for (int i = 0; i < __allegro_KEY_MAX; i++) key[i] = 0;
    }

private:
    static bool near(const CarNode* car, const TrackNode* n)
    {
        const fix dx = n->x - car->position.x, dy = n->y - car->position.y;
        return abs_fix(dx) + abs_fix(dy) < fix(120);
    }

    static void set(int scancode, bool down)
    {
        for (const int* k = dos_key_to_al4(scancode); *k >= 0; k++) key[*k] = down ? 1 : 0;
    }

    TrackNode* node = nullptr;
};

#endif
