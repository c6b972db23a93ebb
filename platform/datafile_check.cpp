#include "platform/datafile_check.h"

#include <cstring>
#include <vector>

#include "platform/allegro_base.h"

namespace {

// More than any datafile of the game holds; a file that unpacks to more is
// refused rather than read into memory.
const size_t max_unpacked_bytes = size_t(1) << 28;
// Datafiles nest inside datafiles; deeper than this is no file of ours.
const int max_nesting = 32;

// Reads big-endian fields from a range of bytes; a read past the end
// reads zeros and marks the reader failed.
class Reader {
public:
    Reader(const uint8_t* p, size_t n) : p_(p), left_(n) {}

    bool ok() const { return ok_; }
    size_t left() const { return left_; }
    bool at_end() const { return ok_ && left_ == 0; }
    const uint8_t* here() const { return p_; }

    bool skip(uint64_t n)
    {
        if (!ok_ || n > left_) return ok_ = false;
        p_ += n;
        left_ -= (size_t)n;
        return true;
    }
    uint32_t be32() { return (uint32_t)take(4); }
    unsigned be16() { return (unsigned)take(2); }
    unsigned u8() { return (unsigned)take(1); }
    bool next_is(uint32_t tag) const
    {
        return ok_ && left_ >= 4 && ((uint32_t)p_[0] << 24 | (uint32_t)p_[1] << 16 | (uint32_t)p_[2] << 8 | p_[3]) == tag;
    }
    // The next n bytes as a reader of their own.
    Reader part(uint64_t n)
    {
        const uint8_t* start = p_;
        return skip(n) ? Reader(start, (size_t)n) : Reader(nullptr, 0, false);
    }

private:
    Reader(const uint8_t* p, size_t n, bool ok) : p_(p), left_(n), ok_(ok) {}
    uint64_t take(int n)
    {
        const uint8_t* at = p_;
        if (!skip((uint64_t)n)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < n; i++) v = v << 8 | at[i];
        return v;
    }

    const uint8_t* p_;
    size_t left_;
    bool ok_ = true;
};

int16_t signed16(unsigned v)
{
    return (int16_t)(uint16_t)v;
}

// Packed objects: the stored bytes unpacked by the library's own LZSS,
// read from memory through a packfile of our own.
struct MemoryStream {
    const uint8_t* p;
    size_t left;
};

int mem_getc(void* u)
{
    MemoryStream* m = (MemoryStream*)u;
    if (m->left == 0) return EOF;
    m->left--;
    return *m->p++;
}
long mem_fread(void* dst, long n, void* u)
{
    MemoryStream* m = (MemoryStream*)u;
    size_t k = n < 0 ? 0 : ((size_t)n < m->left ? (size_t)n : m->left);
    std::memcpy(dst, m->p, k);
    m->p += k;
    m->left -= k;
    return (long)k;
}
int mem_ungetc(int, void*) { return EOF; }
int mem_putc(int, void*) { return EOF; }
long mem_fwrite(const void*, long, void*) { return 0; }
int mem_fseek(void* u, int offset)
{
    MemoryStream* m = (MemoryStream*)u;
    if (offset < 0 || (size_t)offset > m->left) return -1;
    m->p += offset;
    m->left -= (size_t)offset;
    return 0;
}
int mem_feof(void* u) { return ((MemoryStream*)u)->left == 0; }
int mem_ferror(void*) { return 0; }
int mem_fclose(void*) { return 0; }

const PACKFILE_VTABLE memory_vtable = {mem_fclose, mem_getc, mem_ungetc, mem_fread,
                                       mem_putc,   mem_fwrite, mem_fseek, mem_feof, mem_ferror};

bool unpack(Reader stored, size_t size, std::vector<uint8_t>& out)
{
    MemoryStream m{stored.here(), stored.left()};
    PACKFILE* f = pack_fopen_vtable(&memory_vtable, &m);
    LZSS_UNPACK_DATA* lzss = f ? create_lzss_unpack_data() : nullptr;
    out.assign(size, 0);
    // The library reads a packed object until it has unpacked its size,
    // wherever that ends in the file: the object is whole only when that is
    // exactly where its stored bytes end.
    bool ok = lzss && lzss_read(f, lzss, (int)size, out.data()) == (int)size && m.left == 0;
    if (lzss) free_lzss_unpack_data(lzss);
    if (f) pack_fclose(f);
    return ok;
}

class Checker {
public:
    bool objects(Reader& r, uint32_t count, int depth);

private:
    bool content(uint32_t type, Reader r, int depth);
    static bool font(Reader r);
    static bool picture(Reader r);
    static bool rle_sprite(Reader r);
    static bool sample(Reader r);
    static bool midi(Reader r);

