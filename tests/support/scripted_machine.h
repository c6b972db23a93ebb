// A headless machine for loops that wait on the retrace: a clock of its own
// that moves one millisecond a pause (a tick is 1/70 s of it), and keys and
// mouse changed by a script at given ticks. The mouse's position is the
// library's mouse_x and mouse_y; position_mouse moves them.
#ifndef KESTRIX_TESTS_SCRIPTED_MACHINE_H
#define KESTRIX_TESTS_SCRIPTED_MACHINE_H

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/plat.h"

class ScriptedMachine : public PlatStandIn {
public:
    ScriptedMachine()
    {
        release_everything();
        plat_set_stand_in(this);
    }
    ~ScriptedMachine() override
    {
        plat_set_stand_in(nullptr);
        release_everything();
    }
    ScriptedMachine(const ScriptedMachine&) = delete;
    ScriptedMachine& operator=(const ScriptedMachine&) = delete;

    int tick() override { return (int)(ms * 70 / 1000); }
    void pause() override
    {
        ms++;
        // A loop that never ends its own wait would hang the test.
        if (ms > give_up_ms) {
            std::fprintf(stderr, "scripted machine: still waiting after %ld simulated ms\n", ms);
            std::abort();
        }
        run_due();
    }
    void position_mouse(int x, int y) override
    {
        mouse_x = x;
        mouse_y = y;
        positions.emplace_back(x, y);
    }

    // Lets `ticks` go by, running what falls due.
    void run_for(int ticks)
    {
        const int end = tick() + ticks;
        while (tick() < end) pause();
    }

    // Runs f once the clock has reached `t` ticks.
    void at(int t, std::function<void()> f) { events.emplace(t, std::move(f)); }

    static void hold(int scancode, bool down = true)
    {
        for (const int* k = dos_key_to_al4(scancode); *k >= 0; k++) key[*k] = down ? 1 : 0;
    }
    void key_down(int t, int scancode) { at(t, [=] { hold(scancode); }); }
    void key_up(int t, int scancode) { at(t, [=] { hold(scancode, false); }); }
    // Down at tick t, up `ticks` later.
    void press(int t, int scancode, int ticks = 3)
    {
        key_down(t, scancode);
        key_up(t + ticks, scancode);
    }
    void buttons(int t, int b) { at(t, [=] { mouse_b = b; }); }
    void click(int t, int b, int ticks = 3)
    {
        buttons(t, b);
        buttons(t + ticks, 0);
    }
    // The pointer moved by (dx, dy) at tick t, as the driver reports motion.
    void move(int t, int dx, int dy)
    {
        at(t, [=] {
            mouse_x += dx;
            mouse_y += dy;
        });
    }
    void pointer(int t, int x, int y)
    {
        at(t, [=] {
            mouse_x = x;
            mouse_y = y;
        });
    }

    static void release_everything()
    {
        for (int i = 0; i < __allegro_KEY_MAX; i++) key[i] = 0;
        mouse_b = 0;
    }

    long ms = 0;
    long give_up_ms = 10L * 60 * 1000;
    std::vector<std::pair<int, int>> positions;

private:
    void run_due()
    {
        while (!events.empty() && events.begin()->first <= tick()) {
            auto f = std::move(events.begin()->second);
            events.erase(events.begin());
            f();
        }
    }

    std::multimap<int, std::function<void()>> events;
};

#endif
