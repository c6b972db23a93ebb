// Whether a datafile is whole before the library reads it. Allegro 4.4's
// loader trusts every count and size in the file: a file cut short, or one
// whose counts or sizes lie, crashes it or makes it loop for ever.
#ifndef KESTRIX_PLATFORM_DATAFILE_CHECK_H
#define KESTRIX_PLATFORM_DATAFILE_CHECK_H

#include <cstddef>
#include <cstdint>

// The file's bytes after its packing magic (as the library's packfile layer
// gives them, unpacked): every object count, property, size and field of
// the object kinds the library decodes agrees with the bytes there, nothing
// follows the last object, and every object is one that the library can
// load before it has started.
bool plat_datafile_bytes_are_whole(const uint8_t* bytes, size_t size);

// The same for a file on disk, packed or not (a native path).
bool plat_datafile_is_whole(const char* native_path);

#endif
