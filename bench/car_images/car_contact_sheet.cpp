// car_contact_sheet OUT.bmp, run from the run directory (for car.pal and
// the cache): car views in each of the four car ramps, drawn as the game
// draws them, mirrors included.
#include <cstdio>

#include "dl2/fix_maths.h"
#include "dl2/float_maths.h"
#include "game/car.h"
#include "renderer/sprite_table.h"
#include "renderer/car_model.h"
#include "renderer/carpal.h"

namespace {

const int CELL = 60;
const int COLUMNS = 12;
const int ROWS_PER_RAMP = 4;
const int BACKGROUND = 1;

BtImage image_of(const FloatMatrix& m)
{
    return index_to_image(angles_to_index(angles_from_matrix(m)));
}

void draw_cell(BITMAP* sheet, BITMAP* cell, int column, int row, const BtImage& image, int light)
{
    clear_to_color(cell, 0);
    draw_table_sprite(cell, image, TOP_COLOUR_CODE, SIDE_COLOUR_CODE, light);
    draw_sprite_mirrored(sheet, cell, column * CELL, row * CELL, image);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: car_contact_sheet OUT.bmp\n");
        return 2;
    }
    load_table_sprites();
    load_car_palette();
    PALETTE pal;
    for (int i = 0; i < 256; i++) pal[i] = car_palette[i];
    pal[0].r = pal[0].g = pal[0].b = 0;
    pal[BACKGROUND].r = 14;
    pal[BACKGROUND].g = 22;
    pal[BACKGROUND].b = 12;

    const int lights[4] = {5, 6, 18, 3};
    BITMAP* sheet = create_bitmap(COLUMNS * CELL, 4 * ROWS_PER_RAMP * CELL);
    BITMAP* cell = create_bitmap(CELL, CELL);
    clear_to_color(sheet, BACKGROUND);
    for (int r = 0; r < 4; r++) {
        const int row = r * ROWS_PER_RAMP;
        for (int k = 0; k < COLUMNS; k++) {
            // Level cars heading round the compass, then the same climbing
            // a slope nose up.
            FixMatrix o = fix_identity_matrix;
            fix_matrix_rotate_z(o, fix::raw(256 * 65536 / COLUMNS * k));
            draw_cell(sheet, cell, k, row, view_image(o), lights[r]);
            FixMatrix up = fix_identity_matrix;
            fix_matrix_rotate_y(up, fix(-14));
            FixMatrix climbing;
            fix_matrix_mul(climbing, o, up);
            draw_cell(sheet, cell, k, row + 1, view_image(climbing), lights[r]);
            // Rolled over about the forward axis, and seen from above in
            // every band.
            BtAngles roll = {0.4f, 0.0f, 6.2831855f * k / COLUMNS};
            draw_cell(sheet, cell, k, row + 2, image_of(matrix_from_angles(roll)), lights[r]);
            BtAngles band = {-0.9f + 0.15f * k, 0.19634955f * (k % 8), 0.5f};
            draw_cell(sheet, cell, k, row + 3, image_of(matrix_from_angles(band)), lights[r]);
        }
    }
    const int saved = save_bitmap(argv[1], sheet, pal);
    destroy_bitmap(cell);
    destroy_bitmap(sheet);
    if (saved != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
