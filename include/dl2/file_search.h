// The lookup of files in directory lists, and the list the data is found by.
#ifndef DL2_FILE_SEARCH_H
#define DL2_FILE_SEARCH_H

// Directory lists are null-terminated arrays of prefixes ending in a
// backslash; a name is found in the first that holds it as an ordinary file.
// The returned path is kept for the rest of the run.
char* find_file(const char* name, const char* const* dirs);
char* find_file_or_die(const char* name, const char* const* dirs);

extern const char* const data_path[];

#endif
