// The table of car images: one image for each quantised view of a car, and
// the cache file that holds them ready-made. Only bearings from -pi/2 to
// pi/2 and upward elevations are stored; the other views are the same
// images drawn mirrored, and the two mirror flags travel with the number.
#ifndef KESTRIX_RENDERER_SPRITE_TABLE_H
#define KESTRIX_RENDERER_SPRITE_TABLE_H

#include <cstdio>

#include "dl2/float_maths.h"
#include "dl2/io.h"
#include "platform/plat.h"

const int E_SIZE = 8;

// Per elevation band: bearing steps (both ends included), twist steps (2pi
// excluded) and the first image number of the band.
extern int b_size[E_SIZE];
extern int t_size[E_SIZE];
extern int bt_integral[E_SIZE];
extern int r_index_length;

struct BtIndex {
    int e_index, t_index, b_index;
    unsigned char h_flipped, v_flipped;
};

struct BtImage {
    int image_number;
    unsigned char h_flipped, v_flipped;
};

// r_index_length entries, null until an image is loaded or rendered; an
// entry once set stays for the rest of the run.
extern RLE_SPRITE** table_sprites;
extern int* image_to_e;

// "b-1784.dat" for this table.
extern String sprite_file_name;

// Runs before main(); calling it again does nothing.
void init_bt_tables();

float normalise_angle_signed(float x);
BtIndex angles_to_index(const BtAngles& a);
BtImage index_to_image(const BtIndex& i);
BtIndex image_to_index(const BtImage& n);
// The view an unmirrored cell's image is rendered from.
BtAngles index_to_angles(const BtIndex& i);

// Big-endian 32-bit integers, a byte at a time; the end of the file reads as
// 0xFF bytes.
int fget_int(std::FILE* f);
void fput_int(int value, std::FILE* f);

// The cache file's layout for a tool that makes it: "BIGGIE!", the count,
// per image its width, height, size, data and a 0, then "END". All of
// sprites[0 .. r_index_length-1] must be set. False when a write failed.
bool write_table_sprites(std::FILE* f, RLE_SPRITE* const* sprites);

// Fills table_sprites from the cache file, or says there is none.
void load_table_sprites();

#endif
