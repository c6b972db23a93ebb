// A car on the screen: its image, wheels and shadow composed, then drawn.
#include <algorithm>

#include "game/car.h"
#include "game/palette.h"
#include "game/race.h"
#include "game/screen.h"
#include "levels/fixed_line.h"
#include "levels/relief.h"
#include "platform/polygon_fill.h"
#include "renderer/car_model.h"

namespace {

// The view's slant: about 29.5 degrees, in angle units.
const fix view_tilt = fix(-21);
// Moves the shadow's outline 6 pixels down the picture from where the bottom face itself projects.
const fix shadow_drop = fix(6);
const int blink_frames = 40;
const int wheel_colour = 1;
const int spoke_colour = 3;
const int shadow_colour = 1;

// Bit 2 of the frame counter shows the car for four frames and hides it for four. With
// reposition_frame 100, frames 104 to 107 show it and 108 to 111 do not; from frame 141 on the
// second test holds and the car stays visible.
bool shown_this_frame(const CarNode& car)
{
    return (frame_counter & 4) == 0 || frame_counter - car.reposition_frame > blink_frames;
}

// The corners are taken relative to the car's own screen point and moved to the hotspot.
// draw_shadow() subtracts the same hotspot from that point, so the two offsets cancel on the level
// picture.
void draw_shadow_polygon(CarNode& car)
{
    const FixVector2 c = world_to_screen(car.position);
    int points[8];
    int x1 = 0x7FFFFFFF, y1 = 0x7FFFFFFF, x2 = -0x7FFFFFFF, y2 = -0x7FFFFFFF;
    for (int k = 0; k < 4; k++) {
        const FixVector2 s = world_to_screen(car.world_corners[car.faces[3].corners[k]]);
        const int x = fixtoi(s.x - c.x + car.sprite_centre.x);
        const int y = fixtoi(s.y - c.y + car.sprite_centre.y + shadow_drop);
        points[2 * k] = x;
        points[2 * k + 1] = y;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
    }
    plat_polygon_masked_pattern(car.shadow_bitmap, 4, points, shadow_pattern, shadow_colour);
    // The polygon fills no pixel beyond its corners.
    car.shadow_box = PixelBox{x1, y1, x2, y2};
    car.shadow_box.clip_to(car.shadow_bitmap);
}

// A line's pixels lie between its ends.
void take_in_line(PixelBox& box, const FixVector2& a, const FixVector2& b)
{
    box.take_in(fixtoi(a.x), fixtoi(a.y), fixtoi(b.x), fixtoi(b.y));
}

}  // namespace

BtImage view_image(const FixMatrix& orientation)
{
    FixMatrix v = fix_identity_matrix, t;
    fix_matrix_rotate_x(v, view_tilt);
    // The tilt stands on the left, so it turns the already oriented body about the world's x axis.
    // The other order would tilt it about the car's own axis.
    fix_matrix_mul(t, v, orientation);
    FloatMatrix f;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) f.m[i][j] = (float)(t.m[i][j].v / 65536.0);
    return index_to_image(angles_to_index(angles_from_matrix(f)));
}

// draw() mirrors the whole bitmap when the image is flipped, so points are mirrored here first and
// the two cancel: an offset of 8 is stored as -8 and shown as 8. The height has to be folded into
// y before the sign changes.
FixVector2 project_sprite_point(const FixVector3& p, const FixVector2& centre, const BtImage& image)
{
    fix x = p.x;
    if (image.h_flipped) x = -x;
    fix y = projected_y(p.y, p.z);
    if (image.v_flipped) y = -y;
    return FixVector2(x + centre.x, y + centre.y);
}

void draw_car_image(CarNode& car)
{
    const PixelBox b = draw_table_sprite(car.sprite_bitmap, car.image, car.top_colour, car.side_colour, car.colour);
    car.sprite_box.take_in(b.x1, b.y1, b.x2, b.y2);
}

