// DOS file names at the system-call boundary. Every path in the game keeps
// its DOS form ("data\\demo.set") in strings and messages; these calls
// translate it just before a file is touched: backslashes become slashes, a
// drive letter is dropped, a drive-rooted path goes under KESTRIX_DOS_ROOT
// (the current directory by default, never the real root) and a component
// missing under its exact name is matched without regard to case.
#ifndef KESTRIX_PLATFORM_PATHS_H
#define KESTRIX_PLATFORM_PATHS_H

#include <cstdio>
#include <string>

struct BITMAP;
struct DATAFILE;
struct SAMPLE;
struct RGB;

std::string plat_native_path(const char* dos_path);

// The host's text line end, for the text files the programs write.
inline constexpr char PLAT_LINE_END[] = "\n";

std::FILE* plat_fopen(const char* dos_path, const char* mode);

// DOS file test: a regular file whose name does not start with a dot;
// read-only files count. Pure POSIX, so it works before the library starts.
bool plat_file_exists(const char* dos_path);
bool plat_delete_file(const char* dos_path);
bool plat_rename_file(const char* dos_from, const char* dos_to);

// Null, as for an unreadable file, when the file is damaged (cut short, or a
// count or size in it lies), which would crash the library's loader.
DATAFILE* plat_load_datafile(const char* dos_path);
BITMAP* plat_load_bitmap(const char* dos_path, RGB* pal);
int plat_save_bitmap(const char* dos_path, BITMAP* bmp, const RGB* pal);
SAMPLE* plat_load_sample(const char* dos_path);

// The directory of the running program, with a trailing slash.
std::string plat_program_dir();

#endif
