// The calls by which a write reaches the disk, recorded in the order they
// were made while a SyncCallLog lives. The unit tests are linked with
// fsync, fdatasync, rename and renameat wrapped (tests/CMakeLists.txt):
// every call goes on to the C library as always, and a call that succeeds
// is recorded as a line:
//   "flush D:I S"  an fsync or fdatasync of the file with device D and
//                  inode I, S bytes long then;
//   "rename D:I"   a rename that gave that file a new name.
#ifndef KESTRIX_TESTS_SYNC_CALLS_H
#define KESTRIX_TESTS_SYNC_CALLS_H

#include <string>
#include <vector>

class SyncCallLog {
public:
    explicit SyncCallLog(std::vector<std::string>& lines);
    ~SyncCallLog();
    SyncCallLog(const SyncCallLog&) = delete;
    SyncCallLog& operator=(const SyncCallLog&) = delete;
};

// "D:I" of the file or directory a path names; empty when there is none.
std::string sync_file_key(const char* path);

#endif
