#include "game/console.h"

#include <cstdio>

#include "game/screen.h"

Console console;

namespace {

constexpr int cell = 8;  // the built-in font is 8x8

}  // namespace

Console::Console() : x(0), y(0)
{
    // Made before main(): the library must be up enough to give bitmaps.
    plat_early_init();
    bitmap = create_bitmap(console_w, console_h);
    clear_to_color(bitmap, 0);
}

Console::~Console()
{
    // This runs after the exit hooks; once the library has shut down it can
    // no longer free bitmaps, and the process is ending anyway.
    if (plat_library_running()) destroy_bitmap(bitmap);
}

Console& Console::write(char c)
{
    if (!on) return *this;
    if (c != '\n') {
        const char s[2] = {c, 0};
        plat_textout(bitmap, font, s, x, y, 1);
        plat_textout(bitmap, font, s, x - 1, y - 1, 4);
        x += cell;
    }
    if (c == '\n' || x > console_w) {
        x = 0;
        y += cell;
    }
    if (y >= console_h) {
        blit(bitmap, bitmap, 0, cell, 0, 0, console_w, console_h - cell);
        rectfill(bitmap, 0, console_h - cell, console_w - 1, console_h - 1, 0);
        y -= cell;
    }
    return *this;
}

Console& Console::write(const char* text)
{
    if (!on) return *this;
    for (const char* t = text; *t; t++) write(*t);
    return *this;
}

Console& Console::write(int i)
{
    if (!on) return *this;
    char s[32];
    std::snprintf(s, sizeof s, "%d", i);
    return write(static_cast<const char*>(s));
}

Console& Console::write(double d)
{
    if (!on) return *this;
    char s[400];
    std::snprintf(s, sizeof s, "%f", d);
    return write(static_cast<const char*>(s));
}

void Console::update()
{
    if (dos_key(KEY_F12)) {
        if (!f12_flag) {
            f12_flag = true;
            on = !on;
            if (!on) return;
            clear_to_color(bitmap, 0);
            x = 0;
            y = 0;
            write("<CONSOLE ON>\n");
        }
    } else {
        f12_flag = false;
    }
    if (!on) return;
    const int left = view_x + 10, top = view_y + SCREEN_H - 90;
    draw_sprite(work_bitmap, bitmap, left, top);
    ras.add(left, top, left + console_w, top + console_h);
}
