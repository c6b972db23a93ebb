// The program's assertion check.
#ifndef DL2_CHECK_H
#define DL2_CHECK_H

// "*** Assertion failed at FILE line N: EXPR" on message_out, then exit(1),
// so the exit hooks run as on any other exit.
[[noreturn]] void assertion_failed(const char* expression, const char* file, int line);

#define CHECK(e) ((e) ? (void)0 : assertion_failed(#e, __FILE_NAME__, __LINE__))

#endif
