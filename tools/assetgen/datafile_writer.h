// Writes an Allegro 4 datafile (uncompressed, big-endian) object by object,
// in the order they are added: the game finds its objects by index.
#ifndef KESTRIX_ASSETGEN_DATAFILE_WRITER_H
#define KESTRIX_ASSETGEN_DATAFILE_WRITER_H

#include <string>
#include <vector>

#include "bytes.h"
#include "palettes.h"
#include "platform/plat.h"

// One glyph of a one-bit font: w x h pixels, row by row, true = ink.
struct MonoGlyph {
    int w = 0, h = 0;
    std::vector<bool> ink;
    bool at(int x, int y) const { return ink[(size_t)(y * w + x)]; }
};

// A run of consecutive character codes starting at `first`.
struct FontRange {
    int first = 0;
    std::vector<MonoGlyph> glyphs;
};

class DatafileWriter {
public:
    void font(const std::string& name, const std::vector<FontRange>& ranges);
    void palette(const std::string& name, const Palette256& pal);
    // An 8-bit run-length sprite as the library makes it from a bitmap.
    void rle(const std::string& name, const RLE_SPRITE* sprite);
    void data(const std::string& name, const std::vector<uint8_t>& bytes);

    int count() const { return count_; }
    // The whole file: magic, object count, objects.
    Bytes finish() const;

private:
    void object(const std::string& name, const char* type, const Bytes& body);

    Bytes objects_;
    int count_ = 0;
};

#endif
