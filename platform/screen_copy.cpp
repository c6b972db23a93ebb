/*
 * Copies 8-bit pixels directly and leaves bitmaps it cannot treat that way to blit. One path clips
 * the rectangle and copies it row by row; the other compares the two bitmaps first and passes on
 * only the box where they differ. Which of them serves the screen depends on whether the screen is
 * a memory bitmap at the time of the call.
 */
#include "platform/screen_copy.h"

#include <cstring>

#include "platform/prefetch.h"

void plat_blit(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h)
{
    // memcpy needs areas that do not overlap, so a copy within one bitmap goes to blit.
    if (src == dst || !dst->clip || !is_memory_bitmap(src) || !is_memory_bitmap(dst) ||
        bitmap_color_depth(src) != 8 || bitmap_color_depth(dst) != 8) {
        blit(src, dst, sx, sy, dx, dy, w, h);
        return;
    }
    if (sx >= src->w || sy >= src->h || dx >= dst->cr || dy >= dst->cb) return;
    // A cut at the left moves both sides: sx = -3, dx = 10, w = 20 become 0, 13 and 17. w or h may
    // go negative on the way; the test before the copy catches that.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > src->w) w = src->w - sx;
    if (sy + h > src->h) h = src->h - sy;
    if (dx < dst->cl) {
        dx -= dst->cl;
        w += dx;
        sx -= dx;
        dx = dst->cl;
    }
    if (dy < dst->ct) {
        dy -= dst->ct;
        h += dy;
        sy -= dy;
        dy = dst->ct;
    }
    if (dx + w > dst->cr) w = dst->cr - dx;
    if (dy + h > dst->cb) h = dst->cb - dy;
    if (w <= 0 || h <= 0) return;
    for (int j = 0; j < h; j++) std::memcpy(dst->line[dy + j] + dx, src->line[sy + j] + sx, (size_t)w);
}

void plat_blit_changed(BITMAP* src, BITMAP* dst, int x, int y, int w, int h)
{
    if (!is_linear_bitmap(src) || !is_linear_bitmap(dst) || bitmap_color_depth(src) != 8 ||
        bitmap_color_depth(dst) != 8) {
        blit(src, dst, x, y, x, y, w, h);
        return;
    }
    // The part of the rectangle that lies in both bitmaps; blit clips the same.
    int x1 = x, y1 = y, x2 = x + w, y2 = y + h;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > src->w) x2 = src->w;
    if (x2 > dst->w) x2 = dst->w;
    if (y2 > src->h) y2 = src->h;
    if (y2 > dst->h) y2 = dst->h;
    if (x1 >= x2 || y1 >= y2) {
        blit(src, dst, x, y, x, y, w, h);
        return;
    }
    const size_t n = (size_t)(x2 - x1);
    int top = -1, bottom = -1, left = x2, right = x1 - 1;
    for (int j = y1; j < y2; j++) {
        const unsigned char* a = (const unsigned char*)bmp_read_line(src, j) + x1;
        const unsigned char* b = (const unsigned char*)bmp_read_line(dst, j) + x1;
        if (std::memcmp(a, b, n) == 0) continue;
        if (top < 0) top = j;
        bottom = j;
        // Neither scan needs a bound, since memcmp has found a difference. With x1 = 10 and bytes
        // 2 and 5 differing, columns 12 to 15 join the box.
        int l = 0;
        while (a[l] == b[l]) l++;
        int r = (int)n - 1;
        while (a[r] == b[r]) r--;
        if (x1 + l < left) left = x1 + l;
        if (x1 + r > right) right = x1 + r;
    }
    bmp_unwrite_line(src);
    bmp_unwrite_line(dst);
    if (top < 0) return;
    if (dst == screen) plat_prefetch_window_image(left, top, right + 1, bottom + 1);
    blit(src, dst, left, top, left, top, right - left + 1, bottom - top + 1);
}

void plat_copy_to_screen(BITMAP* src, int x, int y, int w, int h)
{
    if (is_memory_bitmap(screen))
        plat_blit(src, screen, x, y, x, y, w, h);
    else
        plat_blit_changed(src, screen, x, y, w, h);
}
