#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/paths.h"

namespace {

// As many links in a chain as the kernel itself follows.
const int max_links = 40;

std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool resolve(const std::string& native, std::string& target)
{
    std::string p = native;
    for (int hops = 0; hops <= max_links; hops++) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::vector<char> buf(256);
        ssize_t n;
        while ((n = readlink(p.c_str(), buf.data(), buf.size())) >= (ssize_t)buf.size()) buf.resize(buf.size() * 2);
        if (n <= 0) return false;
        std::string link(buf.data(), (size_t)n);
        p = link[0] == '/' ? link : directory_of(p) + link;
    }
    return false;
}

bool write_all(int fd, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Fills an open file with the new content; false when it could not.
using Fill = std::function<bool(int fd)>;

Fill bytes_of(const std::string& bytes)
{
    return [&bytes](int fd) { return write_all(fd, bytes.data(), bytes.size()); };
}

// A regular file opened for reading, or -1: a pipe or a device could
// keep a reader waiting, or never end.
int open_regular(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Reads from `fd` to its end, handing each piece on; false on a read error
// or when `take` refuses a piece.
bool read_through(int fd, const std::function<bool(const char*, size_t)>& take)
{
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n == 0;
        if (!take(buf, (size_t)n)) return false;
    }
}

// The copy streams: a file of any size goes over in bounded memory.
Fill copy_of(int source)
{
    return [source](int fd) {
        if (lseek(source, 0, SEEK_SET) != 0) return false;
        return read_through(source, [fd](const char* p, size_t n) { return write_all(fd, p, n); });
    };
}

bool read_all(const std::string& path, std::string& bytes, size_t most)
{
    int fd = open_regular(path);
    if (fd < 0) return false;
    bool ok = read_through(fd, [&bytes, most](const char* p, size_t n) {
        if (n > most - bytes.size()) return false;
        bytes.append(p, n);
        return true;
    });
    close(fd);
    return ok;
}

bool render(const std::function<bool(std::FILE*)>& content, std::string& bytes)
{
    char* buf = nullptr;
    size_t size = 0;
    std::FILE* f = open_memstream(&buf, &size);
    if (!f) return false;
    bool ok = content(f);
    ok = std::fflush(f) == 0 && !std::ferror(f) && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) bytes.assign(buf, size);
    std::free(buf);
    return ok;
}

