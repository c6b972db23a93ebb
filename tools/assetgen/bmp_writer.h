// An uncompressed 8-bit Windows BMP, as the library's bitmap loader reads it.
#ifndef KESTRIX_ASSETGEN_BMP_WRITER_H
#define KESTRIX_ASSETGEN_BMP_WRITER_H

#include <cstdint>
#include <vector>

#include "bytes.h"
#include "palettes.h"

// `pixels` holds w x h palette indices, top row first.
Bytes make_bmp8(int w, int h, const std::vector<uint8_t>& pixels, const Palette256& pal);

#endif
