/*
 * Holds a wedge-shaped car body of eight corners and turns it into flat-shaded pictures: the
 * corners are rotated and projected, faces turned away are dropped and the rest are filled as
 * polygons. For the shared table, the same renderer paints face codes into the scratch bitmap, and
 * these are then swapped for ramp shades and packed as an RLE sprite. Drawing a table image fills
 * a null entry this way first, then tints it through the car colour map. The scratch bitmap is a
 * single shared buffer, so only one image can be in the making at a time.
 */
#include "renderer/car_model.h"

#include "dl2/check.h"
#include "renderer/carpal.h"

FloatVector3 car_model_vertices[CAR_MODEL_VERTICES];
CarModelFace car_model_faces[CAR_MODEL_FACES];
BITMAP* scratch_bitmap = nullptr;

namespace {

// Declared after the arrays above, so that they are constructed before the set-up fills them.
struct ModelInit {
    ModelInit() { set_up_car_model(); }
} model_init;

// Shades of the first car ramp for the face codes of a table image: the
// roof lightest, then the sides, the ends and the bottom darkest, so the
// wedge reads in every view once tinted into any car's ramp.
const int BOTTOM_SHADE = 132;
const int REAR_SHADE = 138;
const int FRONT_SHADE = 142;
const int SIDE_SHADE = 148;
const int ROOF_SHADE = 156;

// Codes 1 to 3 are the bottom, back and front faces of the model. Background 0 passes through
// unchanged and so stays transparent.
int table_image_shade(int pixel)
{
    switch (pixel) {
    case 1: return BOTTOM_SHADE;
    case 2: return REAR_SHADE;
    case 3: return FRONT_SHADE;
    case SIDE_COLOUR_CODE: return SIDE_SHADE;
    case TOP_COLOUR_CODE: return ROOF_SHADE;
    default: return pixel;
    }
}

struct Projected {
    fix x, y;
};

// Drops y after the rotation and negates z, since bitmap rows count downwards. Unrotated in a 100
// x 100 bitmap, corner 0 at (-18, -10, -4) lands on (32, 54).
void project(const FloatMatrix& orientation, int w, int h, Projected out[CAR_MODEL_VERTICES])
{
    const fix half_w(w / 2), half_h(h / 2);
    for (int k = 0; k < CAR_MODEL_VERTICES; k++) {
        const FloatVector3 r = orientation * car_model_vertices[k];
        out[k].x = fix::raw(ftofix(r.x)) + half_w;
        out[k].y = -fix::raw(ftofix(r.z)) + half_h;
    }
}

// Crosses the edges from the face's first corner to its second and fourth, so the sign rests on
// the corner order in the face table. Unrotated, the right-hand side gives 0 * 0 - 30 * -17 = 510
// and is drawn; the left-hand side gives -210 and is culled.
fix face_cross(const Projected p[CAR_MODEL_VERTICES], const CarModelFace& face)
{
    const Projected& p0 = p[face.vertices[0]];
    const Projected& p1 = p[face.vertices[1]];
    const Projected& p3 = p[face.vertices[3]];
    return fmul(p1.x - p0.x, p3.y - p0.y) - fmul(p3.x - p0.x, p1.y - p0.y);
}

}  // namespace

void set_up_car_model()
{
    if (scratch_bitmap) return;
    static const float box[CAR_MODEL_VERTICES][3] = {
        {0, 0, 3}, {0, 20, 3}, {0, 18, 20}, {0, 2, 20}, {30, 0, 3}, {30, 20, 3}, {30, 18, 10}, {30, 2, 10},
    };
    // Point (18, 10, 7) of the box becomes the origin, which the body turns about and which lands
    // on the bitmap's centre.
    for (int k = 0; k < CAR_MODEL_VERTICES; k++)
        car_model_vertices[k] = FloatVector3(box[k][0] - 18.0f, box[k][1] - 10.0f, box[k][2] - 7.0f);
    static const CarModelFace faces[CAR_MODEL_FACES] = {
        {3, {4, 5, 6, 7}},                 // front end
        {SIDE_COLOUR_CODE, {1, 2, 6, 5}},  // right-hand side
        {SIDE_COLOUR_CODE, {4, 7, 3, 0}},  // left-hand side
        {1, {1, 5, 4, 0}},                 // bottom
        {TOP_COLOUR_CODE, {2, 3, 7, 6}},   // roof
        {2, {3, 2, 1, 0}},                 // back end
    };
    for (int f = 0; f < CAR_MODEL_FACES; f++) car_model_faces[f] = faces[f];

    // create_bitmap needs the library started, and this can run before main(). The start also sets
    // the 8-bit depth that lets render_table_image treat a row as one byte a pixel.
    plat_early_init();
    scratch_bitmap = create_bitmap(100, 100);
    CHECK(scratch_bitmap);
}

