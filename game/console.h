// The debug console: a 620x80 text area at the bottom left of the window,
// switched with F12. Everything written while it is off is dropped.
#ifndef KESTRIX_GAME_CONSOLE_H
#define KESTRIX_GAME_CONSOLE_H

#include "dl2/io.h"
#include "game/dirty_rect.h"
#include "platform/plat.h"

class Console : public Output {
public:
    Ras ras;
    BITMAP* bitmap;
    int x, y;  // text cursor in the bitmap, pixels
    bool on = false;

    Console();
    ~Console() override;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Console& write(const char* text) override;
    Console& write(char c) override;
    Console& write(int i) override;
    Console& write(double d) override;

    // Once a frame: F12, then the area into work_bitmap.
    void update();

private:
    bool f12_flag = false;
};

extern Console console;

constexpr int console_w = 620;
constexpr int console_h = 80;

#endif
