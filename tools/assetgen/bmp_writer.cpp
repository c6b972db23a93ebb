#include "bmp_writer.h"

namespace {

// 0..63 to 0..255 so that the loader's shift by two gives the value back.
unsigned to8(unsigned v)
{
    return v * 4 + v / 16;
}

}  // namespace

Bytes make_bmp8(int w, int h, const std::vector<uint8_t>& pixels, const Palette256& pal)
{
    const uint32_t stride = ((uint32_t)w + 3) & ~3u;
    const uint32_t image = stride * (uint32_t)h;
    const uint32_t offset = 14 + 40 + 256 * 4;
    Bytes b;
    b.u8('B');
    b.u8('M');
    b.le32(offset + image);
    b.le32(0);
    b.le32(offset);
    b.le32(40);
    b.le32((uint32_t)w);
    b.le32((uint32_t)h);  // positive: rows stored bottom up
    b.le16(1);
    b.le16(8);
    b.le32(0);  // no compression
    b.le32(image);
    b.le32(2835);  // 72 dpi
    b.le32(2835);
    b.le32(256);
    b.le32(0);
    for (const Rgb6& c : pal) {
        b.u8(to8(c.b));
        b.u8(to8(c.g));
        b.u8(to8(c.r));
        b.u8(0);
    }
    for (int y = h - 1; y >= 0; y--) {
        b.append(&pixels[(size_t)y * (size_t)w], (size_t)w);
        for (uint32_t k = (uint32_t)w; k < stride; k++) b.u8(0);
    }
    return b;
}
