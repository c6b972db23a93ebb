/*
 * Turns the hill list into two maps, ground height and terrain type, and answers questions about
 * the ground from them. init_relief must run first to fill the bell table and create the maps;
 * calc_relief then fills them for the current level, and the relief and terrain lookups read only
 * the maps. hill_height_at sums the hills directly, so it needs the bell table but not the maps.
 * The projection functions at the end carry world points onto the level picture.
 */
#include "levels/relief.h"

#include <cmath>
#include <cstdlib>

#include "dl2/check.h"
#include "game/screen.h"
#include "levels/hill.h"
#include "levels/level.h"
#include "levels/loading_banner.h"
#include "levels/track.h"
#include "platform/large_bitmap.h"

float exp_table[512][512];
BITMAP* relief_bitty = nullptr;
BITMAP* ttype_bitty = nullptr;

namespace {

// The hills that reach the row being computed, copied so that the inner
// loop touches no list.
struct RowHill {
    int x, y, width, height;
};
const int SIZE = 1000;
RowHill row_hills[SIZE];
int current_size = 0;

// The contribution of one hill at a whole world point.
inline float hill_share(int px, int py, int hx, int hy, int w, int height)
{
    // ((d >> 1) << w) with an arithmetic shift down; the shift up is a
    // product so that negative differences stay defined.
    int ii = ((px - hx) >> 1) * (1 << w) + 256;
    // 256 is the centre of the table, where the hill has its peak. Each step of w halves the
    // hill's reach: with w = 1, a point 100 units away gives 50 * 2 + 256 = 356.
    int jj = ((py - hy) >> 1) * (1 << w) + 256;
    // As unsigned, a negative index becomes huge, so one comparison covers both ends of the table.
    if ((unsigned)ii > 511u || (unsigned)jj > 511u) return 0.0f;
    return exp_table[jj][ii] * (float)height;
}

// Map cells of the current level.
inline int map_columns() { return world_w / 2; }
inline int map_rows() { return world_h / 2; }

inline int clamp_int(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// The cell under a world point, limited to the current level's map.
inline void cell_of(fix x, fix y, int& i, int& j)
{
    // The shift by 17 drops the 16 fraction bits and halves the result, as a cell spans 2 units: x
    // = 101.5 falls in cell 50.
    i = clamp_int(x.v >> 17, 0, map_columns() - 1);
    j = clamp_int(y.v >> 17, 0, map_rows() - 1);
}

bool free_registered = false;

// The sum of the hills' heights (height units, base level 20) at a whole
// world point, over every hill of `hills`.
double hill_height_sum(int x, int y)
{
    float s = 20.0f;
    if (!hills) return s;
    for (HillNode* h = hills->begin(); h; h = h->next())
        s += hill_share(x, y, h->x, h->y, h->width, h->height);
    return s;
}

}  // namespace

// Can be called again to remake the maps at a new size: the old ones are freed first, while the
// bell values and the exit hook are set up only once.
void init_relief()
{
    // The bell depends on the squared distance alone: each of those is
    // worked out once (the start waits on this).
    static float bell[65536];
    static bool bell_made = false;
    if (!bell_made) {
        for (int r2 = 0; r2 < 65536; r2++) bell[r2] = (float)std::exp(-(r2 / 7281.0));
        bell_made = true;
    }
    for (int j = 0; j < 512; j++) {
        for (int i = 0; i < 512; i++) {
            int r2 = (i - 256) * (i - 256) + (j - 256) * (j - 256);
            // The centre holds 1, so a hill adds its full height at its peak. The corners of the
            // square lie beyond radius 256 and hold 0; at i = j = 0, r2 is 131072, past the end of
            // bell.
            exp_table[j][i] = r2 < 65536 ? bell[r2] : 0.0f;
        }
    }
    free_relief();
    relief_bitty = plat_create_large_bitmap(world_w / 2, world_h / 2);
    ttype_bitty = plat_create_large_bitmap(world_w / 2, world_h / 2);
    CHECK(relief_bitty && ttype_bitty);
    set_clip_rect(relief_bitty, 0, 0, relief_bitty->w - 1, relief_bitty->h - 1);
    set_clip_rect(ttype_bitty, 0, 0, ttype_bitty->w - 1, ttype_bitty->h - 1);
    clear_to_color(relief_bitty, 0);
    // calc_relief reads a cell's old type before replacing it, so the map must start with defined
    // contents.
    clear_to_color(ttype_bitty, 0);
    if (!free_registered) {
        free_registered = true;
        std::atexit(free_relief);
    }
}

// Clearing the pointers lets init_relief and the exit hook both call this without destroying a
// bitmap twice, and lets the CHECKs catch a lookup after the maps are gone.
void free_relief()
{
    if (relief_bitty) destroy_bitmap(relief_bitty);
    if (ttype_bitty) destroy_bitmap(ttype_bitty);
    relief_bitty = nullptr;
    ttype_bitty = nullptr;
}

// The type map is input as well as output, so road and kerbs must be stamped before this runs.
// Each row first gathers the hills that can touch it, then sums them cell by cell.
void calc_relief()
{
    CHECK(relief_bitty);
    CHECK(ttype_bitty);
    CHECK(hills);

    start_loading_bar(world_h, 5);
    draw_loading_banner(0);

    // The hill sum is divided by cos 30 to get world units, then doubled for storage in half
    // units. The bare base level of 20 becomes about 46.2 and is stored as 46, or 23 units.
    const float k = (float)fixtof(fdiv(fix(2), fix_cos30));
    const int cols = map_columns();
    for (int y = 0; y < world_h; y += 2) {
        if (y % 32 == 0) {
            extend_loading_bar(y);
            exit_if_ctrl_esc();
        }

        // More hills than the row can hold are left out of it.
        current_size = 0;
        for (HillNode* h = hills->begin(); h; h = h->next()) {
            // The distance at which the bell table runs out: for width 1 it is 256 units, where
            // hill_share reaches index 128 * 2 + 256 = 512. A smaller reach would cut visible
            // steps into the hills.
            int reach = 512 >> h->width;
            if (h->y - reach <= y && y <= h->y + reach && current_size < SIZE)
                row_hills[current_size++] = RowHill{h->x, h->y, h->width, h->height};
        }

        unsigned char* relief_row = relief_bitty->line[y / 2];
        unsigned char* type_row = ttype_bitty->line[y / 2];
        for (int c = 0; c < cols; c++) {
            const int x = 2 * c;
            float s = 20.0f;
            for (int n = 0; n < current_size; n++) {
                const RowHill& h = row_hills[n];
                s += hill_share(x, y, h.x, h.y, h.width, h.height);
            }
            float hgt = s * k;
            int t = type_row[c];
            // Water lies flat at height 0 and only the type keeps its depth. hgt is in half units,
            // so deep water starts more than 20 units down. Road and kerbs are overwritten here.
            if (hgt < 0) {
                t = hgt < -40 ? TERRAIN_DEEP_WATER : TERRAIN_SHALLOW_WATER;
                hgt = 0;
            } else if (hgt > 200) {
                // Above 100 units a road keeps its type but kerbs do not. The height is capped at
                // 255, the most a byte holds, which is 127.5 units.
                if (t != TERRAIN_ROAD) t = TERRAIN_HIGH_GROUND;
                if (hgt > 255) hgt = 255;
            } else if (t != TERRAIN_ROAD && t != TERRAIN_KERB_A && t != TERRAIN_KERB_B) {
                t = TERRAIN_GROUND;
            }
            relief_row[c] = (unsigned char)(int)hgt;
            type_row[c] = (unsigned char)t;
        }
    }

    for (HillNode* h = hills->begin(); h; h = h->next()) {
        h->flag = false;
        h->calc_screen_pos();
    }
    if (tracks) {
        for (TrackNode* n = tracks->begin(); n; n = n->next()) n->calc_screen_pos();
    }
}

namespace {

// The interpolated height on a map of cols x rows cells.
inline fix height_on_map(fix x, fix y, int cols, int rows)
{
    const fix max_x = fix(cols - 1);
    const fix max_y = fix(rows - 1);
    fix cx = x / 2;
    fix cy = y / 2;
    // Points off the map take the height of its nearest edge, which also keeps the indices below
    // in range.
    if (cx < 0) cx = fix(0);
    if (cx > max_x) cx = max_x;
    if (cy < 0) cy = fix(0);
    if (cy > max_y) cy = max_y;
    const int i = cx.v >> 16, j = cy.v >> 16;
    const fix fx = fix::raw(cx.v & 0xFFFF), fy = fix::raw(cy.v & 0xFFFF);
    const unsigned char* row = relief_bitty->line[j];
    // The byte holds twice the height, so it is shifted by 15 rather than 16: 46 becomes 23.0.
    const fix h00 = fix::raw(row[i] << 15);
    const fix h10 = i + 1 < cols ? fix::raw(row[i + 1] << 15) : h00;
    const fix h01 = j + 1 < rows ? fix::raw(relief_bitty->line[j + 1][i] << 15) : h00;
    // Uses three corners and leaves out the diagonal one, so each cell is a flat, tilted piece.
    // With h00 = 10, h10 = 12, h01 = 14 and both fractions 0.5 it gives 10 + 1 + 2 = 13. In the
    // last column or row the missing neighbour equals h00, so the ground is level that way.
    return h00 + fx * (h10 - h00) + fy * (h01 - h00);
}

// The normal from the height there and one unit on in x and in y.
inline FixVector3 normal_on_map(fix x, fix y, fix h, int cols, int rows)
{
    const fix hx = height_on_map(x + fix(1), y, cols, rows);
    const fix hy = height_on_map(x, y + fix(1), cols, rows);
    // This is the cross product of the steps (1, 0, hx - h) and (0, 1, hy - h): ground rising 0.5
    // per unit of x gives (-0.5, 0, 1).
    return FixVector3(-(hx - h), -(hy - h), fix(1));
}

}  // namespace

fix relief_height(fix x, fix y)
{
    CHECK(relief_bitty);
    return height_on_map(x, y, map_columns(), map_rows());
}

fix relief_height(const FixVector2& p) { return relief_height(p.x, p.y); }
fix relief_height(const FixVector3& p) { return relief_height(p.x, p.y); }

fix relief_height_coarse(const FixVector3& p)
{
    CHECK(relief_bitty);
    int i, j;
    cell_of(p.x, p.y, i, j);
    return fix((relief_bitty->line[j][i] >> 1) + 2);
}

FixVector3 relief_normal(fix x, fix y)
{
    CHECK(relief_bitty);
    const int cols = map_columns(), rows = map_rows();
    return normal_on_map(x, y, height_on_map(x, y, cols, rows), cols, rows);
}

FixVector3 relief_normal(const FixVector2& p) { return relief_normal(p.x, p.y); }
FixVector3 relief_normal(const FixVector3& p) { return relief_normal(p.x, p.y); }

GroundPoint relief_ground(const FixVector3& p)
{
    CHECK(relief_bitty);
    const int cols = map_columns(), rows = map_rows();
    GroundPoint g;
    g.height = height_on_map(p.x, p.y, cols, rows);
    // Passing the height on saves a fourth interpolation, as the normal needs only two more.
    g.normal = normal_on_map(p.x, p.y, g.height, cols, rows);
    return g;
}

int terrain_type_at(const FixVector3& p)
{
    CHECK(ttype_bitty);
    int i, j;
    cell_of(p.x, p.y, i, j);
    return ttype_bitty->line[j][i];
}

fix hill_height_at(fix x, fix y)
{
    double s = hill_height_sum(x.v >> 16, y.v >> 16);
    // Below zero counts as water level, as in the map, but there is no cap at 127.5 here. The
    // fractions of x and y were dropped, so the result changes in steps between points.
    if (s < 0) s = 0;
    return fix(s) / fix_cos30;
}

fix hill_height_at(const FixVector2& p) { return hill_height_at(p.x, p.y); }
fix hill_height_at(const FixVector3& p) { return hill_height_at(p.x, p.y); }

FixVector2 world_to_screen(const FixVector2& p)
{
    return FixVector2(p.x, projected_y(p.y, relief_height(p.x, p.y)));
}

FixVector2 world_to_screen(const FixVector3& p)
{
    return world_to_screen(FixVector2(p.x, p.y));
}

fix projected_y(fix y, fix z)
{
    // Higher ground moves up the picture: y = 200 with z = 20 lands at about (200 - 34.6) / 2 =
    // 82.7.
    return (y - fix_sqrt3 * z) / 2;
}

FixVector2 projected(const FixVector3& p)
{
    return FixVector2(p.x, projected_y(p.y, p.z));
}

fix depth_key(fix y, fix z)
{
    // Measured at right angles to projected_y, so together they are y and z in axes turned to the
    // view. For y = 200 and z = 20 it is about 183.2.
    return (z + fix_sqrt3 * y) / 2;
}

fix depth_key(const FixVector3& p)
{
    return depth_key(p.y, p.z);
}
