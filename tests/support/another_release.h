// Tests that play another release of the library than the one its internals
// were read against, and tests of the switch, each in a fresh process.
#ifndef KESTRIX_TESTS_ANOTHER_RELEASE_H
#define KESTRIX_TESTS_ANOTHER_RELEASE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/allegro_base.h"
#include "platform/allegro_internals/release.h"

// For the tests that play another release: whether the library that runs
// is the one read against, asked without deciding the run-time check.
inline const char* not_the_release_read_against()
{
    if (!KESTRIX_ALLEGRO_INTERNALS) return "built without the internals: the headers are not Allegro " KESTRIX_ALLEGRO_RELEASE;
    return allegro_release_matches(allegro_id) ? nullptr : "the library is not Allegro " KESTRIX_ALLEGRO_RELEASE;
}

// In a fresh copy of the test program (a "threadsafe" death test, see
// FreshProcess): allegro_id made to name 4.4.2, as another release's would,
// and the run-time check made on it, which says so once on standard error.
inline void play_another_release()
{
    static const char other[] = "Allegro 4.4.2";
    if (std::strlen(allegro_id) + 1 < sizeof other) std::abort();
    std::memcpy(allegro_id, other, sizeof other);
    allegro_internals_usable();
}

// All that play_another_release leaves on standard error.
inline const char* const another_release_told = "Allegro 4\\.4\\.2 found, 4\\.4\\.3 expected[^\n]*\n";

// Death tests in this scope run in a new copy of the test program, which
// decides the run-time check and reads the switch afresh.
class FreshProcess {
public:
    FreshProcess() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    ~FreshProcess() { GTEST_FLAG_SET(death_test_style, kept_); }
    FreshProcess(const FreshProcess&) = delete;
    FreshProcess& operator=(const FreshProcess&) = delete;

private:
    std::string kept_ = GTEST_FLAG_GET(death_test_style);
};

#endif
