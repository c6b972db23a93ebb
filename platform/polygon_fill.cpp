#include "platform/polygon_fill.h"

#include <cstdint>
#include <cstring>

namespace {

const int max_vertices = 16;
// Below 2048 no edge's fixed-point set-up or step overflows an int (a flat
// edge's step is its length times 2^19), so both fills compute alike;
// beyond, the library's own arithmetic wraps.
const int coordinate_limit = 2048;
const int fraction_bits = 18;

struct Edge {
    int top, bottom, x, dx, w;
    Edge *prev, *next;
};

// 32-bit shifts as the library's code makes them.
inline int shifted(int v, int bits) { return (int)((uint32_t)v << bits); }

void fill_edge(Edge& e, const int* i1, const int* i2)
{
    const int* top = i1;
    const int* bottom = i2;
    if (i2[1] < i1[1]) {
        top = i2;
        bottom = i1;
    }
    e.top = top[1];
    e.bottom = bottom[1];
    e.x = shifted(top[0], fraction_bits) + (1 << (fraction_bits - 1));
    const int run = bottom[0] - top[0];
    if (bottom[1] != top[1])
        e.dx = shifted(run, fraction_bits) / (bottom[1] - top[1]);
    else
        e.dx = shifted(run, fraction_bits + 1);
    int a = e.dx < 0 ? -e.dx : e.dx;
    if (a <= 0) a = 1;
    e.w = a - 1;
    if (e.dx < 0) e.x += e.dx / 2;
    e.prev = e.next = nullptr;
}

// Into a list kept in order of top (or of x): before the first that is not
// smaller.
Edge* add_edge(Edge* list, Edge* e, bool by_x)
{
    if (!list) {
        e->prev = e->next = nullptr;
        return e;
    }
    Edge* prev = nullptr;
    Edge* pos = list;
    const int key = by_x ? e->x : e->top;
    while ((by_x ? pos->x : pos->top) < key) {
        prev = pos;
        pos = pos->next;
        if (!pos) {
            e->prev = prev;
            e->next = nullptr;
            prev->next = e;
            return list;
        }
    }
    e->prev = prev;
    e->next = pos;
    pos->prev = e;
    if (!prev) return e;
    prev->next = e;
    return list;
}

Edge* remove_edge(Edge* list, Edge* e)
{
    if (e->next) e->next->prev = e->prev;
    if (e->prev) {
        e->prev->next = e->next;
        return list;
    }
    return e->next;
}

// Calls fill(y, x1, x2) for each row the library would fill, with x1 <= x2,
// before any clipping but its own stop at the bitmap's last row.
template <class Fill>
void scan(int vertices, const int* points, int last_row, Fill fill)
{
    Edge edges[max_vertices];
    Edge* inactive = nullptr;
    int top = 0x7FFFFFFF, bottom = (int)0x80000000u;
    const int* i1 = points;
    const int* i2 = points + (vertices - 1) * 2;
    for (int c = 0; c < vertices; c++) {
        Edge& e = edges[c];
        fill_edge(e, i1, i2);
        if (e.top < top) top = e.top;
        if (e.bottom > bottom) bottom = e.bottom;
        inactive = add_edge(inactive, &e, false);
        i2 = i1;
        i1 += 2;
    }
    if (bottom > last_row) bottom = last_row;

    Edge* active = nullptr;
    for (int c = top; c <= bottom; c++) {
        for (Edge* e = inactive; e && e->top == c;) {
            Edge* next = e->next;
            inactive = remove_edge(inactive, e);
            active = add_edge(active, e, true);
            e = next;
        }
        if (!active) continue;

        int hid = 0, b1 = 0, draw = 0;
        for (Edge* e = active; e; e = e->next) {
            int up, ex;
            if (e->bottom != c) {
                up = 1 - draw;
                ex = e->w;
            } else {
                up = draw;
                ex = e->w >> 1;
            }
            if (e->top == c) ex = e->w >> 1;
            const int xi = e->x >> fraction_bits;
            int end;
            if (draw <= 0 && up > 0) {
                b1 = (e->x + ex) >> fraction_bits;
                end = b1;
            } else if (draw != 1) {
                end = (e->x + ex) >> fraction_bits;
            } else {
                if (hid < b1 + 1) hid = b1 + 1;
                if (hid < xi) fill(c, hid, xi - 1);
                b1 = (e->x + ex) >> fraction_bits;
                end = b1;
            }
            if (hid < xi) hid = xi;
            if (hid <= end) {
                fill(c, hid, end);
                hid = ((e->x + ex) >> fraction_bits) + 1;
            }
            draw = up;
        }

        // On to the next row: edges that end go, the others step and are
        // kept in order of x.
        for (Edge* e = active; e;) {
            Edge* next = e->next;
            if (e->bottom <= c) {
                active = remove_edge(active, e);
                e = next;
                continue;
            }
            e->x += e->dx;
            if (e->top == c && e->dx > 0)
                e->x -= e->dx / 2;
            else if (e->bottom == c + 1 && e->dx < 0)
                e->x -= e->dx / 2;
            while (e->prev && e->x < e->prev->x) {
                Edge* p = e->prev;
                if (e->next) e->next->prev = p;
                p->next = e->next;
                e->prev = p->prev;
                e->next = p;
                p->prev = e;
                if (e->prev)
                    e->prev->next = e;
                else
                    active = e;
            }
            e = next;
        }
    }
}

bool suits(BITMAP* bmp, int vertices, const int* points)
{
    if (!is_memory_bitmap(bmp) || bitmap_color_depth(bmp) != 8 || !bmp->clip || vertices < 1 ||
        vertices > max_vertices)
        return false;
    for (int i = 0; i < 2 * vertices; i++)
        if (points[i] <= -coordinate_limit || points[i] >= coordinate_limit) return false;
    return true;
}

// n bytes of colour: the rows of small polygons are a few pixels long, too
// short to be worth a call.
inline void fill_row(unsigned char* d, int colour, int n)
{
    if (n > 16) {
        std::memset(d, colour, (size_t)n);
        return;
    }
    const uint64_t v = (uint64_t)(unsigned char)colour * 0x0101010101010101ull;
    if (n >= 8) {
        std::memcpy(d, &v, 8);
        std::memcpy(d + n - 8, &v, 8);
    } else if (n >= 4) {
        std::memcpy(d, &v, 4);
        std::memcpy(d + n - 4, &v, 4);
    } else {
        for (int i = 0; i < n; i++) d[i] = (unsigned char)colour;
    }
}

// The row span as the library's horizontal line clips it.
inline bool clip_span(const BITMAP* bmp, int y, int& x1, int& x2)
{
    if (x1 < bmp->cl) x1 = bmp->cl;
    if (x2 >= bmp->cr) x2 = bmp->cr - 1;
    return x1 <= x2 && y >= bmp->ct && y < bmp->cb;
}

}  // namespace