fix car_model_face_cross(const FloatMatrix& orientation, int face, int w, int h)
{
    Projected p[CAR_MODEL_VERTICES];
    project(orientation, w, h, p);
    return face_cross(p, car_model_faces[face]);
}

void render_car_model(BITMAP* bmp, const FloatMatrix& orientation, int top_colour, int side_colour)
{
    Projected p[CAR_MODEL_VERTICES];
    project(orientation, bmp->w, bmp->h, p);
    for (const CarModelFace& face : car_model_faces) {
        if (face_cross(p, face) < fix(0)) continue;
        int points[8];
        for (int k = 0; k < 4; k++) {
            points[2 * k] = fixtoi(p[face.vertices[k]].x);
            points[2 * k + 1] = fixtoi(p[face.vertices[k]].y);
        }
        const int colour = face.colour == SIDE_COLOUR_CODE ? side_colour
                           : face.colour == TOP_COLOUR_CODE ? top_colour
                                                            : face.colour;
        polygon(bmp, 4, points, colour);
    }
}

void render_car_angles(BITMAP* bmp, const BtAngles& view, int top_colour, int side_colour)
{
    render_car_model(bmp, matrix_from_angles(view), top_colour, side_colour);
}

RLE_SPRITE* render_table_image(int n)
{
    BtImage image;
    image.image_number = n;
    image.h_flipped = image.v_flipped = 0;
    const BtIndex cell = image_to_index(image);
    clear_to_color(scratch_bitmap, 0);
    // The codes are passed as their own colours, so each face can still be told apart when the
    // loop below picks its shade.
    render_car_angles(scratch_bitmap, index_to_angles(cell), TOP_COLOUR_CODE, SIDE_COLOUR_CODE);
    for (int y = 0; y < scratch_bitmap->h; y++) {
        unsigned char* row = scratch_bitmap->line[y];
        for (int x = 0; x < scratch_bitmap->w; x++) row[x] = (unsigned char)table_image_shade(row[x]);
    }
    RLE_SPRITE* s = get_rle_sprite(scratch_bitmap);
    CHECK(s);
    return s;
}

PixelBox draw_table_sprite(BITMAP* bmp, const BtImage& image, int top_colour, int side_colour, int colour)
{
    (void)top_colour;
    (void)side_colour;
    const int n = image.image_number;
    if (!table_sprites[n]) table_sprites[n] = render_table_image(n);
    const RLE_SPRITE* s = table_sprites[n];
    // The lit draw looks pixels up through this library global, with colour choosing the row, so
    // it must be set first.
    color_map = &car_colour_map;
    const int x = (bmp->w - s->w) / 2, y = (bmp->h - s->h) / 2;
    draw_lit_rle_sprite(bmp, s, x, y, colour);
    // Both corners are inclusive and not clipped: a 100 x 100 image on an 80 x 80 bitmap gives -10
    // to 89 each way.
    return PixelBox{x, y, x + s->w - 1, y + s->h - 1};
}

void draw_sprite_mirrored(BITMAP* dst, BITMAP* src, int x, int y, const BtImage& image)
{
    if (image.h_flipped && image.v_flipped)
        draw_sprite_vh_flip(dst, src, x, y);
    else if (image.h_flipped)
        draw_sprite_h_flip(dst, src, x, y);
    else if (image.v_flipped)
        draw_sprite_v_flip(dst, src, x, y);
    else
        draw_sprite(dst, src, x, y);
}
