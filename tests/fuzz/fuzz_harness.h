// What every fuzz target shares: the library started as the programs start
// it, and each input run in a process of its own.
//
// The game ends on a bad file with exit(1), on purpose, and its loaders keep
// state from one load to the next (the level list, the error counts, the
// parsed roots, the loading flags) and register exit hooks that save. So
// fuzz_isolated forks for every input: the child starts from the state the
// program has at start-up, works in an empty scratch directory (where the
// exit hooks write, never into the corpus) and may exit as the game does.
// Its coverage is handed back to libFuzzer in the parent, which also reports
// what killed it (a sanitizer, a signal, a hang) as a finding for the input.
#ifndef KESTRIX_TESTS_FUZZ_HARNESS_H
#define KESTRIX_TESTS_FUZZ_HARNESS_H

#include <cstddef>
#include <cstdint>
#include <string>

// Runs body(data, size) in a child process whose current directory is an
// empty scratch directory; returns 0, as libFuzzer wants. An exit in the
// child is an expected result unless fuzz_exit_is_a_fault is in force.
int fuzz_isolated(const uint8_t* data, size_t size, void (*body)(const uint8_t* data, size_t size));

// From now on an exit of the child is a finding, reported with `doing` (what
// the target was doing, e.g. "reading back the bank it wrote").
void fuzz_exit_is_a_fault(const char* doing);
// An exit is an expected result again.
void fuzz_exit_is_expected();

// A finding: the message (printf style) goes to standard error, and the
// parent reports the input.
[[noreturn]] void fuzz_fault(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The file at `path` (relative to the scratch directory; its directories
// are made) holds exactly these bytes.
void fuzz_write_file(const char* path, const uint8_t* data, size_t size);
// The whole file, or "" when there is none.
std::string fuzz_read_file(const char* path);

#endif
