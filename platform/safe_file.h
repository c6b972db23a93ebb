// Whole-file writes for every file the programs write (the level bank, the
// options file, "sound.cfg" and its backup). A file is the user's: it is
// never left half written, and what the user set on it holds.
//
// - A file that cannot be opened for writing (read-only, say) is left
//   untouched.
// - A symbolic link, or a chain of them, is followed: the file it names is
//   written and the links stay links.
// - The new content goes to a file beside the old one, named as it with
//   ".tmp" added, and is renamed over it only once every byte is on disk;
//   any failure before that leaves the old file as it was. The new file
//   keeps the old one's mode, owner and group.
// - Where no file can be made beside it (a directory the user cannot write,
//   say), where the file could not keep its owner, where other hard links
//   share it, or where it is no regular file (a device), it is written in
//   place, as a plain open for writing would.
// - A new file gets `new_file_mode` less the process's umask.
//
// Paths are the game's DOS paths (see paths.h).
#ifndef KESTRIX_PLATFORM_SAFE_FILE_H
#define KESTRIX_PLATFORM_SAFE_FILE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

enum class FileWrite {
    written,    // the file holds the new content
    untouched,  // nothing was written: the file is as it was (or still absent)
    cut_short,  // written in place and the write failed: the file is damaged
};

// The mode the C library gives a new file, before the umask.
constexpr unsigned plat_new_file_mode = 0666;

// Writes the file whole with what `content` writes to the stream it is
// given; `content` returns false when it could not make the content, and
// then nothing is written.
FileWrite plat_write_file(const char* dos_path, unsigned new_file_mode,
                          const std::function<bool(std::FILE*)>& content);

// Writes `dos_to` with the bytes of `dos_from` under the same rules, in
// bounded memory whatever its size; untouched when the source cannot be
// read or is no regular file (a pipe or a device).
FileWrite plat_copy_file(const char* dos_from, const char* dos_to, unsigned new_file_mode);

// Puts `dos_from` in the place of `dos_to` and removes it (restoring a
// backup): one rename when it can be done under the rules above (onto the
// file a link names; the old file's mode, owner and group kept), else a
// copy, with `dos_from` removed once the copy is written. Untouched (and
// `dos_from` kept) when `dos_from` is missing or `dos_to` cannot be opened
// for writing.
FileWrite plat_replace_file(const char* dos_from, const char* dos_to);

// Whether a write to `dos_path` could change the regular file there: the
// file a write lands on opens for writing.
bool plat_file_writable(const char* dos_path);

// Deletes the file a write to `dos_path` would land on: through a chain of
// links the file the last one names goes and the links stay. Under the
// rules of a write, a file that cannot be opened for writing (read-only,
// say) is left, and so is anything but a regular file. True when no file is
// there afterwards, also when there was none.
bool plat_delete_file_behind(const char* dos_path);

// The whole file, through links; false, with `bytes` as it was, when it
// cannot be read, is no regular file or holds more than `most` bytes.
bool plat_read_file(const char* dos_path, std::string& bytes, size_t most = SIZE_MAX);

// The permission bits of the file a path names, through links; false when
// there is none.
bool plat_file_mode(const char* dos_path, unsigned& mode);

// The native path a write to the file lands on: the file itself or, through
// a chain of symbolic links, the file the last one names (which need not
// exist yet). False for a chain that loops.
bool plat_write_target(const char* dos_path, std::string& native_target);

#endif