void draw_wheel(CarNode& car, int axle, int wheel, int spoke)
{
    const Axle& a = car.axles[axle];
    const Wheel& w = a.wheels[wheel];
    const fix cs = fcos(a.steer_angle), ss = fsin(a.steer_angle);

    // A hexagon of radius 5.0 upright in the plane of the steered wheel,
    // turning with it.
    FixVector3 vertex[6];
    int points[12];
    for (int k = 0; k < 6; k++) {
        // Whole-number division gives vertex offsets of 0, 42, 85, 128, 170 and 213 in a turn of
        // 256. Vertices 0 and 3 are exactly half a turn apart, so the spoke between them passes
        // through the wheel's centre.
        const fix angle = a.turn_angle * 2 + fix(256 * k / 6);
        const fix c = fcos(angle) * 5, s = fsin(angle) * 5;
        const FixVector3 q(c * cs, c * ss, s);
        vertex[k] = car.orientation * q + w.centre_rotated;
        const FixVector2 p = project_sprite_point(vertex[k], car.sprite_centre, car.image);
        points[2 * k] = fixtoi(p.x);
        points[2 * k + 1] = fixtoi(p.y);
        // A polygon fills no pixel beyond its corners.
        car.sprite_box.take_in(points[2 * k], points[2 * k + 1], points[2 * k], points[2 * k + 1]);
    }
    plat_polygon(car.sprite_bitmap, 6, points, wheel_colour);

    const FixVector2 anchor = project_sprite_point(w.anchor_rotated, car.sprite_centre, car.image);
    const FixVector2 centre = project_sprite_point(w.centre_rotated, car.sprite_centre, car.image);
    draw_fixed_line(car.sprite_bitmap, &anchor, &centre, wheel_colour);
    take_in_line(car.sprite_box, anchor, centre);

    // Only zero or non-zero matters here; the colour drawn is spoke_colour either way.
    if (spoke) {
        const FixVector2 p0 = project_sprite_point(vertex[0], car.sprite_centre, car.image);
        const FixVector2 p3 = project_sprite_point(vertex[3], car.sprite_centre, car.image);
        draw_fixed_line(car.sprite_bitmap, &p0, &p3, spoke_colour);
        take_in_line(car.sprite_box, p0, p3);
    }
}

// Paints back to front: far wheels, body, near wheels. The old boxes must serve for clearing
// before they are replaced, and image must be chosen before any wheel, since projecting a point
// reads its flips.
void CarNode::render_sprite()
{
    // The shadow and the next ground test start from the last sub-step.
    update_corners();
    // Only what the last pictures covered is not colour 0 already.
    plat_clear_part(sprite_bitmap, sprite_box);
    plat_clear_part(shadow_bitmap, shadow_box);
    // sprite_box grows from empty as parts are drawn; shadow_box needs no reset because the
    // shadow's polygon overwrites it whole.
    sprite_box = PixelBox::none();

    image = view_image(orientation);
    debug_bar_1(63, 0, 63);

    // Wheels whose outer side faces away are hidden behind the body.
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++) {
            Wheel& w = axles[i].wheels[j];
            // Equal keys count as hidden, so such a wheel goes under the body and gets no spoke.
            w.drawn_after_body = depth_key(w.anchor_rotated) < depth_key(w.hub_rotated);
            if (!w.drawn_after_body) draw_wheel(*this, i, j, 0);
        }
    }

    debug_bar_1(0, 0, 0);
    draw_car_image(*this);
    debug_bar_1(63, 0, 63);

    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++)
            if (axles[i].wheels[j].drawn_after_body) draw_wheel(*this, i, j, spoke_colour);

    // Wheel points were taken in unclipped, and this box steers both the drawing and the next
    // clearing.
    sprite_box.clip_to(sprite_bitmap);
    debug_bar_1(63, 63, 63);
    draw_shadow_polygon(*this);
}

void CarNode::draw()
{
    screen_pos = projected(position);
    sprite_pos = screen_pos - sprite_centre;
    const int x = fixtoi(sprite_pos.x), y = fixtoi(sprite_pos.y);
    // The positions above are refreshed even in a blinked-out frame; only the drawing and its
    // screen rectangle are skipped.
    if (!shown_this_frame(*this)) return;

    // What was drawn over the body image was mirrored beforehand.
    plat_draw_sprite_part(work_bitmap, sprite_bitmap, x, y, sprite_box, image.h_flipped, image.v_flipped);
    // Records the whole bitmap's rectangle, as sprite_box is in unmirrored coordinates.
    sprite_ras.add(x, y, x + sprite_bitmap->w, y + sprite_bitmap->h);
}

void CarNode::draw_shadow()
{
    shadow_pos = world_to_screen(position) - sprite_centre;
    const int x = fixtoi(shadow_pos.x), y = fixtoi(shadow_pos.y);
    if (!shown_this_frame(*this)) return;

    // No flips here: the shadow's polygon was built from unmirrored points.
    plat_draw_sprite_part(work_bitmap, shadow_bitmap, x, y, shadow_box, false, false);
    shadow_ras.add(x, y, x + shadow_bitmap->w, y + shadow_bitmap->h);
}
