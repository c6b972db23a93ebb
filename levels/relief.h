// The ground of a level: the relief and terrain maps made from the hills,
// one cell per 2 x 2 world units, the lookups the cars and the editors read
// them through, and the projection of ground points onto the level picture.
#ifndef KESTRIX_LEVELS_RELIEF_H
#define KESTRIX_LEVELS_RELIEF_H

#include "dl2/fix_maths.h"
#include "platform/plat.h"

// Terrain codes in ttype_bitty; the tyres and the picture painter read them.
enum {
    TERRAIN_NONE = 0,
    TERRAIN_KERB_A = 4,
    TERRAIN_KERB_B = 5,
    TERRAIN_ROAD = 20,
    TERRAIN_DEEP_WATER = 21,
    TERRAIN_SHALLOW_WATER = 22,
    TERRAIN_GROUND = 34,
    TERRAIN_HIGH_GROUND = 85
};

// The shape of every hill: e^-(r^2/7281) over a disc of radius 256.
extern float exp_table[512][512];

// Twice the ground height in world units, and the terrain code, per cell.
extern BITMAP* relief_bitty;
extern BITMAP* ttype_bitty;

// Fills the bell table and makes both maps at the virtual screen's world
// size; registers free_relief as an exit hook.
void init_relief();
void free_relief();

// Both maps for the current level from `hills`, keeping the road and kerbs
// stamped before; then refreshes the picture points of hills and nodes.
void calc_relief();

// The shaded level picture into background_bitmap, from both maps.
void draw_relief();

// Interpolated ground height in world units.
fix relief_height(fix x, fix y);
fix relief_height(const FixVector2& p);
fix relief_height(const FixVector3& p);
// The cell's height plus 2.0, without interpolation.
fix relief_height_coarse(const FixVector3& p);
// Unnormalised upward ground normal.
FixVector3 relief_normal(fix x, fix y);
FixVector3 relief_normal(const FixVector2& p);
FixVector3 relief_normal(const FixVector3& p);
// Both at one point, from one look-up: what relief_height and relief_normal
// give there.
struct GroundPoint {
    fix height;
    FixVector3 normal;
};
GroundPoint relief_ground(const FixVector3& p);
int terrain_type_at(const FixVector3& p);
// The ground height straight from the hill list, for what is being edited.
fix hill_height_at(fix x, fix y);
fix hill_height_at(const FixVector2& p);
fix hill_height_at(const FixVector3& p);
// The picture point of the ground under a world point (z is ignored).
FixVector2 world_to_screen(const FixVector3& p);
FixVector2 world_to_screen(const FixVector2& p);
// The ground is seen from the +y side, 30 degrees up: a world point lands on
// the picture at (x, (y - sqrt(3) z) / 2).
fix projected_y(fix y, fix z);
FixVector2 projected(const FixVector3& p);
// The drawing order, (z + sqrt(3) y) / 2: it grows towards the viewer.
fix depth_key(fix y, fix z);
fix depth_key(const FixVector3& p);

#endif
