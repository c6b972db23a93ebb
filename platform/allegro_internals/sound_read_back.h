// What the library installed, from its own record of the sound set-up.
#ifndef KESTRIX_PLATFORM_ALLEGRO_INTERNALS_SOUND_READ_BACK_H
#define KESTRIX_PLATFORM_ALLEGRO_INTERNALS_SOUND_READ_BACK_H

#include "platform/sound_config.h"

// Puts the library's record over `s` when the library is the release it was
// read against; leaves `s` as it is otherwise.
void allegro_read_back_sound(PlatSoundSettings& s);

#endif
