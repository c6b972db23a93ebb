// The car body as six faces, the flat-shaded renderer that makes the car
// images from it, and the draw through which a table image reaches a car's
// sprite bitmap, rendering the image the first time it is needed.
#ifndef KESTRIX_RENDERER_CAR_MODEL_H
#define KESTRIX_RENDERER_CAR_MODEL_H

#include "dl2/float_maths.h"
#include "platform/plat.h"
#include "platform/sprite_part.h"
#include "renderer/sprite_table.h"

const int CAR_MODEL_VERTICES = 8;
const int CAR_MODEL_FACES = 6;

// Colour codes of the faces that stand for the colours given to the
// renderer; any other code is drawn as it is.
const int SIDE_COLOUR_CODE = 9;
const int TOP_COLOUR_CODE = 6;

struct CarModelFace {
    int colour;
    int vertices[4];
};

extern FloatVector3 car_model_vertices[CAR_MODEL_VERTICES];
extern CarModelFace car_model_faces[CAR_MODEL_FACES];
// 100 x 100; the image of a missing table entry is rendered here.
extern BITMAP* scratch_bitmap;

// Runs before main(); calling it again does nothing.
void set_up_car_model();

// Orthographic along the orientation's y axis, z up, centred on the
// bitmap; faces turned away are culled, there is no depth sorting.
void render_car_model(BITMAP* bmp, const FloatMatrix& orientation, int top_colour, int side_colour);
void render_car_angles(BITMAP* bmp, const BtAngles& view, int top_colour, int side_colour);

// The signed area test of a face as the renderer projects it into a w x h
// bitmap: the face is drawn when this is 0 or more.
fix car_model_face_cross(const FloatMatrix& orientation, int face, int w, int h);

// Table image n as it is kept and as the cache file holds it: the
// unmirrored view of its cell, each face in its own shade of the first car
// ramp (128..159), colour 0 transparent. The same for every car, so an
// image rendered on demand equals the cached one.
RLE_SPRITE* render_table_image(int n);

// Table image image_number, centred on bmp and tinted through
// car_colour_map with colour as the light; rendered first if missing. The
// car's top and side colours do not enter the shared image (see above).
// Returns the box of bmp the image covers.
PixelBox draw_table_sprite(BITMAP* bmp, const BtImage& image, int top_colour, int side_colour, int colour);

// Draws src at (x, y), colour 0 transparent, mirrored as the image's flags
// say: the stored views are unmirrored.
void draw_sprite_mirrored(BITMAP* dst, BITMAP* src, int x, int y, const BtImage& image);

#endif
