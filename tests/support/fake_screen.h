// A stand-in display for tests: a memory bitmap as `screen` and a driver that
// only records scrolls, palette writes and mode sets, so SCREEN_W, SCREEN_H,
// scroll_screen, set_pallete and the game's own mode sets behave as with a
// real display. Also makes the shared bitmaps of the screen state and puts
// everything back afterwards.
#ifndef KESTRIX_TESTS_FAKE_SCREEN_H
#define KESTRIX_TESTS_FAKE_SCREEN_H

#include <string>
#include <utility>
#include <vector>

#include "game/screen.h"
#include "game/startup.h"
#include "platform/plat.h"
#include "support/saved_value.h"

struct FakeDisplay {
    static std::vector<std::pair<int, int>>& scrolls()
    {
        static std::vector<std::pair<int, int>> s;
        return s;
    }
    // Each palette write as (first entry, last entry) and the entries given.
    struct PaletteWrite {
        int from, to;
        RGB entries[256];
    };
    static std::vector<PaletteWrite>& palette_writes()
    {
        static std::vector<PaletteWrite> w;
        return w;
    }

    // Each mode set as the mode's size and the virtual size asked for.
    struct Mode {
        int w, h, virtual_w, virtual_h;
        bool operator==(const Mode& o) const
        {
            return w == o.w && h == o.h && virtual_w == o.virtual_w && virtual_h == o.virtual_h;
        }
    };
    static std::vector<Mode>& modes()
    {
        static std::vector<Mode> m;
        return m;
    }
    // The driver of the newest FakeScreen, which the library's mode sets take.
    static GFX_DRIVER*& driver()
    {
        static GFX_DRIVER* d = nullptr;
        return d;
    }
    static _DRIVER_INFO* drivers()
    {
        static _DRIVER_INFO list[2];
        list[0] = {driver()->id, driver(), TRUE};
        list[1] = {0, nullptr, FALSE};
        return list;
    }
    // A mode as a window gives it: any size, the virtual screen at least the
    // mode's, cleared by the library.
    static BITMAP* set_mode(int w, int h, int vw, int vh, int depth)
    {
        modes().push_back({w, h, vw, vh});
        driver()->w = w;
        driver()->h = h;
        return create_bitmap_ex(depth, vw > w ? vw : w, vh > h ? vh : h);
    }
    // The library destroys the screen itself.
    static void leave_mode(BITMAP*) {}

    static int scroll(int x, int y)
    {
        scrolls().emplace_back(x, y);
        return 0;
    }
    static void set_palette(const RGB* p, int from, int to, int)
    {
        PaletteWrite w;
        w.from = from;
        w.to = to;
        for (int i = from; i <= to; i++) w.entries[i] = p[i];
        palette_writes().push_back(w);
    }
};

class FakeScreen {
public:
    // A screen mode of screen_w x screen_h over a picture (and virtual
    // screen) of picture_w x picture_h.
    FakeScreen(int screen_w, int screen_h, int pic_w, int pic_h)
    {
        driver = GFX_DRIVER();
        driver.id = AL_ID('T', 'E', 'S', 'T');
        driver.name = driver.desc = driver.ascii_name = "test";
        driver.init = FakeDisplay::set_mode;
        driver.exit = FakeDisplay::leave_mode;
        driver.scroll = FakeDisplay::scroll;
        driver.set_palette = FakeDisplay::set_palette;
        driver.w = screen_w;
        driver.h = screen_h;
        driver.linear = TRUE;
        driver.windowed = TRUE;
        gfx_driver = &driver;
        FakeDisplay::driver() = &driver;
        system_driver->gfx_drivers = FakeDisplay::drivers;

        const int vw = pic_w > screen_w ? pic_w : screen_w;
        const int vh = pic_h > screen_h ? pic_h : screen_h;
        screen = create_bitmap(vw, vh);
        clear_to_color(screen, 0);
        work_bitmap = create_bitmap(vw, vh);
        clear_to_color(work_bitmap, 0);
        background_bitmap = create_bitmap(vw, vh);
        clear_to_color(background_bitmap, 0);
        pattern_bitmap = make_dimming_pattern();
        picture_w = pic_w;
        picture_h = pic_h;
        // As start-up leaves it: the mode set for this picture.
        mode_virtual_w = pic_w;
        mode_virtual_h = pic_h;

        FakeDisplay::scrolls().clear();
        FakeDisplay::palette_writes().clear();
        FakeDisplay::modes().clear();
        plat_forget_border_colour();
    }

    // The bitmaps are freed here, before the saved values come back; after a
    // mode set `screen` is the one the library made.
    ~FakeScreen()
    {
        destroy_bitmap(screen);
        destroy_bitmap(work_bitmap);
        destroy_bitmap(background_bitmap);
        destroy_bitmap(pattern_bitmap);
        plat_forget_border_colour();
    }

    FakeScreen(const FakeScreen&) = delete;
    FakeScreen& operator=(const FakeScreen&) = delete;

private:
    // The library is started before anything of it is saved.
    struct LibraryStarted {
        LibraryStarted() { plat_early_init(); }
    } started;
    SavedValue<GFX_DRIVER*> saved_driver{gfx_driver};
    SavedValue<BITMAP*> saved_screen{screen}, saved_work{work_bitmap}, saved_background{background_bitmap},
        saved_pattern{pattern_bitmap};
    SavedValue<int> saved_picture_w{picture_w}, saved_picture_h{picture_h};
    SavedValue<int> saved_mode_w{mode_virtual_w}, saved_mode_h{mode_virtual_h};
    SavedValue<GFX_DRIVER*> saved_mode_driver{FakeDisplay::driver()};
    SavedValue<_DRIVER_INFO* (*)()> saved_drivers{system_driver->gfx_drivers};
    GFX_DRIVER driver;
};

// Pixels of colour c inside (x1, y1)-(x2, y2), corners excluded at the far end.
inline int count_colour(BITMAP* b, int c, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y < y2; y++)
        for (int x = x1; x < x2; x++)
            if (getpixel(b, x, y) == c) n++;
    return n;
}

inline int count_colour(BITMAP* b, int c)
{
    return count_colour(b, c, 0, 0, b->w, b->h);
}

// The path of the generated data.dat, or "" while it has not been made.
inline std::string generated_data_dat()
{
    std::vector<std::string> candidates;
#ifdef KESTRIX_RUN_DIR
    candidates.push_back(std::string(KESTRIX_RUN_DIR) + "/data/data.dat");
#endif
#ifdef TEST_SOURCE_DIR
    candidates.push_back(std::string(TEST_SOURCE_DIR) + "/../build/run/data/data.dat");
#endif
    candidates.push_back("../run/data/data.dat");
    for (const std::string& c : candidates)
        if (std::FILE* f = std::fopen(c.c_str(), "rb")) {
            std::fclose(f);
            return c;
        }
    return "";
}

#endif
