// The car image cache: the file the input holds is read as the game reads it
// at start-up. When it loads, every image is drawn as a car's picture is
// drawn in a race: into the car's bitmap, the part it covers found, that part
// copied to the screen's back buffer in each mirroring and cleared again.
#include "fuzz_harness.h"
#include "platform/sprite_part.h"
#include "renderer/car_model.h"
#include "renderer/sprite_table.h"

namespace {

void load(const uint8_t* data, size_t size)
{
    fuzz_write_file("data/b-1784.dat", data, size);
    // A damaged cache ends the program here, with its message: as it should.
    load_table_sprites();
    if (!table_sprites[0]) return;  // no cache: the images are rendered later

    BITMAP* car = create_bitmap(46, 46);
    BITMAP* back = create_bitmap(100, 100);
    clear_to_color(car, 0);
    clear_to_color(back, 0);
    for (int n = 0; n < r_index_length; n++) {
        if (!table_sprites[n]) fuzz_fault("image %d is missing from a cache that loaded", n);
        BtImage image;
        image.image_number = n;
        image.h_flipped = (unsigned char)(n & 1);
        image.v_flipped = (unsigned char)(n >> 1 & 1);
        PixelBox box = PixelBox::none();
        const PixelBox drawn = draw_table_sprite(car, image, 0, 0, 140);
        box.take_in(drawn.x1, drawn.y1, drawn.x2, drawn.y2);
        box.clip_to(car);
        plat_draw_sprite_part(back, car, 40 - n % 60, 40 - n % 50, box, image.h_flipped, image.v_flipped);
        plat_clear_part(car, box);
    }
    destroy_bitmap(car);
    destroy_bitmap(back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_isolated(data, size, load);
}
