// The run-time half of the release check (CMakeLists.txt holds the other):
// allegro_id is the text src/allegro.c of Allegro 4.4.3 fills in from the
// release the shared library was built as, readable before allegro_init.
#include "platform/allegro_internals/release.h"

#include <cstdio>
#include <cstring>

#include "platform/allegro_base.h"
#include "platform/speedups.h"

#ifndef KESTRIX_ALLEGRO_PACKAGE
#define KESTRIX_ALLEGRO_PACKAGE "unknown"
#endif

namespace {

const char prefix[] = "Allegro ";

// The release part of an allegro_id: "4.4.3" of "Allegro 4.4.3, Unix".
void release_of(const char* id, char* out, size_t size)
{
    if (std::strncmp(id, prefix, sizeof prefix - 1) == 0) id += sizeof prefix - 1;
    size_t n = std::strcspn(id, ", ");
    if (n >= size) n = size - 1;
    std::memcpy(out, id, n);
    out[n] = 0;
}

// Says that `id` is not the release read against; false.
bool tell_mismatch(const char* id)
{
    char found[32];
    release_of(id, found, sizeof found);
    std::fprintf(stderr,
                 "Allegro %s found, " KESTRIX_ALLEGRO_RELEASE " expected (built with liballegro4-dev "
                 KESTRIX_ALLEGRO_PACKAGE "): the library's own behaviour is used, without the mouse slowness\n",
                 found[0] ? found : "(unnamed)");
    return false;
}

}  // namespace

bool allegro_release_matches(const char* id)
{
    char found[32];
    release_of(id, found, sizeof found);
    return std::strncmp(id, prefix, sizeof prefix - 1) == 0 && std::strcmp(found, KESTRIX_ALLEGRO_RELEASE) == 0;
}

bool allegro_internals_usable()
{
#if KESTRIX_ALLEGRO_INTERNALS
    static const bool usable = allegro_release_matches(allegro_id) || tell_mismatch(allegro_id);
#else
    // Built without them: the headers named another release.
    static const bool usable = tell_mismatch("Allegro " ALLEGRO_VERSION_STR);
#endif
    return usable;
}

bool internal_speedups_on()
{
    static const bool on = allegro_internals_usable() && plat_speedups_on();
    return on;
}
