// A lock that the process holds from the moment it takes it until it ends,
// however it ends: the system drops it with the process.
#ifndef KESTRIX_PLATFORM_RUN_LOCK_H
#define KESTRIX_PLATFORM_RUN_LOCK_H

enum class RunLock {
    taken,           // this process holds it now
    held_elsewhere,  // another process holds it
    unavailable,     // there is nothing to lock (the directory takes no file)
};

// Locks the file named as `dos_path` with ".lock" added, beside the file a
// write to `dos_path` would land on (after links), making it when missing.
// A file that keeps its name across a save, so the lock holds while the file
// beside it is replaced. Where the lock file cannot be made, the directory
// takes no new file and so the file itself is only ever written in place:
// then the file itself is locked.
RunLock plat_lock_for_run(const char* dos_path);

#endif