void plat_polygon(BITMAP* bmp, int vertices, const int* points, int colour)
{
    if (!suits(bmp, vertices, points)) {
        polygon(bmp, vertices, points, colour);
        return;
    }
    scan(vertices, points, bmp->cb - 1, [bmp, colour](int y, int x1, int x2) {
        if (clip_span(bmp, y, x1, x2)) fill_row(bmp->line[y] + x1, colour, x2 - x1 + 1);
    });
}

void plat_polygon_masked_pattern(BITMAP* bmp, int vertices, const int* points, BITMAP* pattern, int colour)
{
    if (!suits(bmp, vertices, points) || !is_memory_bitmap(pattern) || bitmap_color_depth(pattern) != 8) {
        drawing_mode(DRAW_MODE_MASKED_PATTERN, pattern, 0, 0);
        polygon(bmp, vertices, points, colour);
        solid_mode();
        return;
    }
    // The pattern tiles from (0, 0); its sides are powers of two.
    const int xmask = pattern->w - 1, ymask = pattern->h - 1;
    scan(vertices, points, bmp->cb - 1, [=](int y, int x1, int x2) {
        if (!clip_span(bmp, y, x1, x2)) return;
        const unsigned char* p = pattern->line[y & ymask];
        unsigned char* d = bmp->line[y];
        for (int x = x1; x <= x2; x++)
            if (p[x & xmask]) d[x] = (unsigned char)colour;
    });
}
