#include "setup/sound_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "setup/sound_settings.h"

namespace {

const char SOUND_CFG[] = "sound.cfg";
const char SOUND_BAK[] = "sound.bak";
const mode_t NEW_FILE_MODE = 0664;

// "sound.cfg" as it was at start-up: its mode, for when a detection has
// deleted it, and its bytes, for when no backup could be made.
bool start_cfg_exists = false;
mode_t start_cfg_mode = 0;
bool start_cfg_known = false;
std::string start_cfg;

// Where a write to `path` lands: the end of its chain of symbolic links.
// Empty when the chain cannot be followed.
std::string follow_links(const std::string& path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; hops++) {
        char buf[4096];
        ssize_t n = readlink(p.c_str(), buf, sizeof buf);
        if (n < 0) return errno == EINVAL || errno == ENOENT ? p : std::string();
        if (n >= (ssize_t)sizeof buf) return std::string();
        std::string to(buf, (size_t)n);
        size_t slash = p.rfind('/');
        if (to[0] != '/' && slash != std::string::npos) to = p.substr(0, slash + 1) + to;
        p = to;
    }
    return std::string();
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

bool read_whole(const char* path, std::string* bytes)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    std::string b;
    char buf[4096];
    ssize_t n;
    bool ok = true;
    while ((n = read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        b.append(buf, (size_t)n);
    }
    close(fd);
    if (ok) *bytes = b;
    return ok;
}

mode_t current_umask()
{
    mode_t m = umask(0);
    umask(m);
    return m;
}

mode_t new_file_mode()
{
    return NEW_FILE_MODE & ~current_umask();
}

mode_t new_cfg_mode()
{
    return start_cfg_exists ? start_cfg_mode : new_file_mode();
}

// The file's new contents, whole or not at all; a new file gets `new_mode`.
// A file the user cannot write stays as it is; when the directory takes no
// new file but the file itself can be written, it is written in place.
bool write_whole_file(const char* name, const std::string& bytes, mode_t new_mode)
{
    std::string target = follow_links(name);
    if (target.empty()) return false;
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0)) return false;
    mode_t mode = exists ? (st.st_mode & 07777) : new_mode;

    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) {
        if (!exists || (errno != EACCES && errno != EPERM)) return false;
        fd = open(target.c_str(), O_WRONLY | O_TRUNC);
        if (fd < 0) return false;
        bool ok = write_all(fd, bytes);
        return close(fd) == 0 && ok;
    }
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, bytes);
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

// Deletes the file a name leads to, unless the user cannot write it.
bool delete_file_behind(const char* name)
{
    std::string target = follow_links(name);
    if (target.empty()) return false;
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return true;
    if (access(target.c_str(), W_OK) != 0) return false;
    return unlink(target.c_str()) == 0;
}

// "sound.bak" back as "sound.cfg", keeping the mode "sound.cfg" has.
bool put_backup_back()
{
    std::string target = follow_links(SOUND_CFG);
    if (target.empty()) return false;
    struct stat cfg, bak;
    bool cfg_exists = stat(target.c_str(), &cfg) == 0;
    if (cfg_exists && (!S_ISREG(cfg.st_mode) || access(target.c_str(), W_OK) != 0)) return false;
    if (lstat(SOUND_BAK, &bak) == 0 && S_ISREG(bak.st_mode)) {
        if (cfg_exists) chmod(SOUND_BAK, cfg.st_mode & 07777);
        if (rename(SOUND_BAK, target.c_str()) == 0) return true;
    }
    // Through a link to another file system, or from a linked backup.
    std::string bytes;
    return stat(SOUND_BAK, &bak) == 0 && read_whole(SOUND_BAK, &bytes) &&
           write_whole_file(SOUND_CFG, bytes, bak.st_mode & 07777) && delete_file_behind(SOUND_BAK);
}

}  // namespace

bool sound_file_exists(const char* name)
{
    struct stat st;
    return stat(name, &st) == 0 && S_ISREG(st.st_mode);
}

bool write_sound_config()
{
    return write_whole_file(SOUND_CFG, sound_config_text(), new_cfg_mode());
}

bool copy_file(const char* source, const char* target)
{
    // A new copy has the source's mode, so that putting it back keeps it.
    std::string bytes;
    struct stat st;
    return stat(source, &st) == 0 && read_whole(source, &bytes) &&
           write_whole_file(target, bytes, st.st_mode & 07777);
}

bool delete_sound_config()
{
    return delete_file_behind(SOUND_CFG);
}

void back_up_sound_config()
{
    if (!sound_file_exists(SOUND_CFG)) return;
    struct stat st;
    start_cfg_exists = stat(SOUND_CFG, &st) == 0;
    if (start_cfg_exists) start_cfg_mode = st.st_mode & 07777;
    start_cfg_known = start_cfg_exists && read_whole(SOUND_CFG, &start_cfg);
    if (!sound_file_exists(SOUND_BAK)) copy_file(SOUND_CFG, SOUND_BAK);
}

void keep_sound_config()
{
    if (write_sound_config()) delete_file_behind(SOUND_BAK);
}

void restore_sound_config()
{
    if (sound_file_exists(SOUND_BAK)) {
        put_backup_back();
        return;
    }
    if (!start_cfg_known) {
        delete_sound_config();
        return;
    }
    std::string now;
    if (!read_whole(SOUND_CFG, &now) || now != start_cfg) write_whole_file(SOUND_CFG, start_cfg, new_cfg_mode());
}
