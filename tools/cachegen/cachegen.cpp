// cachegen OUTPUT: renders every car image of the sprite table with the
// game's renderer and writes them in the cache file's layout.
#include <cstdio>
#include <string>

#include "renderer/sprite_table.h"
#include "renderer/car_model.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: cachegen OUTPUT\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string part = out + ".part";
    RLE_SPRITE** sprites = new RLE_SPRITE*[r_index_length];
    long bytes = 0;
    for (int n = 0; n < r_index_length; n++) {
        sprites[n] = render_table_image(n);
        bytes += sprites[n]->size;
    }
    // Written aside and renamed, so an interrupted run leaves no half file
    // for the game to reject.
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        std::perror(part.c_str());
        return 1;
    }
    bool ok = write_table_sprites(f, sprites);
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(part.c_str(), out.c_str()) != 0) {
        std::perror(out.c_str());
        std::remove(part.c_str());
        return 1;
    }
    std::printf("%s: %d images, %ld bytes of run-length data\n", out.c_str(), r_index_length, bytes);
    return 0;
}
