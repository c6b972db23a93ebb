// The program's assertion check and the lookup of files in directory lists.
#ifndef DL2_CHECK_H
#define DL2_CHECK_H

// "*** Assertion failed at FILE line N: EXPR" on message_out, then exit(1),
// so the exit hooks run as on any other exit.
[[noreturn]] void assertion_failed(const char* expression, const char* file, int line);

#define CHECK(e) ((e) ? (void)0 : assertion_failed(#e, __FILE_NAME__, __LINE__))

// Directory lists are null-terminated arrays of prefixes ending in a
// backslash; a name is found in the first that holds it as an ordinary file.
// The returned path is kept for the rest of the run.
char* find_file(const char* name, const char* const* dirs);
char* find_file_or_die(const char* name, const char* const* dirs);

extern const char* const data_path[];

#endif
