// A directory of its own for one test, made the current directory while the
// test runs; the old current directory comes back and the scratch one is
// removed when it goes out of scope.
#ifndef KESTRIX_TESTS_SCRATCH_DIR_H
#define KESTRIX_TESTS_SCRATCH_DIR_H

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class ScratchDir {
public:
    // The directory is /tmp/<prefix>-XXXXXX.
    explicit ScratchDir(const char* prefix)
    {
        std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        char cwd[4096];
        // Neither can fail on a working /tmp; a test without its directory
        // would write into the source tree.
        if (!mkdtemp(name.data()) || !getcwd(cwd, sizeof cwd) || chdir(name.data()) != 0) std::abort();
        dir_ = name.data();
        old_cwd_ = cwd;
    }
    ~ScratchDir()
    {
        if (chdir(old_cwd_.c_str()) != 0) std::abort();
        if (std::system(("rm -rf '" + dir_ + "'").c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return dir_; }

private:
    std::string dir_, old_cwd_;
};

// Writes the bytes as they stand; false when the file cannot be written.
inline bool write_bytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline bool write_bytes(const std::string& path, const std::string& text)
{
    return write_bytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

#endif
