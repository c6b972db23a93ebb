// A growing byte buffer with explicit byte order, for the file formats the
// generator writes (big-endian datafiles and IFF, little-endian WAV and BMP).
#ifndef KESTRIX_ASSETGEN_BYTES_H
#define KESTRIX_ASSETGEN_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Bytes {
public:
    void u8(unsigned v) { data_.push_back((uint8_t)v); }
    void be16(unsigned v) { u8(v >> 8); u8(v); }
    void be32(uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); }
    void le16(unsigned v) { u8(v); u8(v >> 8); }
    void le32(uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); }
    // Four characters as they stand (chunk and type ids).
    void tag(const char* four) { for (int i = 0; i < 4; i++) u8((uint8_t)four[i]); }
    void append(const Bytes& b) { data_.insert(data_.end(), b.data_.begin(), b.data_.end()); }
    void append(const uint8_t* p, size_t n) { data_.insert(data_.end(), p, p + n); }

    size_t size() const { return data_.size(); }
    const std::vector<uint8_t>& data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// Writes the whole buffer; false (with a message on stderr) on any failure.
bool write_file(const std::string& path, const Bytes& b);

#endif
