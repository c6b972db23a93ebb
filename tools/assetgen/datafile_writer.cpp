#include "datafile_writer.h"

namespace {

// "slh." marks an unpacked file; "ALL." a datafile.
const uint32_t nopack_magic = 0x736C682E;
const uint32_t datafile_magic = 0x414C4C2E;

}  // namespace

void DatafileWriter::object(const std::string& name, const char* type, const Bytes& body)
{
    // A NAME property only helps `dat -l`; the game goes by index.
    objects_.tag("prop");
    objects_.tag("NAME");
    objects_.be32((uint32_t)name.size());
    objects_.append((const uint8_t*)name.data(), name.size());
    objects_.tag(type);
    // Stored size and unpacked size: equal means not compressed.
    objects_.be32((uint32_t)body.size());
    objects_.be32((uint32_t)body.size());
    objects_.append(body);
    count_++;
}

void DatafileWriter::font(const std::string& name, const std::vector<FontRange>& ranges)
{
    Bytes b;
    b.be16(0);  // the current font format, with ranges
    b.be16((unsigned)ranges.size());
    for (const FontRange& r : ranges) {
        b.u8(1);  // one bit per pixel: a colour font would make bitmaps while loading
        b.be32((uint32_t)r.first);
        b.be32((uint32_t)(r.first + (int)r.glyphs.size() - 1));
        for (const MonoGlyph& g : r.glyphs) {
            b.be16((unsigned)g.w);
            b.be16((unsigned)g.h);
            const int stride = (g.w + 7) / 8;
            for (int y = 0; y < g.h; y++) {
                for (int k = 0; k < stride; k++) {
                    unsigned byte = 0;
                    for (int bit = 0; bit < 8; bit++) {
                        const int x = k * 8 + bit;
                        if (x < g.w && g.at(x, y)) byte |= 0x80u >> bit;  // leftmost pixel in the top bit
                    }
                    b.u8(byte);
                }
            }
        }
    }
    object(name, "FONT", b);
}

void DatafileWriter::palette(const std::string& name, const Palette256& pal)
{
    Bytes b;
    for (const Rgb6& c : pal) {
        b.u8(c.r);
        b.u8(c.g);
        b.u8(c.b);
        b.u8(0);
    }
    object(name, "PAL ", b);
}

void DatafileWriter::rle(const std::string& name, const RLE_SPRITE* s)
{
    Bytes b;
    b.be16(8);
    b.be16((unsigned)s->w);
    b.be16((unsigned)s->h);
    b.be32((uint32_t)s->size);
    b.append((const uint8_t*)s->dat, (size_t)s->size);
    object(name, "RLE ", b);
}

void DatafileWriter::data(const std::string& name, const std::vector<uint8_t>& bytes)
{
    Bytes b;
    b.append(bytes.data(), bytes.size());
    object(name, "DATA", b);
}

Bytes DatafileWriter::finish() const
{
    Bytes f;
    f.be32(nopack_magic);
    f.be32(datafile_magic);
    f.be32((uint32_t)count_);
    f.append(objects_);
    return f;
}
