#include "platform/polygon_cache.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Shapes of up to this many vertices, each within a box of this many pixels
// a side, are kept; anything else goes to the library as it is.
const int max_vertices = 8;
const int max_extent = 120;
// The library's pixels are looked for one pixel beyond the vertices' box.
const int margin = 1;
const int scratch_size = max_extent + 2 * margin + 1;
// Kept shapes; when the table is this full it starts again.
const unsigned table_size = 8192;
const unsigned table_limit = 6144;
const size_t run_limit = 400000;

struct Run {
    uint8_t row, x, length;  // from the box's corner, margin included
};

struct Shape {
    uint8_t used, vertices;
    uint8_t coords[2 * max_vertices];
    uint32_t first_run;
    uint32_t runs;
};

struct Cache {
    std::vector<Shape> table = std::vector<Shape>(table_size);
    std::vector<Run> runs;
    unsigned shapes = 0;
    BITMAP* scratch = nullptr;
    PolygonCacheCounts counts{0, 0};

    void forget()
    {
        for (Shape& s : table) s.used = 0;
        runs.clear();
        shapes = 0;
    }
};

Cache& cache()
{
    static Cache c;
    return c;
}

// Where the shape's rows are kept, or the free slot they go to.
Shape& slot_of(Cache& c, const Shape& key)
{
    uint32_t h = 2166136261u ^ key.vertices;
    for (int i = 0; i < 2 * key.vertices; i++) h = (h ^ key.coords[i]) * 16777619u;
    for (unsigned i = h & (table_size - 1);; i = (i + 1) & (table_size - 1)) {
        Shape& s = c.table[i];
        if (!s.used) return s;
        if (s.vertices == key.vertices && std::memcmp(s.coords, key.coords, 2 * (size_t)key.vertices) == 0) return s;
    }
}

// The library fills the shape once in the scratch bitmap; its rows are kept.
void learn(Cache& c, Shape& slot, const Shape& key, int w, int h)
{
    if (!c.scratch) c.scratch = create_bitmap(scratch_size, scratch_size);
    BITMAP* b = c.scratch;
    const int rows = h + 2 * margin, cols = w + 2 * margin;
    for (int y = 0; y < rows; y++) std::memset(b->line[y], 0, (size_t)cols);
    int points[2 * max_vertices];
    for (int i = 0; i < 2 * key.vertices; i++) points[i] = key.coords[i] + margin;
    polygon(b, key.vertices, points, 1);

    slot = key;
    slot.used = 1;
    slot.first_run = (uint32_t)c.runs.size();
    for (int y = 0; y < rows; y++) {
        const unsigned char* row = b->line[y];
        for (int x = 0; x < cols;) {
            if (!row[x]) {
                x++;
                continue;
            }
            const int start = x;
            while (x < cols && row[x]) x++;
            c.runs.push_back(Run{(uint8_t)y, (uint8_t)start, (uint8_t)(x - start)});
        }
    }
    slot.runs = (uint32_t)(c.runs.size() - slot.first_run);
    c.shapes++;
    c.counts.learnt++;
}

// The kept rows of the shape, or null when the library must draw it: a
// shape too large, or one whose box (with the margin) is not wholly inside
// the bitmap's clipping rectangle, since the library clips at its own rows.
const Shape* rows_for(BITMAP* bmp, int vertices, const int* points, int& x0, int& y0)
{
    if (!is_memory_bitmap(bmp) || vertices < 1 || vertices > max_vertices) return nullptr;
    int x1 = points[0], y1 = points[1], x2 = x1, y2 = y1;
    for (int i = 1; i < vertices; i++) {
        const int x = points[2 * i], y = points[2 * i + 1];
        if (x < x1) x1 = x;
        if (x > x2) x2 = x;
        if (y < y1) y1 = y;
        if (y > y2) y2 = y;
    }
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w > max_extent || h > max_extent) return nullptr;
    const int cl = bmp->clip ? bmp->cl : 0, ct = bmp->clip ? bmp->ct : 0;
    const int cr = bmp->clip ? bmp->cr : bmp->w, cb = bmp->clip ? bmp->cb : bmp->h;
    if (x1 - margin < cl || y1 - margin < ct || x2 + margin >= cr || y2 + margin >= cb) return nullptr;

    Shape key;
    key.used = 1;
    key.vertices = (uint8_t)vertices;
    for (int i = 0; i < vertices; i++) {
        key.coords[2 * i] = (uint8_t)(points[2 * i] - x1);
        key.coords[2 * i + 1] = (uint8_t)(points[2 * i + 1] - y1);
    }
    Cache& c = cache();
    if (c.shapes >= table_limit || c.runs.size() >= run_limit) c.forget();
    Shape& slot = slot_of(c, key);
    if (slot.used)
        c.counts.reused++;
    else
        learn(c, slot, key, w, h);
    x0 = x1 - margin;
    y0 = y1 - margin;
    return &slot;
}

}  // namespace

void plat_polygon_masked_pattern(BITMAP* bmp, int vertices, const int* points, BITMAP* pattern, int colour)
{
    int x0, y0;
    const Shape* s = rows_for(bmp, vertices, points, x0, y0);
    if (!s) {
        drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern, 0, 0);
        polygon(bmp, vertices, points, colour);
        solid_mode();
        return;
    }
    // The pattern tiles from (0, 0); its sides are powers of two.
    const int xmask = pattern->w - 1, ymask = pattern->h - 1;
    const Run* r = cache().runs.data() + s->first_run;
    for (uint32_t i = 0; i < s->runs; i++, r++) {
        const int y = y0 + r->row, x = x0 + r->x;
        const unsigned char* p = pattern->line[y & ymask];
        unsigned char* d = bmp->line[y] + x;
        for (int k = 0; k < r->length; k++)
            if (p[(x + k) & xmask]) d[k] = (unsigned char)colour;
    }
}

PolygonCacheCounts plat_polygon_cache_counts()
{
    return cache().counts;
}
