// The files in this folder reach past Allegro's public interface into its
// internal state, as Allegro 4.4.3 (Debian's liballegro4-dev 4.4.3.1) lays
// it out; each names the library's own source files it was read against.
// Another release may lay that state out otherwise, so nothing here touches
// it unless the library that runs is that release. CMake checks the headers
// and builds none of it against others (KESTRIX_ALLEGRO_INTERNALS is then 0).
#ifndef KESTRIX_PLATFORM_ALLEGRO_INTERNALS_RELEASE_H
#define KESTRIX_PLATFORM_ALLEGRO_INTERNALS_RELEASE_H

// A build without that check (the fuzz targets' tree) has the run-time one.
#ifndef KESTRIX_ALLEGRO_INTERNALS
#define KESTRIX_ALLEGRO_INTERNALS 1
#endif

// The release the internals were read against.
#define KESTRIX_ALLEGRO_RELEASE "4.4.3"

// Whether `id`, as allegro_id reads ("Allegro 4.4.3, Unix"), names that
// release.
bool allegro_release_matches(const char* id);

// Whether the library that runs is that release, as its allegro_id says;
// decided at the first call, before anything is hooked into the library.
// When not, says so once on standard error: the library's own ways are used
// then, and what needs its internals does without them.
bool allegro_internals_usable();

// Whether the speed-ups that reach into the internals are in use: the
// release first, so that a mismatch is told whatever the switch says, then
// the switch (speedups.h). Decided at the first call.
bool internal_speedups_on();

#endif
