// The recorder behind sync_calls.h: each wrapped call is passed on to the C
// library and, while a log is open, noted with the file it acted on.
#include "support/sync_calls.h"

#include <fcntl.h>
#include <sys/stat.h>

extern "C" {
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat(int from_dir, const char* from, int to_dir, const char* to);
}

namespace {

std::vector<std::string>* recording = nullptr;

std::string key_of(const struct stat& st)
{
    return std::to_string((unsigned long long)st.st_dev) + ":" + std::to_string((unsigned long long)st.st_ino);
}

// Each line is taken before its call: after a rename the old name is gone.
std::string flush_line(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0) return "flush ?";
    return "flush " + key_of(st) + " " + std::to_string((long long)st.st_size);
}

std::string rename_line(int from_dir, const char* from)
{
    struct stat st;
    if (fstatat(from_dir, from, &st, AT_SYMLINK_NOFOLLOW) != 0) return "rename ?";
    return "rename " + key_of(st);
}

// Records the line taken before the call when the call succeeds.
template <class Call>
int recorded(const std::string& line, Call call)
{
    const int r = call();
    if (r == 0 && recording) recording->push_back(line);
    return r;
}

}  // namespace

extern "C" {
int __wrap_fsync(int fd)
{
    if (!recording) return __real_fsync(fd);
    return recorded(flush_line(fd), [fd] { return __real_fsync(fd); });
}

int __wrap_fdatasync(int fd)
{
    if (!recording) return __real_fdatasync(fd);
    return recorded(flush_line(fd), [fd] { return __real_fdatasync(fd); });
}

int __wrap_rename(const char* from, const char* to)
{
    if (!recording) return __real_rename(from, to);
    return recorded(rename_line(AT_FDCWD, from), [from, to] { return __real_rename(from, to); });
}

int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to)
{
    if (!recording) return __real_renameat(from_dir, from, to_dir, to);
    return recorded(rename_line(from_dir, from),
                    [=] { return __real_renameat(from_dir, from, to_dir, to); });
}
}

SyncCallLog::SyncCallLog(std::vector<std::string>& lines)
{
    recording = &lines;
}

SyncCallLog::~SyncCallLog()
{
    recording = nullptr;
}

std::string sync_file_key(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 ? key_of(st) : std::string();
}
