/*
 * Turns a DOS path into a host path and hands it to stdio, POSIX or Allegro. plat_native_path does
 * the work: it walks the path from left to right and has match_component look each name up in the
 * directory resolved so far. The file wrappers pass its result straight on or test it first.
 * Nothing is cached, so a call sees the directories and the environment as they are at that
 * moment. plat_program_dir stands apart, since it asks the system and takes no DOS path.
 */
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/allegro_base.h"
#include "platform/datafile_check.h"

namespace {

bool is_dir(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool present(const std::string& p)
{
    struct stat st;
    // lstat, not stat: a dangling link still counts as present, so its own name is kept and no
    // look-alike is searched for.
    return lstat(p.c_str(), &st) == 0;
}

// The name in directory `dir` that equals `comp` ignoring case, or `comp`.
std::string match_component(const std::string& dir, const std::string& comp)
{
    std::string base = dir.empty() ? "." : dir;
    if (comp == "." || comp == ".." || present(base + "/" + comp)) return comp;
    std::string found = comp;
    if (DIR* d = opendir(base.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcasecmp(e->d_name, comp.c_str()) == 0) {
                // Copied before closedir, which ends the entry's life. Of several names that
                // differ only in case, the first that readdir returns wins.
                found = e->d_name;
                break;
            }
        }
        closedir(d);
    }
    return found;
}

std::string dos_root()
{
    const char* r = std::getenv("KESTRIX_DOS_ROOT");
    if (r && *r) return r;
    return ".";
}

}  // namespace

std::string plat_native_path(const char* dos_path)
{
    std::string p = dos_path ? dos_path : "";
    for (char& c : p)
        if (c == '\\') c = '/';
    // Only the two characters go: "C:\data" stays rooted, while "C:data" becomes the relative
    // "data".
    if (p.size() >= 2 && p[1] == ':' && std::isalpha((unsigned char)p[0])) p.erase(0, 2);

    std::string out;
    size_t pos = 0;
    if (!p.empty() && p[0] == '/') {
        out = dos_root();
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        pos = 1;
    }
    // Noted now, since the loop skips empty components and would lose it.
    bool trailing_slash = !p.empty() && p.back() == '/';

    // Resolve one component after the other; stop matching once a directory
    // is missing, since nothing below it can be found.
    bool matching = true;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos) next = p.size();
        std::string comp = p.substr(pos, next - pos);
        pos = next + 1;
        if (comp.empty()) continue;
        if (matching) {
            comp = match_component(out, comp);
            std::string joined = out.empty() ? comp : (out == "/" ? "/" + comp : out + "/" + comp);
            // pos is still within p only when a slash followed this component, so a plain last
            // name is not tested. For "a/b", pos is 2 after "a" and 4, past the size of 3, after
            // "b".
            if (pos <= p.size() && !is_dir(joined)) matching = false;
            out = joined;
        } else {
            out = out.empty() ? comp : out + "/" + comp;
        }
    }
    if (trailing_slash) out += "/";
    if (out.empty()) out = ".";
    return out;
}

std::FILE* plat_fopen(const char* dos_path, const char* mode)
{
    return std::fopen(plat_native_path(dos_path).c_str(), mode);
}

bool plat_file_exists(const char* dos_path)
{
    std::string p = plat_native_path(dos_path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    size_t slash = p.rfind('/');
    const char* base = p.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    return base[0] != '.';
}

bool plat_delete_file(const char* dos_path)
{
    return unlink(plat_native_path(dos_path).c_str()) == 0;
}

bool plat_rename_file(const char* dos_from, const char* dos_to)
{
    return std::rename(plat_native_path(dos_from).c_str(), plat_native_path(dos_to).c_str()) == 0;
}

DATAFILE* plat_load_datafile(const char* dos_path)
{
    std::string path = plat_native_path(dos_path);
    // The library's loader would crash on a damaged file: refuse it first.
    if (!plat_datafile_is_whole(path.c_str())) return nullptr;
    return load_datafile(path.c_str());
}

BITMAP* plat_load_bitmap(const char* dos_path, RGB* pal)
{
    return load_bitmap(plat_native_path(dos_path).c_str(), pal);
}

int plat_save_bitmap(const char* dos_path, BITMAP* bmp, const RGB* pal)
{
    return save_bitmap(plat_native_path(dos_path).c_str(), bmp, pal);
}

SAMPLE* plat_load_sample(const char* dos_path)
{
    return load_sample(plat_native_path(dos_path).c_str());
}

std::string plat_program_dir()
{
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return "./";
    // readlink writes no terminator, so the length comes from n.
    std::string p(buf.data(), (size_t)n);
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1);
}