// Opening changes nothing: no truncation, no creation.
bool can_open_for_writing(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// The errors that say the directory takes no new file of that name, while
// the file itself may still be written.
bool no_room_beside(int err)
{
    return err == EACCES || err == EPERM || err == EROFS || err == EEXIST || err == ENAMETOOLONG;
}

int make_temp(const std::string& temp, unsigned mode)
{
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = open(temp.c_str(), flags, mode);
    if (fd < 0 && errno == EEXIST) {
        // A plain file of that name is left by a save that was cut short;
        // anything else there (a link, a directory) is not ours to remove.
        struct stat st;
        if (lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(temp.c_str()) == 0)
            fd = open(temp.c_str(), flags, mode);
        else
            errno = EEXIST;
    }
    return fd;
}

bool keep_owner_and_mode(int fd, const struct stat& old)
{
    struct stat now;
    if (fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_directory(const std::string& target)
{
    std::string dir = directory_of(target);
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

FileWrite write_in_place(const std::string& target, unsigned mode, const Fill& fill)
{
    // No truncation first: the new content reuses the old one's space.
    int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return FileWrite::untouched;
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bool ok = fill(fd);
    off_t end = ok ? lseek(fd, 0, SEEK_CUR) : -1;
    if (ok && regular) ok = end >= 0 && ftruncate(fd, end) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok ? FileWrite::written : FileWrite::cut_short;
}

FileWrite commit(const std::string& native, unsigned new_file_mode, const Fill& fill)
{
    std::string target;
    if (!resolve(native, target)) return FileWrite::untouched;
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return FileWrite::untouched;
    if (exists && !S_ISREG(old.st_mode)) return write_in_place(target, new_file_mode, fill);
    if (exists && !can_open_for_writing(target)) return FileWrite::untouched;
    // Replacing would leave the other names with the old content.
    if (exists && old.st_nlink > 1) return write_in_place(target, new_file_mode, fill);

    std::string temp = target + ".tmp";
    int fd = make_temp(temp, exists ? 0600 : new_file_mode);
    if (fd < 0) return no_room_beside(errno) ? write_in_place(target, new_file_mode, fill) : FileWrite::untouched;
    if (exists && !keep_owner_and_mode(fd, old)) {
        close(fd);
        unlink(temp.c_str());
        return write_in_place(target, new_file_mode, fill);
    }
    bool ok = fill(fd) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return FileWrite::untouched;
    }
    sync_directory(target);
    return FileWrite::written;
}

// Gives the file that is to take the old one's place the old one's owner,
// group and mode.
bool take_on(const std::string& path, const struct stat& old)
{
    struct stat now;
    if (stat(path.c_str(), &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && chown(path.c_str(), old.st_uid, old.st_gid) != 0)
        return false;
    return chmod(path.c_str(), old.st_mode & 07777) == 0;
}

}  // namespace

bool plat_write_target(const char* dos_path, std::string& native_target)
{
    return resolve(plat_native_path(dos_path), native_target);
}

FileWrite plat_write_file(const char* dos_path, unsigned new_file_mode,
                          const std::function<bool(std::FILE*)>& content)
{
    std::string bytes;
    if (!render(content, bytes)) return FileWrite::untouched;
    return commit(plat_native_path(dos_path), new_file_mode, bytes_of(bytes));
}

FileWrite plat_copy_file(const char* dos_from, const char* dos_to, unsigned new_file_mode)
{
    int source = open_regular(plat_native_path(dos_from));
    if (source < 0) return FileWrite::untouched;
    FileWrite result = commit(plat_native_path(dos_to), new_file_mode, copy_of(source));
    close(source);
    return result;
}

FileWrite plat_replace_file(const char* dos_from, const char* dos_to)
{
    std::string from = plat_native_path(dos_from), target;
    struct stat src;
    if (lstat(from.c_str(), &src) != 0 || !plat_write_target(dos_to, target)) return FileWrite::untouched;
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists && S_ISREG(old.st_mode) && !can_open_for_writing(target)) return FileWrite::untouched;
    bool renamable = S_ISREG(src.st_mode) && (!exists || (S_ISREG(old.st_mode) && old.st_nlink == 1));
    if (renamable && (!exists || take_on(from, old)) && rename(from.c_str(), target.c_str()) == 0) {
        sync_directory(target);
        return FileWrite::written;
    }
    // Another file system, a directory that takes no new file, a device:
    // the bytes go over under the rules of a write.
    int source = open_regular(from);
    if (source < 0) return FileWrite::untouched;
    FileWrite result = commit(target, src.st_mode & 07777, copy_of(source));
    close(source);
    if (result == FileWrite::written) unlink(from.c_str());
    return result;
}

bool plat_file_writable(const char* dos_path)
{
    std::string target;
    struct stat st;
    return plat_write_target(dos_path, target) && stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           can_open_for_writing(target);
}

bool plat_delete_file_behind(const char* dos_path)
{
    std::string target;
    if (!plat_write_target(dos_path, target)) return false;
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (!S_ISREG(st.st_mode) || !can_open_for_writing(target)) return false;
    if (unlink(target.c_str()) != 0) return false;
    sync_directory(target);
    return true;
}

bool plat_read_file(const char* dos_path, std::string& bytes, size_t most)
{
    std::string read;
    if (!read_all(plat_native_path(dos_path), read, most)) return false;
    bytes.swap(read);
    return true;
}

bool plat_file_mode(const char* dos_path, unsigned& mode)
{
    struct stat st;
    if (stat(plat_native_path(dos_path).c_str(), &st) != 0) return false;
    mode = st.st_mode & 07777;
    return true;
}
