#include "game/hogs.h"

#include <cstdlib>

#include "game/race.h"
#include "game/screen.h"
#include "levels/relief.h"

namespace {

// Objects of data.dat: three walking groups of four frames, then the splat.
const int hog_walk_left = 3;
const int hog_walk_along_y = 7;
const int hog_walk_right = 11;
const int hog_splat_first = 16;
const int hog_flat = 25;
const int splat_animation_frames = 17;

// Where respawned hogs start, outside the level.
const int outside = 20;
// A hog within this of an edge, walking outwards, turns back in.
const fix edge_margin = fix(100);

int hog_picture(const HogNode& h)
{
    if (h.splat_counter >= 1 && h.splat_counter <= splat_animation_frames)
        return hog_splat_first + h.splat_counter / 2;
    if (h.splat_counter > splat_animation_frames) return hog_flat;
    int f = (frame_counter / 8) % 4;
    if (h.heading >= 96 && h.heading <= 164) return hog_walk_left + f;
    if ((h.heading > 32 && h.heading < 96) || (h.heading > 164 && h.heading < 228)) return hog_walk_along_y + f;
    return hog_walk_right + f;
}

}  // namespace

HogNode::HogNode()
    : x(fix(0)), y(fix(0)), heading(fix(0)), point(fix(0), fix(0), fix(0)), screen_pos(fix(0), fix(0)),
      splat_counter(0)
{
    init_links();
    respawn();
}

HogNode::~HogNode()
{
    unlink();
}

void HogNode::respawn()
{
    const int w = world_w, h = world_h;
    int rx = std::rand() % w;
    int ry = std::rand() % h;
    // Which side of the level's diagonals the drawn point lies on decides
    // the edge it is moved to.
    if (rx < ry) {
        if (w * ry + h * rx < w * h) {
            rx = -outside;
        } else {
            ry = h + outside;
            rx = rx > w / 2 ? w + outside : -outside;
        }
    } else {
        if (w * ry + h * rx < w * h)
            ry = -outside;
        else
            rx = w + outside;
    }
    x = fix(rx);
    y = fix(ry);
    update_position();
    heading = fix(0);
    splat_counter = 0;
}

void HogNode::reset()
{
    respawn();
}

void HogNode::splat()
{
    splat_counter = 1;
}

void HogNode::move()
{
    if (splat_counter != 0) {
        splat_counter++;
        return;
    }
    // A turn of -3.5 .. +3.5 angle units, wrapped into one turn.
    heading.v += (int32_t)((std::rand() % 8) << 16) - 0x38000;
    heading.v &= 0xFFFFFF;

    fix dx = fcos(heading), dy = fsin(heading);
    x += dx >> time_shift;
    y += dy >> time_shift;

    if (x < edge_margin && dx < 0) heading = fix(0);
    if (y < edge_margin && dy < 0) heading = fix(64);
    if (x > fix(world_w) - edge_margin && dx > 0) heading = fix(128);
    if (y > fix(world_h) - edge_margin && dy > 0) heading = fix(196);

    update_position();
}

void HogNode::update_position()
{
    point = FixVector3(x, y, relief_height(x, y) + fix(5));
    screen_pos = projected(point);
}

void HogNode::draw()
{
    int n = hog_picture(*this);
    // The hog runs in again from outside, still flattened for this frame.
    if (splat_counter > hog_lie_frames) respawn();
    RLE_SPRITE* sprite = (RLE_SPRITE*)datafile[n].dat;
    int left = fixtoi(screen_pos.x) - sprite->w / 2;
    int top = fixtoi(screen_pos.y) - sprite->h / 2;
    draw_rle_sprite(work_bitmap, sprite, left, top);
    sprite_ras.add(left, top, left + sprite->w, top + sprite->h);
}

void HogNode::draw_shadow()
{
    if (splat_counter != 0) return;
    FixVector2 g = world_to_screen(point);
    int px = fixtoi(g.x), py = fixtoi(g.y);
    drawing_mode(DRAW_MODE_MASKED_PATTERN, shadow_pattern, 0, 0);
    circlefill(work_bitmap, px, py, 9, 1);
    solid_mode();
    shadow_ras.add(px - 10, py - 10, px + 10, py + 10);
}
