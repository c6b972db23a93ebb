/*
 * Keeps a box around the used pixels of a bitmap and draws or clears within it. Drawing clips the
 * box to the source, then to the destination's clipping rectangle, and merges each row eight
 * pixels at a time through a mask that leaves out colour 0. Bitmaps that are not 8-bit memory
 * bitmaps take the library's whole-bitmap calls instead.
 */
#include "platform/sprite_part.h"

#include <cstdint>
#include <cstring>
#include <utility>

void PixelBox::take_in(int ax1, int ay1, int ax2, int ay2)
{
    if (ax2 < ax1) std::swap(ax1, ax2);
    if (ay2 < ay1) std::swap(ay1, ay2);
    // An empty box is replaced, not merged: its corners, such as the 0 and -1 of none(), would
    // otherwise stretch the result.
    if (empty()) {
        *this = PixelBox{ax1, ay1, ax2, ay2};
        return;
    }
    if (ax1 < x1) x1 = ax1;
    if (ay1 < y1) y1 = ay1;
    if (ax2 > x2) x2 = ax2;
    if (ay2 > y2) y2 = ay2;
}

// A box wholly outside comes out empty: columns 50 to 60 in a width of 46 become 50 to 45. Callers
// test empty() afterwards.
void PixelBox::clip_to(const BITMAP* b)
{
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > b->w - 1) x2 = b->w - 1;
    if (y2 > b->h - 1) y2 = b->h - 1;
}

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "eight pixels are taken as one little-endian word");

inline uint64_t load8(const unsigned char* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void store8(unsigned char* p, uint64_t v) { std::memcpy(p, &v, 8); }

// 0xFF in every byte of v that is not 0, 0 in the others.
inline uint64_t solid_bytes(uint64_t v)
{
    // Adding 0x7F to the low seven bits sets the top bit unless they are 0, and at most gives
    // 0xFE, so nothing carries into the next byte. Or-ing v in catches 0x80, whose low bits are 0.
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t high = (((v & low7) + low7) | v) & ~low7;
    return (high >> 7) * 0xFF;
}

// Eight source pixels over eight destination pixels, colour 0 left out.
inline void put8(unsigned char* d, uint64_t v)
{
    if (!v) return;
    const uint64_t m = solid_bytes(v);
    store8(d, m == ~0ull ? v : (load8(d) & ~m) | (v & m));
}

// Source pixels i1..i2 of a row onto d[i] (or, mirrored, onto d[-i]).
inline void put_row(unsigned char* d, const unsigned char* s, int i1, int i2, bool mirrored)
{
    int i = i1;
    if (!mirrored) {
        for (; i + 7 <= i2; i += 8) put8(d + i, load8(s + i));
        for (; i <= i2; i++)
            if (s[i]) d[i] = s[i];
    } else {
        // Pixels i to i + 7 land on d - i down to d - i - 7, so the word is stored at the lowest
        // address with its bytes reversed.
        for (; i + 7 <= i2; i += 8) put8(d - i - 7, __builtin_bswap64(load8(s + i)));
        for (; i <= i2; i++)
            if (s[i]) d[-i] = s[i];
    }
}

}  // namespace

void plat_draw_sprite_part(BITMAP* dst, BITMAP* src, int x, int y, const PixelBox& part, bool h_flip, bool v_flip)
{
    if (!is_memory_bitmap(dst) || !is_memory_bitmap(src) || bitmap_color_depth(dst) != 8 ||
        bitmap_color_depth(src) != 8) {
        if (h_flip && v_flip)
            draw_sprite_vh_flip(dst, src, x, y);
        else if (h_flip)
            draw_sprite_h_flip(dst, src, x, y);
        else if (v_flip)
            draw_sprite_v_flip(dst, src, x, y);
        else
            draw_sprite(dst, src, x, y);
        return;
    }
    PixelBox p = part;
    p.clip_to(src);
    if (p.empty()) return;
    const int cl = dst->clip ? dst->cl : 0, cr = dst->clip ? dst->cr : dst->w;
    const int ct = dst->clip ? dst->ct : 0, cb = dst->clip ? dst->cb : dst->h;
    // Source column i lands on dx0 + i (mirrored: dx0 - i), source row j on
    // dy0 + vstep * j.
    const int vstep = v_flip ? -1 : 1;
    const int dx0 = h_flip ? x + src->w - 1 : x, dy0 = v_flip ? y + src->h - 1 : y;
    // The source columns whose pixels land inside the clipping rectangle.
    int i1 = p.x1, i2 = p.x2;
    // cr is exclusive. Mirrored with x = 0, a 46-wide source and cr = 40, dx0 is 45 and i1 rises
    // from 0 to 6, which lands on column 39.
    if (!h_flip) {
        if (dx0 + i1 < cl) i1 = cl - dx0;
        if (dx0 + i2 > cr - 1) i2 = cr - 1 - dx0;
    } else {
        if (dx0 - i1 > cr - 1) i1 = dx0 - (cr - 1);
        if (dx0 - i2 < cl) i2 = dx0 - cl;
    }
    if (i1 > i2) return;
    for (int j = p.y1; j <= p.y2; j++) {
        const int dy = dy0 + vstep * j;
        if (dy < ct || dy >= cb) continue;
        put_row(dst->line[dy] + dx0, src->line[j], i1, i2, h_flip);
    }
}

void plat_clear_part(BITMAP* b, const PixelBox& part)
{
    if (!is_memory_bitmap(b) || bitmap_color_depth(b) != 8) {
        clear_to_color(b, 0);
        return;
    }
    PixelBox p = part;
    p.clip_to(b);
    if (p.empty()) return;
    for (int y = p.y1; y <= p.y2; y++) std::memset(b->line[y] + p.x1, 0, (size_t)(p.x2 - p.x1 + 1));
}
