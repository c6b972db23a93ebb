/*
 * Each Ras links itself into one global list and keeps two rectangles, one for the frame being
 * drawn and one for the frame before. Drawing code calls add after painting into work_bitmap.
 * Ras::update_all then copies both frames' rectangles to the screen, restores work_bitmap from
 * background_bitmap and swaps the generations, so it must run after the frame's drawing is done.
 */
#include "game/dirty_rect.h"

#include <cstdlib>

#include "dl2/check.h"
#include "game/palette.h"
#include "game/screen.h"
#include "platform/prefetch.h"
#include "platform/screen_copy.h"

// Constant-initialised, so records made by other units' static objects can
// link in before main().
Ras* ras_list = nullptr;
int ras_count = 0;
int ras_generation = 0;
bool pattern_overlay = false;

namespace {

int area(const RasZone& z)
{
    return (z.max_x - z.min_x) * (z.max_y - z.min_y);
}

void copy_to_screen(const RasZone& z)
{
    plat_copy_to_screen(work_bitmap, z.min_x, z.min_y, z.max_x - z.min_x, z.max_y - z.min_y);
}

}  // namespace

// Pushes itself at the head of the list. Numbers come from a counter that is not lowered on
// destruction, so they are not reused.
Ras::Ras() : next(ras_list), prev(nullptr), num(ras_count++)
{
    for (RasZone& z : zone) z = RasZone{false, -999, 0, 0, 0};
    if (ras_list) ras_list->prev = this;
    ras_list = this;
}

Ras::~Ras()
{
    if (prev)
        prev->next = next;
    else
        ras_list = next;
    if (next) next->prev = prev;
}

void Ras::add(int x1, int y1, int x2, int y2)
{
    zone[ras_generation] = RasZone{true, x1, y1, x2, y2};
}

// A zone that was never set ends the program with exit code 1, after the whole list is printed.
void Ras::blit_zone(int index)
{
    const RasZone& z = zone[index];
    if (z.min_x == -999) {
        for (const Ras* r = ras_list; r; r = r->next) {
            message_out << *r;
            message_out.write("\n");
        }
        message_out.write("num = ").write(num).write("i = ").write(index);
        std::exit(1);
    }
    copy_to_screen(z);
}

void Ras::update_all()
{
    const int g = ras_generation, p = 1 - g;
    // Every row this will read or write, asked for at once: both zones are
    // copied to the screen, this frame's is restored from the picture.
    for (const Ras* r = ras_list; r; r = r->next)
        for (int i = 0; i < 2; i++) {
            const RasZone& z = r->zone[i];
            if (!z.on) continue;
            plat_prefetch_rect(work_bitmap, z.min_x, z.min_y, z.max_x, z.max_y);
            plat_prefetch_rect(screen, z.min_x, z.min_y, z.max_x, z.max_y);
            if (i == g) plat_prefetch_rect(background_bitmap, z.min_x, z.min_y, z.max_x, z.max_y);
        }
    // The previous rectangle was restored in work_bitmap last frame, so copying it now wipes the
    // old image off the screen.
    for (Ras* r = ras_list; r; r = r->next) {
        const RasZone& cur = r->zone[g];
        const RasZone& prev = r->zone[p];
        if (cur.on && prev.on) {
            const RasZone u{true, cur.min_x < prev.min_x ? cur.min_x : prev.min_x,
                            cur.min_y < prev.min_y ? cur.min_y : prev.min_y,
                            cur.max_x > prev.max_x ? cur.max_x : prev.max_x,
                            cur.max_y > prev.max_y ? cur.max_y : prev.max_y};
            // Takes whichever copies fewer pixels. A 20x20 sprite moved 5 pixels sideways has a
            // union of 500 against 400 + 400, so one copy; moved 100 pixels, the union is 2400 and
            // two copies are made.
            if (area(cur) + area(prev) <= area(u)) {
                r->blit_zone(g);
                r->blit_zone(p);
            } else {
                copy_to_screen(u);
            }
        } else if (cur.on) {
            r->blit_zone(g);
        } else if (prev.on) {
            r->blit_zone(p);
        }
    }

    debug_bar_1(63, 63, 63);

    // A separate pass, because rectangles can overlap: restoring one before its neighbour is
    // copied would cut a hole in the neighbour.
    for (Ras* r = ras_list; r; r = r->next) {
        const RasZone& z = r->zone[g];
        if (!z.on) continue;
        CHECK(z.min_x != -999);
        plat_blit(background_bitmap, work_bitmap, z.min_x, z.min_y, z.min_x, z.min_y, z.max_x - z.min_x,
                  z.max_y - z.min_y);
        if (pattern_overlay) {
            drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern_bitmap, 0, 0);
            rectfill(work_bitmap, z.min_x, z.min_y, z.max_x, z.max_y, 1);
            solid_mode();
        }
    }

    ras_generation = p;
    // This frame's zones stay on as the next frame's previous ones, so a thing that stops drawing
    // is still erased once.
    for (Ras* r = ras_list; r; r = r->next) r->zone[p].on = false;
}

Output& operator<<(Output& out, const RasZone& z)
{
    return out.write("(on = ").write(z.on ? 1 : 0).write(", min_x = ").write(z.min_x)
        .write(", min_y = ").write(z.min_y).write(", max_x = ").write(z.max_x)
        .write(", max_y = ").write(z.max_y).write(")");
}

Output& operator<<(Output& out, const Ras& r)
{
    out.write("(num = ").write(r.num).write(", zone[0] = ");
    out << r.zone[0];
    out.write(", zone[1] = ");
    out << r.zone[1];
    return out.write(")");
}
