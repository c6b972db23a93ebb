#include "bytes.h"

#include <cstdio>

// Written beside the target and renamed over it, so an interrupted build
// never leaves a short file that a later build would take as up to date.
bool write_file(const std::string& path, const Bytes& b)
{
    const std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot create '%s'\n", tmp.c_str());
        return false;
    }
    size_t n = b.size() ? std::fwrite(b.data().data(), 1, b.size(), f) : 0;
    bool ok = n == b.size();
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "assetgen: cannot write '%s'\n", path.c_str());
    }
    return ok;
}