    size_t unpacked_ = 0;
};

bool Checker::objects(Reader& r, uint32_t count, int depth)
{
    if (count >= 0x80000000u || depth > max_nesting) return false;
    for (uint32_t i = 0; i < count; i++) {
        while (r.next_is(DAT_PROPERTY)) {
            r.skip(8);
            uint32_t length = r.be32();
            if (length >= 0x80000000u || !r.skip(length)) return false;
        }
        uint32_t type = r.be32();
        uint32_t stored = r.be32();
        int32_t size = (int32_t)r.be32();
        if (!r.ok() || type == (uint32_t)DAT_END || stored >= 0x80000000u) return false;
        Reader data = r.part(stored);
        if (!data.ok()) return false;
        if (size >= 0) {
            // Not packed: both sizes are the same.
            if ((uint32_t)size != stored || !content(type, data, depth)) return false;
        } else {
            size_t unpacked_size = (size_t)-(int64_t)size;
            if (unpacked_size > max_unpacked_bytes - unpacked_) return false;
            unpacked_ += unpacked_size;
            std::vector<uint8_t> bytes;
            if (!unpack(data, unpacked_size, bytes)) return false;
            if (!content(type, Reader(bytes.data(), bytes.size()), depth)) return false;
        }
    }
    return true;
}

bool Checker::content(uint32_t type, Reader r, int depth)
{
    switch (type) {
    case DAT_FILE: {
        uint32_t count = r.be32();
        return r.ok() && objects(r, count, depth + 1) && r.at_end();
    }
    case DAT_FONT:
        return font(r);
    case DAT_PALETTE:
        return r.left() == 256 * 4;
    case DAT_RLE_SPRITE:
        return rle_sprite(r);
    case DAT_BITMAP:
    case DAT_C_SPRITE:
    case DAT_XC_SPRITE:
        return picture(r);
    case DAT_SAMPLE:
        return sample(r);
    case DAT_MIDI:
        return midi(r);
    default:
        return true;  // the library keeps every other kind as raw bytes
    }
}

bool Checker::font(Reader r)
{
    const int glyphs_before_ranges = 95;
    switch (signed16(r.be16())) {
    case 8:
        return r.skip(glyphs_before_ranges * 8) && r.at_end();
    case 16:
        return r.skip(glyphs_before_ranges * 16) && r.at_end();
    case -1:
        for (int i = 0; i < glyphs_before_ranges && r.ok(); i++) {
            uint64_t w = r.be16(), h = r.be16();
            r.skip(w * h);
        }
        return r.at_end();
    case 0:
        break;
    default:
        return false;
    }
    unsigned ranges = r.be16();
    for (unsigned i = 0; i < ranges && r.ok(); i++) {
        unsigned bits = r.u8();
        uint32_t first = r.be32(), last = r.be32();
        if (!r.ok() || (bits != 1 && bits != 8) || last < first || last >= 0x80000000u) return false;
        // Every glyph takes at least its two sizes: a range that claims more
        // glyphs than that leaves room for is cut short.
        if ((uint64_t)last - first + 1 > r.left() / 4) return false;
        for (uint32_t c = first; c <= last && r.ok(); c++) {
            uint64_t w = r.be16(), h = r.be16();
            r.skip(bits == 1 ? (w + 7) / 8 * h : w * h);
        }
    }
    return r.at_end();
}

int bytes_per_pixel(int bits)
{
    switch (bits) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    case 32:
    case -32: return 4;
    default: return 0;
    }
}

bool Checker::picture(Reader r)
{
    int per_pixel = bytes_per_pixel(signed16(r.be16()));
    uint64_t w = r.be16(), h = r.be16();
    return per_pixel != 0 && r.skip(w * h * (uint64_t)per_pixel) && r.at_end();
}

bool Checker::rle_sprite(Reader r)
{
    // Sprites of other depths are converted as they load, which crashes the
    // library until it has started; the game's are all 8-bit.
    int bits = signed16(r.be16());
    r.skip(4);  // width and height
    uint32_t size = r.be32();
    return bits == 8 && r.ok() && size == r.left();
}

bool Checker::sample(Reader r)
{
    int bits = signed16(r.be16());
    r.skip(2);  // frequency
    uint64_t length = r.be32();
    int channels = bits < 0 ? 2 : 1;
    if (bits < 0) bits = -bits;
    if (bits != 8 && bits != 16) return false;
    return r.skip(length * (uint64_t)channels * (uint64_t)(bits / 8)) && r.at_end();
}

bool Checker::midi(Reader r)
{
    r.skip(2);  // divisions
    for (int track = 0; track < 32 && r.ok(); track++) r.skip(r.be32());
    return r.at_end();
}

}  // namespace

bool plat_datafile_bytes_are_whole(const uint8_t* bytes, size_t size)
{
    Reader r(bytes, size);
    if (r.be32() != (uint32_t)DAT_MAGIC) return false;
    uint32_t count = r.be32();
    Checker check;
    return r.ok() && check.objects(r, count, 0) && r.at_end();
}

bool plat_datafile_is_whole(const char* native_path)
{
    PACKFILE* f = pack_fopen(native_path, F_READ_PACKED);
    if (!f) return false;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(65536);
    bool ok = true;
    for (;;) {
        long n = pack_fread(chunk.data(), (long)chunk.size(), f);
        if (n <= 0) break;
        if (bytes.size() + (size_t)n > max_unpacked_bytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    if (pack_ferror(f)) ok = false;
    pack_fclose(f);
    return ok && plat_datafile_bytes_are_whole(bytes.data(), bytes.size());
}
