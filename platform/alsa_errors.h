// The ALSA library prints its own complaints on standard error (about
// sixteen lines at every start on a machine without a sound device). They
// are kept off the terminal unless KESTRIX_ALSA_ERRORS=1 asks for them.
#ifndef KESTRIX_PLATFORM_ALSA_ERRORS_H
#define KESTRIX_PLATFORM_ALSA_ERRORS_H

// Idempotent; called at every start of the library, before any sound.
void plat_quiet_alsa_errors();

#endif
