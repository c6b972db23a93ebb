/*
 * Takes a non-blocking flock on a lock file, or on the target itself as a fallback, and reports
 * the outcome.
 */
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/safe_file.h"

namespace {

int open_to_lock(const std::string& path, bool create)
{
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, and the lock with
    // it.
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | (create ? O_CREAT : 0), plat_new_file_mode);
    // Another user's lock file: reading is enough to lock it.
    if (fd < 0 && errno == EACCES) fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    return fd;
}

}  // namespace

RunLock plat_lock_for_run(const char* dos_path)
{
    std::string target;
    if (!plat_write_target(dos_path, target)) return RunLock::unavailable;
    int fd = open_to_lock(target + ".lock", true);
    // Without create, so that trying to lock a missing target does not make it.
    if (fd < 0) fd = open_to_lock(target, false);
    if (fd < 0) return RunLock::unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return RunLock::taken;  // the descriptor stays open until the end
    // Saved first, since close may change errno.
    int err = errno;
    close(fd);
    return err == EWOULDBLOCK ? RunLock::held_elsewhere : RunLock::unavailable;
}
